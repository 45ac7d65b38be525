// Lines that come while the engine thinks: "?" moves now, "quit" and the end of input end the
// program, "new", "force", "undo" and the like drop the move and then act, and every other
// line ("ping" too) waits for the move.
#include <algorithm>
#include <cctype>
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

// Far beyond any test's patience: only a line can end these searches.
constexpr const char* EndlessDepth = "sd 60";

// Starts an endless search for the side to move after `moves` and waits until it runs.
void StartEndlessSearch(EngineProcess& engine, const std::vector<std::string>& moves) {
    engine.Send("new");
    engine.Send(EndlessDepth);
    engine.Send("force");
    for (const std::string& m : moves) engine.Send(m);
    engine.Send("go");
    engine.ReadUntil(IsThinking);
}

// An endless search after e2e4, "list" and `ping` sent during it, then `last`.
void QueueDuringSearch(EngineProcess& engine, const std::string& ping, const std::string& last) {
    StartEndlessSearch(engine, {"e2e4"});
    engine.Send("list");
    engine.Send(ping);
    engine.Send(last);
}

std::vector<std::string> SortedWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    std::sort(words.begin(), words.end());
    return words;
}

std::vector<std::string> SortedLegal(Replica& board) {
    auto moves = board.LegalMoves();
    std::sort(moves.begin(), moves.end());
    return moves;
}

std::vector<std::string> InitialListing() {
    Replica board;
    return SortedLegal(board);
}

bool HasMoveLine(const std::vector<std::string>& lines) {
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& l) { return StartsWith(l, "move "); });
}

}  // namespace

TEST(ProtocolInterrupt, QuestionMarkMovesAtOnceAndWaitingLinesComeAfterTheMove) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    // "list" and "ping" wait; "?" acts, and is echoed, at once.
    QueueDuringSearch(engine, "ping 7", "?");
    std::vector<std::string> lines;
    auto move = engine.ReadLineStartingWith("move ", &lines, PromptMs);
    ASSERT_TRUE(move);
    Replica board;
    board.Play("e2e4");
    EXPECT_TRUE(board.Play(move->substr(5))) << *move;
    EXPECT_GE(IndexOf(lines, "?"), 0);
    EXPECT_EQ(-1, IndexOf(lines, "list"));
    EXPECT_EQ(-1, IndexOf(lines, "ping 7"));

    lines = engine.ReadUntil([](const std::string& l) { return l == "pong 7"; }, PromptMs);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ("list", lines[0]);
    EXPECT_EQ(" List of generated moves: \r", lines[1]);
    EXPECT_EQ(SortedLegal(board), SortedWords(lines[2]));
    EXPECT_EQ((std::vector<std::string>{"ping 7", "pong 7"}),
              std::vector<std::string>(lines.end() - 2, lines.end()));
    EXPECT_FALSE(HasMoveLine(engine.Sync()));
}

TEST(ProtocolInterrupt, GameCommandsDropTheMoveThenAct) {
    struct Case {
        std::vector<std::string> lines;   // the first one comes during the search
        std::vector<std::string> played;  // the game afterwards
        std::vector<std::string> listed;  // else the moves of a position set up
    };
    const std::vector<std::string> blackKing = {"e8d7", "e8d8", "e8e7", "e8f7", "e8f8"};
    const Case cases[] = {
        {{"new"}, {}, {}},
        {{"undo"}, {}, {}},
        {{"remove"}, {"e2e4"}, {}},  // no more than it does otherwise: nothing
        {{"result 1-0 {White resigns}"}, {"e2e4"}, {}},
        {{"force", "e7e5"}, {"e2e4", "e7e5"}, {}},  // no answer in force mode
        {{"edit", "#", "Ke1", "c", "Ke8", "."}, {}, blackKing},
        {{"setboard 4k3/8/8/8/8/8/8/4K3 b - - 0 1"}, {}, blackKing},
    };
    for (const Case& c : cases) {
        TempDir dir;
        EngineProcess engine(dir.Path());
        StartEndlessSearch(engine, {"e2e4"});
        for (const std::string& l : c.lines) engine.Send(l);
        const auto lines = engine.Sync(PromptMs);
        EXPECT_FALSE(HasMoveLine(lines)) << c.lines[0];
        // Echoed when it acts; the echo is lower-cased, as every echo. "setboard" is never
        // echoed: xboard would set up the echo as a position.
        std::string echo = c.lines[0];
        std::transform(echo.begin(), echo.end(), echo.begin(), ::tolower);
        if (c.lines[0].rfind("setboard ", 0) == 0)
            EXPECT_EQ(-1, IndexOf(lines, echo));
        else
            EXPECT_GE(IndexOf(lines, echo), 0) << c.lines[0];
        Replica board;
        for (const std::string& m : c.played) board.Play(m);
        const auto listed = engine_test::SortedListing(engine);
        EXPECT_EQ(c.listed.empty() ? SortedLegal(board) : c.listed, listed) << c.lines[0];
    }
}

