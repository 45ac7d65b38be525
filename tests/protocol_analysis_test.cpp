// xboard's analysis: an endless search of the board's position that follows every change of
// it, answers "." with its status, never plays a move and ends with "exit".
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine_process.h"

using engine_test::EngineProcess;
using engine_test::IndexOf;
using engine_test::IsThinking;
using engine_test::PromptMs;
using engine_test::Replica;
using engine_test::StartsWith;
using engine_test::TempDir;

namespace {

std::string FirstPvMove(const std::string& line) {
    size_t at = 0;
    for (int field = 0; field < 4; ++field) at = line.find(' ', at) + 1;
    return line.substr(at, line.find(' ', at) - at);
}

// Sends `lines`, then reads until the analysis of the new position has begun: its first
// thinking line (depth 1) after the last one's echo, whose move must be legal on `board`.
void ChangeAndFollow(EngineProcess& engine, const std::vector<std::string>& lines, Replica& board,
                     std::vector<std::string>& seen) {
    const auto readUntil = [&](const std::function<bool(const std::string&)>& done) {
        auto read = engine.ReadUntil(done, PromptMs);
        seen.insert(seen.end(), read.begin(), read.end());
        return read;
    };
    // Deep into the last analysis first, so that its lines cannot pass for the new ones.
    readUntil([](const std::string& l) { return IsThinking(l) && std::stoi(l) >= 3; });
    for (const std::string& line : lines) engine.Send(line);
    readUntil([&](const std::string& l) { return l == lines.back(); });
    const auto read = readUntil([](const std::string& l) { return StartsWith(l, "1 "); });
    ASSERT_FALSE(read.empty());
    EXPECT_TRUE(board.Play(FirstPvMove(read.back()))) << lines.back() << ": " << read.back();
    board.Undo();
}

}  // namespace

TEST(ProtocolAnalysis, FollowsTheBoardAnswersStatusAndNeverMoves) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    std::vector<std::string> seen;
    engine.Send("new");  // a book position: analysis searches it all the same
    engine.Send("post");
    Replica board;
    engine.Send("analyze");
    engine.ReadUntil([](const std::string& l) { return StartsWith(l, "1 "); }, PromptMs);

    engine.Send(".");
    const auto status = engine.ReadLineStartingWith("stat01: ", &seen, PromptMs);
    ASSERT_TRUE(status);
    std::istringstream fields(status->substr(8));
    long long centis = -1, nodes = -1, depth = -1, left = -1, total = -1;
    std::string move;
    fields >> centis >> nodes >> depth >> left >> total >> move;
    EXPECT_GE(centis, 0);
    EXPECT_GT(nodes, 0);
    EXPECT_GE(depth, 1);
    EXPECT_EQ(20, total) << *status;
    EXPECT_GE(left, 0);
    EXPECT_LT(left, total);
    EXPECT_TRUE(board.Play(move)) << *status;
    board.Undo();

    board.Play("e2e4");
    ChangeAndFollow(engine, {"e2e4"}, board, seen);
    board.Undo();
    ChangeAndFollow(engine, {"undo"}, board, seen);
    // An edited position: the analysis waits for the end of the edit.
    ASSERT_TRUE(board.SetUp("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    ChangeAndFollow(engine, {"edit", "#", "Ke1", "c", "Ke8", "."}, board, seen);
    ASSERT_TRUE(board.SetUp("7k/8/8/8/8/8/8/R6K w - - 0 1"));
    // "setboard" is not echoed: "post" marks where the new analysis begins.
    ChangeAndFollow(engine, {"setboard 7k/8/8/8/8/8/8/R6K w - - 0 1", "post"}, board, seen);

    engine.Send("exit");
    const auto lines = engine.Sync(PromptMs);
    seen.insert(seen.end(), lines.begin(), lines.end());
    EXPECT_EQ(std::vector<std::string>{}, engine.Sync(PromptMs));  // nothing more unasked
    for (const std::string& l : seen) EXPECT_FALSE(StartsWith(l, "move ")) << l;
    EXPECT_EQ(-1, IndexOf(seen, "resign"));
}

// Analysis lines are the checked ones: a mate in two shows as xboard's 100002 with a line
// that ends at the mate, where the game's line went on past it.
TEST(ProtocolAnalysis, AMateShowsItsDistanceAndEndsTheLine) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    engine.Send("force");
    engine.Send("setboard 2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1");
    engine.Send("analyze");
    const auto lines = engine.ReadUntil(
        [](const std::string& l) { return IsThinking(l) && std::stoi(l) >= 6; }, PromptMs);
    ASSERT_FALSE(lines.empty());
    const std::string& deep = lines.back();
    EXPECT_EQ(" 100002 ", deep.substr(deep.find(' '), 8)) << deep;
    EXPECT_TRUE(deep.ends_with(" g3g6 e6f5 e5f7")) << deep;
    engine.Send("exit");
    engine.Sync(PromptMs);
}
