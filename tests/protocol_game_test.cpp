// Whole games and the game cycle through the protocol: legal moves under each time control,
// thinking lines, stop/go, results when no move is left, resigning, very long games.
#include <algorithm>
#include <cctype>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine_process.h"

using engine_test::EngineProcess;
using engine_test::Replica;
using engine_test::StartsWith;
using engine_test::TempDir;

namespace {

struct Thinking {
    int depth;
    int score;
    std::string pv;
};

bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsSquare(std::string_view text) {
    return text.size() == 2 && text[0] >= 'a' && text[0] <= 'h' && text[1] >= '1' && text[1] <= '8';
}

// A thinking line: depth, score, centiseconds, nodes, each followed by a
// blank, then the pv: moves each followed by a blank, possibly closed by a marker.
std::optional<Thinking> ParseThinking(std::string_view line) {
    std::string_view fields[4];
    for (std::string_view& field : fields) {
        const size_t blank = line.find(' ');
        if (blank == std::string_view::npos) return std::nullopt;
        field = line.substr(0, blank);
        line.remove_prefix(blank + 1);
    }
    const std::string_view score = fields[1].substr(fields[1].starts_with('-') ? 1 : 0);
    const std::string_view time = fields[2];
    if (!IsDigits(fields[0]) || !IsDigits(score) || !IsDigits(fields[3]) || !IsDigits(time) ||
        (time != "0" && time[0] == '0'))
        return std::nullopt;
    const std::string pv(line);
    while (line.size() >= 5 && IsSquare(line.substr(0, 2)) && IsSquare(line.substr(2, 2)) &&
           line[4] == ' ')
        line.remove_prefix(5);
    if (!line.empty() && line != "[rep] " && line != "[hash] " && line != "[hash]")
        return std::nullopt;
    return Thinking{std::stoi(std::string(fields[0])), std::stoi(std::string(fields[1])), pv};
}

// One engine reply: the thinking lines and other lines before the move, and the move.
struct Reply {
    std::vector<Thinking> thinking;
    std::vector<std::string> other;
    std::string move;  // empty when no move line came
};

Reply ReadReply(EngineProcess& engine) {
    Reply reply;
    std::vector<std::string> before;
    auto line = engine.ReadLineStartingWith("move ", &before);
    if (line) reply.move = line->substr(5);
    for (const std::string& l : before) {
        if (auto thinking = ParseThinking(l))
            reply.thinking.push_back(*thinking);
        else
            reply.other.push_back(l);
    }
    return reply;
}

int MaxDepth(const Reply& reply) {
    int depth = 0;
    for (const Thinking& t : reply.thinking) depth = std::max(depth, t.depth);
    return depth;
}

// Whether every move of a thinking line's pv is legal where it is played on `board`.
bool PlaysOut(Replica& board, const std::string& pv) {
    std::istringstream words(pv);
    int played = 0;
    bool legal = true;
    for (std::string word; legal && words >> word;) {
        if (word.starts_with('[')) break;  // a marker ends the moves
        legal = board.Play(word);
        played += legal;
    }
    for (; played > 0; --played) board.Undo();
    return legal;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Plays `count` engine moves against a weak opponent (random legal moves, fixed seed),
// checking each engine move on the test's own board. The engine moves first with "go".
std::vector<Reply> PlayGame(EngineProcess& engine, Replica& board, int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Reply> replies;
    engine.Send("go");
    for (int i = 0; i < count; ++i) {
        Reply reply = ReadReply(engine);
        for (const Thinking& t : reply.thinking) EXPECT_TRUE(PlaysOut(board, t.pv)) << t.pv;
        EXPECT_TRUE(board.Play(reply.move)) << "illegal engine move '" << reply.move << "'";
        replies.push_back(reply);
        if (::testing::Test::HasFailure()) break;
        const auto moves = board.LegalMoves();
        if (moves.empty()) break;  // the engine mated or stalemated us
        const std::string& answer = moves[rng() % moves.size()];
        board.Play(answer);
        engine.Send(answer);
    }
    return replies;
}

}  // namespace

TEST(ProtocolGame, DepthThreeGameWithLegalMovesAndWellFormedThinking) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    Replica board;
    engine.Send("new");
    engine.Send("sd 3");
    const auto replies = PlayGame(engine, board, 120, 7);
    for (const Reply& reply : replies) {
        ASSERT_FALSE(reply.thinking.empty()) << "no thinking line before " << reply.move;
        for (const std::string& line : reply.other)
            EXPECT_TRUE(line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])) ||
                        StartsWith(line, "1/2-1/2"))
                << "malformed thinking line: " << line;
        // Fixed depth: iterations 1 to 3 and no final line beyond them.
        EXPECT_EQ(3, MaxDepth(reply));
        // The move played is the first of the last line's principal variation.
        EXPECT_TRUE(StartsWith(reply.thinking.back().pv, reply.move + " "))
            << reply.thinking.back().pv << " / " << reply.move;
    }
    if (board.LegalMoves().empty()) {
        // Asked to move with no move left: a result line, never a move.
        engine.Send("go");
        const auto lines = engine.Sync();
        const std::string expected = !board.InCheck()              ? "1/2-1/2 {Stalemate}"
                                     : board.SideToMove() == White ? "0-1 {Black mates}"
                                                                   : "1-0 {White mates}";
        EXPECT_EQ((std::vector<std::string>{"go", expected}), lines);
    }
}

