#include "position/movegen.h"

#include <array>
#include <cstring>

#include "position/attacks.h"
#include "position/bitboard.h"
#include "position/board.h"

namespace {

constexpr QuietMoveScores NoQuietScores{};

// What differs between the colours, as data. The asymmetries are deliberate: they fix the
// order in which moves are listed, and the search's node counts depend on that order.
template <int Us>
struct Side {
    static constexpr int Them = Us ^ 1;
    static constexpr int Forward = Us == White ? 16 : -16;
    // Captures to the higher file come first for both colours.
    static constexpr int CaptureEast = Forward + 1;
    static constexpr int CaptureWest = Forward - 1;
    // White's pieces are numbered 1..16 (king first), Black's -16..-1 (king last); both
    // are walked upwards, so White lists its king's moves first and Black its king's last.
    static constexpr int FirstPiece = Us == White ? KingNumber : -LastPawnNumber;
    static constexpr int LastPiece = Us == White ? LastPawnNumber : -KingNumber;
    // Squares from which a pawn promotes with its next step, and from which it may step two.
    static constexpr bool PromotesNext(int s) { return Us == White ? s >= 96 : s < 24; }
    static constexpr bool OnHomeRank(int s) { return Us == White ? s < 24 : s >= 96; }
    // Castling squares, flag cells and the rook's home squares.
    static constexpr int Rank = Us == White ? 0 : 112;
    static constexpr int KingMovedCell = Us == White ? WhiteKingMoved : BlackKingMoved;
    static constexpr int ShortRookCell = Us == White ? WhiteRookH1Moved : BlackRookH8Moved;
    static constexpr int LongRookCell = Us == White ? WhiteRookA1Moved : BlackRookA8Moved;
    // An occupied square holds an enemy when its piece number has the other sign (White's
    // numbers are positive); no look-up in the piece list.
    static bool HoldsEnemy(int square) {
        return Us == White ? Pos.Board[square] < 0 : Pos.Board[square] > 0;
    }
    // The same for a pawn's target, which may lie off the board.
    static bool PawnCanTake(int square) { return !(square & OffBoard) && HoldsEnemy(square); }
};

// Appends to one list; every Add drops a move rather than write past the last slot: no
// position reachable in play comes near the limit, but a set-up position must not corrupt
// memory. The count and the flag live in the lister while it works and reach the list when
// it is done, and each move is written whole: the compiler then keeps them in registers
// instead of reading them back after every byte of a move.
class Lister {
   public:
    Lister(TMoveList& list, const QuietMoveScores& quietScores)
        : list_(list), quietScores_(quietScores) {}
    ~Lister() {
        list_.Count = count_;
        list_.KingCaptured = kingCaptured_;
    }
    Lister(const Lister&) = delete;
    Lister& operator=(const Lister&) = delete;

    void Quiet(int from, int to, uint8_t kind) { Add(from, to, 0, kind, quietScores_[from][to]); }

    void Capture(int from, int to) {
        const int victim = PieceKindAt(to);
        if (victim == King) kingCaptured_ = true;
        Add(from, to, 0, MoveCapture, CaptureBase + PieceValue[victim] - PieceKindAt(from));
    }

    void Promotion(int from, int to, int promotion, uint8_t kind) {
        if (PieceKindAt(to) == King) kingCaptured_ = true;
        Add(from, to, promotion, kind, PromotionScore);
    }

    void Promotions(int from, int to, uint8_t kind) {
        Promotion(from, to, Queen, kind);
        Promotion(from, to, Knight, kind);
        Promotion(from, to, Rook, kind);
        Promotion(from, to, Bishop, kind);
    }

   private:
    void Add(int from, int to, int promotion, uint8_t kind, int32_t score) {
        if (count_ >= MaxMoves) return;
        TMoveEntry m;
        m.From = static_cast<uint8_t>(from);
        m.To = static_cast<uint8_t>(to);
        m.Promotion = static_cast<uint8_t>(promotion);
        m.Kind = kind;
        m.Score = score;
        list_.Moves[count_++] = m;
    }

