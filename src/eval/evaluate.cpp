// evaluate.cpp: the static score of the position, term by term in a fixed order, behind
// the whole-evaluation cache.
#include "eval/terms.h"
#include "position/bitboard.h"
#include "position/keys.h"

void ComputePawnAttackSets() {
    for (int colour : {Black, White})
        Eval->PawnAttacks[colour] = PawnAttackSet(colour, Pos.Pawns[colour]);
}

void ClearAccumulators() {
    TEval& e = *Eval;
    e.WhiteAttackers = e.BlackAttackers = 0;
    e.WhiteAttackSum = e.BlackAttackSum = 0;
    e.WhiteMobility = e.BlackMobility = 0;
}

int64_t MaterialAdjustments() {
    const TEval& e = *Eval;
    const int8_t* b = Pos.Board;
    int64_t r = 0;
    if (b[WhiteBishopCount] > 1) r += e.B_PAIR;
    if (b[BlackBishopCount] > 1) r -= e.B_PAIR;
    if (e.SCALE_MATERIAL) {
        // Knights gain and rooks lose with every own pawn.
        const int64_t c = e.IMBALANCE_CORRECTION;
        r += b[WhiteKnightCount] * b[WhitePawnCount] * c;
        r -= b[BlackKnightCount] * b[BlackPawnCount] * c;
        r -= b[WhiteRookCount] * b[WhitePawnCount] * 2 * c;
        r += b[BlackRookCount] * b[BlackPawnCount] * 2 * c;
    }
    if (b[WhiteRookCount] > 1) r += e.R_PAIR;
    if (b[BlackRookCount] > 1) r -= e.R_PAIR;
    return r;
}

// One attacker counts nothing; each further one doubles, up to eight times from five on.
int64_t ScaleAttack(int64_t sum, int32_t attackers) {
    if (attackers <= 1) return 0;
    if (attackers == 2) return sum;
    if (attackers == 3) return 2 * sum;
    if (attackers == 4) return 4 * sum;
    return 8 * sum;
}

