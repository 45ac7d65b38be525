// Start-up and new-game wiring: each layer's own reset, in one place above them all.
#include "host/setup.h"

#include "eval/eval.h"
#include "host/game.h"
#include "host/play.h"
#include "position/board.h"
#include "search/search.h"
#include "search/ttable.h"

void InitTables() {
    ResetPieceList();
    BuildBlackTables();
}

void StartNewGame() {
    InitTables();
    SetInitialPosition();
    CreateSearch();
    Search->NewGame();
    Game.ResignCount = 0;
    Game.ForceMode = false;
    Game.Edit.Active = false;
    Game.SearchedMoveCount = 0;  // each game asks the books again
}

void ClearCaches() {
    ClearHashTable();
    ClearEvalCaches();
}
