/*
 * Turns a FEN string into the current position and writes the current position back as FEN.
 * Reading splits the text at blanks, parses the fields into local variables, gives each piece a
 * number by its kind and square, and assembles a separate PositionBlock. That block is copied into
 * Pos before the last check, because the test for a king left attacked reads the global position;
 * if it fails, the old block is put back. Errors travel as a false return with an optional
 * message. Success also restarts the game counters and history entry 0.
 */
#include "position/fen.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "position/attacks.h"
#include "position/board.h"
#include "position/keys.h"
#include "position/notation.h"
#include "position/placement.h"

namespace {

constexpr int MaxFenClock = 127;  // HalfmoveClock is a signed byte

// What the placement field says stands on each square (kind 0: empty).
struct Placement {
    // Empty squares have colour 0, the same value as Black, so a colour test alone cannot tell a
    // black piece from an empty square; the kind must be looked at too.
    int kind[128] = {};
    int colour[128] = {};
};

// The result is false whether or not there is a place for the message, so a caller can report and
// leave in one return statement.
bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Printable form of untrusted text for an error message.
std::string Quoted(std::string_view text) {
    std::string out = "'";
    for (char c : text.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
    if (text.size() > 40) out += "...";
    return out + "'";
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Walks from a8 along each rank and down to h1. `file` counts the squares filled so far, so 8
// means a full rank: in "4P3" the 4 moves it to 4, the pawn lands on the e-file and makes it 5,
// and the 3 brings it to 8.
bool ReadPlacement(std::string_view field, Placement& p, std::string* error) {
    int rank = 7, file = 0;
    for (char c : field) {
        if (c == '/') {
            if (file != 8)
                return Fail(error, "rank " + std::to_string(rank + 1) + " does not have 8 squares");
            if (rank == 0) return Fail(error, "more than 8 ranks");
            --rank;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8)
                return Fail(error, "rank " + std::to_string(rank + 1) + " has more than 8 squares");
        } else {
            const std::optional<TLetterPiece> piece = PieceFromLetter(c);
            if (!piece) return Fail(error, "unknown piece letter in " + Quoted(field));
            // Tested before the square is formed, since file 8 would give an off-board index.
            if (file >= 8)
                return Fail(error, "rank " + std::to_string(rank + 1) + " has more than 8 squares");
            const int sq = 16 * rank + file;
            p.kind[sq] = piece->Kind;
            p.colour[sq] = piece->Colour;
            ++file;
        }
    }
    // The last rank has no slash after it, so its length is checked here. A field with too few
    // ranks, or an empty one, ends with `rank` above 0.
    if (rank != 0 || file != 8) return Fail(error, "the placement must have 8 ranks of 8 squares");
    return true;
}

// Hands out the numbers of one side by the fixed rule; numbers[] gets the signed number.
bool NumberSide(const Placement& p, int colour, int (&numbers)[128], std::string* error) {
    const char* side = colour == White ? "White" : "Black";
    // `numbers` must arrive zeroed, because a nonzero entry means "already numbered". Both sides
    // can share the array, as each call writes only to squares holding its own pieces.
    const int sign = colour == White ? 1 : -1;
    const int aCorner = colour == White ? SqA1 : SqA8, hCorner = colour == White ? SqH1 : SqH8;
    bool used[LastPawnNumber + 1] = {};
    auto take = [&](int sq, int n) {
        used[n] = true;
        numbers[sq] = sign * n;
    };
    auto lowestFreePawnNumber = [&]() {
        for (int n = FirstPawnNumber; n <= LastPawnNumber; ++n)
            if (!used[n]) return n;
        return 0;
    };
    auto mine = [&](int sq, int kind) {
        return !(sq & OffBoard) && p.colour[sq] == colour && p.kind[sq] == kind;
    };

    int kings = 0, pawns = 0;
    for (int sq = 0; sq < 128; ++sq) {
        if (sq & OffBoard) continue;
        if (mine(sq, King)) {
            ++kings;
            take(sq, KingNumber);
        } else if (mine(sq, Pawn)) {
            if (sq < 16 || sq >= 112)
                return Fail(error, std::string(side) + " pawn on the first or last rank");
            if (++pawns > 8) return Fail(error, std::string("more than 8 ") + side + " pawns");
            // A pawn prefers the number of its file, 9 for a to 16 for h. With pawns on a2 and a3
            // alone, a2 takes 9 and a3 the lowest free number, 10. A free one is certain here: at
            // most 8 pawns get this far and no other piece has taken a pawn number yet.
            const int own = FirstPawnNumber + (sq & 7);
            take(sq, used[own] ? lowestFreePawnNumber() : own);
        }
    }
    // Checked after the scan, so a missing king and a surplus one, which would share number 1, are
    // both refused. The attack test on the finished position needs this king's square.
    if (kings != 1) return Fail(error, std::string(side) + " must have exactly one king");

    // Rooks in their home corners first, so that castling rooks carry their usual numbers.
    if (mine(aCorner, Rook)) take(aCorner, ARookNumber);
    if (mine(hCorner, Rook)) take(hCorner, HRookNumber);
    // With white rooks on h1 and d4, h1 already holds 4 and d4 now gets 3; without the corner step
    // this scan would meet h1 first and give it 3. A piece that finds its usual numbers taken is
    // left for the next loop.
    for (int sq = 0; sq < 128; ++sq) {
        // Empty squares pass this test when numbering Black, whose colour they share; the default
        // case ignores them.
        if ((sq & OffBoard) || numbers[sq] != 0 || p.colour[sq] != colour) continue;
        switch (p.kind[sq]) {
            case Queen:
                if (!used[QueenNumber]) take(sq, QueenNumber);
                break;
            case Rook:
                if (!used[ARookNumber])
                    take(sq, ARookNumber);
                else if (!used[HRookNumber])
                    take(sq, HRookNumber);
                break;
            case Bishop: {
                // An even sum of file and rank is a dark square: a1 gives 0, c1 gives 2, while f1
                // gives 5 and is light. A second bishop on the same colour stays unnumbered here.
                const int n =
                    ((sq & 7) + (sq >> 4)) % 2 == 0 ? DarkBishopNumber : LightBishopNumber;
                if (!used[n]) take(sq, n);
                break;
            }
            case Knight:
                if (!used[FirstKnightNumber])
                    take(sq, FirstKnightNumber);
                else if (!used[SecondKnightNumber])
                    take(sq, SecondKnightNumber);
                break;
            default:
                break;
        }
    }
    // Whatever is left stands for a promoted pawn.
    for (int sq = 0; sq < 128; ++sq) {
        if ((sq & OffBoard) || numbers[sq] != 0 || p.colour[sq] != colour || p.kind[sq] == NoKind)
            continue;
        // Extra pieces compete with the pawns for numbers 9..16. Three queens and six pawns fit,
        // as two queens take the last two pawn numbers; with seven pawns the third queen finds
        // none and the set-up is refused.
        const int n = lowestFreePawnNumber();
        if (n == 0) return Fail(error, std::string("too many ") + side + " pieces");
        take(sq, n);
    }
    return true;
}

bool ReadCastling(std::string_view field, bool (&rights)[4], std::string* error) {
    if (field == "-") return true;
    static constexpr char Letters[4] = {'K', 'Q', 'k', 'q'};
    for (char c : field) {
        const char* at = static_cast<const char*>(std::memchr(Letters, c, 4));
        // A repeated letter is refused like an unknown one; the order of the letters does not
        // matter.
        if (!at || rights[at - Letters]) return Fail(error, "bad castling field " + Quoted(field));
        rights[at - Letters] = true;
    }
    return !field.empty();
}

// Reads a whole number; values beyond the clock's range are clamped, never overflowed.
bool ReadClamped(std::string_view field, int low, int high, int& value) {
    size_t i = 0;
    const bool negative = !field.empty() && field[0] == '-';
    if (negative || (!field.empty() && field[0] == '+')) i = 1;
    if (i >= field.size()) return false;
    long long v = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9') return false;
        // Growth stops once v exceeds `high`, but the remaining characters are still checked as
        // digits. With high 127, "99999" stops at 999 and is clamped to 127; "-5" with low 0
        // becomes 0.
        if (v <= high) v = v * 10 + (field[i] - '0');
    }
    if (negative) v = -v;
    value = static_cast<int>(v < low ? low : v > high ? high : v);
    return true;
}

}  // namespace

