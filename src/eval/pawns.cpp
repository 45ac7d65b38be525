// pawns.cpp: pawn structure, middlegame king placement and shelter, and the race of
// unstoppable passed pawns, behind the pawn cache.
#include "eval/tables.h"
#include "eval/terms.h"
#include "position/keys.h"

namespace {

// Rank offsets of the pawn's side: "up" is towards the enemy.
inline int Up(int colour) { return colour ? 16 : -16; }

bool BothSidesShort() { return PieceUnits(White) < EndingUnits && PieceUnits(Black) < EndingUnits; }

// Written on White's squares; Black's pawns are read through the mirror.
int64_t CentrePatterns(int s, int colour) {
    using namespace EvalSquares;
    const auto ownPawn = [colour](int square) { return PawnOn(colour, AsWhite(colour, square)); };
    int64_t v = 0;
    switch (AsWhite(colour, s)) {
        case E2:
            if (ownPawn(D2)) v -= 10;
            break;
        case D4:
            if (ownPawn(C4)) v += 10;
            if (ownPawn(E4)) v += 15;
            if (ownPawn(E3)) v += 5;
            if (ownPawn(C3)) v += 5;
            break;
        case E4:
            if (ownPawn(D2)) v -= 5;
            break;
    }
    return v;
}

}  // namespace

int64_t PawnMaterial(int s) {
    const TEval& e = *Eval;
    switch (FileOf(s)) {
        case 0:
        case 7:
            return e.P_VALUE_AH;
        case 3:
        case 4:
            return e.P_VALUE_DE;
        default:
            return e.P_VALUE_N;
    }
}

// The squares beside those of `span`, on the files to its left and right.
inline Bitboard BesideFiles(Bitboard span) {
    return ((span & ~FileA) >> 1) | ((span & ~FileH) << 1);
}

// No pawn of either colour ahead on its file, no enemy pawn ahead on the files beside it.
bool IsPassed(int s, int colour) {
    const Bitboard ahead = Bitboards.Rays[s][colour == White ? RayUp : RayDown];
    return !(ahead & (Pos.Pawns[White] | Pos.Pawns[Black])) &&
           !(BesideFiles(ahead) & Pos.Pawns[colour ^ 1]);
}

// No own pawn on the files beside it.
bool IsIsolated(int s, int colour) {
    return !(BesideFiles(FileA << FileOf(s)) & Pos.Pawns[colour]);
}

// No own pawn beside it or behind it on the files beside it.
bool LacksPawnSupport(int s, int colour) {
    const Bitboard back = SquareBit(s) | Bitboards.Rays[s][colour == White ? RayDown : RayUp];
    return !(BesideFiles(back) & Pos.Pawns[colour]);
}

int64_t PassedPawnValue(int s, int colour) {
    if (!IsPassed(s, colour)) return 0;
    TEval& e = *Eval;
    int64_t v = TableAt(PassedPawnTable, BlackPassedPawnTable, colour, s);
    // Beside it or diagonally behind it.
    const int behind = -Up(colour);
    if (PawnOn(colour, s - 1) || PawnOn(colour, s + 1) || PawnOn(colour, s + behind + 1) ||
        PawnOn(colour, s + behind - 1))
        v = v * 5 / 4;
    if (BothSidesShort()) {
        const int enemyKing = EnemyKingSquare(colour);
        v -= Geometry.Closeness[enemyKing][s];
        if (NoPiecesLeft()) {
            // Can the enemy king still catch the pawn? Black's counts are one more than the
            // mirror of White's (rank + 1), kept as they are.
            const bool enemyToMove = Pos.SideToMove != colour;
            int steps, kingDistance;
            if (colour == White) {
                steps = 7 - RankOf(s);
                kingDistance = std::max(FileDistance(s, enemyKing), 7 - RankOf(enemyKing));
            } else {
                steps = RankOf(s) + 1;
                kingDistance = std::max(FileDistance(s, enemyKing), RankOf(enemyKing) + 1);
            }
            if (enemyToMove) --kingDistance;
            int32_t& runner = colour == White ? e.WhiteRunner : e.BlackRunner;
            if (kingDistance > steps && steps < runner) runner = steps;
        }
    }
    return v;
}

int64_t WeakPawnValue(int s, int colour) {
    if (!IsIsolated(s, colour) && !LacksPawnSupport(s, colour)) return 0;
    const TEval& e = *Eval;
    const int enemy = colour ^ 1;
    int64_t v = TableAt(WeakPawnTable, BlackWeakPawnTable, colour, s) + int64_t{e.P_WEAK};
    if (NoPawnOnFile(enemy, FileOf(s))) v -= 5;
    if (BothSidesShort()) v -= Geometry.Closeness[EnemyKingSquare(colour)][s];
    if (PawnOn(enemy, s + Up(colour))) v += 5;
    return v;
}

