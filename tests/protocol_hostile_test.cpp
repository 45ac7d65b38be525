// Faults of the world around the engine that must not hurt it: a line arriving while it
// thinks, damaged or foreign key files, damaged books and configuration files full of
// garbage. In each case the engine starts, plays only legal moves and ends on "quit".
// (Closed input, huge lines, control bytes, CR LF and an unwritable folder are covered by
// the start-up and channel tests.)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine_process.h"

using engine_test::EngineProcess;
using engine_test::Replica;
using engine_test::StartsWith;
using engine_test::TempDir;
using engine_test::WriteFile;

namespace {

namespace fs = std::filesystem;

constexpr int EngineMoves = 8;

std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
    return bytes;
}

// The default books the build made beside the engine.
fs::path BuiltBook(const char* name) {
    return fs::path(TARNWICK_BINARY).parent_path() / "books" / name;
}

// Plays a short game at depth 2 in which the engine moves first ("go") and the test answers
// with random legal moves; every engine move is checked on the test's own board. Ends with
// "quit" and a clean exit.
void PlayShortGame(const fs::path& dir, unsigned seed) {
    EngineProcess engine(dir);
    Replica board;
    std::mt19937 rng(seed);
    engine.Send("new");
    engine.Send("sd 2");
    engine.Send("go");
    for (int i = 0; i < EngineMoves && !::testing::Test::HasFailure(); ++i) {
        const auto line = engine.ReadLineStartingWith("move ");
        ASSERT_TRUE(line.has_value()) << "no engine move " << i + 1;
        ASSERT_TRUE(board.Play(line->substr(5))) << "illegal engine move '" << *line << "'";
        const auto moves = board.LegalMoves();
        if (moves.empty()) break;
        const std::string& answer = moves[rng() % moves.size()];
        board.Play(answer);
        engine.Send(answer);
    }
    engine.Send("quit");
    EXPECT_EQ(0, engine.WaitExit());
}

}  // namespace

TEST(ProtocolHostile, LineSentWhileThinkingIsReadOnlyAfterTheMove) {
    TempDir dir;
    {
        EngineProcess engine(dir.Path());
        engine.Send("st 1");
        engine.Sync();
        // Both lines in one write: the second is in the pipe while the engine thinks.
        engine.SendRaw("e2e4\nlist\n");
        std::vector<std::string> before;
        const auto echo = engine.ReadLineStartingWith("list", &before);
        ASSERT_TRUE(echo.has_value());
        EXPECT_TRUE(std::any_of(before.begin(), before.end(), [](const std::string& l) {
            return StartsWith(l, "move ");
        })) << "the echo of the second line came before the engine's move";
        engine.Send("quit");
        EXPECT_EQ(0, engine.WaitExit());
    }
    // The log agrees: the second line was received only after the move was sent.
    const std::string log = dir.File("WBLog.log");
    const size_t move = log.find("SENDING move ");
    const size_t list = log.find("RECEIVING list\r\n");
    ASSERT_NE(std::string::npos, move);
    ASSERT_NE(std::string::npos, list);
    EXPECT_LT(move, list);
}

