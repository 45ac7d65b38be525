// pieces.cpp: the terms of pawns (uncached patterns), knights, bishops, rooks and queens:
// material, placement, mobility, outposts, traps, pins and files.
#include <array>
#include <initializer_list>

#include "eval/tables.h"
#include "eval/terms.h"
#include "position/bitboard.h"

using namespace EvalSquares;

namespace {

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

// Bishops carry fixed numbers by the colour of their squares (DarkBishopNumber,
// LightBishopNumber). True when the side has lost its bishop for the other square colour
// than s, the squares its pawn on s leaves weak, while the enemy keeps his.
bool OnlyEnemyBishopOffColour(int colour, int s) {
    const int number = SquareColour(s) ? DarkBishopNumber : LightBishopNumber;
    const int own = colour ? number : -number;
    return !PieceOnBoard(own) && PieceOnBoard(-own);
}

// The free squares on the four rays from s: the lines (First = RayUp) or the diagonals
// (First = RayUpRight).
template <int First>
int32_t FreeSquares(int s) {
    const Bitboard occupied = AllPieces();
    return EmptyOnRay<First>(s, occupied) + EmptyOnRay<First + 1>(s, occupied) +
           EmptyOnRay<First + 2>(s, occupied) + EmptyOnRay<First + 3>(s, occupied);
}

// A rook at home is shut in when its own king stands on one of `Kings` and, where `Pawns`
// names any, an own pawn on one of those: both as White sees them, by the rook's square.
struct RookShutIn {
    Bitboard Kings;
    Bitboard Pawns;
};
constexpr Bitboard Squares(std::initializer_list<int> squares) {
    Bitboard set = 0;
    for (int s : squares) set |= SquareBit(s);
    return set;
}
constexpr std::array<RookShutIn, 64> MakeRookShutIn() {
    std::array<RookShutIn, 64> t{};
    t[BitIndex(A1)] = {Squares({C1, B1}), 0};
    t[BitIndex(B1)] = {Squares({C1}), 0};
    t[BitIndex(G1)] = {Squares({F1}), 0};
    t[BitIndex(H1)] = {Squares({F1, G1}), 0};
    t[BitIndex(A2)] = {Squares({C1, B1, B2, A1}), Squares({B2, C2})};
    t[BitIndex(B2)] = {Squares({C1, B1}), Squares({C2})};
    t[BitIndex(G2)] = {Squares({F1, G1}), Squares({F2})};
    t[BitIndex(H2)] = {Squares({F1, G1, G2, H1}), Squares({G2, F2})};
    return t;
}
constexpr std::array<RookShutIn, 64> RookShutInTable = MakeRookShutIn();

// The colour's pawns as White sees them: Black's mirrored rank for rank.
inline Bitboard PawnsAsWhite(int colour) {
    return colour ? Pos.Pawns[White] : __builtin_bswap64(Pos.Pawns[Black]);
}

}  // namespace

int64_t SliderMobility(int32_t n) {
    const TEval& e = *Eval;
    if (n == 0) return e.MOB_ZERO;
    if (n == 1) return e.MOB_ONE;
    if (n == 3) return e.MOB_TWO;  // three free squares, not two
    return n;
}

// The knight's targets: safe ones (empty or enemy, attacked by no enemy pawn) count for
// mobility, those in the enemy king's zone for the attack.
bool KnightActivity(int s, int colour) {
    const TEval& e = *Eval;
    const int king = EnemyKingSquare(colour);
    // White's knights test the zone above the Black king, Black's the zone below White's.
    const Bitboard zone = (colour ? Geometry.KingZoneAbove : Geometry.KingZoneBelow)[king];
    const Bitboard targets = Bitboards.KnightReach[s];
    const int safe = CountBits(targets & ~Pos.Occupied[colour] & ~e.PawnAttacks[colour ^ 1]);
    const int zoneHits = CountBits(targets & zone);
    int64_t& mobility = Mobility(colour);
    mobility += safe * int64_t{e.KNIGHT_MOB_UNIT};
    if (safe == 0) mobility += e.MOB_ZERO;
    if (safe == 1) mobility += e.MOB_ONE;
    (colour ? Eval->WhiteAttackSum : Eval->BlackAttackSum) += zoneHits * int64_t{e.N_ATTACKS_K};
    return zoneHits > 0;
}