bool SetPositionFromFen(std::string_view fen, std::string* error) {
    std::string_view fields[7];
    int count = 0;
    for (size_t i = 0; i < fen.size();) {
        if (IsBlank(fen[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < fen.size() && !IsBlank(fen[end])) ++end;
        // Six fields are already stored, so this one would be the seventh.
        if (count == 6) return Fail(error, "more than six fields");
        fields[count++] = fen.substr(i, end - i);
        i = end;
    }
    if (count < 4)
        return Fail(error, "expected at least four fields: placement, side, castling, en passant");

    Placement placement;
    if (!ReadPlacement(fields[0], placement, error)) return false;
    int numbers[128] = {};
    if (!NumberSide(placement, White, numbers, error)) return false;
    if (!NumberSide(placement, Black, numbers, error)) return false;

    if (fields[1] != "w" && fields[1] != "b")
        return Fail(error, "side to move must be w or b, not " + Quoted(fields[1]));
    const int side = fields[1] == "w" ? White : Black;

    bool rights[4] = {};  // K, Q, k, q
    if (!ReadCastling(fields[2], rights, error)) return false;

    int ep = NoSquare;
    if (fields[3] != "-") {
        const std::optional<int> named = SquareFromText(fields[3]);
        if (!named) return Fail(error, "bad en-passant square " + Quoted(fields[3]));
        ep = *named;
        // The pawn that just made its double step stands in front of the square; the
        // square and the one it came from are empty.
        const int mover = side == White ? Black : White;
        const int pawnSq = mover == White ? ep + 16 : ep - 16;
        const int fromSq = mover == White ? ep - 16 : ep + 16;
        const int rank = ep >> 4;
        // The rank test comes first and keeps both neighbour squares on the board for the look-ups
        // after it. For e3 (36) with Black to move, White's pawn must stand on e4 (52) and e2 (20)
        // must be empty. Whether an enemy pawn can capture there is not asked.
        if (rank != (mover == White ? 2 : 5) || placement.kind[ep] != NoKind ||
            placement.kind[fromSq] != NoKind || placement.kind[pawnSq] != Pawn ||
            placement.colour[pawnSq] != mover)
            return Fail(error, "impossible en-passant square " + Quoted(fields[3]));
    }

    // The last two fields may be absent: the clock then stays 0 and the move number 1.
    int clock = 0;
    if (count >= 5 && !ReadClamped(fields[4], 0, MaxFenClock, clock))
        return Fail(error, "bad halfmove clock " + Quoted(fields[4]));
    int fullmove = 1;
    if (count >= 6 && !ReadClamped(fields[5], 0, 1 << 20, fullmove))
        return Fail(error, "bad move number " + Quoted(fields[5]));

    // Build the block aside; the current position changes only if all of it is sound.
    PositionBlock block = EmptyBlock();
    // The kind comes from the placement, not from the number, since a promoted piece carries a
    // pawn number.
    for (int sq = 0; sq < 128; ++sq)
        if (!(sq & OffBoard) && numbers[sq] != 0)
            PutPiece(block, numbers[sq], placement.kind[sq], sq);

    // A right whose king or rook is not at home is dropped before the flags are set.
    auto at = [&](int sq, int colour, int kind) {
        return placement.colour[sq] == colour && placement.kind[sq] == kind;
    };
    const bool whiteKingHome = at(SqE1, White, King), blackKingHome = at(SqE8, Black, King);
    const bool k = rights[0] && whiteKingHome && at(SqH1, White, Rook);
    const bool q = rights[1] && whiteKingHome && at(SqA1, White, Rook);
    const bool bk = rights[2] && blackKingHome && at(SqH8, Black, Rook);
    const bool bq = rights[3] && blackKingHome && at(SqA8, Black, Rook);
    // The flags are the inverse of the rights, and the king counts as unmoved while either right
    // remains. With only K granted, the king and h1 flags are 0 and the a1 flag is 1.
    block.Board[WhiteKingMoved] = !(k || q);
    block.Board[WhiteRookH1Moved] = !k;
    block.Board[WhiteRookA1Moved] = !q;
    block.Board[BlackKingMoved] = !(bk || bq);
    block.Board[BlackRookH8Moved] = !bk;
    block.Board[BlackRookA8Moved] = !bq;

    block.SideToMove = static_cast<int8_t>(side);
    block.EpSquare = static_cast<int8_t>(ep);
    block.HalfmoveClock = static_cast<int8_t>(clock);

    // The side that just moved may not have left its king en prise.
    const PositionBlock saved = Pos;
    // MoverKingAttacked works on Pos, so the new block has to be in place for the test; restoring
    // the whole saved block also brings back the old keys.
    Pos = block;
    RefreshKeys();
    if (MoverKingAttacked()) {
        Pos = saved;
        return Fail(error, "the side not to move is in check");
    }
    GamePly = 0;
    // Move 12 with Black to move gives 2 * 11 + 1 = 23 plies, from which GameMoveNumber returns 1
    // + 23 / 2 = 12. A move number of 0 is treated as 1.
    GameStartPly = 2 * (std::max(fullmove, 1) - 1) + (side == Black ? 1 : 0);
    PositionHistory[0] = Pos;
    assert(PositionIsSane());
    return true;
}

// Ranks are written from 8 down to 1. Empty squares are counted and the count is written out
// before the next piece or at the end of the rank, so a lone white pawn on the e-file gives "4P3".
std::string PositionToFen() {
    static constexpr char Letters[7] = {'?', 'p', 'n', 'b', 'r', 'q', 'k'};
    std::string fen;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int n = Pos.Board[16 * rank + file];
            if (n == 0) {
                ++empty;
                continue;
            }
            if (empty) fen += static_cast<char>('0' + empty);
            empty = 0;
            // The number supplies only the colour, by its sign; the kind must come from the piece
            // list because a promoted pawn keeps its pawn number.
            const int kind = Piece(n).Kind;
            const char letter = Letters[kind >= 0 && kind <= King ? kind : 0];
            fen += n > 0 ? static_cast<char>(letter - 'a' + 'A') : letter;
        }
        if (empty) fen += static_cast<char>('0' + empty);
        if (rank) fen += '/';
    }
    fen += Pos.SideToMove == White ? " w " : " b ";

    // A right needs unmoved flags and the king and rook still at home.
    const size_t before = fen.size();
    const bool whiteKing = Pos.Board[WhiteKingMoved] == 0 && PieceAt(White, King, SqE1);
    const bool blackKing = Pos.Board[BlackKingMoved] == 0 && PieceAt(Black, King, SqE8);
    if (whiteKing && Pos.Board[WhiteRookH1Moved] == 0 && PieceAt(White, Rook, SqH1)) fen += 'K';
    if (whiteKing && Pos.Board[WhiteRookA1Moved] == 0 && PieceAt(White, Rook, SqA1)) fen += 'Q';
    if (blackKing && Pos.Board[BlackRookH8Moved] == 0 && PieceAt(Black, Rook, SqH8)) fen += 'k';
    if (blackKing && Pos.Board[BlackRookA8Moved] == 0 && PieceAt(Black, Rook, SqA8)) fen += 'q';
    // An unchanged length means no castling letter was added, which FEN writes as a dash.
    if (fen.size() == before) fen += '-';

    fen += ' ';
    // The tests come before the look-up, so SquareNames is indexed only with a square on the
    // board.
    fen += Pos.EpSquare == NoSquare || !OnBoard(Pos.EpSquare) ? "-" : SquareNames[Pos.EpSquare];
    // The move number is counted from the position set up last.
    fen += ' ' + std::to_string(Pos.HalfmoveClock) + ' ' + std::to_string(1 + GamePly / 2);
    return fen;
}