TEST(ProtocolHostile, DamagedOrForeignKeyFiles) {
    enum class TOutcome { Read, Remade, KeptAside };
    struct Case {
        const char* name;
        std::string bytes;
        TOutcome outcome;
    };
    const Case cases[] = {
        {"empty", "", TOutcome::Remade},
        {"short", RandomBytes(100, 1), TOutcome::Remade},
        {"one byte short", RandomBytes(6143, 2), TOutcome::Remade},
        // Foreign tables of random bytes are used as they are, negative keys and all.
        {"foreign", RandomBytes(6144, 4), TOutcome::Read},
        {"too long", RandomBytes(7000, 3), TOutcome::Read},
        // One key everywhere: moved aside, and a new table written.
        {"all ones", std::string(6144, '\xff'), TOutcome::KeptAside},
        {"all zeros", std::string(6144, '\0'), TOutcome::KeptAside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFile(dir.Path() / "rand.dat", c.bytes);
        PlayShortGame(dir.Path(), 7);
        const std::string after = dir.File("rand.dat");
        if (c.outcome == TOutcome::Read) {
            EXPECT_EQ(c.bytes, after) << "a usable key file must not be rewritten";
        } else {
            EXPECT_EQ(6144u, after.size());
            EXPECT_NE(c.bytes, after);
        }
        const bool kept = fs::exists(dir.Path() / "rand.dat.bad");
        EXPECT_EQ(c.outcome == TOutcome::KeptAside, kept);
        if (kept) {
            EXPECT_EQ(c.bytes, dir.File("rand.dat.bad"));
        }
    }
}

TEST(ProtocolHostile, DamagedBooksGiveOnlyLegalMoves) {
    const std::string mainBook = TempDir::ReadWhole(BuiltBook("MainBook.twk"));
    const std::string guideBook = TempDir::ReadWhole(BuiltBook("GuideBook.twk"));
    ASSERT_GT(mainBook.size(), 920u) << "the build makes the default books";

    // A book whose records for the initial position name moves the position does not have.
    std::string lying;
    const char* const start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
    for (const char* move : {"e2e5", "e1e2", "e7e5", "a1a1", "zzzz", "h9h1", "", "e1g1"}) {
        std::string record(92, '\0');
        record[0] = static_cast<char>(std::char_traits<char>::length(start));
        std::copy_n(start, record[0], record.begin() + 1);
        const size_t len = std::char_traits<char>::length(move);
        record[79] = static_cast<char>(len);
        std::copy_n(move, len, record.begin() + 80);
        record[84] = 100;  // weight 100, preference 0
        lying += record;
    }

    struct Case {
        const char* name;
        std::string guide, main;
    };
    const Case cases[] = {
        {"cut inside a record", guideBook.substr(0, 92 * 3 + 41),
         mainBook.substr(0, mainBook.size() - 50)},
        {"garbage", RandomBytes(5000, 4), RandomBytes(92 * 40, 5)},
        {"length bytes past their fields", std::string(92 * 10, '\xff'),
         std::string(92 * 10, '\x7f')},
        {"moves the position lacks", lying, lying},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFile(dir.Path() / "books" / "GuideBook.twk", c.guide);
        WriteFile(dir.Path() / "books" / "MainBook.twk", c.main);
        PlayShortGame(dir.Path(), 11);
    }
}

TEST(ProtocolHostile, GarbageConfigurationFiles) {
    const std::string cases[] = {
        RandomBytes(4000, 6),
        // Every value at an extreme, and values that are no numbers.
        "EVAL_GRAIN 0\nTEMPO 2147483647\nQ_VALUE 2147483647\nR_VALUE -2147483648\n"
        "N_VALUE 99999999999\nB_VALUE -\nP_VALUE_N 1-2\nP_RUNNING 2147483647\n"
        "ASPIRATION_WINDOW 2147483647\nFUT_1 -2147483648\nFUT_2 2147483647\n"
        "DISABLE_PVS_FROM -2147483648\nDISABLE_IID_FROM 2147483647\nAGGRESSION 2147483647\n"
        "CAUTION -2147483648\nFREEDOM 2147483647\nMY_PAWN_SHIELD -2147483648\n"
        "KNIGHT_MOB_UNIT 2147483647\nQ_ATTACKS_K 2147483647\nMOB_ZERO -2147483648\n"
        "RESIGN_VALUE 2147483647\nRESIGN_BOARD_VAL 2147483647\nRESIGN_DURATION -5\n",
        "EVAL_GRAIN -2147483648\nASPIRATION_WINDOW 0\nFUT_1 0\nFUT_2 0\nRESIGN_DURATION 0\n"
        "PVS OFF\nIID OFF\nNULL_IN_PV OFF\nSCALE MATERIAL ON\nOUTPOSTS ON\nCOMBINATIONS OFF\n",
        // Book names that lead nowhere useful: empty, a folder, the key file, no bracket end.
        "MAIN_BOOK_NAME <>\nGUIDE_BOOK_NAME <.>\r\n",
        "MAIN_BOOK_NAME <rand.dat>\nGUIDE_BOOK_NAME <books/GuideBook.twk\n" + RandomBytes(300, 8),
        std::string("\0\0\0TEMPO\0 5\n\r\r\r\n;;;\n=\n-\n", 24) + std::string(100000, 'x'),
    };
    int n = 0;
    for (const std::string& ini : cases) {
        SCOPED_TRACE("configuration " + std::to_string(++n));
        TempDir dir;
        WriteFile(dir.Path() / "tarnwick.ini", ini);
        PlayShortGame(dir.Path(), 13);
    }
}
