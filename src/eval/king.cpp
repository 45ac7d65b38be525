// king.cpp: attacks on the king zones and the fixed king-attack patterns.
#include "eval/terms.h"
#include "position/bitboard.h"

using namespace EvalSquares;

namespace {

// The zone of the enemy king at k that the sliders of `colour` aim at: White's the zone
// below the Black king, Black's the zone above the White king.
inline Bitboard AimedZone(int k, int colour) {
    return colour ? Geometry.KingZoneBelow[k] : Geometry.KingZoneAbove[k];
}

// The ray from s in direction RayDirections[Ray] against the zone: each zone square the ray
// reaches adds the weight. The ray looks through one piece that is not an own pawn and ends
// on the second occupied square or the first own pawn; the square where it ends still
// counts.
template <int Ray>
bool AttackRay(int s, Bitboard zone, int32_t weight, int colour) {
    const Bitboard ray = Bitboards.Rays[s][Ray];
    // A ray that meets no zone square even on an empty board adds nothing.
    if (!(ray & zone)) return false;
    const Bitboard pieces = AllPieces();
    Bitboard reached = ray;  // to the edge, unless a piece ends it
    if (const int first = NearestOnRay<Ray>(s, pieces); first >= 0) {
        const int end = Pos.Pawns[colour] >> first & 1
                            ? first
                            : NearestOnRay<Ray>(s, pieces & ~(Bitboard{1} << first));
        if (end >= 0) reached &= ~Bitboards.Rays[SquareOfBit(end)][Ray];
    }
    const int hits = CountBits(reached & zone);
    TEval& e = *Eval;
    (colour ? e.WhiteAttackSum : e.BlackAttackSum) += hits * int64_t{weight};
    return hits > 0;
}

}  // namespace

// Each zone test stops after the first ray that reaches the zone, and is false at once when
// none of its rays could reach it on an empty board.
bool BishopZoneTest(int s, int colour) {
    const Bitboard z = AimedZone(EnemyKingSquare(colour), colour);
    if (!(Bitboards.LineReach[s][ReachDiagonals] & z)) return false;
    const int32_t w = Eval->B_ATTACKS_K;
    if (colour == White)
        return AttackRay<RayUpRight>(s, z, w, colour) || AttackRay<RayUpLeft>(s, z, w, colour) ||
               AttackRay<RayDownRight>(s, z, w, colour) || AttackRay<RayDownLeft>(s, z, w, colour);
    return AttackRay<RayDownRight>(s, z, w, colour) || AttackRay<RayDownLeft>(s, z, w, colour) ||
           AttackRay<RayUpRight>(s, z, w, colour) || AttackRay<RayUpLeft>(s, z, w, colour);
}

// The file rays only when the rook's file is near the king, the rank rays only when its
// rank is; the two gates are independent. Same ray order for both colours.
bool RookZoneTest(int s, int colour) {
    const int k = EnemyKingSquare(colour);
    const Bitboard z = AimedZone(k, colour);
    if (!(Bitboards.LineReach[s][ReachLines] & z)) return false;
    const int32_t w = Eval->R_ATTACKS_K;
    if (FilesNear(s, k) &&
        (AttackRay<RayUp>(s, z, w, colour) || AttackRay<RayDown>(s, z, w, colour)))
        return true;
    return RanksNear(s, k) &&
           (AttackRay<RayRight>(s, z, w, colour) || AttackRay<RayLeft>(s, z, w, colour));
}

bool QueenZoneTest(int s, int colour) {
    const int k = EnemyKingSquare(colour);
    const Bitboard z = AimedZone(k, colour);
    if (!((Bitboards.LineReach[s][ReachLines] | Bitboards.LineReach[s][ReachDiagonals]) & z))
        return false;
    const int32_t w = Eval->Q_ATTACKS_K;
    if (FilesNear(s, k) &&
        (AttackRay<RayUp>(s, z, w, colour) || AttackRay<RayDown>(s, z, w, colour)))
        return true;
    if (RanksNear(s, k) &&
        (AttackRay<RayRight>(s, z, w, colour) || AttackRay<RayLeft>(s, z, w, colour)))
        return true;
    return AttackRay<RayUpRight>(s, z, w, colour) || AttackRay<RayUpLeft>(s, z, w, colour) ||
           AttackRay<RayDownRight>(s, z, w, colour) || AttackRay<RayDownLeft>(s, z, w, colour);
}

