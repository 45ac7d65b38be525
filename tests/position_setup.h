// position_setup.h: loads a test position from FEN on a freshly initialised board.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/setup.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/movegen.h"
#include "position/notation.h"

inline ::testing::AssertionResult LoadFen(const char* fen) {
    InitTables();
    SetInitialPosition();
    std::string error;
    if (SetPositionFromFen(fen, &error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "FEN refused (" << error << "): " << fen;
}

// The generated move named by `text`; From is NoSquare when there is none.
inline TMoveEntry FindMove(const char* text) {
    TMoveEntry m{};
    TextToMove(text, m);
    return m;
}

// The current move list as "e2e4 d2d4 ..." (promotions with their letter).
inline std::string ListedMoves() {
    std::string out;
    for (int i = 0; i < MoveCount; ++i) {
        if (i) out += ' ';
        out += MoveToText(MoveList[i]);
        if (MoveList[i].Kind == MovePromotion || MoveList[i].Kind == MoveCapturePromotion)
            out += " pnbrqk"[MoveList[i].Promotion % 7];
    }
    return out;
}
