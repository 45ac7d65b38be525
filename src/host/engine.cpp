// xboard mode: start-up in its fixed order, the main loop that dispatches one handed-over
// line at a time, and shutdown.
#include "host/engine.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "book/book.h"
#include "common/random.h"
#include "eval/terms.h"
#include "host/channel.h"
#include "host/config.h"
#include "host/dispatch.h"
#include "host/platform.h"
#include "host/reader.h"
#include "host/setup.h"
#include "host/xboard_listener.h"
#include "position/board.h"
#include "position/keys.h"
#include "position/movegen.h"
#include "search/search.h"
#include "search/ttable.h"

bool StopFlag = false;
bool QuitRequested = false;
int32_t SearchedMoveCount = 0;
PersonalityWeights Personality;

int RunEngine() {
    PrepareStandardStreams();
    IgnoreInterruptSignal();
    IgnoreBrokenPipeSignal();

    // Start-up. Lines the reader takes in meanwhile wait in the hand-off until the loop.
    SeedRandomFromClock();
    Personality = PersonalityWeights{};
    StartReader();
    SendLine("feature done=0", true);
    LoadKeyTable("rand.dat");  // an unwritable directory leaves the table in memory only
    CreateEval();
    CreateBook();
    CreateSearch();
    ReadConfigFile("tarnwick.ini");
    LoadBooks();
    Search->Listener = XboardListener();
    StartNewGame();
    StopFlag = false;
    SendLine("feature done=1", true);

    // End of input ends the program as "quit" would. After "quit" the reader is left
    // waiting in the hand-off, so it reads nothing more while the process exits.
    std::string line;
    while (WaitForLine(line)) {
        DispatchLine(line);
        if (QuitRequested) break;
        LineHandled();
    }

    FreeBook();
    FreeEval();
    FreeSearch();
    CloseLog();
    std::fflush(stdout);
    return 0;
}

void ResetEngineState(uint64_t keySeed) {
    // The objects made anew: their settings, caches and accumulators at the defaults.
    FreeEval();
    FreeBook();
    FreeSearch();
    CreateEval();
    CreateBook();
    CreateSearch();
    Personality = PersonalityWeights{};
    std::fill(std::begin(SideWeights), std::end(SideWeights), 100);
    ActiveTrace = nullptr;

    // The search's results as the program starts with them (CreateSearch made the time
    // control anew; no listener: a test that wants the lines sets its own).
    TimeExpired = false;
    NodeCount = 0;
    ResetResignCount();
    ClearHashTable();
    ClearSearchTables();  // also the best move, the last pv and score

    SeedRandom(keySeed);
    MakeKeyTable();
    std::fill(std::begin(PositionHistory), std::end(PositionHistory), PositionBlock{});
    std::fill(std::begin(KeyHistory), std::end(KeyHistory), 0);
    InitTables();  // the history table too
    SetInitialPosition();

    StopFlag = false;
    QuitRequested = false;
    SearchedMoveCount = 0;
}
