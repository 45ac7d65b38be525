#include "position/keys.h"

#include <cstdio>

#include "common/random.h"
#include "position/board.h"

int32_t KeyTable[KeyTableSize];

namespace {

constexpr int KeyFileBytes = KeyTableSize * 4;  // one record: 6144 bytes
constexpr int32_t KeyDrawLimit = 2147483647;    // draws are 0..2,147,483,646
bool ReadKeyFile(const char* fileName) {
    std::FILE* f = std::fopen(fileName, "rb");
    if (!f) return false;
    unsigned char bytes[KeyFileBytes];
    const size_t got = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    if (got != sizeof bytes) return false;  // short or unreadable: made anew
    for (int i = 0; i < KeyTableSize; ++i) {
        const unsigned char* b = bytes + 4 * i;
        const uint32_t v =
            uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
        KeyTable[i] = static_cast<int32_t>(v);
    }
    return true;
}

bool WriteKeyFile(const char* fileName) {
    unsigned char bytes[KeyFileBytes];
    for (int i = 0; i < KeyTableSize; ++i) {
        const uint32_t v = static_cast<uint32_t>(KeyTable[i]);
        for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<unsigned char>(v >> (8 * b));
    }
    std::FILE* f = std::fopen(fileName, "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
    return std::fclose(f) == 0 && written;
}

}  // namespace

void MakeKeyTable() {
    // Element order: square-major, Black before White, kind Pawn..King.
    for (int i = 0; i < KeyTableSize; ++i) KeyTable[i] = RandomBelow(KeyDrawLimit);
    RefreshKeys();
}

bool LoadKeyTable(const char* fileName) {
    if (ReadKeyFile(fileName)) {
        RefreshKeys();
        return true;
    }
    MakeKeyTable();
    return WriteKeyFile(fileName);
}

int32_t ComputeHashKey() {
    // Entries without a kind are skipped: the keys are also refreshed before any position is
    // set up (a new key table at start-up), when the piece list is still all zero.
    int32_t key = Pos.SideToMove == White ? 0 : BlackToMoveKey;
    for (int n = -16; n <= -1; ++n) {
        const PieceEntry& p = Piece(n);
        if (p.Square != NoSquare && p.Kind != NoKind) key ^= KeyElement(p.Square, Black, p.Kind);
    }
    for (int n = 1; n <= 16; ++n) {
        const PieceEntry& p = Piece(n);
        if (p.Square != NoSquare && p.Kind != NoKind) key ^= KeyElement(p.Square, White, p.Kind);
    }
    return key ^ CastlingKey();
}

int32_t ComputePawnKey() {
    int32_t key = Pos.SideToMove == White ? 0 : BlackToMoveKey;
    key ^= PawnMaterialKey();
    for (int n = -LastPawnNumber; n <= -FirstPawnNumber; ++n) {
        const PieceEntry& p = Piece(n);
        key ^= PawnKeyTerm(n, p.Square, Black, p.Kind);
    }
    for (int n = FirstPawnNumber; n <= LastPawnNumber; ++n) {
        const PieceEntry& p = Piece(n);
        key ^= PawnKeyTerm(n, p.Square, White, p.Kind);
    }
    key ^= KeyElement(WhiteKingSquare(), White, King);
    key ^= KeyElement(BlackKingSquare(), Black, King);
    return key;
}

void RefreshKeys() {
    Pos.HashKey = ComputeHashKey();
    Pos.PawnKey = ComputePawnKey();
}
