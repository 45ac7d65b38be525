// pieces.cpp: the terms of pawns (uncached patterns), knights, bishops, rooks and queens:
// material, placement, mobility, outposts, traps, pins and files.
#include "eval/tables.h"
#include "eval/terms.h"

using namespace EvalSquares;

namespace {

inline bool PawnOn(int colour, int square) { return PieceAt(colour, Pawn, square); }
inline bool QueenOrKing(int colour, int square) {
    return PieceAt(colour, Queen, square) || PieceAt(colour, King, square);
}
inline int64_t& Mobility(int colour) { return colour ? Eval->WhiteMobility : Eval->BlackMobility; }
inline int32_t& Attackers(int colour) {
    return colour ? Eval->WhiteAttackers : Eval->BlackAttackers;
}
inline int OwnKing(int colour) { return colour ? WhiteKingSquare() : BlackKingSquare(); }

// A bishop on `pinSquare` pins a knight on `knight` against a queen or king on `first`,
// or on `second` behind an empty `first`.
bool Pins(int enemy, int knight, int first, int second) {
    return PieceAt(enemy, Knight, knight) &&
           (QueenOrKing(enemy, first) || (IsEmpty(first) && QueenOrKing(enemy, second)));
}

// The outpost bonus: the table value at s for each own pawn diagonally behind the piece.
int64_t OutpostBonus(const SquareTable& white, const SquareTable& black, int s, int colour) {
    const int32_t value = TableAt(white, black, colour, s);
    if (value <= 0) return 0;
    const int behind = colour ? -16 : 16;
    int64_t v = 0;
    if (PawnOn(colour, s + behind + 1)) v += value;
    if (PawnOn(colour, s + behind - 1)) v += value;
    return v;
}

}  // namespace

int32_t EmptyRun(int s, int d) {
    int32_t n = 0;
    for (int t = s + d; IsEmpty(t); t += d) ++n;
    return n;
}

int64_t SliderMobility(int s, int d1, int d2, int d3, int d4) {
    const TEval& e = *Eval;
    const int32_t n = EmptyRun(s, d1) + EmptyRun(s, d2) + EmptyRun(s, d3) + EmptyRun(s, d4);
    if (n == 0) return e.MOB_ZERO;
    if (n == 1) return e.MOB_ONE;
    if (n == 3) return e.MOB_TWO;  // three free squares, not two
    return n;
}

bool KnightActivity(int s, int colour) {
    const TEval& e = *Eval;
    const int enemy = colour ^ 1;
    const int king = EnemyKingSquare(colour);
    // White's knights test the zone above the Black king, Black's the zone below White's.
    const auto& zone = colour ? e.KingZoneAbove : e.KingZoneBelow;
    // An enemy pawn attacks t from t + 15 and t + 17 (White's view).
    const int pawnRank = colour ? 16 : -16;
    // Summed here and added once: the stores through Eval would not stay in registers.
    int safe = 0;
    int zoneHits = 0;
    for (int offset : KnightOffsets) {
        const int t = s + offset;
        if (!OnBoard(t)) continue;
        const int8_t there = Pos.Board[t];
        const bool enemyOrEmpty = there == 0 || (colour ? there < 0 : there > 0);
        if (enemyOrEmpty && !PawnOn(enemy, t + pawnRank - 1) && !PawnOn(enemy, t + pawnRank + 1))
            ++safe;
        if (zone[t][king]) ++zoneHits;
    }
    int64_t& mobility = Mobility(colour);
    mobility += safe * int64_t{e.KNIGHT_MOB_UNIT};
    if (safe == 0) mobility += e.MOB_ZERO;
    if (safe == 1) mobility += e.MOB_ONE;
    (colour ? Eval->WhiteAttackSum : Eval->BlackAttackSum) += zoneHits * int64_t{e.N_ATTACKS_K};
    const bool hit = zoneHits > 0;
    return hit;
}

