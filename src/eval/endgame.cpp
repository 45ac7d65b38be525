// endgame.cpp: king activity against a weakened side, the ending classes with their
// scaling, fortresses and the drawish endings scored 0.
#include "eval/tables.h"
#include "eval/terms.h"

using namespace EvalSquares;

namespace {

// Above this the stronger side's king hunts the defending one.
constexpr int64_t MopUpThreshold = 500;

enum EndingClass {
    NoClass = 0,
    PawnsOnly = 1,
    SameBishops = 2,
    OppositeBishopEnding = 3,
    KnightEach = 4,
    BishopKnight = 5,
    RookOnePawn = 6,
    BishopPawnAgainstMinor = 7,
    RookEach = 8,
};

inline int Cell(int cell) { return Pos.Board[cell]; }
inline bool KingOn(int king, int a, int b, int c, int d) {
    return king == a || king == b || king == c || king == d;
}

// The last tests of DrawishEnding: one minor and pawns that cannot beat the bare king on
// wk (Black the stronger side), and the mirror below.
bool BlackCannotWin(int wk) {
    const bool aFile = PawnsOnlyOnFile(Black, 0), hFile = PawnsOnlyOnFile(Black, 7);
    // Rook pawns with the bishop of the wrong colour.
    if (aFile && PieceOnBoard(-LightBishopNumber) && KingOn(wk, A1, B1, A2, B2)) return true;
    if (hFile && PieceOnBoard(-DarkBishopNumber) && KingOn(wk, H1, G1, H2, G2)) return true;
    // Blocked rook pawns.
    if (aFile && PawnOn(White, A2) && PawnOn(Black, A3) && PieceOnBoard(-DarkBishopNumber) &&
        KingOn(wk, A1, B1, C2, B2))
        return true;
    if (hFile && PawnOn(White, H2) && PawnOn(Black, H3) && PieceOnBoard(-LightBishopNumber) &&
        KingOn(wk, H1, G1, F2, G2))
        return true;
    // Blocked knight pawns.
    if (PawnsOnlyOnFile(Black, 1) && PawnOn(White, B2) && PawnOn(Black, B3) &&
        PieceOnBoard(-LightBishopNumber) && KingOn(wk, A1, B1, C1, D2))
        return true;
    if (PawnsOnlyOnFile(Black, 6) && PawnOn(White, G2) && PawnOn(Black, G3) &&
        PieceOnBoard(-DarkBishopNumber) && KingOn(wk, H1, G1, F1, E2))
        return true;
    return false;
}

bool WhiteCannotWin(int bk) {
    const bool aFile = PawnsOnlyOnFile(White, 0), hFile = PawnsOnlyOnFile(White, 7);
    if (aFile && PieceOnBoard(DarkBishopNumber) && KingOn(bk, A8, B8, A7, B7)) return true;
    if (hFile && PieceOnBoard(LightBishopNumber) && KingOn(bk, H8, G8, H7, G7)) return true;
    if (aFile && PawnOn(Black, A7) && PawnOn(White, A6) && PieceOnBoard(LightBishopNumber) &&
        KingOn(bk, A8, B8, C7, B7))
        return true;
    if (hFile && PawnOn(Black, H7) && PawnOn(White, H6) && PieceOnBoard(DarkBishopNumber) &&
        KingOn(bk, H8, G8, F7, G7))
        return true;
    // f7, not e7: kept as the pattern was tuned.
    if (PawnsOnlyOnFile(White, 1) && PawnOn(Black, B7) && PawnOn(White, B6) &&
        PieceOnBoard(DarkBishopNumber) && KingOn(bk, A8, B8, C8, D7))
        return true;
    if (PawnsOnlyOnFile(White, 6) && PawnOn(Black, G7) && PawnOn(White, G6) &&
        PieceOnBoard(LightBishopNumber) && KingOn(bk, H8, G8, F8, F7))
        return true;
    return false;
}

}  // namespace

bool PawnsOnFilesAtoD() { return (Pos.Pawns[White] | Pos.Pawns[Black]) & FileA * 0x0F; }

