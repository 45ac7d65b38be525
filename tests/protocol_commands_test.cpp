// The commands known by their first word: protover's feature list, ping, setboard, and the
// clock lines time and otim.
#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "engine_process.h"

using engine_test::EngineProcess;
using engine_test::SortedListing;
using engine_test::StartsWith;
using engine_test::TempDir;

namespace {}  // namespace

TEST(ProtocolCommands, Protover2GetsTheFeatureListEndingInDone) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    // As xboard starts an engine: both lines at once, most likely read during start-up.
    engine.Send("xboard");
    engine.Send("protover 2");
    std::vector<std::string> before;
    const auto list = engine.ReadLineStartingWith("feature ping=1 ", &before);
    ASSERT_TRUE(list);
    // Every feature xboard would otherwise get wrong, in its own spelling (capitals kept).
    for (const std::string feature : {"setboard=1", "usermove=0", "san=0", "sigint=0", "sigterm=0",
                                      "colors=0", "draw=0", "analyze=1", "variants=\"normal\""})
        EXPECT_NE(std::string::npos, list->find(' ' + feature + ' ')) << feature;
    EXPECT_NE(std::string::npos,
              list->find(std::string(" myname=\"Tarnwick ") + TARNWICK_VERSION + "\" "));
    EXPECT_TRUE(list->ends_with(" done=1")) << *list;
    // No done=1 between "protover 2" and the list: xboard must still be waiting for it.
    const auto protover = std::find(before.begin(), before.end(), "protover 2");
    ASSERT_NE(protover, before.end());
    EXPECT_EQ(before.end(), std::find(protover, before.end(), "feature done=1"));
    EXPECT_NE(std::string::npos, dir.File("WBLog.log").find("SENDING " + *list + "\r\n"));

    // xboard's answers, and protover lines that ask for nothing, are ignored.
    for (const char* line : {"accepted ping", "rejected nps", "protover 1", "protover two"}) {
        engine.Send(line);
        EXPECT_EQ(std::vector<std::string>{line}, engine.Sync()) << line;
    }
}

TEST(ProtocolCommands, PingTimeAndOtimOutsideASearch) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    engine.Sync();  // the start-up's feature lines
    engine.Send("ping 42");
    EXPECT_EQ((std::vector<std::string>{"ping 42", "pong 42"}), engine.Sync());
    // The clocks are kept for the time control and nothing more: no keyword, no move, no
    // search (stop: a move would be answered).
    for (const char* line : {"time 12345", "otim 12345", "time 0", "otim -5", "time x"}) {
        engine.Send(line);
        EXPECT_EQ(std::vector<std::string>{line}, engine.Sync()) << line;
    }
}

TEST(ProtocolCommands, TheGuisTimeIsTheClockThatCounts) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    engine.Send("new");
    engine.Send("level 0 60 0");  // an hour: two minutes for this move on the engine's own count
    engine.Send("force");
    engine.Send("setboard r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 9");
    engine.Sync();
    // Half a second left on the GUI's clock: a few iterations, then the move, long before
    // the two minutes would have ended.
    engine.Send("time 50");
    engine.Send("otim 50");
    engine.Send("go");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool moved = false;
    while (!moved && std::chrono::steady_clock::now() < deadline) {
        const auto line = engine.ReadLine(10'000);
        if (!line) break;
        moved = StartsWith(*line, "move ");
    }
    EXPECT_TRUE(moved);
}

TEST(ProtocolCommands, SetboardTakesAGoodFenAndRefusesABadOne) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    engine.Send("new");
    engine.Send("force");
    engine.Sync();
    // Not echoed: xboard would set up the lowercased echo as a board of black pieces.
    engine.Send("setboard 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    EXPECT_EQ(std::vector<std::string>{}, engine.Sync());
    const std::vector<std::string> kingAndPawn = {"e1d1", "e1d2", "e1f1", "e1f2", "e2e3", "e2e4"};
    EXPECT_EQ(kingAndPawn, SortedListing(engine));

    for (const char* fen :
         {"8/8/8/8/8/8/8/8 w - - 0 1", "nonsense", "", "4k3/8/8/8/8/8/4P3/4K3 x - - 0 1"}) {
        engine.Send(std::string("setboard ") + fen);
        const auto lines = engine.Sync();
        ASSERT_EQ(1u, lines.size()) << fen;
        EXPECT_TRUE(StartsWith(lines[0], "Error (illegal position): ")) << lines[0];
        EXPECT_EQ(kingAndPawn, SortedListing(engine)) << fen;
    }

    // The engine plays on from the position set up.
    engine.Send("sd 2");
    engine.Send("go");
    const auto move = engine.ReadLineStartingWith("move ");
    ASSERT_TRUE(move);
    EXPECT_TRUE(std::binary_search(kingAndPawn.begin(), kingAndPawn.end(), move->substr(5)))
        << *move;
}