int64_t PawnPatterns(int s, int colour) {
    const TEval& e = *Eval;
    const int8_t* b = Pos.Board;
    int64_t v = 0;
    if (colour == White) {
        switch (s) {
            case C2:
                if (PawnOn(White, D4) && PieceAt(White, Knight, C3) && !PawnOn(White, E4))
                    v = e.KNIGHT_HINDERS;
                break;
            case D2:
                if (!IsEmpty(D3)) v = e.P_BLOCKED_DE;
                break;
            case E2:
                if (!IsEmpty(E3)) v = e.P_BLOCKED_DE;
                break;
            case C5:
                if (PawnOn(Black, C6) && PawnOn(Black, D5) && PawnOn(White, D4) &&
                    PawnsOnFile(Black, 1) >= PawnsOnFile(White, 1))
                    v = -10;
                break;
            case C3:
                if (PawnOn(White, D4) && !PawnOn(White, E2) && !PieceOnBoard(6) && PieceOnBoard(-6))
                    v = e.B_CENT_MISS;
                break;
            case F3:
                if (PawnOn(White, E4) && !PawnOn(White, D2) && !PieceOnBoard(5) && PieceOnBoard(-5))
                    v = e.B_CENT_MISS;
                break;
            case G3:  // fianchetto pawns count only while Black keeps five units
                if (b[BlackPieceUnits] > -12 && !PieceAt(White, Bishop, G2) &&
                    !PieceAt(White, Bishop, H1) && !PieceAt(White, Bishop, F3) &&
                    !PieceAt(White, Bishop, H3)) {
                    v = e.B_NO_FIANCH;
                    const int k = WhiteKingSquare();
                    if (FileOf(k) >= 5 || k == E1) {
                        if (!PieceOnBoard(6) && PieceOnBoard(-6))
                            v += e.K_COLOR_WEAK;
                        else
                            v += e.B_NO_FIANCH;
                    }
                }
                break;
            case B3:
                if (b[BlackPieceUnits] > -12 && !PieceAt(White, Bishop, B2) &&
                    !PieceAt(White, Bishop, A3)) {
                    v = e.B_NO_FIANCH;
                    if (!PieceOnBoard(5) && PieceOnBoard(-5) && FileOf(WhiteKingSquare()) <= 2)
                        v += e.K_COLOR_WEAK;
                }
                break;
        }
    } else {
        switch (s) {
            case C7:
                if (PawnOn(Black, D5) && PieceAt(Black, Knight, C6) && !PawnOn(Black, E5))
                    v = e.KNIGHT_HINDERS;
                break;
            case D7:
                if (!IsEmpty(D6)) v = e.P_BLOCKED_DE;
                break;
            case E7:
                if (!IsEmpty(E6)) v = e.P_BLOCKED_DE;
                break;
            case C4:
                if (PawnOn(White, C3) && PawnOn(White, D4) && PawnOn(Black, D5) &&
                    PawnsOnFile(White, 1) >= PawnsOnFile(Black, 1))
                    v = -10;
                break;
            // The missing-bishop tests read the bishop numbers as given for Black, not
            // mirrored: c6 asks about -5/5, f6 about -6/6.
            case C6:
                if (PawnOn(Black, D5) && !PawnOn(Black, E7) && !PieceOnBoard(-5) && PieceOnBoard(5))
                    v = e.B_CENT_MISS;
                break;
            case F6:
                if (PawnOn(Black, E5) && !PawnOn(Black, D7) && !PieceOnBoard(-6) && PieceOnBoard(6))
                    v = e.B_CENT_MISS;
                break;
            case G6:
                if (b[WhitePieceUnits] > -12 && !PieceAt(Black, Bishop, G7) &&
                    !PieceAt(Black, Bishop, H8) && !PieceAt(Black, Bishop, F6) &&
                    !PieceAt(Black, Bishop, H6)) {
                    v = e.B_NO_FIANCH;
                    const int k = BlackKingSquare();
                    if (FileOf(k) >= 5 || k == E8) {
                        if (!PieceOnBoard(-5) && PieceOnBoard(5))
                            v += e.K_COLOR_WEAK;
                        else
                            v += e.B_NO_FIANCH;
                    }
                }
                break;
            case B6:
                if (b[WhitePieceUnits] > -12 && !PieceAt(Black, Bishop, B7) &&
                    !PieceAt(Black, Bishop, A6)) {
                    v = e.B_NO_FIANCH;
                    if (!PieceOnBoard(-6) && PieceOnBoard(6) && FileOf(BlackKingSquare()) <= 2)
                        v += e.K_COLOR_WEAK;
                }
                break;
        }
    }
    return v;
}

