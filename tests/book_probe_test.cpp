// The opening book: book key, loading, the weighted choice and when the book is asked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "book/book.h"
#include "common/random.h"
#include "host/engine.h"
#include "host/game.h"
#include "host/setup.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "search/search.h"
#include "temp_dir.h"

namespace {

constexpr char InitialKey[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

struct Entry {
    std::string Position;
    std::string Move;
    int32_t Weight;
    int32_t Preference = 0;
};

BookRecord MakeRecord(const Entry& e) {
    BookRecord r;
    std::memset(&r, 0, sizeof r);
    SetRecordPosition(r, e.Position);
    SetRecordMove(r, e.Move);
    SetRecordWeight(r, e.Weight);
    SetRecordPreference(r, e.Preference);
    return r;
}

void WriteBytes(const std::string& path, const void* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (size) {
        ASSERT_EQ(std::fwrite(data, 1, size, f), size);
    }
    std::fclose(f);
}

void WriteBook(const std::string& path, const std::vector<Entry>& entries) {
    std::vector<BookRecord> records;
    for (const Entry& e : entries) records.push_back(MakeRecord(e));
    WriteBytes(path, records.data(), records.size() * sizeof(BookRecord));
}

void PlayMoves(std::initializer_list<const char*> moves) {
    for (const char* text : moves) {
        const std::optional<TMoveEntry> m = FindLegalMove(text);
        ASSERT_TRUE(m) << text;
        MakeMove(*m);
    }
}

class BookTest : public ::testing::Test {
   protected:
    void SetUp() override {
        InitTables();
        SetInitialPosition();
        FreeBook();
        CreateBook();
        Book->GUIDE_BOOK_NAME = Path("guide.twk");
        Book->MAIN_BOOK_NAME = Path("main.twk");
        Game.SearchedMoveCount = 0;
    }
    void TearDown() override {
        FreeBook();
        Game.SearchedMoveCount = 0;
    }
    std::string Path(const char* name) const { return dir_.Name(name); }

    // Loads the books and asks the book; "" when it gives no move.
    std::string BookChoice() {
        const auto move = GameBookMove();
        return move ? MoveToText(*move) : "";
    }

    engine_test::TempDir dir_;
};

TEST_F(BookTest, BookKeyFollowsTheWrittenRules) {
    EXPECT_EQ(BookKey(), InitialKey);
    EXPECT_EQ(BookKey().size(), 52u);

    // No en-passant square without a capture there.
    PlayMoves({"e2e4"});
    EXPECT_EQ(BookKey(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -");
    // With a capture there it is named.
    PlayMoves({"g8f6", "e4e5", "d7d5"});
    EXPECT_EQ(BookKey(), "rnbqkb1r/ppp1pppp/5n2/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6");

    // After White's O-O the empty h1 is not written; the king move takes both White rights.
    ASSERT_TRUE(SetPositionFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    PlayMoves({"e1g1"});
    EXPECT_EQ(BookKey(), "r3k2r/8/8/8/8/8/8/R4RK b -kq -");

    struct Case {
        const char* fen;
        const char* key;
    } cases[] = {
        // Black's "-" looks at White's a1 flag: Black keeps q but the key says "-".
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w K- -"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b Qk - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R b Qk -"},
        // An empty rank 1 leaves nothing after the last "/".
        {"4k3/8/8/8/8/8/4K3/8 w - - 0 1", "4k3/8/8/8/8/8/4K3/ w -- -"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetPositionFromFen(c.fen)) << c.fen;
        EXPECT_EQ(BookKey(), c.key) << c.fen;
    }

    // Black's part is empty when both Black rooks moved but neither Black's king nor
    // White's a1 rook did.
    ASSERT_TRUE(SetPositionFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    Pos.Board[BlackRookH8Moved] = Pos.Board[BlackRookA8Moved] = 1;
    EXPECT_EQ(BookKey(), "r3k2r/8/8/8/8/8/8/R3K2R w KQ -");
}

TEST_F(BookTest, NoFilesMeansNoBookMove) {
    LoadBooks();
    EXPECT_EQ(Book->ScanBound[GuideBookIndex], 0);
    EXPECT_EQ(Book->ScanBound[MainBookIndex], 0);
    EXPECT_EQ(BookChoice(), "");
}

TEST_F(BookTest, NoneInTheGuideBookFallsThroughToTheMainBook) {
    WriteBook(Path("guide.twk"), {{InitialKey, "NONE", 10}});
    WriteBook(Path("main.twk"), {{InitialKey, "d2d4", 5}});
    LoadBooks();
    EXPECT_EQ(BookChoice(), "d2d4");
    EXPECT_EQ(Book->CurrentBook, MainBookIndex);
}

TEST_F(BookTest, MovesThatAreNotLegalHereFallThroughToTheMainBook) {
    // The rook on e2 is pinned: e2d2 is generated but illegal; zz99 names nothing.
    const char* fen = "k3r3/8/8/8/8/8/4R3/4K3 w - - 0 1";
    ASSERT_TRUE(SetPositionFromFen(fen));
    const std::string key = BookKey();
    for (const char* bad : {"e2d2", "zz99", "e2", ""}) {
        WriteBook(Path("guide.twk"), {{key, bad, 100}});
        WriteBook(Path("main.twk"), {{key, "e2e5", 1}});
        LoadBooks();
        EXPECT_EQ(BookChoice(), "e2e5") << bad;
    }
}

TEST_F(BookTest, EarlierSlotWinsATie) {
    WriteBook(Path("guide.twk"), {{InitialKey, "d2d4", 1}, {InitialKey, "e2e4", 1000}});
    LoadBooks();
    Book->CurrentBook = GuideBookIndex;
    // The second entry wins unless its own draw is 1; then both score 1 and the first wins.
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        SeedRandom(seed);
        RandomBelow(1);
        const bool tie = RandomBelow(1000) == 0;
        SeedRandom(seed);
        EXPECT_EQ(ProbeBook(), tie ? "d2d4" : "e2e4") << seed;
    }
    uint64_t tieSeed = 0;
    for (uint64_t seed = 1; seed < 200000 && !tieSeed; ++seed) {
        SeedRandom(seed);
        RandomBelow(1);
        if (RandomBelow(1000) == 0) tieSeed = seed;
    }
    ASSERT_NE(tieSeed, 0u);
    SeedRandom(tieSeed);
    EXPECT_EQ(ProbeBook(), "d2d4");

    // Swapped, the weight-1 entry can never beat the earlier one.
    WriteBook(Path("guide.twk"), {{InitialKey, "e2e4", 1000}, {InitialKey, "d2d4", 1}});
    LoadBooks();
    Book->CurrentBook = GuideBookIndex;
    SeedRandom(tieSeed);
    EXPECT_EQ(ProbeBook(), "e2e4");
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        SeedRandom(seed);
        EXPECT_EQ(ProbeBook(), "e2e4") << seed;
    }
}

TEST_F(BookTest, PreferenceClassesAndFill) {
    struct Case {
        std::vector<Entry> entries;
        const char* always;  // the probe's result for every seed
    } cases[] = {
        {{{InitialKey, "e2e4", 500, 1}}, "NONE"},  // class 1 needs more than 2000
        {{{InitialKey, "FILL", 1000}}, "NONE"},    // never chosen
        {{{InitialKey, "e2e4", 1, 4}}, "NONE"},    // class 4 draw 1 scores 0
        {{{InitialKey, "e2e4", 1000}, {InitialKey, "d2d4", 1, 3}}, "d2d4"},  // class 3
        {{{InitialKey, "e2e4", 0}, {InitialKey, "d2d4", -5}}, "NONE"},       // no weight
        {{{InitialKey, "e2e4", 3}, {std::string(InitialKey) + " ", "d2d4", 900}}, "e2e4"},
        // Weights at the limit must not overflow the class adjustments.
        {{{InitialKey, "e2e4", INT32_MAX, 2}}, "e2e4"},
        {{{InitialKey, "e2e4", INT32_MAX, 3}}, "e2e4"},
    };
    for (const Case& c : cases) {
        WriteBook(Path("guide.twk"), c.entries);
        LoadBooks();
        Book->CurrentBook = GuideBookIndex;
        for (uint64_t seed = 1; seed <= 50; ++seed) {
            SeedRandom(seed);
            ASSERT_EQ(ProbeBook(), c.always) << c.entries[0].Move << " seed " << seed;
        }
    }
    EXPECT_TRUE(IsNoBookMove("NONE"));
    EXPECT_TRUE(IsNoBookMove("FILL"));
    EXPECT_FALSE(IsNoBookMove("none"));
    EXPECT_FALSE(IsNoBookMove("e2e4"));
}

TEST_F(BookTest, NoBookAfterSixSearchedMoves) {
    WriteBook(Path("main.twk"), {{InitialKey, "e2e4", 5}});
    LoadBooks();
    Game.SearchedMoveCount = 5;
    EXPECT_EQ(BookChoice(), "e2e4");
    Game.SearchedMoveCount = 6;
    EXPECT_EQ(BookChoice(), "");
    SetInitialPosition();  // the position alone does not bring the book back
    EXPECT_EQ(BookChoice(), "");
    StartNewGame();  // a new game does
    EXPECT_EQ(BookChoice(), "e2e4");
}

TEST_F(BookTest, EachBookKeepsItsOwnScanBound) {
    // Records of weight 0 still count: the move sits in slot 6 of a six-record guide.
    std::vector<Entry> guide(5, {"x", "a2a3", 0});
    guide.push_back({InitialKey, "c2c4", 7});
    WriteBook(Path("guide.twk"), guide);
    LoadBooks();  // no main book
    EXPECT_EQ(Book->ScanBound[GuideBookIndex], 6);
    EXPECT_EQ(BookChoice(), "c2c4");

    // A shorter main book does not cut the guide's scan.
    WriteBook(Path("main.twk"), {{"y", "b2b3", 1}});
    LoadBooks();
    EXPECT_EQ(BookChoice(), "c2c4");
}

TEST_F(BookTest, IncompleteTailIsIgnored) {
    std::vector<BookRecord> records = {MakeRecord({"z", "a2a3", 1}),
                                       MakeRecord({InitialKey, "g1f3", 4})};
    std::vector<unsigned char> bytes(2 * sizeof(BookRecord) + 50, 0xAB);
    std::memcpy(bytes.data(), records.data(), 2 * sizeof(BookRecord));
    WriteBytes(Path("main.twk"), bytes.data(), bytes.size());
    LoadBooks();
    EXPECT_EQ(Book->ScanBound[MainBookIndex], 2);
    EXPECT_EQ(BookChoice(), "g1f3");
}

TEST_F(BookTest, OnlyTheFirstHundredThousandRecordsAreRead) {
    std::vector<BookRecord> records(BookRecordsMax + 1, MakeRecord({"filler", "a2a3", 1}));
    records[BookRecordsMax - 1] = MakeRecord({InitialKey, "b1c3", 2});
    records[BookRecordsMax] = MakeRecord({InitialKey, "e2e4", 1000, 3});
    WriteBytes(Path("guide.twk"), records.data(), records.size() * sizeof(BookRecord));
    LoadBooks();
    EXPECT_EQ(Book->ScanBound[GuideBookIndex], BookRecordsMax);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        EXPECT_EQ(BookChoice(), "b1c3");
    }
}

TEST_F(BookTest, DamagedRecordsAreReadWithinTheirFields) {
    // Length bytes beyond their fields and random bytes everywhere: the texts are cut to
    // the field and nothing outside a record is read (the sanitizer build checks this).
    BookRecord r = MakeRecord({InitialKey, "e2e4", 9});
    r.MoveText[0] = 200;
    EXPECT_EQ(RecordMove(r), "e2e4");
    r.PositionText[0] = 255;
    EXPECT_EQ(RecordPosition(r).size(), 78u);

    std::vector<BookRecord> records(2000);
    uint64_t state = 12345;
    for (BookRecord& rec : records) {
        auto* bytes = reinterpret_cast<unsigned char*>(&rec);
        for (size_t i = 0; i < sizeof rec; ++i) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            bytes[i] = static_cast<unsigned char>(state >> 56);
        }
        if (state & 1) SetRecordPosition(rec, InitialKey);  // many of them match
    }
    WriteBytes(Path("guide.twk"), records.data(), records.size() * sizeof(BookRecord));
    WriteBytes(Path("main.twk"), records.data(), records.size() * sizeof(BookRecord));
    LoadBooks();
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        if (const auto move = ChooseBookMove()) {
            EXPECT_TRUE(FindLegalMove(MoveToText(*move)));
        }
    }
}

}  // namespace