// The patterns below are written on White's squares; Black's pieces are read through the
// mirror (AsWhite), so each pattern holds for both colours alike.

namespace {

// The pattern of an own pawn on `whiteSquare` (the square as White sees it).
inline int64_t PawnPatternAt(int whiteSquare, int colour) {
    const TEval& e = *Eval;
    const int enemy = colour ^ 1;
    const int s = AsWhite(colour, whiteSquare);
    const auto at = [colour](int square) { return AsWhite(colour, square); };
    const auto ownPawn = [&](int square) { return PawnOn(colour, at(square)); };
    int64_t v = 0;
    switch (whiteSquare) {
        case C2:
            if (ownPawn(D4) && PieceAt(colour, Knight, at(C3)) && !ownPawn(E4))
                v = e.KNIGHT_HINDERS;
            break;
        case D2:
            if (!IsEmpty(at(D3))) v = e.P_BLOCKED_DE;
            break;
        case E2:
            if (!IsEmpty(at(E3))) v = e.P_BLOCKED_DE;
            break;
        case C5:
            if (PawnOn(enemy, at(C6)) && PawnOn(enemy, at(D5)) && ownPawn(D4) &&
                PawnCountOnFile(enemy, 1) >= PawnCountOnFile(colour, 1))
                v = -10;
            break;
        case C3:
            if (ownPawn(D4) && !ownPawn(E2) && OnlyEnemyBishopOffColour(colour, s))
                v = e.B_CENT_MISS;
            break;
        case F3:
            if (ownPawn(E4) && !ownPawn(D2) && OnlyEnemyBishopOffColour(colour, s))
                v = e.B_CENT_MISS;
            break;
        case G3:  // fianchetto pawns count only while the enemy keeps five units
            if (PieceUnits(enemy) > EndingUnits && !PieceAt(colour, Bishop, at(G2)) &&
                !PieceAt(colour, Bishop, at(H1)) && !PieceAt(colour, Bishop, at(F3)) &&
                !PieceAt(colour, Bishop, at(H3))) {
                v = e.B_NO_FIANCH;
                const int k = at(OwnKing(colour));
                if (FileOf(k) >= 5 || k == E1) {
                    if (OnlyEnemyBishopOffColour(colour, s))
                        v += e.K_COLOR_WEAK;
                    else
                        v += e.B_NO_FIANCH;
                }
            }
            break;
        case B3:
            if (PieceUnits(enemy) > EndingUnits && !PieceAt(colour, Bishop, at(B2)) &&
                !PieceAt(colour, Bishop, at(A3))) {
                v = e.B_NO_FIANCH;
                if (OnlyEnemyBishopOffColour(colour, s) && FileOf(OwnKing(colour)) <= 2)
                    v += e.K_COLOR_WEAK;
            }
            break;
    }
    return v;
}

// Each pattern square in turn, the square a constant: a test per square that repeats from
// one position to the next, where a jump on the square of each pawn did not.
template <int... WhiteSquares>
int64_t PatternsOf(Bitboard pawns, int colour) {
    return ((pawns >> BitIndex(AsWhite(colour, WhiteSquares)) & 1
                 ? PawnPatternAt(WhiteSquares, colour)
                 : 0) +
            ...);
}

}  // namespace

int64_t PawnPatterns(int s, int colour) { return PawnPatternAt(AsWhite(colour, s), colour); }

int64_t AllPawnPatterns(int colour) {
    return PatternsOf<C2, D2, E2, C5, C3, F3, G3, B3>(Pos.Pawns[colour], colour);
}