int64_t KnightTerms(int s, int colour) {
    const TEval& e = *Eval;
    const int enemy = colour ^ 1;
    int64_t v = TableAt(KnightTable, BlackKnightTable, colour, s) + int64_t{e.N_VALUE};
    if (KnightActivity(s, colour)) ++Attackers(colour);
    if (e.OUTPOSTS) v += OutpostBonus(KnightOutpostTable, BlackKnightOutpostTable, s, colour);
    bool trapped = false;
    if (colour == White) {
        switch (s) {
            case A7:
                trapped = PawnOn(enemy, B7) && PawnOn(enemy, C6);
                break;
            case H7:
                trapped = PawnOn(enemy, G7) && PawnOn(enemy, F6);
                break;
            case A8:
                trapped = PawnOn(enemy, A7) || PawnOn(enemy, C7);
                break;
            case H8:
                trapped = PawnOn(enemy, H7) || PawnOn(enemy, F7);
                break;
        }
    } else {
        switch (s) {
            case A2:
                trapped = PawnOn(enemy, B2) && PawnOn(enemy, C3);
                break;
            case H2:
                trapped = PawnOn(enemy, G2) && PawnOn(enemy, F3);
                break;
            case A1:
                trapped = PawnOn(enemy, A2) || PawnOn(enemy, C2);
                break;
            case H1:
                trapped = PawnOn(enemy, H2) || PawnOn(enemy, F2);
                break;
        }
    }
    if (trapped) v += e.KNIGHT_TRAPPED;
    return v;
}

int64_t BishopTerms(int s, int colour) {
    const TEval& e = *Eval;
    const int enemy = colour ^ 1;
    int64_t v = TableAt(BishopTable, BlackBishopTable, colour, s) + int64_t{e.B_VALUE};
    Mobility(colour) += SliderMobility(s, 17, 15, -15, -17);
    if (BishopZoneTest(s, colour)) ++Attackers(colour);

    const int k = OwnKing(colour);
    bool homeBesideKing = false, pins = false;
    int trap = 0;  // 7: B_TRAP_A7, 6: B_TRAP_A6
    if (colour == White) {
        switch (s) {
            case C1:
                homeBesideKing = k == B1 || k == A1 || k == A2;
                break;
            case F1:
                homeBesideKing = k == G1 || k == H1 || k == H2;
                break;
            case G5:
                pins = Pins(enemy, F6, E7, D8);
                break;
            case H4:
                pins = IsEmpty(G5) && Pins(enemy, F6, E7, D8);
                break;
            case B5:
                pins = Pins(enemy, C6, D7, E8);
                break;
            case A4:
                pins = IsEmpty(B5) && Pins(enemy, C6, D7, E8);
                break;
            case A7:
                trap = PawnOn(enemy, B6) && PawnOn(enemy, C7) ? 7 : 0;
                break;
            case H7:
                trap = PawnOn(enemy, G6) && PawnOn(enemy, F7) ? 7 : 0;
                break;
            case A6:
                trap = PawnOn(enemy, B5) && PawnOn(enemy, C6) ? 6 : 0;
                break;
            case H6:
                trap = PawnOn(enemy, G5) && PawnOn(enemy, F6) ? 6 : 0;
                break;
        }
    } else {
        switch (s) {
            case C8:
                homeBesideKing = k == B8 || k == A8 || k == A7;
                break;
            case F8:
                homeBesideKing = k == G8 || k == H8 || k == H7;
                break;
            case G4:
                pins = Pins(enemy, F3, E2, D1);
                break;
            case H5:
                pins = IsEmpty(G4) && Pins(enemy, F3, E2, D1);
                break;
            case B4:
                pins = Pins(enemy, C3, D2, E1);
                break;
            case A5:
                pins = IsEmpty(B4) && Pins(enemy, C3, D2, E1);
                break;
            case A2:
                trap = PawnOn(enemy, B3) && PawnOn(enemy, C2) ? 7 : 0;
                break;
            case H2:
                trap = PawnOn(enemy, G3) && PawnOn(enemy, F2) ? 7 : 0;
                break;
            case A3:
                trap = PawnOn(enemy, B4) && PawnOn(enemy, C3) ? 6 : 0;
                break;
            case H3:
                trap = PawnOn(enemy, G4) && PawnOn(enemy, F3) ? 6 : 0;
                break;
        }
    }
    if (homeBesideKing) v += 20;  // the table's -15 on that square becomes +5
    if (pins) v += e.B_PINS;
    if (trap == 7) v += e.B_TRAP_A7;
    if (trap == 6) v += e.B_TRAP_A6;
    return v;
}