// A game's thinking lines are legal move by move where the searched line was not: a root
// move that repeats the position, a mate at the root.
TEST(ProtocolGame, ThinkingLinesAreLegalMoveByMove) {
    struct Case {
        const char* fen;
        std::vector<std::string> moves;  // played in force mode before "go"
    };
    const Case cases[] = {
        {"8/4kr1p/p1p1p2P/1pPp1pR1/1P1P1P2/1P2P3/4K3/8 w - - 53 107",
         {"g5g8", "f7f6", "g8g7", "f6f7"}},
        {"7k/P5pp/8/8/8/8/8/3Q2K1 w - - 0 1", {}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        EngineProcess engine(dir.Path());
        Replica board;
        ASSERT_TRUE(board.SetUp(c.fen));
        engine.Send("force");
        engine.Send(std::string("setboard ") + c.fen);
        for (const std::string& move : c.moves) {
            ASSERT_TRUE(board.Play(move));
            engine.Send(move);
        }
        engine.Send("sd 8");
        engine.Send("post");
        engine.Send("go");
        const Reply reply = ReadReply(engine);
        ASSERT_FALSE(reply.thinking.empty()) << c.fen;
        for (const Thinking& t : reply.thinking) EXPECT_TRUE(PlaysOut(board, t.pv)) << t.pv;
        EXPECT_TRUE(board.Play(reply.move)) << reply.move;
    }
}

TEST(ProtocolGame, TimedGamesSearchPastTheFirstIterations) {
    // "st 1" gives each move one second, "level 40 1:30 0" a share of 90 seconds (two
    // seconds a move); in both the search deepens beyond the three iterations that always
    // complete.
    for (const char* control : {"st 1", "level 40 1:30 0"}) {
        TempDir dir;
        EngineProcess engine(dir.Path());
        Replica board;
        engine.Send("new");
        engine.Send(control);
        for (const Reply& reply : PlayGame(engine, board, 2, 3))
            EXPECT_GE(MaxDepth(reply), 4) << control;
    }
}

TEST(ProtocolGame, DepthAndTimeSettings) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    Replica board;
    auto searchOnce = [&](const char* settings) {
        engine.Send(settings);
        engine.Send("go");
        const Reply reply = ReadReply(engine);
        EXPECT_TRUE(board.Play(reply.move)) << reply.move;
        engine.Send("undo");
        board.Undo();
        return MaxDepth(reply);
    };
    EXPECT_EQ(1, searchOnce("sd 0"));  // below 1 counts as 1
    EXPECT_EQ(2, searchOnce("sd 2"));
    // Number tokens that are no 32-bit integer leave the depth as it was.
    EXPECT_EQ(2, searchOnce("sd 99999999999"));
    EXPECT_EQ(2, searchOnce("sd -"));
    EXPECT_EQ(2, searchOnce("sd 1-2"));
    // Both commands on one line: "sd " runs first, then "st " with the same number token,
    // so the line ends in time mode (two seconds) and the search goes past depth 2.
    EXPECT_GE(searchOnce("sd 2 st 1"), 4);
}

TEST(ProtocolGame, StopAndGo) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    Replica board;
    engine.Send("new");
    engine.Send("sd 2");
    engine.Send("stop");
    engine.Send("e2e4");
    board.Play("e2e4");
    for (const std::string& line : engine.Sync()) EXPECT_FALSE(StartsWith(line, "move ")) << line;
    engine.Send("go");  // the engine moves for the side to move, Black
    Reply reply = ReadReply(engine);
    EXPECT_TRUE(board.Play(reply.move)) << reply.move;
    // At exactly two plies played "go" does nothing at all.
    engine.Send("go");
    for (const std::string& line : engine.Sync()) EXPECT_FALSE(StartsWith(line, "move ")) << line;
    // Not stopped: a move is answered.
    engine.Send("d2d4");
    board.Play("d2d4");
    reply = ReadReply(engine);
    EXPECT_TRUE(board.Play(reply.move)) << reply.move;
    // "go" after three plies makes the engine move.
    engine.Send("undo");
    board.Undo();
    engine.Send("go");
    reply = ReadReply(engine);
    EXPECT_TRUE(board.Play(reply.move)) << reply.move;
}

