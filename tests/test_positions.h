// test_positions.h: positions that tests in several files search.
#pragma once

// A middlegame with nearly every piece still on the board, White to move.
inline constexpr const char* Middlegame =
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8";
