// tarnwick.ini: every key reaches its own setting; the line rules and their edge cases.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "book/book.h"
#include "eval/eval.h"
#include "host/config.h"
#include "host/engine.h"
#include "host/game.h"
#include "temp_dir.h"

namespace {

// Every setting that the file can write, read back as a number (switches as 0/1).
struct SettingView {
    // Has to be spelled as the key is in the file, because EveryKeyReachesItsOwnSetting builds its
    // lines from it. The two "switch" names are labels only and are skipped there.
    const char* Name;
    std::function<int64_t()> Read;
};

// Lists one view per setting, each helper covering one struct and one field type. ExpectOnly sees
// only what is listed here: a setting left out would neither have its key tried nor be noticed
// when another key changes it by mistake.
std::vector<SettingView> AllSettings() {
    std::vector<SettingView> v;
    // The reader keeps its own copy of `f`, since it runs long after the helper has returned. Eval
    // is looked up at each call, so a view reads whatever object is current then.
    auto e = [&](const char* name, int32_t TEval::*f) {
        v.push_back({name, [f] { return int64_t{Eval->*f}; }});
    };
    auto es = [&](const char* name, bool TEval::*f) {
        v.push_back({name, [f] { return int64_t{Eval->*f}; }});
    };
    auto s = [&](const char* name, int32_t TSearchSettings::*f) {
        v.push_back({name, [f] { return int64_t{Game.SearchSettings.*f}; }});
    };
    auto ss = [&](const char* name, bool TSearchSettings::*f) {
        v.push_back({name, [f] { return int64_t{Game.SearchSettings.*f}; }});
    };
    auto g = [&](const char* name, int32_t TGameSettings::*f) {
        v.push_back({name, [f] { return int64_t{Game.Settings.*f}; }});
    };
    auto p = [&](const char* name, int32_t PersonalityWeights::*f) {
        v.push_back({name, [f] { return int64_t{Game.Personality.*f}; }});
    };
    g("RESIGN_VALUE", &TGameSettings::RESIGN_VALUE);
    g("RESIGN_BOARD_VAL", &TGameSettings::RESIGN_BOARD_VAL);
    g("RESIGN_DURATION", &TGameSettings::RESIGN_DURATION);
    g("STRENGTH_ELO", &TGameSettings::STRENGTH_ELO);
    e("EVAL_GRAIN", &TEval::EVAL_GRAIN);
    e("IMBALANCE_CORRECTION", &TEval::IMBALANCE_CORRECTION);
    e("TEMPO", &TEval::TEMPO);
    e("P_VALUE_N", &TEval::P_VALUE_N);
    e("P_VALUE_DE", &TEval::P_VALUE_DE);
    e("P_VALUE_AH", &TEval::P_VALUE_AH);
    e("B_VALUE", &TEval::B_VALUE);
    e("N_VALUE", &TEval::N_VALUE);
    e("R_VALUE", &TEval::R_VALUE);
    e("Q_VALUE", &TEval::Q_VALUE);
    // Some keys hold blanks where the field has underscores, so the name follows the key and not
    // the field.
    es("SCALE MATERIAL", &TEval::SCALE_MATERIAL);
    es("OUTPOSTS", &TEval::OUTPOSTS);
    es("ADVANCED PAWN STRUCT", &TEval::ADVANCED_PAWN_STRUCT);
    es("COMBINATIONS", &TEval::COMBINATIONS);
    p("AGGRESSION", &PersonalityWeights::AGGRESSION);
    p("CAUTION", &PersonalityWeights::CAUTION);
    p("FREEDOM", &PersonalityWeights::FREEDOM);
    p("RESTRAINT", &PersonalityWeights::RESTRAINT);
    p("MY_PAWN_SHIELD", &PersonalityWeights::MY_PAWN_SHIELD);
    p("OPPO_PAWN_SHIELD", &PersonalityWeights::OPPO_PAWN_SHIELD);
    e("P_DOUBLE", &TEval::P_DOUBLE);
    e("P_WEAK", &TEval::P_WEAK);
    e("P_BLOCKED_DE", &TEval::P_BLOCKED_DE);
    e("P_PROTECTS_K", &TEval::P_PROTECTS_K);
    e("P_DESERTED_K", &TEval::P_DESERTED_K);
    e("P_RUNNING", &TEval::P_RUNNING);
    e("KNIGHT_MOB_UNIT", &TEval::KNIGHT_MOB_UNIT);
    e("KNIGHT_TRAPPED", &TEval::KNIGHT_TRAPPED);
    e("KNIGHT HINDERS", &TEval::KNIGHT_HINDERS);
    e("B_PAIR", &TEval::B_PAIR);
    e("B_PINS", &TEval::B_PINS);
    e("B_TRAP_A7", &TEval::B_TRAP_A7);
    e("B_TRAP_A6", &TEval::B_TRAP_A6);
    e("B_NO_FIANCH", &TEval::B_NO_FIANCH);
    e("B_CENT_MISS", &TEval::B_CENT_MISS);
    e("R_OPEN", &TEval::R_OPEN);
    e("R_HALF", &TEval::R_HALF);
    e("R_PRESS_K", &TEval::R_PRESS_K);
    e("R_PAIR", &TEval::R_PAIR);
    e("Q_DIST_K", &TEval::Q_DIST_K);
    e("Q_EARLY", &TEval::Q_EARLY);
    e("K_BLOCK_R", &TEval::K_BLOCK_R);
    e("K_UNCASTLED", &TEval::K_UNCASTLED);
    e("K_COLOR_WEAK", &TEval::K_COLOR_WEAK);
    e("N_ATTACKS_K", &TEval::N_ATTACKS_K);
    e("B_ATTACKS_K", &TEval::B_ATTACKS_K);
    e("R_ATTACKS_K", &TEval::R_ATTACKS_K);
    e("Q_ATTACKS_K", &TEval::Q_ATTACKS_K);
    e("MOB_ZERO", &TEval::MOB_ZERO);
    e("MOB_ONE", &TEval::MOB_ONE);
    e("MOB_TWO", &TEval::MOB_TWO);
    ss("NULL_IN_PV", &TSearchSettings::NULL_IN_PV);
    ss("IID", &TSearchSettings::IID);
    ss("PVS", &TSearchSettings::PVS);
    s("FUT_1", &TSearchSettings::FUT_1);
    // The one key FUT_1 writes two fields, the margin and its on/off flag, so it gets two views.
    // The key test finds the second by adding " switch" to the key.
    ss("FUT_1 switch", &TSearchSettings::FUT_1_ON);
    s("FUT_2", &TSearchSettings::FUT_2);
    ss("FUT_2 switch", &TSearchSettings::FUT_2_ON);
    s("DISABLE_PVS_FROM", &TSearchSettings::DISABLE_PVS_FROM);
    s("DISABLE_IID_FROM", &TSearchSettings::DISABLE_IID_FROM);
    s("ASPIRATION_WINDOW", &TSearchSettings::ASPIRATION_WINDOW);
    // The names are texts, so a hash stands in for them to fit the same number map. The key test
    // also compares the strings themselves.
    v.push_back(
        {"MAIN_BOOK_NAME", [] { return int64_t(std::hash<std::string>{}(Book->MAIN_BOOK_NAME)); }});
    v.push_back({"GUIDE_BOOK_NAME",
                 [] { return int64_t(std::hash<std::string>{}(Book->GUIDE_BOOK_NAME)); }});
    return v;
}

// Names must be unique, as a second view of the same name would overwrite the first in the map.
std::map<std::string, int64_t> Snapshot() {
    std::map<std::string, int64_t> values;
    for (const SettingView& s : AllSettings()) values[s.Name] = s.Read();
    return values;
}

class ConfigTest : public ::testing::Test {
   protected:
    // The settings are globals shared by all tests of the program, so without this a test would
    // start from the values an earlier one wrote.
    void SetUp() override {
        // Fresh objects: every setting at its default.
        ResetEval();
        // The two book names live in the Book object, so a new one brings their defaults back.
        FreeBook();
        CreateBook();
        ResetGameSettings();
    }
    // Puts back the Game settings only; Eval and Book keep the last values until the next SetUp.
    void TearDown() override { ResetGameSettings(); }
    static void ResetGameSettings() {
        Game.Personality = PersonalityWeights{};
        Game.Settings = TGameSettings{};
        Game.SearchSettings = TSearchSettings{};
    }

