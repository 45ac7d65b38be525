// position_setup.h: loads a test position from FEN on a freshly initialised board.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/setup.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/legal.h"
#include "position/movegen.h"
#include "position/notation.h"

inline ::testing::AssertionResult LoadFen(const char* fen) {
    InitTables();
    SetInitialPosition();
    std::string error;
    if (SetPositionFromFen(fen, &error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "FEN refused (" << error << "): " << fen;
}

// The first generated (pseudo-legal) move whose squares `text` names; From is NoSquare
// when there is none.
inline TMoveEntry FindMove(const char* text) {
    TMoveList list;
    GenerateMoves(list);
    for (const TMoveEntry& m : list)
        if (MoveToText(m) == std::string_view(text).substr(0, 4)) return m;
    TMoveEntry none{};
    none.From = NoSquare;
    return none;
}

// A move list as "e2e4 d2d4 ..." (promotions with their letter).
inline std::string ListedMoves(const TMoveList& list) {
    std::string out;
    for (const TMoveEntry& m : list) {
        if (!out.empty()) out += ' ';
        out += MoveToText(m);
        if (IsPromotion(m)) out += " pnbrqk"[m.Promotion % 7];
    }
    return out;
}

// The positions of tests/data/eval_reference.fen (openings to endings with promoted pieces),
// as FEN; empty when the file cannot be read.
inline std::vector<std::string> ReferenceFens() {
    std::ifstream in(std::string(TARNWICK_SOURCE_DIR) + "/tests/data/eval_reference.fen");
    std::vector<std::string> fens;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') fens.push_back(line.substr(0, line.find('\t')));
    return fens;
}
