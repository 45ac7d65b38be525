// eval_fixture.h: sets up the evaluation and a position for the evaluation tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/random.h"
#include "eval/eval.h"
#include "eval/terms.h"
#include "host/setup.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/keys.h"

// The board index of a square named as "e4".
constexpr int Sq(const char* name) { return (name[1] - '1') * 16 + (name[0] - 'a'); }

// The evaluation object, as the test program's reset makes it before every test.
inline TEval& EvalObject() { return *Eval; }

// The position of `fen` with its pawn attacks found and the accumulators cleared, as
// Evaluate has them before the terms run.
inline void EvalPosition(const std::string& fen) {
    EvalObject();
    InitTables();
    std::string error;
    ASSERT_TRUE(SetPositionFromFen(fen, &error)) << fen << ": " << error;
    ComputePawnAttackSets();
    ClearAccumulators();
}

// Sets a setting for the length of a test and restores it afterwards.
template <class T>
struct Override {
    T& field;
    T saved;
    Override(T& f, T value) : field(f), saved(f) { f = value; }
    ~Override() { field = saved; }
};

// Each SideWeights slot back to 100 at the end of a test.
struct DefaultWeights {
    ~DefaultWeights() {
        for (int32_t& w : SideWeights) w = 100;
    }
};