    // Applies the line and checks that exactly the named settings changed, to `value`.
    void ExpectOnly(const std::string& line, const std::map<std::string, int64_t>& changed) {
        // Taken before the line is applied, so an unnamed setting must keep what earlier lines of
        // the test left, not its default. A misspelled name in `changed` would add an entry that
        // now.at() cannot find, and the test would fail.
        std::map<std::string, int64_t> expected = Snapshot();
        for (const auto& [name, value] : changed) expected[name] = value;
        ApplyConfigLine(line);
        const std::map<std::string, int64_t> now = Snapshot();
        for (const auto& [name, value] : expected)
            EXPECT_EQ(now.at(name), value) << "line '" << line << "', setting " << name;
    }
};

TEST_F(ConfigTest, EveryKeyReachesItsOwnSetting) {
    const std::vector<SettingView> settings = AllSettings();
    // Counts up so that each numeric key writes a number of its own: RESIGN_VALUE gets 4322,
    // RESIGN_BOARD_VAL 4323. A key that lands in another's field therefore shows up twice, as a
    // missing change and as an unexpected one.
    int32_t value = 4321;
    for (const SettingView& s : settings) {
        const std::string name = s.Name;
        // Book names take text and are checked after the loop; the "switch" entries have no key of
        // their own and are checked along with their margin.
        if (name.find("BOOK_NAME") != std::string::npos || name.find("switch") != std::string::npos)
            continue;
        ++value;
        std::map<std::string, int64_t> changed = {{name, value}};
        // Giving a margin also turns that futility switch on, so this line may change two
        // settings.
        if (name == "FUT_1" || name == "FUT_2") changed[name + " switch"] = 1;
        const bool isSwitch = name == "SCALE MATERIAL" || name == "OUTPOSTS" ||
                              name == "ADVANCED PAWN STRUCT" || name == "COMBINATIONS" ||
                              name == "NULL_IN_PV" || name == "IID" || name == "PVS";
        if (isSwitch) {
            // Whatever the default is, at least two of these three lines have to flip the switch,
            // so a key that does nothing cannot pass.
            ExpectOnly(name + " OFF", {{name, 0}});
            ExpectOnly(name + " ON", {{name, 1}});
            ExpectOnly(name + " OFF", {{name, 0}});
        } else {
            ExpectOnly(name + " " + std::to_string(value), changed);
        }
    }
    ExpectOnly("MAIN_BOOK_NAME <books/Other.twk>",
               {{"MAIN_BOOK_NAME", int64_t(std::hash<std::string>{}("books/Other.twk"))}});
    EXPECT_EQ(Book->MAIN_BOOK_NAME, "books/Other.twk");
    ExpectOnly("GUIDE_BOOK_NAME=<g.twk>",
               {{"GUIDE_BOOK_NAME", int64_t(std::hash<std::string>{}("g.twk"))}});
    EXPECT_EQ(Book->GUIDE_BOOK_NAME, "g.twk");
}

// The lines build on each other with no reset in between. After "TEMPO 5 B_PAIR 9", for example,
// each skipped or invalid TEMPO line must leave the 5 in place.
TEST_F(ConfigTest, LineRules) {
    // The value is the first number that starts the line or follows a blank or "=".
    ExpectOnly("P_DOUBLE -30 ; older value -20", {{"P_DOUBLE", -30}});
    // The 7 in the key follows a letter, so it starts no number and the value is -150.
    ExpectOnly("B_TRAP_A7 -150", {{"B_TRAP_A7", -150}});
    ExpectOnly("TEMPO=12", {{"TEMPO", 12}});
    // "RESIGN_VALUE" contains "N_VALUE" but sets only the resign threshold.
    ExpectOnly("RESIGN_VALUE -800", {{"RESIGN_VALUE", -800}});
    ExpectOnly("N_VALUE 300", {{"N_VALUE", 300}});
    // Two keys on one line both take its first number; a later key of one setting wins.
    ExpectOnly("TEMPO 5 B_PAIR 9", {{"TEMPO", 5}, {"B_PAIR", 5}});
    ExpectOnly("OUTPOSTS ON OUTPOSTS OFF", {{"OUTPOSTS", 0}});
    // Keys are case-sensitive.
    ExpectOnly("outposts on", {});
    ExpectOnly("Tempo 3", {});
    // The switch is still off from the lines above, so this shows that the right spelling does
    // turn it on.
    ExpectOnly("OUTPOSTS ON", {{"OUTPOSTS", 1}});
    // Skipped lines: comments of either kind, even with a key, and lines too short for one.
    ExpectOnly("; TEMPO 50", {});
    ExpectOnly("# TEMPO 50", {});
    ExpectOnly("# PVS OFF", {});
    ExpectOnly("#TEMPO=50", {});
    ExpectOnly("T", {});
    ExpectOnly("", {});
    // FILE_END drops only its own line; ReadsAWholeFile has a key after it that still counts.
    ExpectOnly("FILE_END TEMPO 50", {});
    // Numbers that are no valid 32-bit integer leave the setting alone.
    for (const char* line : {"TEMPO", "TEMPO -", "TEMPO 1-2", "TEMPO 2147483648",
                             "TEMPO -2147483649", "TEMPO x9", "TEMPO 99999999999999999999"})
        ExpectOnly(line, {});
    // The lowest 32-bit value is taken, while one less was refused just above.
    ExpectOnly("TEMPO -2147483648", {{"TEMPO", INT32_MIN}});
    // Grain and the IID bound below 1 are taken as 1.
    ExpectOnly("EVAL_GRAIN 0", {{"EVAL_GRAIN", 1}});
    ExpectOnly("EVAL_GRAIN -7", {{"EVAL_GRAIN", 1}});
    ExpectOnly("DISABLE_IID_FROM -3", {{"DISABLE_IID_FROM", 1}});
}

// On the last line "OFF" is found inside "OFFICIAL" and beats the number: the switch goes off and
// the margin stays 150, not 250.
TEST_F(ConfigTest, FutilityTakesOffOrAMargin) {
    ExpectOnly("FUT_1 OFF", {{"FUT_1 switch", 0}});  // the margin stays
    ExpectOnly("FUT_1 150", {{"FUT_1 switch", 1}, {"FUT_1", 150}});
    ExpectOnly("FUT_2=400", {{"FUT_2 switch", 1}, {"FUT_2", 400}});
    ExpectOnly("FUT_2 OFF", {{"FUT_2 switch", 0}});
    // Neither "OFF" nor a valid number: nothing changes (the 1 of FUT_1 starts no number).
    ExpectOnly("FUT_1", {});
    // FUT_2 is off with margin 400 here, and a line without a usable number must not switch it on
    // again.
    ExpectOnly("FUT_2 abc", {});
    ExpectOnly("FUT_2 99999999999", {});
    // "OFF" anywhere in the line switches off.
    ExpectOnly("FUT_1 250 ; OFFICIAL", {{"FUT_1 switch", 0}});
}

// The text runs from the first "<" to the first ">" after it, with blanks kept, so "<a<b> c>"
// gives "a<b". Without "<" it is empty; without ">" it goes on to the end of the line.
TEST_F(ConfigTest, BracketText) {
    struct Case {
        const char* line;
        const char* text;
    } cases[] = {
        {"MAIN_BOOK_NAME <books/Other.twk>", "books/Other.twk"},
        {"MAIN_BOOK_NAME books/Other.twk", ""},
        {"MAIN_BOOK_NAME <a<b> c>", "a<b"},
        {"MAIN_BOOK_NAME < spaced name >", " spaced name "},
        {"MAIN_BOOK_NAME <open to the end", "open to the end"},
        {"MAIN_BOOK_NAME <>", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BracketText(c.line), c.text) << c.line;
}

TEST_F(ConfigTest, ReadsAWholeFile) {
    const engine_test::TempDir dir;
    const std::string file = dir.Name("tarnwick.ini");
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(
            "   \t; TEMPO 50\n"  // a comment after blanks
            "\n"
            "Q\n"
            "FILE_END\n"
            "TEMPO 9\n"
            "  \tB_PAIR 31\r\n"  // leading blanks and a CRLF line end
            "\t# B_PAIR 77\n"    // the other kind of comment
            "GUIDE_BOOK_NAME <g.twk\r\n"
            "MAIN_BOOK_NAME none\n"
            "AGGRESSION 250",  // no line end on the last line
            f);
        // Closing flushes the buffered text; ReadConfigFile opens the file by name and could
        // otherwise find it empty.
        std::fclose(f);
    }
    ReadConfigFile(file.c_str());
    // The 9 comes from the line after FILE_END, so that word does not end the reading.
    EXPECT_EQ(Eval->TEMPO, 9);
    EXPECT_EQ(Eval->B_PAIR, 31);
    // The bracket is never closed, so the name runs to the line end; a carriage return left on the
    // line would become part of it.
    EXPECT_EQ(Book->GUIDE_BOOK_NAME, "g.twk");
    // "none" stands outside brackets, so it counts as no name at all.
    EXPECT_EQ(Book->MAIN_BOOK_NAME, "");
    EXPECT_EQ(Game.Personality.AGGRESSION, 250);

    // An empty name leaves that book empty.
    Book->CurrentBook = MainBookIndex;
    // LoadBook is given only a file name, so CurrentBook has to be set first to pick the book it
    // fills.
    LoadBook(Book->MAIN_BOOK_NAME);
    EXPECT_EQ(Book->ScanBound[MainBookIndex], 0);

    // A missing file changes nothing.
    const std::map<std::string, int64_t> before = Snapshot();
    ReadConfigFile(dir.Name("missing.ini").c_str());
    // Many settings are off their defaults by now, so this would also notice a reader that resets
    // them when the file cannot be opened.
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