    TMoveList& list_;
    const QuietMoveScores& quietScores_;
    int count_ = 0;
    bool kingCaptured_ = false;
};

// A leaper's on-board targets from every square, in the order of its steps, ended by -1.
using LeaperTargets = std::array<std::array<int8_t, 9>, 128>;
constexpr LeaperTargets MakeLeaperTargets(const int (&steps)[8]) {
    LeaperTargets targets{};
    for (int s = 0; s < 128; ++s) {
        int n = 0;
        for (int step : steps)
            if (s + step >= 0 && !((s + step) & OffBoard))
                targets[s][n++] = static_cast<int8_t>(s + step);
        targets[s][n] = -1;
    }
    return targets;
}
constexpr LeaperTargets KnightTargets = MakeLeaperTargets(KnightOffsets);
constexpr LeaperTargets KingTargets = MakeLeaperTargets(KingOffsets);

template <int Us>
void AddLeaperMoves(Lister& add, int square, const LeaperTargets& targets) {
    for (const int8_t* target = targets[square].data(); *target >= 0; ++target) {
        const int to = *target;
        if (Pos.Board[to] == 0)
            add.Quiet(square, to, MoveNormal);
        else if (Side<Us>::HoldsEnemy(to))
            add.Capture(square, to);
    }
}

template <int Us>
void AddLeaperCaptures(Lister& add, int square, const LeaperTargets& targets, Bitboard reach) {
    // Most leapers in a capture search have nothing to take.
    if (!(reach & Pos.Occupied[Side<Us>::Them])) return;
    for (const int8_t* target = targets[square].data(); *target >= 0; ++target)
        if (Side<Us>::HoldsEnemy(*target)) add.Capture(square, *target);
}

// The empty squares up to the first piece (counted from the square sets), then that piece
// if it is an enemy.
template <int Us, int Ray>
void AddSliderMoves(Lister& add, int square, Bitboard occupied) {
    constexpr int direction = RayDirections[Ray];
    const int free = EmptyOnRay<Ray>(square, occupied);
    int to = square + direction;
    for (int i = 0; i < free; ++i, to += direction) add.Quiet(square, to, MoveNormal);
    if (!(to & OffBoard) && Side<Us>::HoldsEnemy(to)) add.Capture(square, to);
}

// The first piece on the ray, found from the square sets rather than square by square.
template <int Us, int Ray>
void AddSliderCapture(Lister& add, int square, Bitboard occupied) {
    const int nearest = NearestOnRay<Ray>(square, occupied);
    if (nearest >= 0 && (Pos.Occupied[Side<Us>::Them] >> nearest & 1))
        add.Capture(square, SquareOfBit(nearest));
}

// The king's target square is left to the legality test; b1/b8 may be attacked.
// The attack tests are the dearest conditions and come last.
template <int Us>
void AddCastling(Lister& add) {
    using S = Side<Us>;
    constexpr int a = S::Rank + 0, b = S::Rank + 1, c = S::Rank + 2, d = S::Rank + 3;
    constexpr int e = S::Rank + 4, f = S::Rank + 5, g = S::Rank + 6, h = S::Rank + 7;
    if (IsEmpty(f) && IsEmpty(g) && Pos.Board[S::ShortRookCell] == 0 && PieceAt(Us, Rook, h) &&
        !SquareAttacked(S::Them, e, true) && !SquareAttacked(S::Them, f, true))
        add.Quiet(e, g, MoveCastle);
    if (IsEmpty(d) && IsEmpty(c) && IsEmpty(b) && Pos.Board[S::LongRookCell] == 0 &&
        PieceAt(Us, Rook, a) && !SquareAttacked(S::Them, e, true) &&
        !SquareAttacked(S::Them, d, true))
        add.Quiet(e, c, MoveCastle);
}

template <int Us>
void AddPawnMoves(Lister& add, int s) {
    using S = Side<Us>;
    if (S::PromotesNext(s)) {
        if (IsEmpty(s + S::Forward)) add.Promotions(s, s + S::Forward, MovePromotion);
        if (S::PawnCanTake(s + S::CaptureEast))
            add.Promotions(s, s + S::CaptureEast, MoveCapturePromotion);
        if (S::PawnCanTake(s + S::CaptureWest))
            add.Promotions(s, s + S::CaptureWest, MoveCapturePromotion);
        return;
    }
    if (Pos.Board[s + S::Forward] == 0) {
        add.Quiet(s, s + S::Forward, MoveNormal);
        if (S::OnHomeRank(s) && Pos.Board[s + 2 * S::Forward] == 0)
            add.Quiet(s, s + 2 * S::Forward, MoveDoublePush);
    }
    if (S::PawnCanTake(s + S::CaptureEast)) add.Capture(s, s + S::CaptureEast);
    if (S::PawnCanTake(s + S::CaptureWest)) add.Capture(s, s + S::CaptureWest);
}

// Captures and promotions to a queen only.
template <int Us>
void AddPawnCaptures(Lister& add, int s) {
    using S = Side<Us>;
    if (S::PromotesNext(s)) {
        if (IsEmpty(s + S::Forward)) add.Promotion(s, s + S::Forward, Queen, MovePromotion);
        if (S::PawnCanTake(s + S::CaptureEast))
            add.Promotion(s, s + S::CaptureEast, Queen, MoveCapturePromotion);
        if (S::PawnCanTake(s + S::CaptureWest))
            add.Promotion(s, s + S::CaptureWest, Queen, MoveCapturePromotion);
        return;
    }
    if (S::PawnCanTake(s + S::CaptureEast)) add.Capture(s, s + S::CaptureEast);
    if (S::PawnCanTake(s + S::CaptureWest)) add.Capture(s, s + S::CaptureWest);
}

template <int Us>
void AddPieceMoves(Lister& add, int square, int kind) {
    switch (kind) {
        case Knight:
            AddLeaperMoves<Us>(add, square, KnightTargets);
            return;
        case King:
            AddLeaperMoves<Us>(add, square, KingTargets);
            return;
        default:
            break;
    }
    const Bitboard occupied = AllPieces();
    if (kind == Rook || kind == Queen) {
        AddSliderMoves<Us, RayUp>(add, square, occupied);
        AddSliderMoves<Us, RayDown>(add, square, occupied);
        AddSliderMoves<Us, RayRight>(add, square, occupied);
        AddSliderMoves<Us, RayLeft>(add, square, occupied);
    }
    if (kind == Bishop || kind == Queen) {
        AddSliderMoves<Us, RayUpRight>(add, square, occupied);
        AddSliderMoves<Us, RayUpLeft>(add, square, occupied);
        AddSliderMoves<Us, RayDownRight>(add, square, occupied);
        AddSliderMoves<Us, RayDownLeft>(add, square, occupied);
    }
}

// Rays in RookDirections, then BishopDirections order, as the full generator lists them.
template <int Us>
void AddPieceCaptures(Lister& add, int square, int kind) {
    switch (kind) {
        case Knight:
            AddLeaperCaptures<Us>(add, square, KnightTargets, Bitboards.KnightReach[square]);
            return;
        case King:
            AddLeaperCaptures<Us>(add, square, KingTargets, Bitboards.KingReach[square]);
            return;
        default:
            break;
    }
    // A line without an enemy piece anywhere on it has nothing to take.
    const Bitboard enemies = Pos.Occupied[Side<Us>::Them];
    const Bitboard occupied = AllPieces();
    if ((kind == Rook || kind == Queen) && (Bitboards.LineReach[square][ReachLines] & enemies)) {
        AddSliderCapture<Us, RayUp>(add, square, occupied);
        AddSliderCapture<Us, RayDown>(add, square, occupied);
        AddSliderCapture<Us, RayRight>(add, square, occupied);
        AddSliderCapture<Us, RayLeft>(add, square, occupied);
    }
    if ((kind == Bishop || kind == Queen) &&
        (Bitboards.LineReach[square][ReachDiagonals] & enemies)) {
        AddSliderCapture<Us, RayUpRight>(add, square, occupied);
        AddSliderCapture<Us, RayUpLeft>(add, square, occupied);
        AddSliderCapture<Us, RayDownRight>(add, square, occupied);
        AddSliderCapture<Us, RayDownLeft>(add, square, occupied);
    }
}

// Castling, then en passant (the capturing pawn from the lower file first), then each piece
// in numbering order.
template <int Us>
void GenerateAll(TMoveList& list, const QuietMoveScores& quietScores) {
    using S = Side<Us>;
    Lister add(list, quietScores);
    constexpr int kingNumber = Us == White ? KingNumber : -KingNumber;
    if (PieceSquare(kingNumber) == S::Rank + 4 && Pos.Board[S::KingMovedCell] == 0)
        AddCastling<Us>(add);
    const int ep = Pos.EpSquare;
    if (ep != NoSquare) {
        if (PieceAt(Us, Pawn, ep - S::CaptureEast))
            add.Quiet(ep - S::CaptureEast, ep, MoveEnPassant);
        if (PieceAt(Us, Pawn, ep - S::CaptureWest))
            add.Quiet(ep - S::CaptureWest, ep, MoveEnPassant);
    }
    for (uint32_t left = Pos.OnBoard[Us]; left; left &= left - 1) {
        const PieceEntry& p = Piece(S::FirstPiece + LowestBit(left));
        if (p.Kind == Pawn)
            AddPawnMoves<Us>(add, p.Square);
        else
            AddPieceMoves<Us>(add, p.Square, p.Kind);
    }
}

template <int Us>
void GenerateTactical(TMoveList& list) {
    using S = Side<Us>;
    Lister add(list, NoQuietScores);  // lists no quiet move
    // Only the pawns that can take (those an enemy pawn on the target would attack) or
    // promote are looked at; most often none.
    constexpr Bitboard promotionRank = Us == White ? Bitboard{0xFF} << 48 : Bitboard{0xFF} << 8;
    const Bitboard activePawns =
        Pos.Pawns[Us] & (PawnAttackSet(S::Them, Pos.Occupied[S::Them]) | promotionRank);
    for (uint32_t left = Pos.OnBoard[Us]; left; left &= left - 1) {
        const PieceEntry& p = Piece(S::FirstPiece + LowestBit(left));
        if (p.Kind != Pawn)
            AddPieceCaptures<Us>(add, p.Square, p.Kind);
        else if (activePawns & SquareBit(p.Square))
            AddPawnCaptures<Us>(add, p.Square);
    }
}

}  // namespace

void GenerateMoves(TMoveList& list) { GenerateMoves(list, NoQuietScores); }

void GenerateMoves(TMoveList& list, const QuietMoveScores& quietScores) {
    if (Pos.SideToMove == White)
        GenerateAll<White>(list, quietScores);
    else
        GenerateAll<Black>(list, quietScores);
}

void GenerateCaptures(TMoveList& list) {
    if (Pos.SideToMove == White)
        GenerateTactical<White>(list);
    else
        GenerateTactical<Black>(list);
}