bool PawnsOnFilesEtoH() { return (Pos.Pawns[White] | Pos.Pawns[Black]) & FileA * 0xF0; }

bool WhitePawnBelow(int king) {
    for (int t = king - 16; OnBoard(t); t -= 16)
        if (PawnOn(White, t)) return true;
    return false;
}

bool BlackPawnAbove(int king) {
    for (int t = king + 16; OnBoard(t); t += 16)
        if (PawnOn(Black, t)) return true;
    return false;
}

int64_t WhiteKingEndingTerms(int64_t s) {
    const int k = WhiteKingSquare(), b = BlackKingSquare();
    s += KingEndTable[k];
    if (Cell(WhitePawnCount) + Cell(BlackPawnCount) > 0) {
        // With pawns on one wing only, the king is pulled to that wing.
        if (!PawnsOnFilesEtoH()) s += KingNoKingsidePawnsTable[k];
        if (!PawnsOnFilesAtoD()) s += KingNoQueensidePawnsTable[k];
    }
    if (s > MopUpThreshold)
        s += 10 * int64_t{Geometry.Closeness[b][k]} - 10 * int64_t{KingEndTable[b]};
    return s;
}

int64_t BlackKingEndingTerms(int64_t s) {
    const int k = WhiteKingSquare(), b = BlackKingSquare();
    s -= KingEndTable[b];
    if (Cell(WhitePawnCount) + Cell(BlackPawnCount) > 0) {
        if (!PawnsOnFilesEtoH()) s -= KingNoKingsidePawnsTable[b];
        if (!PawnsOnFilesAtoD()) s -= KingNoQueensidePawnsTable[b];
    }
    if (s < -MopUpThreshold) {
        s -= 10 * int64_t{Geometry.Closeness[b][k]};
        s += 10 * int64_t{KingEndTable[k]};
    }
    return s;
}

bool OppositeBishops() {
    return Cell(WhiteBishopCount) == 1 && Cell(BlackBishopCount) == 1 &&
           (PieceOnBoard(DarkBishopNumber) || PieceOnBoard(-DarkBishopNumber)) &&
           (PieceOnBoard(LightBishopNumber) || PieceOnBoard(-LightBishopNumber));
}

int ClassifyEnding() {
    const int wu = PieceUnits(White), bu = PieceUnits(Black);
    int c = NoClass;
    if (wu == NoPieceUnits && bu == NoPieceUnits) c = PawnsOnly;
    if (wu == OneMinorUnits && bu == OneMinorUnits) {
        const int wb = Cell(WhiteBishopCount), bb = Cell(BlackBishopCount);
        if (OppositeBishops())
            c = OppositeBishopEnding;
        else if (wb == 0 && bb == 0)
            c = KnightEach;
        else if (wb > 0 && bb > 0)
            c = SameBishops;
        else
            c = BishopKnight;
        // A bishop and its one pawn against a minor without pawns overrides the above.
        const int wp = Cell(WhitePawnCount), bp = Cell(BlackPawnCount);
        if (wp == 1 && bp == 0 && wb > 0) c = BishopPawnAgainstMinor;
        if (bp == 1 && wp == 0 && bb > 0) c = BishopPawnAgainstMinor;
    }
    if (wu == TwoMinorsUnits && bu == TwoMinorsUnits && Cell(WhiteRookCount) == 1 &&
        Cell(BlackRookCount) == 1)
        c = Cell(WhitePawnCount) + Cell(BlackPawnCount) == 1 ? RookOnePawn : RookEach;
    return c;
}

bool WhiteRookEndingFortress() {
    const int bk = BlackKingSquare();
    if (PawnOn(White, A7) && PieceAt(White, Rook, A8) && (bk == G7 || bk == H7) &&
        (PieceAt(Black, Rook, A1) || PieceAt(Black, Rook, A2) || PieceAt(Black, Rook, A3)))
        return true;
    return PawnOn(White, H7) && PieceAt(White, Rook, H8) && (bk == B7 || bk == A7) &&
           (PieceAt(Black, Rook, H1) || PieceAt(Black, Rook, H2) || PieceAt(Black, Rook, H3));
}