int64_t PawnTerms(int s, int colour) {
    const int64_t passed = PassedPawnValue(s, colour);
    const int64_t placement =
        TableAt(PawnTable, BlackPawnTable, colour, s) + CentrePatterns(s, colour);
    const int64_t weak = WeakPawnValue(s, colour);
    const int64_t material = PawnMaterial(s);
    if (EvalTrace* t = Eval->Trace) {
        t->Passed[colour] += passed;
        t->PawnPlacement[colour] += placement;
        t->Weak[colour] += weak;
        t->PawnMaterial[colour] += material;
    }
    return passed + placement + weak + material;
}

int64_t KingShelter(int colour) {
    const TEval& e = *Eval;
    const int k = colour ? WhiteKingSquare() : BlackKingSquare();
    const int up = Up(colour);
    int64_t t = 0;
    // The king's file, then the files to its right and left.
    if (PawnOn(colour, k + up) || PawnOn(colour, k + 2 * up))
        t += e.P_PROTECTS_K;
    else if (NoPawnOnFile(colour, FileOf(k)))
        t += e.P_DESERTED_K;
    if (PawnOn(colour, k + up + 1) || PawnOn(colour, k + 2 * up + 1) || PawnOn(colour, k + 1))
        t += e.P_PROTECTS_K;
    else if (OnBoard(k + 1) && NoPawnOnFile(colour, FileOf(k) + 1))
        t += e.P_DESERTED_K;
    if (PawnOn(colour, k + up - 1) || PawnOn(colour, k + 2 * up - 1) || PawnOn(colour, k - 1))
        t += e.P_PROTECTS_K;
    else if (OnBoard(k - 1) && NoPawnOnFile(colour, FileOf(k) - 1))
        t += e.P_DESERTED_K;
    return ScaleByPct(t, SideWeights[colour ? WhiteShelterPct : BlackShelterPct]);
}

int64_t EvaluatePawns(bool useCache) {
    TEval& e = *Eval;
    EvalTrace* trace = e.Trace;

    // The pawn cache.
    const int32_t key = Pos.PawnKey;
    CacheEntry& slot = e.PawnCache[HashIndex(key)];
    if (useCache && HoldsKey(slot.Key, key)) return slot.Score;
    if (trace) trace->PawnsComputed = true;

    // Every pawn's own terms.
    int64_t sum = 0;
    e.WhiteRunner = e.BlackRunner = 9;
    for (int n = FirstPawnNumber; n <= LastPawnNumber; ++n) {
        const PieceEntry& p = Piece(n);
        if (p.Square != NoSquare && p.Kind == Pawn) sum += PawnTerms(p.Square, White);
    }
    for (int n = -LastPawnNumber; n <= -FirstPawnNumber; ++n) {
        const PieceEntry& p = Piece(n);
        if (p.Square != NoSquare && p.Kind == Pawn) sum -= PawnTerms(p.Square, Black);
    }

    // Doubled pawns: two cost P_DOUBLE, three or more three times that.
    int64_t doubled[2] = {0, 0};
    for (int file = 0; file < 8; ++file)
        for (int colour : {White, Black}) {
            const int pawns = PawnCountOnFile(colour, file);
            if (pawns > 1) doubled[colour] += e.P_DOUBLE;
            if (pawns > 2) doubled[colour] += 2 * int64_t{e.P_DOUBLE};
        }
    sum += doubled[White] - doubled[Black];

    // Middlegame kings while the enemy keeps four or more units (the piece terms ask
    // for five).
    int64_t shelter[2] = {0, 0}, placement[2] = {0, 0};
    if (PieceUnits(Black) >= EndingUnits) {
        shelter[White] = KingShelter(White);
        placement[White] = KingMiddleTable[WhiteKingSquare()];
    }
    if (PieceUnits(White) >= EndingUnits) {
        shelter[Black] = KingShelter(Black);
        placement[Black] = BlackKingMiddleTable[BlackKingSquare()];
    }
    sum += shelter[White] + placement[White] - shelter[Black] - placement[Black];

    // Pawn endings: a runner that the other side cannot outpace.
    int64_t race = 0;
    if (NoPiecesLeft()) {
        const int w = e.WhiteRunner, b = e.BlackRunner;
        if (w != 9 && (b == 9 || b > w + 1)) race += e.P_RUNNING;
        if (b != 9 && (w == 9 || w > b + 1)) race -= e.P_RUNNING;
    }
    sum += race;

    // Only a score that fits the slot is kept, so that a hit never differs.
    if (sum >= INT16_MIN && sum <= INT16_MAX) {
        slot.Key = KeyTag(key);
        slot.Score = static_cast<int16_t>(sum);
    }

    if (trace) {
        for (int colour : {White, Black}) {
            trace->Doubled[colour] = doubled[colour];
            trace->Shelter[colour] = shelter[colour];
            trace->KingPlacement[colour] = placement[colour];
        }
        trace->Race = race;
        trace->PawnStructure = sum;
    }
    return sum;
}