namespace {

inline bool Has(int colour, int kind, int square) { return PieceAt(colour, kind, square); }
inline bool NoPawnsAtAllOn(int file) {
    return NoPawnOnFile(White, file) && NoPawnOnFile(Black, file);
}
inline bool PawnOrBishop(int colour, int square) {
    return Has(colour, Pawn, square) || Has(colour, Bishop, square);
}

}  // namespace

int64_t AttackPatterns() {
    const int wk = WhiteKingSquare(), bk = BlackKingSquare();
    const bool whiteToMove = Pos.SideToMove == White;
    int64_t r = 0;
    // Every pattern needs a king on one square: that test comes first.
    // Knight and queen against the castled king.
    if (bk == G8 && Has(White, Knight, G5) && Has(White, Queen, H5) && IsEmpty(H7) && IsEmpty(H6))
        r += 200;
    if (bk == B8 && Has(White, Knight, B5) && Has(White, Queen, A5) && IsEmpty(A7) && IsEmpty(A6))
        r += 200;
    if (wk == G1 && Has(Black, Knight, G4) && Has(Black, Queen, H4) && IsEmpty(H2) && IsEmpty(H3))
        r -= 200;
    if (wk == B1 && Has(Black, Knight, B4) && Has(Black, Queen, A4) && IsEmpty(A2) && IsEmpty(A3))
        r -= 200;
    // Queen and bishop against a king without its pawn cover.
    if (bk == G8 && Has(White, Queen, H6) && NoPawnOnFile(Black, 6) && NoPawnOnFile(Black, 7) &&
        Has(White, Bishop, D3) && IsEmpty(E4) && IsEmpty(F5) && Has(Black, Pawn, F7))
        r += 120;
    if (bk == B8 && Has(White, Queen, A6) && NoPawnOnFile(Black, 0) && NoPawnOnFile(Black, 1) &&
        Has(White, Bishop, E3) && IsEmpty(D4) && IsEmpty(C5) && Has(Black, Pawn, C7))
        r += 120;
    if (wk == G1 && Has(Black, Queen, H3) && NoPawnOnFile(White, 6) && NoPawnOnFile(White, 7) &&
        Has(Black, Bishop, D6) && IsEmpty(E5) && IsEmpty(F4) && Has(White, Pawn, F2))
        r -= 120;
    if (wk == B1 && Has(Black, Queen, A3) && NoPawnOnFile(White, 0) && NoPawnOnFile(White, 1) &&
        Has(Black, Bishop, E6) && IsEmpty(D5) && IsEmpty(C4) && Has(White, Pawn, C2))
        r -= 120;
    // Pawn storm with a rook behind it on the open rook file; the original queen lives.
    if (wk == G1 && Has(Black, Pawn, G4) && NoPawnsAtAllOn(7) && Has(Black, Rook, H8) &&
        PieceOnBoard(-QueenNumber))
        r -= 75;
    if (wk == B1 && Has(Black, Pawn, B4) && NoPawnsAtAllOn(0) && Has(Black, Rook, A8) &&
        PieceOnBoard(-QueenNumber))
        r -= 75;
    if (bk == G8 && Has(White, Pawn, G5) && NoPawnsAtAllOn(7) && Has(White, Rook, H1) &&
        PieceOnBoard(QueenNumber))
        r += 75;
    if (bk == B8 && Has(White, Pawn, B5) && NoPawnsAtAllOn(0) && Has(White, Rook, A1) &&
        PieceOnBoard(QueenNumber))
        r += 75;
    // A king in the corner behind an enemy pawn; all four count for White.
    if (wk == H1 && Has(Black, Pawn, H2)) r += 120;
    if (wk == A1 && Has(Black, Pawn, A2)) r += 120;
    if (bk == H8 && Has(White, Pawn, H7)) r += 120;
    if (bk == A8 && Has(White, Pawn, A7)) r += 120;
    // Queen mating on the fianchetto square unless the defender covers it.
    if (bk == G8 && Has(White, Queen, H6) && PawnOrBishop(White, F6) &&
        !SquareAttacked(Black, G7, false))
        r += whiteToMove ? 1200 : 400;
    if (bk == B8 && Has(White, Queen, A6) && PawnOrBishop(White, C6) &&
        !SquareAttacked(Black, B7, false))
        r += whiteToMove ? 1200 : 200;
    if (wk == G1 && Has(Black, Queen, H3) && PawnOrBishop(Black, F3) &&
        !SquareAttacked(White, G2, false))
        r -= whiteToMove ? 200 : 1200;
    if (wk == B1 && Has(Black, Queen, A3) && PawnOrBishop(Black, C3) &&
        !SquareAttacked(White, B2, false))
        r -= whiteToMove ? 200 : 1200;
    return r;
}