bool BlackRookEndingFortress() {
    const int wk = WhiteKingSquare();
    if (PawnOn(Black, H2) && PieceAt(Black, Rook, H1) && (wk == B2 || wk == A2) &&
        (PieceAt(White, Rook, H8) || PieceAt(White, Rook, H7) || PieceAt(White, Rook, H6)))
        return true;
    return PawnOn(Black, A2) && PieceAt(Black, Rook, A1) && (wk == G2 || wk == H2) &&
           (PieceAt(White, Rook, A8) || PieceAt(White, Rook, A7) || PieceAt(White, Rook, A6));
}

// The defending king blocks the pawn on a square that the stronger side's bishop cannot
// reach.
bool WrongBishopBlockade(int64_t s) {
    const int wk = WhiteKingSquare(), bk = BlackKingSquare();
    if (s > 0 && WhitePawnBelow(bk) &&
        ((SquareColour(bk) == 1 && PieceOnBoard(DarkBishopNumber)) ||
         (SquareColour(bk) == 0 && PieceOnBoard(LightBishopNumber))))
        return true;
    return s < 0 && BlackPawnAbove(wk) &&
           ((SquareColour(wk) == 1 && PieceOnBoard(-DarkBishopNumber)) ||
            (SquareColour(wk) == 0 && PieceOnBoard(-LightBishopNumber)));
}

bool DrawishEnding(int64_t s) {
    const int wu = PieceUnits(White), bu = PieceUnits(Black);
    const int wp = Cell(WhitePawnCount), bp = Cell(BlackPawnCount);
    const int wk = WhiteKingSquare(), bk = BlackKingSquare();
    // A lone minor without pawns cannot win, nor can two knights against it.
    if (wp == 0 && wu == OneMinorUnits &&
        (s > 0 || (bp == 0 && bu == TwoMinorsUnits && Cell(BlackKnightCount) == 2)))
        return true;
    if (bp == 0 && bu == OneMinorUnits &&
        (s < 0 || (wp == 0 && wu == TwoMinorsUnits && Cell(WhiteKnightCount) == 2)))
        return true;
    // Pawn ending: a rook pawn whose corner the defending king holds.
    if (wu == NoPieceUnits && bu == NoPieceUnits) {
        if (wp == 0 && ((PawnsOnlyOnFile(Black, 0) && KingOn(wk, A1, B1, A2, B2)) ||
                        (PawnsOnlyOnFile(Black, 7) && KingOn(wk, H1, G1, H2, G2))))
            return true;
        if (bp == 0 && ((PawnsOnlyOnFile(White, 0) && KingOn(bk, A8, B8, A7, B7)) ||
                        (PawnsOnlyOnFile(White, 7) && KingOn(bk, H8, G8, H7, G7))))
            return true;
    }
    // One minor and pawns against a bare king that holds the corner or the blockade.
    if (wu == NoPieceUnits && bu == OneMinorUnits && s < 0 && bp > 0 && BlackCannotWin(wk))
        return true;
    if (bu == NoPieceUnits && wu == OneMinorUnits && s > 0 && wp > 0 && WhiteCannotWin(bk))
        return true;
    return false;
}

int64_t ScaleEnding(int64_t s) {
    const int c = ClassifyEnding();
    if (c == OppositeBishopEnding) s /= 2;
    if (c == RookOnePawn) {
        const int wk = WhiteKingSquare(), bk = BlackKingSquare();
        if (s > 0) {
            if (WhitePawnBelow(bk)) s = 2 * s / 3;
            if (WhiteRookEndingFortress()) s = 0;
        }
        if (s < 0) {
            if (BlackPawnAbove(wk)) s = 2 * s / 3;
            if (BlackRookEndingFortress()) s = 0;
        }
    }
    if (c == BishopPawnAgainstMinor && WrongBishopBlockade(s)) s = 0;
    const bool drawish = DrawishEnding(s);
    if (drawish) s = 0;
    if (EvalTrace* t = Eval->Trace) {
        t->EndingScaled = true;
        t->EndingClass = c;
        t->Drawish = drawish;
    }
    return s;
}
