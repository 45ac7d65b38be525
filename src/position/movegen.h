// movegen.h: lists the pseudo-legal moves of the side to move, with their ordering scores.
#pragma once

#include <cstdint>

// Move kinds: compared for equality, never as bits.
constexpr uint8_t MoveNormal = 1;
constexpr uint8_t MoveDoublePush = 2;
constexpr uint8_t MoveCapture = 4;
constexpr uint8_t MovePromotion = 8;
constexpr uint8_t MoveCapturePromotion = 16;
constexpr uint8_t MoveEnPassant = 24;
constexpr uint8_t MoveCastle = 32;

struct TMove {
    uint8_t From;  // NoSquare marks a move text that matched nothing
    uint8_t To;
    uint8_t Promotion;  // promotion kind for the two promotion kinds; the generators write 0
                        // otherwise
    uint8_t Kind;       // one of the Move* kinds
};

inline bool IsPromotion(const TMove& move) {
    return move.Kind == MovePromotion || move.Kind == MoveCapturePromotion;
}

// A normal move or a double push: no capture, promotion, castling or en passant.
inline bool IsPlainMove(const TMove& move) {
    return move.Kind == MoveNormal || move.Kind == MoveDoublePush;
}

// The same move: squares, kind and, for a promotion, the piece it becomes.
inline bool SameMove(const TMove& a, const TMove& b) {
    return a.From == b.From && a.To == b.To && a.Kind == b.Kind &&
           (!IsPromotion(a) || a.Promotion == b.Promotion);
}

struct TMoveEntry : TMove {
    int32_t Score;  // ordering score
};
static_assert(sizeof(TMoveEntry) == 8);

constexpr int MaxMoves = 250;

// A generator's output, owned by its caller (a local: the generators never allocate).
// Only Count entries are ever written or read; the rest stays uninitialised on purpose.
struct TMoveList {
    TMoveEntry Moves[MaxMoves];
    int Count = 0;
    bool KingCaptured = false;  // the generator listed a capture of the opponent's king

    TMoveEntry& operator[](int i) { return Moves[i]; }
    const TMoveEntry& operator[](int i) const { return Moves[i]; }
    TMoveEntry* begin() { return Moves; }
    TMoveEntry* end() { return Moves + Count; }
    const TMoveEntry* begin() const { return Moves; }
    const TMoveEntry* end() const { return Moves + Count; }

    // The listed entry that is the same move as `move` (SameMove), or nullptr.
    const TMoveEntry* Find(const TMove& move) const {
        for (const TMoveEntry& m : *this)
            if (SameMove(m, move)) return &m;
        return nullptr;
    }
};

// Move-ordering scores, all steps of one base: the hash move above every capture, captures
// by victim then attacker, promotions below captures, quiet moves by their history score.
// The search places its killers just above the pawn captures (CaptureBase + PieceValue[Pawn]).
constexpr int32_t OrderingStep = 100'000;
constexpr int32_t PromotionScore = 12 * OrderingStep;
constexpr int32_t CaptureBase = 100 * OrderingStep;  // + victim value - attacker kind
constexpr int32_t HashMoveScore = 2 * CaptureBase;

// Ordering scores of quiet moves by (from, to) square, kept by the caller (the search trains
// its own); the generators only read them. Without one, quiet moves score 0.
using QuietMoveScores = int32_t[128][128];

constexpr int32_t PieceValue[7] = {0, 100, 320, 330, 500, 925, 20000};

// A generator overwrites `list`. It never writes past the last slot: moves beyond it are
// dropped, which no position with 16 pieces a side comes near.
void GenerateMoves(TMoveList& list);  // all pseudo-legal moves
void GenerateMoves(TMoveList& list, const QuietMoveScores& quietScores);
void GenerateCaptures(TMoveList& list);  // captures and queen promotions
