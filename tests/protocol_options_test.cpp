// The option table through the real binary: both protocols list and set the options from the
// same rows, each in its own words, and refuse in its own words.
#include <fstream>
#include <string>
#include <vector>

#include "engine_process.h"

using engine_test::EngineProcess;
using engine_test::IndexOf;
using engine_test::Ready;
using engine_test::StartsWith;
using engine_test::TempDir;

namespace {

// The lines that begin with `prefix`, joined by " | "; empty when there are none.
std::string Joined(const std::vector<std::string>& lines, std::string_view prefix) {
    std::string joined;
    for (const std::string& line : lines)
        if (StartsWith(line, prefix)) joined += (joined.empty() ? "" : " | ") + line;
    return joined;
}

struct TReplyCase {
    const char* command;
    const char* reply;  // "": the value is taken without a word
};

}  // namespace

TEST(ProtocolOptions, EachProtocolTakesItsOwnWordsAndRefusesTheOthers) {
    TempDir dir;
    const TReplyCase uciCases[] = {
        {"setoption name MultiPV value 33", "info string MultiPV takes 1 to 32"},
        {"setoption name Move Overhead value 5001", "info string Move Overhead takes 0 to 5000"},
        {"setoption name UCI_Elo value 799", "info string UCI_Elo takes 800 to 1900"},
        {"setoption name Hash value 0", "info string Hash takes 1 to 1024 (MB)"},
        {"setoption name OwnBook value 1",  // xboard's word
         "info string OwnBook takes true or false"},
        {"setoption name UCI_LimitStrength value <empty>",
         "info string UCI_LimitStrength takes true or false"},
        {"setoption name Elo value 1500",  // xboard's name
         "info string no option 'Elo' takes the value '1500'"},
        {"setoption name Q_VALUE value lots",
         "info string no option 'Q_VALUE' takes the value 'lots'"},
        // Only a regular file of sane size is read: a device or a directory would hang it.
        {"setoption name Settings File value missing.ini",
         "info string cannot read the settings file 'missing.ini': no such file"},
        {"setoption name Settings File value /dev/zero",
         "info string cannot read the settings file '/dev/zero': not a regular file"},
        {"setoption name Settings File value .",
         "info string cannot read the settings file '.': a directory, not a file"},
        {"setoption name Settings File value huge.ini",
         "info string cannot read the settings file 'huge.ini': larger than 1 MB"},
        {"setoption value 3", "info string setoption needs a name"},
        {"setoption name UCI_LimitStrength value false", ""},
        {"setoption name UCI_Elo value 800", ""},
        {"setoption name MultiPV value 32", ""},
        {"setoption name Move Overhead value 0", ""},
        {"setoption name Clear Hash value now", ""},
        {"setoption name PVS value false", ""},
    };
    std::ofstream(dir.Path() / "huge.ini") << std::string((1 << 20) + 1, ';');
    EngineProcess uci(dir.Path(), "uci");
    for (const TReplyCase& c : uciCases) {
        uci.Send(c.command);
        EXPECT_EQ(c.reply, Joined(Ready(uci), "info string")) << c.command;
    }
    uci.Send("quit");
    EXPECT_EQ(uci.WaitExit(), 0);

    const TReplyCase xboardCases[] = {
        {"option Elo=799", "Error (bad option): Elo=799"},
        {"option Limit Strength=true", "Error (bad option): Limit Strength=true"},  // UCI's word
        {"option UCI_Elo=1000", "Error (bad option): UCI_Elo=1000"},                // UCI's name
        {"option MultiPV=3", "Error (bad option): MultiPV=3"},                      // UCI only
        {"option Elo", "Error (bad option): Elo"},
        {"option  Elo = 1200 ", ""},
        {"option Limit Strength=1", ""},
    };
    EngineProcess xboard(dir.Path());
    xboard.Send("xboard");
    xboard.Sync();
    for (const TReplyCase& c : xboardCases) {
        xboard.Send(c.command);
        EXPECT_EQ(c.reply, Joined(xboard.Sync(), "Error")) << c.command;
    }
}

TEST(ProtocolOptions, BothProtocolsListTheLevelInForce) {
    // tarnwick.ini's level shows as the default in both dialogs, and so does the GUI's once set.
    TempDir dir;
    std::ofstream(dir.Path() / "tarnwick.ini") << "STRENGTH_ELO 1200\n";

    // Each protocol's dialog, as the option lines a GUI reads, before and after the GUI sets
    // the level off at 1500.
    struct Dialog {
        const char* argument;  // the engine's command line
        std::vector<std::string> set;
        std::vector<std::string> before, after;
    };
    const Dialog dialogs[] = {
        {"uci",
         {"setoption name UCI_LimitStrength value false", "setoption name UCI_Elo value 1500"},
         {"option name UCI_LimitStrength type check default true",
          "option name UCI_Elo type spin default 1200 min 800 max 1900"},
         {"option name UCI_LimitStrength type check default false",
          "option name UCI_Elo type spin default 1500 min 800 max 1900"}},
        {nullptr,
         {"option Limit Strength=0", "option Elo=1500"},
         {"feature option=\"Limit Strength -check 1\"",
          "feature option=\"Elo -spin 1200 800 1900\""},
         {"feature option=\"Limit Strength -check 0\"",
          "feature option=\"Elo -spin 1500 800 1900\""}},
    };
    for (const Dialog& d : dialogs) {
        EngineProcess engine(dir.Path(), d.argument);
        const auto options = [&] {
            engine.Send(d.argument ? "uci" : "protover 2");
            return d.argument ? engine.ReadUntil([](const std::string& l) { return l == "uciok"; })
                              : engine.ReadUntil([](const std::string& l) {
                                    return StartsWith(l, "feature ping=1 ");
                                });
        };
        if (!d.argument) engine.Send("xboard");
        auto lines = options();
        for (const std::string& line : d.before) EXPECT_GE(IndexOf(lines, line), 0) << line;
        for (const std::string& command : d.set) engine.Send(command);
        lines = options();
        for (const std::string& line : d.after) EXPECT_GE(IndexOf(lines, line), 0) << line;
    }
}