TEST(ProtocolInterrupt, QuitOrTheEndOfInputEndsTheProgramDuringASearch) {
    for (const bool quit : {true, false}) {
        TempDir dir;
        EngineProcess engine(dir.Path());
        StartEndlessSearch(engine, {});
        if (quit)
            engine.Send("quit");
        else
            engine.CloseInput();
        EXPECT_EQ(0, engine.WaitExit(PromptMs)) << quit;
        EXPECT_NE(std::string::npos, dir.File("WBLog.log").find("RECEIVING go\r\n"));
    }
}

// The lines that came before a "quit" never run: they are echoed and logged in the order
// they came, and the program ends.
TEST(ProtocolInterrupt, NothingQueuedBeforeQuitRunsAfterIt) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    QueueDuringSearch(engine, "ping 9", "quit");
    std::vector<std::string> lines;
    while (auto line = engine.ReadLine(PromptMs)) lines.push_back(*line);
    EXPECT_EQ(0, engine.WaitExit(PromptMs));
    const ptrdiff_t list = IndexOf(lines, "list"), ping = IndexOf(lines, "ping 9");
    ASSERT_GE(list, 0);
    EXPECT_LT(list, ping);
    EXPECT_LT(ping, IndexOf(lines, "quit"));
    EXPECT_EQ(-1, IndexOf(lines, "pong 9"));
    EXPECT_FALSE(HasMoveLine(lines));
    for (const std::string& line : lines) EXPECT_EQ(std::string::npos, line.find("List of"));
    const std::string log = dir.File("WBLog.log");
    EXPECT_LT(log.find("RECEIVING list"), log.find("RECEIVING quit"));

    // UCI: the search stopped by "quit" gives its move; the "go" queued before it never runs.
    TempDir uciDir;
    EngineProcess uci(uciDir.Path(), "uci");
    uci.Send("go infinite");
    uci.ReadLineStartingWith("info depth 2", nullptr, PromptMs);
    uci.Send("position startpos moves e2e4");
    uci.Send("go depth 1");
    uci.Send("quit");
    lines.clear();
    while (auto line = uci.ReadLine(PromptMs)) lines.push_back(*line);
    EXPECT_EQ(0, uci.WaitExit(PromptMs));
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return StartsWith(l, "bestmove"); }));
}

TEST(ProtocolInterrupt, QuitEndsTheProgramWhateverItDoesButIsNoCommandInEditMode) {
    {
        TempDir dir;
        EngineProcess engine(dir.Path());
        engine.Sync();
        // Ten million generator calls: far longer than a second in the sanitizer build.
        engine.Send("stest");
        engine.Send("quit");
        EXPECT_EQ(0, engine.WaitExit(PromptMs));
    }
    TempDir dir;
    EngineProcess engine(dir.Path());
    engine.Send("edit");
    engine.Send("quit");
    engine.Send(".");
    usleep(1'500'000);  // beyond the grace after which a busy engine is ended
    EXPECT_EQ(InitialListing(), engine_test::SortedListing(engine));
    engine.Send("quit");
    EXPECT_EQ(0, engine.WaitExit(PromptMs));
}
