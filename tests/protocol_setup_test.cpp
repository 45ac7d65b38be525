// Positions that xboard sets up or replays: force mode, edit mode, and two engines sharing a
// working directory.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine_process.h"

using engine_test::EngineProcess;
using engine_test::StartsWith;
using engine_test::TempDir;

namespace {

std::vector<std::string> MoveLines(const std::vector<std::string>& lines) {
    std::vector<std::string> moves;
    for (const std::string& l : lines)
        if (StartsWith(l, "move ")) moves.push_back(l.substr(5));
    return moves;
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

void SendAll(EngineProcess& engine, const std::vector<std::string>& lines) {
    for (const std::string& l : lines) engine.Send(l);
}

}  // namespace

TEST(ProtocolSetup, ForcePlaysMovesUnansweredUntilGoOrNew) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    SendAll(engine, {"new", "sd 2", "force", "e2e4", "e7e5", "g1f3"});
    EXPECT_TRUE(MoveLines(engine.Sync()).empty());
    // "go" after black's ply answers for black; then moves are answered again.
    engine.Send("go");
    auto moves = MoveLines(engine.Sync());
    ASSERT_EQ(1u, moves.size());
    EXPECT_TRUE(moves[0][1] >= '5') << moves[0];  // a black move
    engine.Send("d2d4");
    EXPECT_EQ(1u, MoveLines(engine.Sync()).size());

    // Exactly two plies: in force mode "go" still moves (a user switching sides).
    SendAll(engine, {"new", "force", "e2e4", "e7e5", "go"});
    moves = MoveLines(engine.Sync());
    ASSERT_EQ(1u, moves.size());
    EXPECT_TRUE(moves[0][1] <= '2') << moves[0];  // a white move

    // "new" leaves force mode.
    SendAll(engine, {"force", "new", "e2e4"});
    EXPECT_EQ(1u, MoveLines(engine.Sync()).size());
}

TEST(ProtocolSetup, EditSetsUpThePositionXboardSends) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    // White to move: castling where king and rook stand at home; edit lines are no commands
    // and no moves ("c", "." and the placements).
    SendAll(engine, {"new", "sd 1", "force", "edit", "#", "Ke1", "Rh1", "Ra1", "Pe4", "Pd3", "Rb2",
                     "xb2", "c", "Ke8", "Rh8", ".", "xboard-ok"});
    auto lines = engine.Sync();
    EXPECT_TRUE(MoveLines(lines).empty());
    auto moves = engine_test::SortedListing(engine);
    EXPECT_TRUE(Has(moves, "e1g1") && Has(moves, "e1c1") && Has(moves, "e4e5"));
    EXPECT_FALSE(Has(moves, "b2b3"));  // cleared by "xb2"
    engine.Send("go");
    moves = MoveLines(engine.Sync());
    ASSERT_EQ(1u, moves.size());

    // Black to move, as xboard sets it up: a dummy move in force mode, then edit.
    SendAll(engine, {"new", "force", "a2a3", "edit", "#", "Kh1", "Pa2", "c", "Ka8", "Pb7", "."});
    EXPECT_TRUE(MoveLines(engine.Sync()).empty());
    EXPECT_EQ((std::vector<std::string>{"a8a7", "a8b8", "b7b5", "b7b6"}),
              engine_test::SortedListing(engine));
    engine.Send("go");
    moves = MoveLines(engine.Sync());
    ASSERT_EQ(1u, moves.size());
    EXPECT_TRUE(moves[0] == "a8a7" || moves[0] == "a8b8" || StartsWith(moves[0], "b7b"));
}

TEST(ProtocolSetup, AnImpossiblePositionIsRefusedAndTheOldOneKept) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    SendAll(engine, {"new", "force", "e2e4"});
    engine.Sync();
    const auto before = engine_test::SortedListing(engine);
    struct Case {
        std::vector<std::string> edits;
        std::string error;
    };
    const Case cases[] = {
        {{"#", "Ke1", "."}, "Error (illegal position): Black must have exactly one king"},
        {{"#", "Ke1", "Pa8", "c", "Ke8", "."},
         "Error (illegal position): White pawn on the first or last rank"},
        // Black to move, white's king attacked: the side not to move is in check.
        {{"#", "Ke1", "c", "Ke8", "Qe2", "."},
         "Error (illegal position): the side not to move is in check"},
    };
    for (const Case& c : cases) {
        engine.Send("edit");
        SendAll(engine, c.edits);
        const auto lines = engine.Sync();
        EXPECT_TRUE(Has(lines, c.error)) << c.error;
        EXPECT_EQ(before, engine_test::SortedListing(engine)) << c.error;
    }
}

TEST(ProtocolSetup, ASecondEngineInTheFolderWritesItsOwnLog) {
    TempDir dir;
    EngineProcess first(dir.Path());
    first.Send("first-engine");
    first.Sync();
    {
        EngineProcess second(dir.Path());
        second.Send("second-engine");
        second.Sync();
        first.Send("first-again");
        first.Sync();
    }
    const std::string log1 = dir.File("WBLog.log");
    const std::string log2 = dir.File("WBLog.2.log");
    EXPECT_NE(std::string::npos, log1.find("RECEIVING first-engine\r\n"));
    EXPECT_NE(std::string::npos, log1.find("RECEIVING first-again\r\n"));
    EXPECT_EQ(std::string::npos, log1.find("second-engine"));
    EXPECT_NE(std::string::npos, log2.find("RECEIVING second-engine\r\n"));
    EXPECT_EQ(std::string::npos, log2.find("first"));
}
