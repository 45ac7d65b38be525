// game.h: the game a protocol plays: its state between commands, the opponent's move, the
// engine's move and the draw announcements.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "eval/eval.h"
#include "position/movegen.h"
#include "search/search.h"

// xboard's edit mode: a board of FEN letters ('.' empty), rank 8 first, and the colour that
// piece lines place.
struct TEditBoard {
    bool Active = false;
    bool White = true;
    char Squares[8][8] = {};  // [rank from 8][file from a]
};

// The game's settings from tarnwick.ini, each named after its key:
//   RESIGN_VALUE n, RESIGN_BOARD_VAL n, RESIGN_DURATION n   the resign rule (ResignRuleFires)
//   STRENGTH_ELO n                 the playing level (strength.h); 0: full strength
struct TGameSettings {
    int32_t RESIGN_VALUE = -900;      // last score below this ...
    int32_t RESIGN_BOARD_VAL = -500;  // ... and depth-1 score below this count toward resigning
    int32_t RESIGN_DURATION = 3;      // searches in a row that send "resign"
    int32_t STRENGTH_ELO = 0;         // the level games are played at
};

// What the host keeps between commands. The position itself belongs to position/, what the
// search learns to the search object.
struct TGame {
    bool ForceMode = false;      // "force": moves are played and not answered, until "go" or "new"
    bool Waiting = false;        // "stop": the opponent's moves are not answered until "go"
    bool QuitRequested = false;  // "quit": the main loop ends after this dispatch
    bool Analysing = false;      // "analyze" until "exit": moves are played, the engine analyses
    int32_t SearchedMoveCount = 0;  // engine moves that came from a search, in this game
    // "time" and "otim": the clocks in milliseconds, as the GUI last sent them. The engine's
    // is used by its next move only, so that a GUI that stops sending it is not misread.
    std::optional<int64_t> EngineClockMs;
    std::optional<int64_t> OpponentClockMs;
    TEditBoard Edit;
    PersonalityWeights Personality;  // set by tarnwick.ini
    TGameSettings Settings;          // set by tarnwick.ini and the level options
    TSearchSettings SearchSettings;  // set by tarnwick.ini; every search gets them
    TTimeControl Clock;              // xboard's clock; the move overhead in both protocols
    int32_t ResignCount = 0;         // searches in a row that met both resign thresholds
};
extern TGame Game;

// The stacks hold MaxGamePly plies of game and search together. Before a game move or a
// search, a game that leaves less than SearchPlyReserve plies for the search drops its
// oldest plies, down to KeptPlies: repetitions further back than that no longer matter.
constexpr int SearchPlyReserve = 200;
constexpr int KeptPlies = 400;
void KeepRoomForSearch();

// Plays one move for the side to move and sends it. With no legal move it sends the result
// line ("1-0 {White mates}", "0-1 {Black mates}", "1/2-1/2 {Stalemate}") and no move. A
// line that ends the search without its move (reader.h) leaves the game as it was.
void EngineMove();

// Analysis: searches the position without the book, sending thinking lines, until a line
// comes (none waits when it begins) or the depth is reached. Nothing is played.
void AnalysePosition(int32_t maxDepth = MaxSearchDepth);

// Counts a search that stopped on time toward resigning (a new game starts the count
// afresh); true when "resign" is due.
bool ResignRuleFires(const TSearchResult& result);

// Plays the move named by the line's start (FindLegalMove: a fifth "n", "b" or "r" picks an
// under-promotion). False, with nothing changed, when it names no legal move.
bool OpponentMove(std::string_view line);

// The book's move while the engine has searched at most five of its moves in this game.
std::optional<TMoveEntry> GameBookMove();

void AfterGameMove();    // after either side's move: announcements, then the position's key
void AnnounceGameEnd();  // repetition, fifty moves, insufficient material