namespace {

// The terms of the pieces of one kind, taken from the kind's square set.
template <int Kind, typename Terms>
int64_t KindTerms(int colour, Terms terms) {
    int64_t sum = 0;
    for (Bitboard set = Pos.KindSets[Kind - Knight] & Pos.Occupied[colour]; set; set &= set - 1)
        sum += terms(SquareOfBit(LowestBit(set)), colour);
    return sum;
}

// The terms of every piece of one side but its king, and its pawns' patterns. The terms
// only add up, so they are taken kind by kind: one term after another, rather than a jump
// on each piece's kind.
int64_t SideTerms(int colour, EvalTrace* trace) {
    int64_t byKind[King] = {};
    byKind[Pawn] = AllPawnPatterns(colour);
    byKind[Knight] = KindTerms<Knight>(colour, KnightTerms);
    byKind[Bishop] = KindTerms<Bishop>(colour, BishopTerms);
    byKind[Rook] = KindTerms<Rook>(colour, RookTerms);
    byKind[Queen] = KindTerms<Queen>(colour, QueenTerms);
    int64_t sum = 0;
    for (int kind = Pawn; kind < King; ++kind) {
        if (trace) trace->Pieces[colour][kind] += byKind[kind];
        sum += byKind[kind];
    }
    return sum;
}

int32_t Compute(bool useEvalCache, bool usePawnCache) {
    TEval& e = *Eval;
    EvalTrace* trace = e.Trace;

    // The whole-evaluation cache.
    const int32_t key = Pos.HashKey;
    CacheEntry& slot = e.EvalCache[HashIndex(key)];
    if (useEvalCache && HoldsKey(slot.Key, key)) return slot.Score;

    // Fresh accumulators and the squares the pawns attack.
    ClearAccumulators();
    ComputePawnAttackSets();

    // Material corrections, tempo.
    const int64_t material = MaterialAdjustments();
    int64_t s = material;
    const bool whiteToMove = Pos.SideToMove == White;
    s += whiteToMove ? e.TEMPO : -int64_t{e.TEMPO};

    // Pieces; kings are scored below.
    s += SideTerms(White, trace);
    s -= SideTerms(Black, trace);

    // Pawn structure (its own cache). The terms only add up, and none above reads it: it
    // comes after the pieces so that its cache slot, asked for when the move was made, has
    // had their time to arrive.
    s += EvaluatePawns(usePawnCache);

    // Attack and mobility, scaled by the side weights.
    const int64_t whiteAttack =
        ScaleByPct(ScaleAttack(e.WhiteAttackSum, e.WhiteAttackers), SideWeights[WhiteAttackPct]);
    const int64_t blackAttack =
        ScaleByPct(ScaleAttack(e.BlackAttackSum, e.BlackAttackers), SideWeights[BlackAttackPct]);
    const int64_t whiteMobility = ScaleByPct(e.WhiteMobility, SideWeights[WhiteMobilityPct]);
    const int64_t blackMobility = ScaleByPct(e.BlackMobility, SideWeights[BlackMobilityPct]);
    s += whiteAttack - blackAttack + whiteMobility - blackMobility;

    // The fixed attack patterns.
    const int64_t combinations = e.COMBINATIONS ? AttackPatterns() : 0;
    s += combinations;

    // White king: safety while Black keeps five units, activity otherwise.
    const int64_t beforeWhiteKing = s;
    if (PieceUnits(Black) > EndingUnits) {
        if (Pos.Board[WhiteKingMoved] && IsCentreFile(WhiteKingSquare())) s += e.K_UNCASTLED;
    } else {
        s = WhiteKingEndingTerms(s);
    }

    // Black king; the ending classes only once White too is down to four units.
    const int64_t beforeBlackKing = s;
    int64_t beforeScaling = 0;
    if (PieceUnits(White) > EndingUnits) {
        if (Pos.Board[BlackKingMoved] && IsCentreFile(BlackKingSquare())) s -= e.K_UNCASTLED;
    } else {
        s = BlackKingEndingTerms(s);
        beforeScaling = s;
        s = ScaleEnding(s);
    }
    const int64_t whiteView = s;

    // Side to move's view, cut towards zero to the grain.
    if (!whiteToMove) s = -s;
    const int64_t grain = e.EVAL_GRAIN < 1 ? 1 : e.EVAL_GRAIN;
    s = s / grain * grain;
    // Only absurd settings leave 32 bits; cap rather than wrap.
    const int32_t score = static_cast<int32_t>(std::clamp<int64_t>(s, -INT32_MAX, INT32_MAX));

    // A score beyond 16 bits is not cached, so that a hit never differs.
    if (score >= INT16_MIN && score <= INT16_MAX) {
        slot.Key = KeyTag(key);
        slot.Score = static_cast<int16_t>(score);
    }

    if (trace) {
        trace->MaterialAdjustments = material;
        trace->Tempo = whiteToMove ? e.TEMPO : -int64_t{e.TEMPO};
        trace->Mobility[White] = e.WhiteMobility;
        trace->Mobility[Black] = e.BlackMobility;
        trace->MobilityScaled[White] = whiteMobility;
        trace->MobilityScaled[Black] = blackMobility;
        trace->Attackers[White] = e.WhiteAttackers;
        trace->Attackers[Black] = e.BlackAttackers;
        trace->AttackSum[White] = e.WhiteAttackSum;
        trace->AttackSum[Black] = e.BlackAttackSum;
        trace->AttackScaled[White] = whiteAttack;
        trace->AttackScaled[Black] = blackAttack;
        trace->Combinations = combinations;
        trace->KingTerms[White] = beforeBlackKing - beforeWhiteKing;
        trace->KingTerms[Black] =
            -((trace->EndingScaled ? beforeScaling : whiteView) - beforeBlackKing);
        trace->BeforeScaling = beforeScaling;
        trace->AfterScaling = whiteView;
        trace->WhiteView = whiteView;
        trace->Score = score;
    }
    return score;
}

}  // namespace

int32_t Evaluate(bool useCache) { return Compute(useCache, true); }

int32_t EvaluateUncached(EvalTrace* trace) {
    if (trace) *trace = EvalTrace{};
    Eval->Trace = trace;
    const int32_t score = Compute(false, false);
    Eval->Trace = nullptr;
    return score;
}
