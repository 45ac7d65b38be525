#include "entry_points.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "book/book.h"
#include "book/pgn.h"
#include "common/parse.h"
#include "eval/eval.h"
#include "host/config.h"
#include "host/dispatch.h"
#include "host/engine.h"
#include "host/game.h"
#include "host/level.h"
#include "host/play.h"
#include "host/setup.h"
#include "host/uci.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/keys.h"
#include "position/legal.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/search.h"
#include "search/ttable.h"

// A failed check aborts, which both libFuzzer and the regression test report with the input.
#define FUZZ_CHECK(cond)                                                                        \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

namespace {

constexpr int SearchDepth = 2;  // enough to run every part of the search, fast
constexpr int MaxGamesPerInput = 50;
constexpr int MaxPliesPerGame = 200;  // as the book builder reads at most
constexpr int MaxBookPlies = 16;

constexpr uint64_t FuzzKeySeed = 1;

// The engine's objects, made once per process as start-up makes them.
void StartEngineOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    ResetEngineState(FuzzKeySeed);
}

// The input as a file of this process's own in the temporary folder, removed again when
// the entry point returns: a fuzzing run or a test leaves nothing behind.
class ScratchFile {
   public:
    ScratchFile(const uint8_t* data, size_t size)
        : path_((std::filesystem::temp_directory_path() /
                 ("tarnwick-fuzz-" + std::to_string(getpid())))
                    .string()) {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        FUZZ_CHECK(file != nullptr);
        if (size > 0) FUZZ_CHECK(std::fwrite(data, 1, size, file) == size);
        std::fclose(file);
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Path() const { return path_; }

   private:
    std::string path_;
};

bool SideNotToMoveInCheck() {
    TMoveList captures;
    GenerateCaptures(captures);
    return captures.KingCaptured;
}

// A short fixed-depth search of the current position, as an engine move would run it.
void SearchBriefly() {
    Game.Clock.SetFixedDepth(SearchDepth);
    const TMoveList legal = LegalMoves();
    if (legal.Count == 0) return;
    const TSearchRequest request = GameRequest(Game.Clock.Plan, nullptr);
    FUZZ_CHECK(legal.Find(Search->Think(request).Move) != nullptr);
}

// A new game, as "new" makes it, under the harness's short searches.
void NewGame() {
    StartNewGame();
    Game.Clock.SetFixedDepth(SearchDepth);
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A line that sets the depth or time and also plays a move ("e2e4 st 999") searches under
// its own new limits before the harness can cap them: a long search, no fault. So the raw
// line goes through the number and level readers here, and the dispatcher gets it with the
// digits of its limits turned to zeros (past the first four characters when these name a
// move): zero time still runs the first iterations, zero depth still one.
std::string TameLimits(std::string_view line) {
    std::string tamed(line);
    if (!Contains(line, "sd ") && !Contains(line, "st ") && !Contains(line, "level ")) return tamed;
    ParseInteger<int32_t>(FirstNumber(line));
    if (Contains(line, "level ")) {
        ApplyLevel(line);
        Game.Clock.Allocate({GameMoveNumber()});
        // For a "go" on this line; only the harness writes the limit directly.
        Game.Clock.DepthLimit = std::min<int32_t>(Game.Clock.DepthLimit, SearchDepth);
    }
    size_t from = 0;
    if (line.size() >= 4) {
        if (FindLegalMove(line)) from = 4;
    }
    for (size_t i = from; i < tamed.size(); ++i)
        if (tamed[i] >= '1' && tamed[i] <= '9') tamed[i] = '0';
    return tamed;
}

}  // namespace

void FuzzFen(const uint8_t* data, size_t size) {
    StartEngineOnce();
    const std::string_view fen(reinterpret_cast<const char*>(data), size);
    if (!SetPositionFromFen(fen)) return;
    FUZZ_CHECK(PositionIsSane());
    FUZZ_CHECK(GamePly == 0);

    // What the position writes back, it reads back the same.
    const std::string written = PositionToFen();
    FUZZ_CHECK(SetPositionFromFen(written));
    FUZZ_CHECK(PositionToFen() == written);

    // Every generated move is made and taken back exactly, and names itself.
    const PositionBlock before = Pos;
    TMoveList moves;
    GenerateMoves(moves);
    for (const TMoveEntry& m : moves) {
        MakeMove(m);
        FUZZ_CHECK(PositionIsSane());
        TMoveList replies;
        GenerateMoves(replies);
        UnmakeMove();
        FUZZ_CHECK(std::memcmp(&Pos, &before, sizeof Pos) == 0);
        // A legal move is found again from its text (promotions: as a queen).
        if (!IsLegalMove(m)) continue;
        const std::optional<TMoveEntry> named = FindLegalMove(MoveToText(m));
        FUZZ_CHECK(named && named->From == m.From && named->To == m.To);
    }
    ComputeHashKey();
    ComputePawnKey();
    LegalMoves();
    if (!SideNotToMoveInCheck()) {
        Evaluate(false);
        EvaluateUncached();
    }
}

void FuzzKeyFile(const uint8_t* data, size_t size) {
    StartEngineOnce();
    const ScratchFile scratch(data, size);
    const TKeyFileStatus status = LoadKeyTable(scratch.Path().c_str());
    if (!status.KeptAs.empty()) std::remove(status.KeptAs.c_str());
    // Whatever the file held, the keys in use tell positions apart; a whole file is either
    // read or moved aside (the scratch folder always has the first kept name free).
    FUZZ_CHECK(KeyTableIsUsable());
    const bool whole = size >= KeyTableSize * sizeof(int32_t);
    FUZZ_CHECK(status.Read == (whole && status.KeptAs.empty()));
    FUZZ_CHECK(status.Unusable == !status.KeptAs.empty());
    // Keys of a foreign file may be anything, negative included: every table slot they pick
    // must still lie inside the table, in the caches and the transposition table alike.
    NewGame();
    for (const char* move : {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6"}) {
        FUZZ_CHECK(OpponentMove(move));
        const int32_t key = ComputeHashKey();
        FUZZ_CHECK(HashIndex(key) >= 0 && HashIndex(key) < HashTableSize);
        FUZZ_CHECK(HashIndex(ComputePawnKey()) >= 0 && HashIndex(ComputePawnKey()) < HashTableSize);
        Evaluate(true);
    }
    SearchBriefly();
}

void FuzzConfig(const uint8_t* data, size_t size) {
    // Each input starts from the defaults, as a fresh engine would.
    ResetEngineState(FuzzKeySeed);
    const std::string mainBook = Book->MAIN_BOOK_NAME, guideBook = Book->GUIDE_BOOK_NAME;

    const ScratchFile scratch(data, size);
    ReadConfigFile(scratch.Path().c_str());

    // Whatever the file set, evaluation and search must stay defined.
    NewGame();
    SetSideWeights(Game.Personality, Pos.SideToMove);
    for (const char* move : {"e2e4", "d7d5", "e4d5", "d8d5", "b1c3"}) {
        FUZZ_CHECK(OpponentMove(move));
        Evaluate(false);
    }
    SearchBriefly();
    Book->MAIN_BOOK_NAME = mainBook;
    Book->GUIDE_BOOK_NAME = guideBook;
}

void FuzzBook(const uint8_t* data, size_t size) {
    StartEngineOnce();
    const ScratchFile scratch(data, size);
    Book->MAIN_BOOK_NAME = Book->GUIDE_BOOK_NAME = scratch.Path();
    LoadBooks();
    NewGame();
    // Follow the book as far as it leads: every move it gives must be legal.
    for (int ply = 0; ply < MaxBookPlies; ++ply) {
        const auto move = ChooseBookMove();
        if (!move) break;
        FUZZ_CHECK(LegalMoves().Find(*move) != nullptr);
        MakeMove(*move);
        AfterGameMove();
        FUZZ_CHECK(PositionIsSane());
    }
    Book->CurrentBook = MainBookIndex;
    ProbeBook();
}

void FuzzPgn(const uint8_t* data, size_t size) {
    StartEngineOnce();
    const ScratchFile scratch(data, size);
    std::FILE* file = std::fopen(scratch.Path().c_str(), "rb");
    FUZZ_CHECK(file != nullptr);
    PgnReader reader(file);
    PgnGame game;
    // As the book builder reads them: a malformed game is skipped, the others replayed.
    for (int games = 0; games < MaxGamesPerInput && reader.Next(game); ++games) {
        if (!game.Error.empty()) continue;
        if (game.Fen.empty()) {
            NewGame();
        } else if (!SetPositionFromFen(game.Fen)) {
            continue;
        }
        const int plies = std::min<int>(static_cast<int>(game.Moves.size()), MaxPliesPerGame);
        for (int i = 0; i < plies; ++i) {
            TMoveEntry move{};
            std::string error;
            if (!SanToMove(game.Moves[i].San, move, error)) break;
            FUZZ_CHECK(LegalMoves().Find(move) != nullptr);
            MakeMove(move);
            FUZZ_CHECK(PositionIsSane());
        }
    }
    std::fclose(file);
}

void FuzzProtocol(const uint8_t* data, size_t size) {
    // A fresh engine: no force, edit or stop state carries over from the last input.
    ResetEngineState(FuzzKeySeed);
    NewGame();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // Lines as the reader cuts them: at each line feed, everything else kept; a last line
    // without its line feed never arrives.
    for (size_t end; (end = input.find('\n')) != std::string_view::npos;
         input.remove_prefix(end + 1)) {
        const std::string_view line = input.substr(0, end);
        if (line.find("stest") != std::string_view::npos) continue;  // ten million generator calls
        DispatchLine(TameLimits(line));
        if (Game.QuitRequested) break;
        if (Game.Analysing && !Game.Edit.Active) AnalysePosition(SearchDepth);
        // A deeper search would only make the run slow; the first iterations always finish,
        // so no time setting can cut them short.
        Game.Clock.DepthLimit = std::min<int32_t>(Game.Clock.DepthLimit, SearchDepth);
        FUZZ_CHECK(PositionIsSane());
        FUZZ_CHECK(GamePly >= 0 && GamePly <= MaxGamePly);
        FUZZ_CHECK(!SideNotToMoveInCheck());  // no illegal move was played, by either side
    }
    Game.QuitRequested = false;
}

void FuzzUci(const uint8_t* data, size_t size) {
    ResetEngineState(FuzzKeySeed);
    NewGame();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (size_t end; (end = input.find('\n')) != std::string_view::npos;
         input.remove_prefix(end + 1)) {
        const std::string_view line = input.substr(0, end);
        // A book name is a file to open: /dev/zero is a long read, not a fault.
        if (Contains(line, "BOOK_NAME")) continue;
        // Every "go" ends on its own at this depth, however it is worded.
        if (!HandleUciLine(line, SearchDepth)) break;
        FUZZ_CHECK(PositionIsSane());
        FUZZ_CHECK(GamePly >= 0 && GamePly <= MaxGamePly);
        FUZZ_CHECK(!SideNotToMoveInCheck());
    }
}