int64_t RookTerms(int s, int colour) {
    const TEval& e = *Eval;
    const int enemy = colour ^ 1;
    int64_t v = TableAt(RookTable, BlackRookTable, colour, s) + int64_t{e.R_VALUE};
    Mobility(colour) += SliderMobility(s, 16, -16, 1, -1) / 2;
    if (RookZoneTest(s, colour)) ++Attackers(colour);

    if (PawnsOnFile(colour, FileOf(s)) == 0) {
        v += PawnsOnFile(enemy, FileOf(s)) == 0 ? e.R_OPEN : e.R_HALF;
        if (FilesNear(s, EnemyKingSquare(colour))) v += e.R_PRESS_K;
        if (e.OUTPOSTS) v += OutpostBonus(RookOutpostTable, BlackRookOutpostTable, s, colour);
        return v;
    }

    // An own pawn on the file: is the rook shut in by its own king?
    const int k = OwnKing(colour);
    bool blocked = false;
    if (colour == White) {
        switch (s) {
            case A1:
                blocked = k == C1 || k == B1;
                break;
            case B1:
                blocked = k == C1;
                break;
            case G1:
                blocked = k == F1;
                break;
            case H1:
                blocked = k == F1 || k == G1;
                break;
            case A2:
                blocked = (k == C1 || k == B1 || k == B2 || k == A1) &&
                          (PawnOn(White, B2) || PawnOn(White, C2));
                break;
            case B2:
                blocked = (k == C1 || k == B1) && PawnOn(White, C2);
                break;
            case G2:
                blocked = (k == F1 || k == G1) && PawnOn(White, F2);
                break;
            case H2:
                blocked = (k == F1 || k == G1 || k == G2 || k == H1) &&
                          (PawnOn(White, G2) || PawnOn(White, F2));
                break;
        }
    } else {
        switch (s) {
            case A8:
                blocked = k == C8 || k == B8;
                break;
            case B8:
                blocked = k == C8;
                break;
            case G8:
                blocked = k == F8;
                break;
            case H8:
                blocked = k == F8 || k == G8;
                break;
            case A7:
                blocked = (k == C8 || k == B8 || k == B7 || k == A8) &&
                          (PawnOn(Black, B7) || PawnOn(Black, C7));
                break;
            case B7:
                blocked = (k == C8 || k == B8) && PawnOn(Black, C7);
                break;
            case G7:
                blocked = (k == F8 || k == G8) && PawnOn(Black, F7);
                break;
            case H7:
                blocked = (k == F8 || k == G8 || k == G7 || k == H8) &&
                          (PawnOn(Black, G7) || PawnOn(Black, F7));
                break;
        }
    }
    if (blocked) v += e.K_BLOCK_R;
    return v;
}

int64_t QueenTerms(int s, int colour) {
    const TEval& e = *Eval;
    int64_t v = e.Closeness[s][EnemyKingSquare(colour)] * int64_t{e.Q_DIST_K} +
                TableAt(QueenTable, BlackQueenTable, colour, s) + e.Q_VALUE;
    if (QueenZoneTest(s, colour)) ++Attackers(colour);
    // Out early while the minor pieces still sit at home.
    if (colour == White ? RankOf(s) >= 3 : RankOf(s) <= 4) {
        const int n1 = colour ? B1 : B8, n2 = colour ? G1 : G8;
        const int b1 = colour ? C1 : C8, b2 = colour ? F1 : F8;
        if (PieceAt(colour, Knight, n1)) v += e.Q_EARLY;
        if (PieceAt(colour, Knight, n2)) v += e.Q_EARLY;
        if (PieceAt(colour, Bishop, b1)) v += e.Q_EARLY;
        if (PieceAt(colour, Bishop, b2)) v += e.Q_EARLY;
    }
    return v;
}
