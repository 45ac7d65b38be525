// The engine plays from books that the book tool built, and loads the files tarnwick.ini
// names instead of the default ones.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include "engine_process.h"

using engine_test::EngineProcess;
using engine_test::TempDir;
using engine_test::WriteFile;

namespace {

// "tarnwick book build OUT PGN" in `dir`; true when it succeeded.
bool BuildBook(const TempDir& dir, const std::string& out, const std::string& pgn) {
    const std::string command = "cd '" + dir.Path().string() +
                                "' && '" TARNWICK_BINARY "' book build " + out + " " + pgn +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The engine's reply to the lines, as the text after "move ".
std::string EngineReply(const TempDir& dir, std::initializer_list<const char*> lines) {
    EngineProcess engine(dir.Path());
    for (const char* line : lines) engine.Send(line);
    const auto move = engine.ReadLineStartingWith("move ");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitExit(), 0);
    return move ? move->substr(5) : "";
}

}  // namespace

TEST(BookProtocol, EnginePlaysFromBuiltBooksAndHonoursTheBookNamesOfTheIni) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "books");
    // Moves that no search would choose, so that only the book explains them.
    WriteFile(dir.Path() / "main.pgn",
              "1. g4 *\n\n"
              "[SetUp \"1\"]\n"
              "[FEN \"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1\"]\n"
              "1... h5 *\n");
    WriteFile(dir.Path() / "guide.pgn", "[Result \"1-0\"]\n1. h4 {guide} a5 1-0\n");
    WriteFile(dir.Path() / "other.pgn", "1. b4 *\n");
    ASSERT_TRUE(BuildBook(dir, "books/MainBook.twk", "main.pgn"));

    // Main book only, for either colour.
    EXPECT_EQ(EngineReply(dir, {"new", "go"}), "g2g4");
    EXPECT_EQ(EngineReply(dir, {"new", "e2e4"}), "h7h5");

    // The guide book is asked first; the main book where it has nothing.
    ASSERT_TRUE(BuildBook(dir, "books/GuideBook.twk", "guide.pgn"));
    EXPECT_EQ(EngineReply(dir, {"new", "go"}), "h2h4");
    EXPECT_EQ(EngineReply(dir, {"new", "e2e4"}), "h7h5");

    // tarnwick.ini names other files: the default ones are not read.
    ASSERT_TRUE(BuildBook(dir, "books/Other.twk", "other.pgn"));
    WriteFile(dir.Path() / "tarnwick.ini",
              "MAIN_BOOK_NAME <books/Other.twk>\nGUIDE_BOOK_NAME <books/none.twk>\n");
    EXPECT_EQ(EngineReply(dir, {"new", "go"}), "b2b4");
}

TEST(BookProtocol, NoBookAfterSixSearchedMovesUntilANewGame) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "books");
    WriteFile(dir.Path() / "main.pgn", "1. g4 *\n");
    ASSERT_TRUE(BuildBook(dir, "books/MainBook.twk", "main.pgn"));

    EngineProcess engine(dir.Path());
    engine.Send("sd 1");
    auto reply = [&](std::initializer_list<const char*> lines) {
        for (const char* line : lines) engine.Send(line);
        const auto move = engine.ReadLineStartingWith("move ");
        return move ? move->substr(5) : "";
    };
    // 1. a3 is not in the book: each answer is a searched move, all in one game.
    engine.Send("new");
    for (int move = 0; move < 5; ++move) {
        reply({"a2a3"});
        engine.Send("undo");
        engine.Send("undo");
    }
    EXPECT_EQ(reply({"go"}), "g2g4");  // five searched moves: the book still plays
    engine.Send("undo");
    reply({"a2a3"});  // the sixth
    engine.Send("undo");
    engine.Send("undo");
    EXPECT_NE(reply({"go"}), "g2g4");         // a depth-1 search never picks 1. g4
    EXPECT_EQ(reply({"new", "go"}), "g2g4");  // a new game asks the books again
    engine.Send("quit");
    EXPECT_EQ(engine.WaitExit(), 0);
}

TEST(BookProtocol, UciTakesBookMovesInGamesOnAClockOnly) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "books");
    WriteFile(dir.Path() / "main.pgn", "1. g4 *\n");
    ASSERT_TRUE(BuildBook(dir, "books/MainBook.twk", "main.pgn"));
    EngineProcess engine(dir.Path(), "uci");
    engine.Send("uci");
    engine.Send("position startpos");
    const auto answer = [&](const std::string& go) {
        engine.Send(go);
        std::vector<std::string> lines;
        if (go == "go infinite") {  // stopped once it has shown a line
            lines = engine.ReadUntil(
                [](const std::string& l) { return l.rfind("info depth ", 0) == 0; });
            engine.Send("stop");
        }
        for (const std::string& l :
             engine.ReadUntil([](const std::string& l) { return l.rfind("bestmove ", 0) == 0; }))
            lines.push_back(l);
        // A book move has a line of its own, which says so.
        bool searched = false, book = false;
        for (const std::string& l : lines) {
            const bool info = l.rfind("info depth ", 0) == 0;
            const bool fromBook = info && l.find(" pv g2g4 string book") != std::string::npos;
            searched = searched || (info && !fromBook);
            book = book || fromBook;
        }
        return std::make_tuple(lines.empty() ? "" : lines.back(), searched, book);
    };
    EXPECT_EQ(std::make_tuple(std::string("bestmove g2g4"), false, true),
              answer("go wtime 60000 btime 60000"));
    // Analysis and fixed limits search the position.
    for (const char* go : {"go movetime 100", "go depth 3", "go nodes 5000", "go infinite"})
        EXPECT_TRUE(std::get<1>(answer(go))) << go;
    engine.Send("setoption name OwnBook value false");
    EXPECT_TRUE(std::get<1>(answer("go wtime 60000 btime 60000")));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitExit(), 0);
}
