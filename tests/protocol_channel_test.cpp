// The echo, log and case rules of the protocol channel.
#include <algorithm>
#include <string>
#include <vector>

#include "engine_process.h"

using engine_test::EngineProcess;
using engine_test::StartsWith;
using engine_test::TempDir;

TEST(ProtocolChannel, EchoLogAndCaseRules) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    // Upper-case commands match nothing: Undo takes nothing back, Go plays nothing, NEW
    // keeps the position and Quit does not end the engine.
    for (const char* line : {"stop", "e2e4", "Undo", "O-O", "Go", "", "NEW", "Quit", "list"})
        engine.Send(line);
    std::vector<std::string> lines;
    for (const std::string& line : engine.Sync())
        if (!StartsWith(line, "feature ")) lines.push_back(line);
    const std::vector<std::string> expected = {
        "stop",
        "e2e4",
        "undo",
        "O-O",
        "go",
        "",
        "new",
        "quit",
        "list",
        " List of generated moves: \r",
        "h7h6 h7h5 g7g6 g7g5 f7f6 f7f5 e7e6 e7e5 d7d6 d7d5 c7c6 c7c5 b7b6 b7b5 a7a6 a7a5 "
        "g8f6 g8h6 b8a6 b8c6 \r"};
    EXPECT_EQ(expected, lines);

    // The log keeps each line as received; echoes are not logged.
    const std::string log = dir.File("WBLog.log");
    for (const char* entry : {"RECEIVING Undo\r\n", "RECEIVING O-O\r\n", "RECEIVING Go\r\n",
                              "RECEIVING \r\n", "RECEIVING NEW\r\n", "RECEIVING Quit\r\n"})
        EXPECT_NE(std::string::npos, log.find(entry)) << entry;
    EXPECT_EQ(std::string::npos, log.find("SENDING undo"));
    EXPECT_EQ(std::string::npos, log.find("SENDING e2e4"));

    engine.Send("quit");
    EXPECT_EQ(0, engine.WaitExit());
}

TEST(ProtocolChannel, CarriageReturnLineEndsStillWork) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    engine.SendRaw("stop\r\ne2e4\r\nlist\r\n");
    const auto lines = engine.Sync();
    // Echoed with the carriage return kept; the move was played (Black's moves listed).
    EXPECT_NE(std::find(lines.begin(), lines.end(), "e2e4\r"), lines.end());
    auto listing = std::find(lines.begin(), lines.end(), " List of generated moves: \r");
    ASSERT_NE(listing, lines.end());
    ASSERT_NE(listing + 1, lines.end());
    EXPECT_TRUE(StartsWith(listing[1], "h7h6 ")) << listing[1];
    engine.SendRaw("quit\r\n");
    EXPECT_EQ(0, engine.WaitExit());
}
