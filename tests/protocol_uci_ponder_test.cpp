// UCI pondering through the real binary: "go ponder" searches with no clock until "ponderhit"
// (then as a timed "go") or "stop", sends exactly one "bestmove" and never one before either,
// and "bestmove" names the reply the search expects when its line shows a legal one.
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine_process.h"

using engine_test::EngineProcess;
using engine_test::IsBestMove;
using engine_test::PromptMs;
using engine_test::Ready;
using engine_test::Replica;
using engine_test::StartsWith;
using engine_test::TempDir;

namespace {

// A clock on which a timed "go" from the start takes well under a second: the hard limit is
// three optimum shares of a thirtieth of the clock.
constexpr const char* ShortClock = "wtime 3000 btime 3000 winc 0 binc 0";
// Long enough that a search that ignored the "go ponder" state would have sent its move.
constexpr auto Pondered = std::chrono::milliseconds(1500);

int CountBestMoves(const std::vector<std::string>& lines) {
    int n = 0;
    for (const std::string& line : lines) n += IsBestMove(line);
    return n;
}

bool HasInfoDepth(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (StartsWith(line, "info depth ")) return true;
    return false;
}

struct UciSession {
    TempDir Dir;
    EngineProcess Engine{Dir.Path(), "uci"};

    std::vector<std::string> Start() {
        Engine.Send("uci");
        return Engine.ReadUntil([](const std::string& l) { return l == "uciok"; });
    }
    std::vector<std::string> UntilBestMove(int timeoutMs = engine_test::DefaultTimeoutMs) {
        return Engine.ReadUntil(IsBestMove, timeoutMs);
    }
    void Quit() {
        Engine.Send("quit");
        EXPECT_EQ(Engine.WaitExit(PromptMs), 0);
    }
};

// "bestmove X [ponder Y]": X, and Y or nothing.
std::pair<std::string, std::string> MovesOf(const std::string& bestmove) {
    std::istringstream in(bestmove);
    std::string word, move, ponder, reply;
    in >> word >> move >> ponder >> reply;
    EXPECT_TRUE(ponder.empty() || (ponder == "ponder" && !reply.empty())) << bestmove;
    return {move, reply};
}

TEST(ProtocolUciPonder, OptionListedAndTakesTrueOrFalse) {
    UciSession s;
    const auto lines = s.Start();
    EXPECT_GE(engine_test::IndexOf(lines, "option name Ponder type check default false"), 0);
    struct Case {
        const char* value;
        bool refused;
    };
    for (const Case& c :
         {Case{"true", false}, Case{"false", false}, Case{"yes", true}, Case{"", true}}) {
        s.Engine.Send(std::string("setoption name Ponder value ") + c.value);
        const auto answer = Ready(s.Engine);
        EXPECT_EQ(engine_test::IndexOf(answer, "info string Ponder takes true or false") >= 0,
                  c.refused)
            << c.value;
    }
    s.Quit();
}

TEST(ProtocolUciPonder, HitTurnsThePonderSearchIntoATimedOne) {
    // Either the hit comes while the search runs, or it is read before the search begins.
    for (const bool hitAtOnce : {false, true}) {
        SCOPED_TRACE(hitAtOnce ? "hit at once" : "hit while pondering");
        UciSession s;
        s.Start();
        s.Engine.Send("setoption name Ponder value true");
        s.Engine.Send("position startpos moves e2e4 e7e5");
        s.Engine.Send(std::string("go ponder ") + ShortClock);
        if (!hitAtOnce) {
            std::this_thread::sleep_for(Pondered);
            const auto sofar = Ready(s.Engine);
            EXPECT_EQ(CountBestMoves(sofar), 0) << "a move before the hit";
            EXPECT_TRUE(HasInfoDepth(sofar)) << "the ponder search sends its lines";
        }
        s.Engine.Send("ponderhit");
        // Without the hit's plan the search would go on to its deepest iteration.
        const auto lines = s.UntilBestMove(PromptMs);
        ASSERT_FALSE(lines.empty());
        ASSERT_TRUE(IsBestMove(lines.back()));
        const auto [move, reply] = MovesOf(lines.back());
        Replica replica;
        ASSERT_TRUE(replica.Play("e2e4") && replica.Play("e7e5"));
        EXPECT_TRUE(replica.Play(move)) << lines.back();
        if (!reply.empty()) {
            EXPECT_TRUE(replica.Play(reply)) << lines.back();
        }
        EXPECT_EQ(CountBestMoves(Ready(s.Engine)), 0) << "one bestmove for the one go";
        s.Quit();
    }
}

TEST(ProtocolUciPonder, SearchEndedBeforeTheHitMovesAtTheHit) {
    // A depth limit ends the search at once; a position without moves has none to search.
    struct Case {
        const char* position;
        const char* bestmove;  // the exact line, or nullptr: any legal move
    };
    for (const Case& c : {Case{"position startpos moves e2e4", nullptr},
                          Case{"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "bestmove 0000"}}) {
        SCOPED_TRACE(c.position);
        UciSession s;
        s.Start();
        s.Engine.Send(c.position);
        for (int search = 0; search < 2; ++search) {
            // The second search must not take the first one's hit for its own.
            s.Engine.Send(std::string("go ponder depth 2 ") + ShortClock);
            std::this_thread::sleep_for(Pondered / 3);  // far longer than two iterations
            EXPECT_EQ(CountBestMoves(Ready(s.Engine)), 0) << "a move before the hit";
            s.Engine.Send("ponderhit");
            const auto lines = s.UntilBestMove(PromptMs);
            ASSERT_FALSE(lines.empty());
            if (c.bestmove) {
                EXPECT_EQ(lines.back(), c.bestmove);
            }
        }
        s.Quit();
    }
}

TEST(ProtocolUciPonder, StopAndQuitEndThePonderSearch) {
    UciSession s;
    s.Start();
    s.Engine.Send("position startpos moves d2d4 d7d5");
    s.Engine.Send("go ponder wtime 60000 btime 60000");
    s.Engine.ReadLineStartingWith("info depth ");
    s.Engine.Send("stop");
    const auto lines = s.UntilBestMove(PromptMs);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(IsBestMove(lines.back()));
    EXPECT_EQ(CountBestMoves(Ready(s.Engine)), 0) << "one bestmove for the one go";

    // The GUI's move was another: a timed search of the real position follows at once.
    s.Engine.Send("position startpos moves d2d4 g8f6");
    s.Engine.Send(std::string("go ") + ShortClock);
    EXPECT_FALSE(s.UntilBestMove(PromptMs).empty());

    // "quit" while pondering ends the program.
    s.Engine.Send("go ponder wtime 60000 btime 60000");
    s.Engine.ReadLineStartingWith("info depth ");
    s.Quit();
}

TEST(ProtocolUciPonder, PonderMoveIsTheLinesLegalReply) {
    // The moves before "go", the search, and whether a reply must be named: a mate in one
    // leaves none to name.
    struct Case {
        std::vector<std::string> setup;
        const char* fen;  // nullptr: the initial position and `moves`
        std::vector<std::string> moves;
        bool wantsReply;
    };
    const Case cases[] = {
        {{}, nullptr, {"e2e4", "e7e5", "g1f3"}, true},
        {{"setoption name MultiPV value 3"}, nullptr, {"d2d4"}, true},
        {{}, "8/P7/8/8/8/8/k6p/4K3 w - - 0 1", {}, true},  // the reply to a promotion
        {{}, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", {}, false},
    };
    for (const Case& c : cases) {
        UciSession s;
        s.Start();
        for (const std::string& line : c.setup) s.Engine.Send(line);
        std::string position = c.fen ? std::string("position fen ") + c.fen : "position startpos";
        if (!c.moves.empty()) position += " moves";
        for (const std::string& m : c.moves) position += " " + m;
        SCOPED_TRACE(position);
        s.Engine.Send(position);
        s.Engine.Send("go depth 5");
        const auto lines = s.UntilBestMove();
        ASSERT_FALSE(lines.empty());
        const auto [move, reply] = MovesOf(lines.back());
        EXPECT_EQ(!reply.empty(), c.wantsReply) << lines.back();
        Replica replica;
        if (c.fen) {
            ASSERT_TRUE(replica.SetUp(c.fen));
        }
        for (const std::string& m : c.moves) ASSERT_TRUE(replica.Play(m));
        EXPECT_TRUE(replica.Play(move)) << lines.back();
        if (!reply.empty()) {
            EXPECT_TRUE(replica.Play(reply)) << lines.back();
        }
        s.Quit();
    }
}

}  // namespace