TEST(ProtocolGame, NoMoveLeftGivesAResultLineNeverAStaleMove) {
    struct Case {
        std::vector<std::string> moves;
        const char* result;
    };
    const Case cases[] = {
        {{"f2f3", "e7e5", "g2g4", "d8h4"}, "0-1 {Black mates}"},
        {{"e2e4", "f7f6", "d2d4", "g7g5", "d1h5"}, "1-0 {White mates}"},
        // The shortest known stalemate, Black to move.
        {{"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4", "a6h6", "a5c7", "f7f6", "c7d7",
          "e8f7", "d7b7", "d8d3", "b7b8", "d3h7", "b8c8", "f7g6", "c8e6"},
         "1/2-1/2 {Stalemate}"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        EngineProcess engine(dir.Path());
        // A search first, so that RootBest holds a move of another position.
        engine.Send("sd 2");
        engine.Send("go");
        ReadReply(engine);
        engine.Send("new");
        engine.Send("stop");
        for (const std::string& move : c.moves) engine.Send(move);
        engine.Sync();
        engine.Send("go");
        EXPECT_EQ((std::vector<std::string>{"go", c.result}), engine.Sync());
        EXPECT_NE(std::string::npos,
                  dir.File("WBLog.log").find(std::string("SENDING ") + c.result));
    }
}

TEST(ProtocolGame, ResignsAfterThreeLostSearches) {
    // A position where Black, to move, is far behind and can take nothing back: White takes
    // what it can, Black shuffles without taking (random walk, fixed seeds).
    std::vector<std::string> moves;
    for (unsigned seed = 1; seed < 500 && moves.empty(); ++seed) {
        Replica board;
        std::mt19937 rng(seed);
        std::vector<std::string> walk;
        for (int ply = 0; ply < 80; ++ply) {
            if (board.SideToMove() == Black && !board.InCheck() &&
                board.Material(White) - board.Material(Black) >= 1800 &&
                board.LegalMoves(true).empty() && board.LegalMoves().size() >= 2) {
                moves = walk;
                break;
            }
            auto all = board.LegalMoves();
            if (all.empty()) break;
            std::vector<std::string> pool;
            if (board.SideToMove() == White) {
                pool = board.LegalMoves(true);
                if (pool.empty()) pool = all;
            } else {
                const auto captures = board.LegalMoves(true);
                for (const std::string& m : all)
                    if (!Contains(captures, m)) pool.push_back(m);
                if (pool.empty()) break;
            }
            const std::string move = pool[rng() % pool.size()];
            board.Play(move);
            walk.push_back(move);
        }
    }
    ASSERT_FALSE(moves.empty()) << "no lost position found";

    TempDir dir;
    EngineProcess engine(dir.Path());
    engine.Send("stop");
    for (const std::string& move : moves) engine.Send(move);
    engine.Send("st 1");
    // The same lost search three times: "resign" comes with the third, before its move.
    for (int search = 1; search <= 3; ++search) {
        engine.Send("go");
        const Reply reply = ReadReply(engine);
        EXPECT_FALSE(reply.move.empty());
        ASSERT_FALSE(reply.thinking.empty());
        EXPECT_LT(reply.thinking.back().score, -900);
        EXPECT_EQ(search == 3, Contains(reply.other, "resign")) << "search " << search;
        engine.Send("undo");
    }
}

TEST(ProtocolGame, GameOfMoreThanFourHundredMoves) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    Replica board;
    engine.Send("new");
    engine.Send("stop");
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int ply = 0; ply < 840; ++ply) {
        engine.Send(shuffle[ply % 4]);
        ASSERT_TRUE(board.Play(shuffle[ply % 4]));
        if (ply % 100 == 99) engine.Sync();
    }
    engine.Send("sd 3");
    const auto replies = PlayGame(engine, board, 20, 11);
    EXPECT_TRUE(replies.size() == 20 || board.LegalMoves().empty()) << replies.size();
    // Taking back far more plies than are kept stays safe.
    for (int i = 0; i < 900; ++i) engine.Send("undo");
    engine.Send("list");
    const auto lines = engine.Sync();
    EXPECT_TRUE(Contains(lines, " List of generated moves: \r"));
    engine.Send("quit");
    EXPECT_EQ(0, engine.WaitExit());
}