int64_t KnightTerms(int s, int colour) {
    const TEval& e = *Eval;
    const int enemy = colour ^ 1;
    int64_t v = TableAt(KnightTable, BlackKnightTable, colour, s) + int64_t{e.N_VALUE};
    if (KnightActivity(s, colour)) ++Attackers(colour);
    if (e.OUTPOSTS) v += OutpostBonus(KnightOutpostTable, BlackKnightOutpostTable, s, colour);
    const auto enemyPawn = [&](int square) { return PawnOn(enemy, AsWhite(colour, square)); };
    bool trapped = false;
    switch (AsWhite(colour, s)) {
        case A7:
            trapped = enemyPawn(B7) && enemyPawn(C6);
            break;
        case H7:
            trapped = enemyPawn(G7) && enemyPawn(F6);
            break;
        case A8:
            trapped = enemyPawn(A7) || enemyPawn(C7);
            break;
        case H8:
            trapped = enemyPawn(H7) || enemyPawn(F7);
            break;
    }
    if (trapped) v += e.KNIGHT_TRAPPED;
    return v;
}

int64_t BishopTerms(int s, int colour) {
    const TEval& e = *Eval;
    const int enemy = colour ^ 1;
    int64_t v = TableAt(BishopTable, BlackBishopTable, colour, s) + int64_t{e.B_VALUE};
    Mobility(colour) += SliderMobility(FreeSquares<RayUpRight>(s));
    if (BishopZoneTest(s, colour)) ++Attackers(colour);

    const auto at = [colour](int square) { return AsWhite(colour, square); };
    const auto enemyPawn = [&](int square) { return PawnOn(enemy, at(square)); };
    const auto pinsKnight = [&](int knight, int first, int second) {
        return Pins(enemy, at(knight), at(first), at(second));
    };
    const int k = at(OwnKing(colour));
    bool homeBesideKing = false, pins = false;
    int trap = 0;  // 7: B_TRAP_A7, 6: B_TRAP_A6
    switch (at(s)) {
        case C1:
            homeBesideKing = k == B1 || k == A1 || k == A2;
            break;
        case F1:
            homeBesideKing = k == G1 || k == H1 || k == H2;
            break;
        case G5:
            pins = pinsKnight(F6, E7, D8);
            break;
        case H4:
            pins = IsEmpty(at(G5)) && pinsKnight(F6, E7, D8);
            break;
        case B5:
            pins = pinsKnight(C6, D7, E8);
            break;
        case A4:
            pins = IsEmpty(at(B5)) && pinsKnight(C6, D7, E8);
            break;
        case A7:
            trap = enemyPawn(B6) && enemyPawn(C7) ? 7 : 0;
            break;
        case H7:
            trap = enemyPawn(G6) && enemyPawn(F7) ? 7 : 0;
            break;
        case A6:
            trap = enemyPawn(B5) && enemyPawn(C6) ? 6 : 0;
            break;
        case H6:
            trap = enemyPawn(G5) && enemyPawn(F6) ? 6 : 0;
            break;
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
    Mobility(colour) += SliderMobility(FreeSquares<RayUp>(s)) / 2;
    if (RookZoneTest(s, colour)) ++Attackers(colour);

    if (NoPawnOnFile(colour, FileOf(s))) {
        v += NoPawnOnFile(enemy, FileOf(s)) ? e.R_OPEN : e.R_HALF;
        if (FilesNear(s, EnemyKingSquare(colour))) v += e.R_PRESS_K;
        if (e.OUTPOSTS) v += OutpostBonus(RookOutpostTable, BlackRookOutpostTable, s, colour);
        return v;
    }

    // An own pawn on the file: is the rook shut in by its own king?
    const RookShutIn& shut = RookShutInTable[BitIndex(AsWhite(colour, s))];
    if (!(shut.Kings & SquareBit(AsWhite(colour, OwnKing(colour))))) return v;
    if (shut.Pawns && !(shut.Pawns & PawnsAsWhite(colour))) return v;
    return v + e.K_BLOCK_R;
}

int64_t QueenTerms(int s, int colour) {
    const TEval& e = *Eval;
    int64_t v = Geometry.Closeness[EnemyKingSquare(colour)][s] * int64_t{e.Q_DIST_K} +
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
