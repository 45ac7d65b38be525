// The bench tool reads tarnwick.ini from its working directory, as the engine does.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "temp_dir.h"

namespace {

// The last line of "tarnwick bench 2" run in `dir`: "<nodes> nodes <nps> nps".
std::string BenchNodes(const std::string& dir) {
    const std::string command = "cd '" + dir + "' && '" TARNWICK_BINARY "' bench 2 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    std::string out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    const size_t last = out.rfind('\n', out.size() - 2);
    const std::string line = out.substr(last == std::string::npos ? 0 : last + 1);
    return line.substr(0, line.find(" nodes"));
}

}  // namespace

TEST(ConfigTools, BenchTakesItsSettingsFromTarnwickIni) {
    const engine_test::TempDir temp;
    const std::string dir = temp.Path().string();
    const std::string plain = BenchNodes(dir);
    ASSERT_FALSE(plain.empty());
    for (const char* ini : {"NULL_IN_PV OFF\nFUT_1 OFF\n", "AGGRESSION 900\nFREEDOM 10\n"}) {
        std::ofstream(dir + "/tarnwick.ini") << ini;
        EXPECT_NE(BenchNodes(dir), plain) << ini;
    }
    std::filesystem::remove(dir + "/tarnwick.ini");
    EXPECT_EQ(BenchNodes(dir), plain);
}
