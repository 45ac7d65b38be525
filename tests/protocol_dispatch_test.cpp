// The diagnostic commands and the commands that need no search: list, stest, undo, new.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine_process.h"

using engine_test::EngineProcess;
using engine_test::ListedMoves;
using engine_test::StartsWith;
using engine_test::TempDir;

namespace {

const std::string InitialMoves =
    "b1c3 b1a3 g1h3 g1f3 a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 "
    "g2g4 h2h3 h2h4 \r";

}  // namespace

TEST(ProtocolDispatch, ListAfterNewGivesTheTwentyMovesInGeneratorOrder) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    engine.Send("new");
    engine.Send("list");
    auto lines = engine.Sync();
    auto header = std::find(lines.begin(), lines.end(), " List of generated moves: \r");
    ASSERT_NE(header, lines.end());
    // Header, moves, and nothing else after the echo of "list".
    EXPECT_EQ((std::vector<std::string>{" List of generated moves: \r", InitialMoves}),
              std::vector<std::string>(header, lines.end()));
    // "list " also holds "st " but no number: only the listing happens, no time change.
    engine.Send("list ");
    lines = engine.Sync();
    EXPECT_EQ(3u, lines.size());
}

TEST(ProtocolDispatch, SpeedTestPrintsItsTwoLines) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    engine.Send("stest");
    auto lines = engine.Sync();
    auto header =
        std::find(lines.begin(), lines.end(), " Testing move generation speed, please wait... \r");
    ASSERT_NE(header, lines.end());
    ASSERT_EQ(2, lines.end() - header);
    // Minutes of at least two digits, a colon, two digits of seconds, CR.
    const std::string& time = header[1];
    const size_t colon = time.find(':');
    ASSERT_NE(std::string::npos, colon) << time;
    EXPECT_GE(colon, 2u);
    EXPECT_EQ(colon + 4, time.size());
    EXPECT_TRUE(std::all_of(time.begin(), time.begin() + colon, ::isdigit)) << time;
    EXPECT_TRUE(time[colon + 1] >= '0' && time[colon + 1] <= '5' && ::isdigit(time[colon + 2]))
        << time;
    EXPECT_EQ('\r', time.back());
    // The position is unchanged.
    EXPECT_EQ(InitialMoves, ListedMoves(engine));
}

TEST(ProtocolDispatch, UndoTakesBackEitherSidesPliesAndNewResets) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    engine.Send("stop");
    engine.Send("e2e4");
    engine.Send("e7e5");
    engine.Send("undo");  // Black's e7e5
    EXPECT_TRUE(StartsWith(ListedMoves(engine), "h7h6 ")) << "Black to move again";
    engine.Send("undo");  // White's e2e4
    EXPECT_EQ(InitialMoves, ListedMoves(engine));
    engine.Send("undo");  // nothing left to take back
    EXPECT_EQ(InitialMoves, ListedMoves(engine));

    engine.Send("g1f3");
    engine.Send("new");
    EXPECT_EQ(InitialMoves, ListedMoves(engine));
    // Still stopped after "new": a move gets no answer.
    engine.Send("e2e4");
    for (const std::string& line : engine.Sync()) EXPECT_FALSE(StartsWith(line, "move ")) << line;
    engine.Send("quit");
    EXPECT_EQ(0, engine.WaitExit());
}

TEST(ProtocolDispatch, LinesThatAreNoMovesChangeNothing) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    // Wrong side, off-board square, upper case, too short, a move text after blanks.
    for (const char* line : {"stop", "e7e5", "e9e4", "E2E4", "e2", " e2e4", "e2e5"})
        engine.Send(line);
    for (const std::string& line : engine.Sync()) EXPECT_FALSE(StartsWith(line, "move ")) << line;
    EXPECT_EQ(InitialMoves, ListedMoves(engine));
}

TEST(ProtocolDispatch, MoveLeavingTheOwnKingAttackedIsRefused) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    for (const char* line : {"stop", "e2e4", "e7e5", "d1h5"}) engine.Send(line);
    const std::string before = ListedMoves(engine);
    engine.Send("f7f6");  // opens h5-e8 to the queen
    EXPECT_EQ(before, ListedMoves(engine));
}

TEST(ProtocolDispatch, OpponentPromotionLetterChoosesThePiece) {
    // h-pawn takes its way to g7, then takes the rook on h8; Black blocks the eighth rank.
    const std::vector<std::string> approach = {"h2h4", "g7g5", "h4g5", "h7h6",
                                               "g5h6", "f8g7", "h6g7", "g8f6"};
    struct Case {
        std::string move;
        char piece;
    };
    const Case cases[] = {{"g7h8n", 'N'}, {"g7h8b", 'B'}, {"g7h8r", 'R'},  {"g7h8q", 'Q'},
                          {"g7h8Q", 'Q'}, {"g7h8", 'Q'},  {"g7h8\r", 'Q'}, {"g7h8x", 'Q'}};
    for (const Case& c : cases) {
        TempDir dir;
        EngineProcess engine(dir.Path());
        engine.Send("stop");
        for (const std::string& move : approach) engine.Send(move);
        engine.Send(c.move);
        engine.Send("f6g8");
        std::string moves = " ";
        moves += ListedMoves(engine);
        const bool straight = moves.find(" h8h7 ") != std::string::npos;
        const bool diagonal = moves.find(" h8g7 ") != std::string::npos;
        const bool jump = moves.find(" h8g6 ") != std::string::npos;
        const char piece = jump && !straight && !diagonal ? 'N'
                           : straight && diagonal         ? 'Q'
                           : straight                     ? 'R'
                           : diagonal                     ? 'B'
                                                          : '?';
        EXPECT_EQ(c.piece, piece) << "after " << c.move << ":" << moves;
    }
}
