// The book tools of the engine binary: build from PGN, probe, dump and from-text.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "book/book.h"

namespace {

class BookToolTest : public ::testing::Test {
   protected:
    void SetUp() override {
        char pattern[] = "/tmp/tarnwick-booktool-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Runs "tarnwick book ARGS" in the temporary directory; stdout and stderr are kept in
    // out_ and err_. Returns the exit status.
    int Book(const std::string& args) {
        const std::string command =
            "cd '" + dir_ + "' && '" TARNWICK_BINARY "' book " + args + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        out_ = Read("out.txt");
        err_ = Read("err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string dir_, out_, err_;
};

// Comments, variations, NAGs, glued move numbers, a FEN game and one broken game.
constexpr char Games[] =
    "[Event \"one\"]\n"
    "[Result \"1-0\"]\n"
    "\n"
    "1. e4 {a comment\n"
    "over two lines} e5 (1... c5 2. Nf3 (2. c3) d6) 2. Nf3 $1 Nc6 3.Bb5!? a6 1-0\n"
    "\n"
    "[Event \"two\"]\n"
    "1. e4 c5 2. Nf3 ; rest of the line is a comment 2... Nc6\n"
    "2... d6 0-1\n"
    "\n"
    "[Event \"three\"]\n"
    "1. e4 e5 2. Qh5 Ke7 3. Qxe5# 1-0\n"
    "\n"
    "[Event \"broken\"]\n"
    "1. e4 e5\n"
    "2. Nf4 Nc6 *\n"
    "\n"
    "[Event \"set up\"]\n"
    "[SetUp \"1\"]\n"
    "[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n"
    "1. e4 Kd7 *\n"
    "\n"
    "[Event \"bad fen\"]\n"
    "[FEN \"not a position\"]\n"
    "1. e4 *\n"
    "{ an unclosed comment to the end of the file\n";

TEST_F(BookToolTest, BuildReadsPgnAndWeighsByResult) {
    Write("games.pgn", Games);
    ASSERT_EQ(Book("build out.twk games.pgn --plies 4"), 0) << err_;
    EXPECT_NE(err_.find("games.pgn:16: illegal move: Nf4; game skipped"), std::string::npos)
        << err_;
    EXPECT_NE(err_.find("games.pgn:24: bad FEN tag"), std::string::npos) << err_;
    EXPECT_NE(err_.find("comment without closing }"), std::string::npos) << err_;

    ASSERT_EQ(Book("dump out.twk"), 0) << err_;
    const std::string dump = out_;
    // Won, lost and won again by White: 3 + 1 + 3.
    EXPECT_NE(dump.find("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - | e2e4 | 7 | 0\n"),
              std::string::npos)
        << dump;
    // Black lost both games with 1...e5 and won the one with 1...c5.
    const std::string afterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - | ";
    EXPECT_NE(dump.find(afterE4 + "e7e5 | 2 | 0\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find(afterE4 + "c7c5 | 3 | 0\n"), std::string::npos) << dump;
    // The variation 1...c5 2.Nf3 d6 and the line comment's 2...Nc6 are not main line.
    EXPECT_EQ(dump.find("c7c5 | 4"), std::string::npos);
    EXPECT_NE(dump.find("4k3/8/8/8/8/8/4P3/4K w -- - | e2e4 | 2 | 0\n"), std::string::npos);
    // Four plies only: 3.Bb5 and 3.Qxe5 are beyond them.
    EXPECT_EQ(dump.find("f1b5"), std::string::npos);
    EXPECT_EQ(dump.find("h5e5"), std::string::npos);
    // Game one gives 4 records, game two 3 more (1.e4 is shared), game three 2 more and the
    // set-up game 2; every dumped line is one record.
    const size_t lines = static_cast<size_t>(std::count(dump.begin(), dump.end(), '\n'));
    EXPECT_EQ(lines * sizeof(BookRecord), std::filesystem::file_size(Path("out.twk")));
    EXPECT_EQ(lines, 11u) << dump;

    // Only moves played in two games or more.
    ASSERT_EQ(Book("build two.twk games.pgn --plies 4 --min-count 2"), 0);
    ASSERT_EQ(Book("dump two.twk"), 0);
    EXPECT_EQ(out_,
              "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - | e7e5 | 2 | 0\n"
              "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - | e2e4 | 7 | 0\n");

    // Probe lists what the engine would choose among.
    ASSERT_EQ(Book("probe out.twk"), 0) << err_;
    EXPECT_NE(out_.find("e2e4  weight          7  class 0  score 1..7"), std::string::npos) << out_;
    ASSERT_EQ(Book("probe out.twk 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1'"),
              0);
    EXPECT_NE(out_.find("c7c5"), std::string::npos) << out_;
    EXPECT_NE(out_.find("e7e5"), std::string::npos) << out_;

    // Strict mode refuses to write a book from games with errors.
    EXPECT_EQ(Book("build strict.twk games.pgn --strict"), 1);
    EXPECT_FALSE(std::filesystem::exists(Path("strict.twk")));
    EXPECT_EQ(Book("build x.twk missing.pgn"), 1);
    EXPECT_EQ(Book("build x.twk games.pgn --plies"), 2);
}

TEST_F(BookToolTest, DumpAndFromTextRoundTripEveryByte) {
    std::vector<BookRecord> records(5);
    std::memset(records.data(), 0, records.size() * sizeof(BookRecord));
    SetRecordPosition(records[0], "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    SetRecordMove(records[0], "e2e4");
    SetRecordWeight(records[0], 120);
    SetRecordPreference(records[0], 3);
    SetRecordMove(records[1], "FILL");  // empty position text
    SetRecordWeight(records[1], -7);
    SetRecordPreference(records[1], INT32_MIN);
    records[2] = records[0];
    records[2].PositionText[70] = 0x5A;  // a byte after the text: not visible as text
    records[3] = records[0];
    records[3].MoveText[0] = 77;             // length byte beyond its field
    SetRecordPosition(records[4], "a | b");  // the separator inside a text
    SetRecordMove(records[4], "NONE");
    std::ofstream(Path("in.twk"), std::ios::binary)
        .write(reinterpret_cast<const char*>(records.data()),
               static_cast<std::streamsize>(records.size() * sizeof(BookRecord)));

    ASSERT_EQ(Book("dump in.twk"), 0) << err_;
    const std::string dump = out_;
    EXPECT_EQ(dump.substr(0, dump.find('\n')),
              "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - | e2e4 | 120 | 3");
    EXPECT_NE(dump.find("\n | FILL | -7 | -2147483648\n"), std::string::npos) << dump;
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 5);
    Write("in.txt", "# a comment line\n\n" + dump);
    ASSERT_EQ(Book("from-text in.txt back.twk"), 0) << err_;
    EXPECT_EQ(Read("back.twk"), Read("in.twk"));

    // An incomplete tail is reported and left out.
    Write("tail.twk", Read("in.twk") + "xyz");
    ASSERT_EQ(Book("dump tail.twk"), 0);
    EXPECT_EQ(out_, dump);
    EXPECT_NE(err_.find("3 bytes"), std::string::npos);
}

TEST_F(BookToolTest, FromTextReportsTheBadLine) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"k | e2e4 | 12", "expected POSITION | MOVE | WEIGHT | PREFERENCE"},
        {"k | e2e4 | 1 | 2 | 3", "too many fields"},
        {"k | e2e4e | 1 | 2", "over 4 characters"},
        {"k | e2e4 | 2147483648 | 0", "32-bit"},
        {"k | e2e4 | 12x | 0", "32-bit"},
        {"raw 00ff", "184 hex digits"},
    };
    for (const Case& c : cases) {
        Write("bad.txt", std::string("a | e2e4 | 1 | 0\n") + c.line + "\n");
        EXPECT_EQ(Book("from-text bad.txt bad.twk"), 1) << c.line;
        EXPECT_NE(err_.find("bad.txt:2: "), std::string::npos) << err_;
        EXPECT_NE(err_.find(c.error), std::string::npos) << err_;
        EXPECT_FALSE(std::filesystem::exists(Path("bad.twk")));
    }
}

}  // namespace
