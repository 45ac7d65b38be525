// The book tools of the engine binary: build from PGN, probe, dump and from-text.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "book/book.h"
#include "temp_dir.h"

namespace {

class BookToolTest : public ::testing::Test {
   protected:
    std::string Path(const std::string& name) const { return dir_.Name(name); }

    void Write(const std::string& name, const std::string& text) const {
        engine_test::WriteFile(dir_.Path() / name, text);
    }
    std::string Read(const std::string& name) const { return dir_.File(name); }

    // Every file of the temporary directory, but the captured output, with its bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
            const std::string name = entry.path().filename().string();
            if (name == "out.txt" || name == "err.txt") continue;
            files[name] = entry.is_regular_file() ? Read(name) : "(not a file)";
        }
        return files;
    }

    // Runs "tarnwick book ARGS" in the temporary directory, after the shell commands in
    // `before`; stdout and stderr are kept in out_ and err_. Returns the exit status.
    int Book(const std::string& args, const std::string& before = "") {
        const std::string command = "cd '" + dir_.Path().string() + "' && " + before + "'" +
                                    TARNWICK_BINARY "' book " + args + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        out_ = Read("out.txt");
        err_ = Read("err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    engine_test::TempDir dir_;
    std::string out_, err_;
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

// Records whose position text a text line could mistake for something else, and many
// random ones: dump then from-text gives back every byte.
TEST_F(BookToolTest, DumpAndFromTextRoundTripAnyRecord) {
    const char* const awkward[] = {"raw", "raw ", "raw x", "raw 00", "rawx", "RAW",
                                   "#",   "#x",   " #",    "x#",     "a|b",  "|",
                                   "",    " ",    "e.p.",  "\t",     "x "};
    std::vector<BookRecord> records;
    for (const char* position : awkward) {
        for (const char* move : {"", "raw", "e2e4", "#", "|"}) {
            BookRecord r;
            std::memset(&r, 0, sizeof r);
            SetRecordPosition(r, position);
            SetRecordMove(r, move);
            SetRecordWeight(r, static_cast<int32_t>(records.size()) - 40);
            SetRecordPreference(r, INT32_MAX - static_cast<int32_t>(records.size()));
            records.push_back(r);
        }
    }
    // Random texts of awkward characters, sometimes with bytes after the text or length
    // bytes beyond the field.
    std::mt19937 random(20240601);
    const std::string alphabet = "raw #|-0123456789 \t\rkKqQ/";
    for (int i = 0; i < 2000; ++i) {
        BookRecord r;
        std::memset(&r, 0, sizeof r);
        std::string position, move;
        for (unsigned n = random() % 12; n > 0; --n)
            position += alphabet[random() % alphabet.size()];
        for (unsigned n = random() % 5; n > 0; --n) move += alphabet[random() % alphabet.size()];
        SetRecordPosition(r, position);
        SetRecordMove(r, move);
        SetRecordWeight(r, static_cast<int32_t>(random()));
        SetRecordPreference(r, static_cast<int32_t>(random()));
        if (random() % 10 == 0) r.PositionText[1 + random() % 78] = static_cast<uint8_t>(random());
        if (random() % 10 == 0) r.MoveText[0] = static_cast<uint8_t>(random());
        records.push_back(r);
    }
    std::ofstream(Path("in.twk"), std::ios::binary)
        .write(reinterpret_cast<const char*>(records.data()),
               static_cast<std::streamsize>(records.size() * sizeof(BookRecord)));

    ASSERT_EQ(Book("dump in.twk"), 0) << err_;
    EXPECT_NE(out_.find("raw 03726177"), std::string::npos) << "a position text \"raw\"";
    Write("in.txt", out_);
    ASSERT_EQ(Book("from-text in.txt back.twk"), 0) << err_;
    EXPECT_EQ(Read("back.twk"), Read("in.twk"));
}

// "e.p." after an en-passant capture, apart or glued to the move, is no move.
TEST_F(BookToolTest, BuildIgnoresEnPassantRemarks) {
    Write("ep.pgn",
          "[Event \"apart\"]\n"
          "1. e4 Nf6 2. e5 d5 3. exd6 e.p. Nc6 4. d4 1-0\n"
          "\n"
          "[Event \"glued\"]\n"
          "1. e4 Nf6 2. e5 d5 3. exd6e.p. Nc6 *\n");
    ASSERT_EQ(Book("build ep.twk ep.pgn --strict"), 0) << err_;
    EXPECT_NE(out_.find("2 games read, 0 skipped"), std::string::npos) << out_;
    ASSERT_EQ(Book("dump ep.twk"), 0);
    EXPECT_NE(out_.find(" | e5d6 | 5 | 0\n"), std::string::npos) << out_;
    EXPECT_NE(out_.find(" | b8c6 | 3 | 0\n"), std::string::npos) << out_;  // lost, then *
    EXPECT_NE(out_.find(" | d2d4 | 3 | 0\n"), std::string::npos) << out_;
}

// A mistyped option or a missing file stops the build before any game is read.
TEST_F(BookToolTest, BuildChecksItsCommandLineBeforeReadingGames) {
    Write("games.pgn", Games);
    for (const char* args : {"build out.twk games.pgn --plis 5", "build out.twk -x games.pgn",
                             "build out.twk games.pgn --plies"}) {
        EXPECT_EQ(Book(args), 2) << args;
        EXPECT_EQ(out_, "") << args;
        EXPECT_NE(err_.find("usage: tarnwick book build"), std::string::npos) << args << err_;
        EXPECT_EQ(err_.find("; game skipped"), std::string::npos) << args << err_;
        EXPECT_FALSE(std::filesystem::exists(Path("out.twk"))) << args;
    }
    EXPECT_NE(err_.find("--plies needs a number"), std::string::npos) << err_;
    EXPECT_EQ(Book("build out.twk games.pgn --plis 5"), 2);
    EXPECT_NE(err_.find("unknown option --plis"), std::string::npos) << err_;

    EXPECT_EQ(Book("build out.twk games.pgn missing.pgn"), 1);
    EXPECT_EQ(err_, "book build: cannot open missing.pgn\n");
    EXPECT_FALSE(std::filesystem::exists(Path("out.twk")));
}

// A book is written only over a book (an empty file counts as one), never over an input, and
// not at all when it would hold no record: a refused command changes no file and leaves none.
TEST_F(BookToolTest, BuildAndFromTextWriteOnlyOverABook) {
    struct Case {
        const char* args;
        const char* error;  // the end of stderr
    } cases[] = {
        // The names swapped: the output named first is the user's PGN.
        {"build rep.pgn mb.twk",
         "book build: will not overwrite rep.pgn: it is not a book: record 1 has a text longer "
         "than its field\n"},
        {"build rep.pgn rep.pgn",
         "book build: will not overwrite rep.pgn: it is the input rep.pgn\n"},
        {"build ./rep.pgn rep.pgn",
         "book build: will not overwrite ./rep.pgn: it is the input rep.pgn\n"},
        {"build mb.twk rep.pgn ./mb.twk",
         "book build: will not overwrite mb.twk: it is the input ./mb.twk\n"},
        {"build short.twk rep.pgn",
         "book build: will not overwrite short.twk: it is not a book: its size is not a whole "
         "number of 92-byte records\n"},
        {"build folder rep.pgn",
         "book build: will not overwrite folder: it is not a regular file\n"},
        {"build mb.twk garbage",
         "book build: no records (1 games read, 1 skipped); mb.twk not written\n"},
        {"build new.twk garbage",
         "book build: no records (1 games read, 1 skipped); new.twk not written\n"},
        {"build mb.twk rep.pgn --min-count 9",
         "book build: no records (7 games read, 3 skipped); mb.twk not written\n"},
        {"from-text book.txt rep.pgn",
         "book from-text: will not overwrite rep.pgn: it is not a book: record 1 has a text "
         "longer than its field\n"},
        {"from-text ./book.txt book.txt",
         "book from-text: will not overwrite book.txt: it is the input ./book.txt\n"},
        {"from-text comments.txt mb.twk",
         "book from-text: no records in comments.txt; mb.twk not written\n"},
    };
    Write("rep.pgn", Games);
    Write("garbage", "this is not a game\n");
    Write("book.txt", "4k3/8/8/8/8/8/4P3/4K w -- - | e2e4 | 9 | 0\n");
    Write("comments.txt", "# a book of nothing yet\n\n");
    ASSERT_EQ(Book("from-text book.txt mb.twk"), 0) << err_;
    Write("short.twk", Read("mb.twk").substr(0, 91));
    std::filesystem::create_directory(Path("folder"));
    const std::map<std::string, std::string> before = Files();

    for (const Case& c : cases) {
        EXPECT_EQ(Book(c.args), 1) << c.args;
        EXPECT_TRUE(err_.ends_with(c.error)) << c.args << "\n" << err_;
        EXPECT_EQ(out_, "") << c.args;
        EXPECT_EQ(Files(), before) << c.args;
    }
    // A refused output stops the build before any game is read.
    EXPECT_EQ(Book("build rep.pgn mb.twk"), 1);
    EXPECT_EQ(err_.find("game skipped"), std::string::npos) << err_;
}

// The new book replaces the old one only once it is whole; through a link, the book the link
// names is replaced.
TEST_F(BookToolTest, BuildAndFromTextReplaceABookWhole) {
    Write("rep.pgn", Games);
    ASSERT_EQ(Book("build fresh.twk rep.pgn"), 0) << err_;
    const std::string fresh = Read("fresh.twk");
    Write("book.txt", "4k3/8/8/8/8/8/4P3/4K w -- - | e2e4 | 9 | 0\n");
    ASSERT_EQ(Book("from-text book.txt old.twk"), 0) << err_;
    const std::string old = Read("old.twk");

    Write("empty.twk", "");
    ASSERT_EQ(Book("from-text book.txt mb.twk"), 0) << err_;
    std::filesystem::permissions(Path("mb.twk"), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_write |
                                                     std::filesystem::perms::group_read);
    std::filesystem::create_symlink("mb.twk", Path("link.twk"));
    for (const char* out : {"empty.twk", "mb.twk", "link.twk"}) {
        ASSERT_EQ(Book(std::string("from-text book.txt ") + out), 0) << out << err_;
        ASSERT_EQ(Book(std::string("build ") + out + " rep.pgn"), 0) << out << err_;
        EXPECT_NE(out_.find(std::string("records written to ") + out), std::string::npos) << out_;
        EXPECT_EQ(Read(out), fresh) << out;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.twk")));
    EXPECT_EQ(std::filesystem::status(Path("mb.twk")).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);

    // A write that fails halfway (here at the file size limit) leaves the old book.
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += "k" + std::to_string(i) + " | e2e4 | 1 | 0\n";
    Write("long.txt", lines);
    Write("mb.twk", old);
    const std::map<std::string, std::string> before = Files();
    EXPECT_EQ(Book("from-text long.txt mb.twk", "trap '' XFSZ; ulimit -f 2; "), 1);
    EXPECT_EQ(err_, "book from-text: cannot write mb.twk\n");
    EXPECT_EQ(Files(), before);
}

TEST_F(BookToolTest, ProbeTakesTheFenAsWordsAndKnowsABookFromOtherFiles) {
    Write("book.txt", "4k3/8/8/8/8/8/4P3/4K w -- - | e2e4 | 9 | 0\n");
    ASSERT_EQ(Book("from-text book.txt book.twk"), 0) << err_;
    for (const char* fen :
         {"'4k3/8/8/8/8/8/4P3/4K3 w - - 0 1'", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"}) {
        ASSERT_EQ(Book(std::string("probe book.twk ") + fen), 0) << fen << err_;
        EXPECT_NE(out_.find("e2e4  weight          9"), std::string::npos) << fen << out_;
    }

    EXPECT_EQ(Book("probe book.twk 4k3/8/8/8/8/8/4P3/4K3 w - - 0 x"), 2);
    EXPECT_NE(err_.find("book probe: bad FEN"), std::string::npos) << err_;

    Write("games.pgn", Games);  // text: length bytes far beyond their fields
    Write("short.twk", Read("book.twk").substr(0, 91));
    Write("damaged.twk", Read("book.twk") + std::string(79, '\0') + '\x05' + std::string(12, 'x'));
    for (const char* file : {"games.pgn", "short.twk", "damaged.twk"}) {
        EXPECT_EQ(Book(std::string("probe ") + file), 1) << file;
        EXPECT_NE(err_.find(std::string("book probe: ") + file + " is not a book"),
                  std::string::npos)
            << err_;
        EXPECT_EQ(out_, "") << file;
    }
    EXPECT_NE(err_.find("record 2"), std::string::npos) << err_;
    EXPECT_EQ(Book("probe missing.twk"), 1);
    EXPECT_NE(err_.find("cannot open missing.twk"), std::string::npos) << err_;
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
