// UCI mode through the real binary: the handshake, a game on the clock, analysis that waits
// for "stop", settings that change the evaluation, and input a GUI should not send.
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine_process.h"
#include "position/fen.h"

using engine_test::EngineProcess;
using engine_test::IsBestMove;
using engine_test::Ready;
using engine_test::Replica;
using engine_test::StartsWith;
using engine_test::TempDir;

namespace {

// The move of a "bestmove" line, without the reply it may name ("bestmove X ponder Y").
std::string MoveOf(const std::string& bestmove) {
    return bestmove.substr(9, bestmove.find(' ', 9) - 9);
}

// The score of the last "info depth" line: centipawns, or mate in moves as 100000 - moves.
std::string LastScore(const std::vector<std::string>& lines) {
    std::string score;
    for (const std::string& line : lines) {
        const size_t at = line.find(" score ");
        if (StartsWith(line, "info depth") && at != std::string::npos) {
            const size_t end = line.find(" nodes ");
            score = line.substr(at + 7, end - at - 7);
        }
    }
    return score;
}

bool HasInfoString(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (StartsWith(line, "info string ")) return true;
    return false;
}

TEST(ProtocolUci, HandshakeByFirstLineOrArgument) {
    for (const char* argument : {static_cast<const char*>(nullptr), "uci"}) {
        TempDir dir;
        EngineProcess engine(dir.Path(), argument);
        engine.Send("uci");
        const auto lines = engine.ReadUntil([](const std::string& l) { return l == "uciok"; });
        ASSERT_FALSE(lines.empty());
        bool sawName = false, sawBook = false, sawFile = false, sawHash = false;
        for (const std::string& line : lines) {
            sawName = sawName || StartsWith(line, "id name Tarnwick ");
            sawBook = sawBook || line == "option name OwnBook type check default true";
            sawFile = sawFile || line == "option name Settings File type string default <empty>";
            sawHash = sawHash || line == "option name Clear Hash type button";
            // The weights go through the settings file; resigning is the GUI's business.
            EXPECT_FALSE(StartsWith(line, "option name PVS ") ||
                         StartsWith(line, "option name Q_VALUE ") ||
                         StartsWith(line, "option name RESIGN_"))
                << line;
            // Started as "tarnwick uci", it sends no xboard line at all.
            if (argument) {
                EXPECT_FALSE(StartsWith(line, "feature")) << line;
            }
        }
        EXPECT_TRUE(sawName && sawBook && sawFile && sawHash);
        EXPECT_EQ(Ready(engine).back(), "readyok");
        engine.Send("quit");
        EXPECT_EQ(engine.WaitExit(), 0);
    }
}

TEST(ProtocolUci, GameOnTheClockByPositionAndMoves) {
    // The engine plays both sides at 6 s + 0.1 s a side, as a GUI drives it: the whole
    // game each time, the clocks as they run. The pipes and a busy machine's scheduling
    // count on these clocks too, so they are not cut finer than a fast game a person plays.
    TempDir dir;
    EngineProcess engine(dir.Path(), "uci");
    engine.Send("uci");
    engine.ReadUntil([](const std::string& l) { return l == "uciok"; });
    engine.Send("ucinewgame");
    Replica game;
    std::string moves;
    constexpr int64_t Increment = 100;
    int64_t clock[2] = {6000, 6000};
    for (int ply = 0; ply < 40 && !game.LegalMoves().empty(); ++ply) {
        engine.Send("position startpos" + (moves.empty() ? "" : " moves" + moves));
        engine.Send("go wtime " + std::to_string(clock[0]) + " btime " + std::to_string(clock[1]) +
                    " winc " + std::to_string(Increment) + " binc " + std::to_string(Increment));
        const auto start = std::chrono::steady_clock::now();
        const auto lines = engine.ReadUntil(IsBestMove);
        const int64_t used = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count();
        ASSERT_FALSE(lines.empty());
        ASSERT_TRUE(IsBestMove(lines.back()));
        const std::string move = MoveOf(lines.back());
        ASSERT_TRUE(game.Play(move)) << "illegal bestmove " << move << " at ply " << ply;
        clock[ply % 2] += Increment - used;
        ASSERT_GT(clock[ply % 2], 0) << "lost on time at ply " << ply;
        moves += " " + move;
    }
    engine.Send("quit");
    EXPECT_EQ(engine.WaitExit(), 0);
}

TEST(ProtocolUci, InfiniteWaitsForStopAndAnswersIsready) {
    // The middle game searches on; the king with one legal move is done at once but must
    // still wait for "stop".
    for (const char* fen : {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
                            "k7/8/1R6/8/8/8/8/K7 b - - 0 1"}) {
        TempDir dir;
        EngineProcess engine(dir.Path(), "uci");
        engine.Send(std::string("position fen ") + fen);
        engine.Send("go infinite");
        engine.ReadLineStartingWith("info depth");
        // A bestmove sent meanwhile would come before the answer to "isready".
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        engine.Send("isready");
        std::vector<std::string> lines = engine.ReadUntil(
            [](const std::string& l) { return l == "readyok" || StartsWith(l, "bestmove"); });
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "readyok");
        engine.Send("stop");
        lines = engine.ReadUntil(IsBestMove, 10'000);
        ASSERT_FALSE(lines.empty());
        Replica game;
        ASSERT_TRUE(SetPositionFromFen(fen));
        EXPECT_TRUE(game.Play(MoveOf(lines.back()))) << lines.back();
        engine.Send("quit");
        EXPECT_EQ(engine.WaitExit(), 0);
    }
}

TEST(ProtocolUci, SettingsChangeTheEvaluation) {
    // A queen up at depth 1: the score follows Q_VALUE; "Clear Hash" and unknown names do
    // no harm.
    TempDir dir;
    EngineProcess engine(dir.Path(), "uci");
    const auto scoreAtDepthOne = [&] {
        engine.Send("position fen 4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
        engine.Send("go depth 1");
        return LastScore(engine.ReadUntil(IsBestMove));
    };
    const std::string before = scoreAtDepthOne();
    engine.Send("setoption name Q_VALUE value 1525");
    engine.Send("setoption name Clear Hash");
    const std::string after = scoreAtDepthOne();
    ASSERT_TRUE(StartsWith(before, "cp ") && StartsWith(after, "cp ")) << before << after;
    EXPECT_EQ(std::stoi(after.substr(3)) - std::stoi(before.substr(3)), 600);

    for (const char* bad :
         {"setoption name NO_SUCH_KEY value 3", "setoption name PVS value maybe",
          "setoption name Q_VALUE value lots", "setoption name Move Overhead value -5"}) {
        engine.Send(bad);
        EXPECT_TRUE(HasInfoString(Ready(engine))) << bad;
    }
    EXPECT_EQ(scoreAtDepthOne(), after);

    // A settings file in tarnwick.ini's form sets several at once; a missing one says so.
    std::ofstream(dir.Path() / "strong-queen.ini") << "; a comment\nQ_VALUE 1625\nTEMPO=0\n";
    engine.Send("setoption name Settings File value strong-queen.ini");
    const std::string fromFile = scoreAtDepthOne();
    ASSERT_TRUE(StartsWith(fromFile, "cp ")) << fromFile;
    EXPECT_GT(std::stoi(fromFile.substr(3)) - std::stoi(after.substr(3)), 50);
    engine.Send("setoption name Settings File value no-such.ini");
    EXPECT_TRUE(HasInfoString(Ready(engine)));
    EXPECT_EQ(scoreAtDepthOne(), fromFile);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitExit(), 0);
}

TEST(ProtocolUci, BadInputGetsAnInfoStringAndALegalMove) {
    struct Case {
        std::vector<std::string> Script;
        std::string Fen;        // the position the bestmove must be legal in
        bool Info;              // an info string is due
        std::string Best = "";  // the bestmove expected, if one is
    };
    const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const std::vector<Case> cases = {
        {{"frobnicate now"}, start, true},
        {{}, start, false},  // "go" without a position
        // A position refused: no move of another position, until a good one comes.
        {{"position fen not/a/fen w - - 0 1"}, "", true, "0000"},
        {{"position sideways"}, "", true, "0000"},
        {{"position sideways", "position startpos"}, start, true},
        {{"position sideways", "ucinewgame"}, start, true},
        {{"position startpos moves e2e4 e7e5 e1e3 g1f3"},
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2",
         true},
        {{"position fen 7k/8/8/8/8/8/8/K7 w - - 0 1 moves a1a2 h8h7 a2a3x"},
         "8/7k/8/8/8/8/K7/8 w - - 2 2",
         true},
        // Mated: the one case of "0000"; a mate in one is announced as such.
        {{"position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1"}, "", false, "0000"},
        // Under-promotion in the move list, then the only legal reply.
        {{"position fen 8/P7/8/8/8/8/8/k1K5 w - - 0 1 moves a7a8n"}, "", false, "a1a2"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        EngineProcess engine(dir.Path(), "uci");
        for (const std::string& line : c.Script) engine.Send(line);
        engine.Send("go depth 3");
        const auto lines = engine.ReadUntil(IsBestMove);
        ASSERT_FALSE(lines.empty());
        const std::string what = c.Script.empty() ? "go alone" : c.Script[0];
        EXPECT_EQ(HasInfoString(lines), c.Info) << what;
        if (!c.Best.empty()) {
            EXPECT_EQ(MoveOf(lines.back()), c.Best) << what;
        } else {
            Replica game;
            ASSERT_TRUE(SetPositionFromFen(c.Fen));
            EXPECT_TRUE(game.Play(MoveOf(lines.back()))) << what << ": " << lines.back();
        }
        engine.Send("quit");
        EXPECT_EQ(engine.WaitExit(), 0);
    }
}

// Every "go" that is neither infinite nor ponder ends in a move, whatever its numbers: a GUI
// sends a clock below zero after an overstep. The searchmoves list ends at a keyword only.
TEST(ProtocolUci, EveryGoEndsInAMove) {
    struct Case {
        const char* Go;
        const char* Best;  // the move expected, if one is
    };
    const Case cases[] = {
        {"go wtime -50 btime 30000 winc 1000 binc 1000", ""},
        {"go wtime 0 winc -20 movestogo -3", ""},
        {"go movetime -5", ""},
        {"go movetime 0", ""},
        {"go depth -1", ""},
        {"go nodes 0", ""},
        {"go nodes -9 depth 0", ""},
        {"go depth 2 searchmoves zz99 e2e4", "e2e4"},
    };
    TempDir dir;
    EngineProcess engine(dir.Path(), "uci");
    engine.Send("setoption name OwnBook value false");
    for (const Case& c : cases) {
        engine.Send("position startpos");
        engine.Send(c.Go);
        const auto lines = engine.ReadUntil(IsBestMove);
        ASSERT_FALSE(lines.empty()) << c.Go;
        ASSERT_TRUE(IsBestMove(lines.back())) << c.Go;
        Replica game;
        EXPECT_TRUE(game.Play(MoveOf(lines.back()))) << c.Go << ": " << lines.back();
        if (*c.Best) {
            EXPECT_EQ(c.Best, MoveOf(lines.back())) << c.Go;
        }
    }
    engine.Send("quit");
    EXPECT_EQ(engine.WaitExit(), 0);
}

TEST(ProtocolUci, MateIsReportedInMoves) {
    TempDir dir;
    EngineProcess engine(dir.Path(), "uci");
    engine.Send("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    engine.Send("go depth 4");
    const auto lines = engine.ReadUntil(IsBestMove);
    EXPECT_EQ(LastScore(lines), "mate 1");
    EXPECT_EQ(lines.back(), "bestmove a1a8");
    engine.Send("position fen 7k/8/8/8/8/1r6/r7/7K w - - 0 1");
    engine.Send("go depth 4");
    EXPECT_TRUE(StartsWith(LastScore(engine.ReadUntil(IsBestMove)), "mate -"));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitExit(), 0);
}

}  // namespace
