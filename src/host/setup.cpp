// Start-up and new-game wiring: each layer's own reset, in one place above them all.
#include "host/setup.h"

#include "eval/eval.h"
#include "position/board.h"
#include "position/movegen.h"
#include "search/search.h"

void InitTables() {
    ResetPieceList();
    ClearHistory();
    BuildBlackTables();
}

void StartNewGame() {
    InitTables();
    SetInitialPosition();
    ResetResignCount();
}
