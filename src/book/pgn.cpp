// pgn.cpp: a forgiving PGN reader and SAN matching against the generated legal moves.
#include "book/pgn.h"

#include <cctype>

#include "book/book.h"
#include "position/board.h"
#include "position/notation.h"

namespace {

constexpr size_t MaxTokenLength = 64;  // longer than any SAN, move number or result
constexpr size_t MaxTagLength = 4096;

bool IsResult(std::string_view token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

bool IsDelimiter(int c) {
    return c == EOF || std::isspace(c) || c == '{' || c == '}' || c == '(' || c == ')' ||
           c == '[' || c == ']' || c == ';' || c == '$' || c == '"';
}

// Tag pair: [Name "value"], with \" and \\ escapes in the value.
bool ParseTag(std::string_view text, std::string& name, std::string& value) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const size_t nameStart = i;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
        ++i;
    if (i == nameStart) return false;
    name = text.substr(nameStart, i - nameStart);
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size() || text[i] != '"') return false;
    ++i;
    value.clear();
    for (; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            value += text[++i];
        } else if (text[i] == '"') {
            ++i;
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            return i == text.size();
        } else {
            value += text[i];
        }
    }
    return false;  // no closing quote
}

// SAN names a piece by its White FEN letter, and never names a pawn.
int KindFromLetter(char c) {
    const std::optional<TLetterPiece> piece = PieceFromLetter(c);
    return piece && piece->Colour == White && piece->Kind != Pawn ? piece->Kind : NoKind;
}

bool IsPromotionKind(uint8_t kind) { return kind == MovePromotion || kind == MoveCapturePromotion; }

}  // namespace

int PgnReader::Get() {
    int c;
    if (pending_ != -2) {
        c = pending_;
        pending_ = -2;
    } else {
        c = std::getc(file_);
    }
    previousColumn_ = column_;
    column_ = c == '\n' ? 0 : column_ + 1;
    if (c == '\n') ++line_;
    return c;
}

void PgnReader::Unget(int c) {
    pending_ = c;
    column_ = previousColumn_;
    if (c == '\n') --line_;
}

void PgnReader::Fail(PgnGame& game, const std::string& message, int line) {
    if (!game.Error.empty()) return;  // the first error is the one worth reporting
    game.Error = message;
    game.ErrorLine = line;
}

void PgnReader::ReadTag(PgnGame& game) {
    const int line = line_;
    std::string text;
    bool inString = false, escaped = false;
    for (;;) {
        const int c = Get();
        if (c == EOF || c == '\n') {
            Fail(game, "tag without closing ]", line);
            return;
        }
        if (!inString && c == ']') break;
        if (inString && !escaped && c == '"')
            inString = false;
        else if (!inString && c == '"')
            inString = true;
        escaped = inString && !escaped && c == '\\';
        if (text.size() < MaxTagLength) text += static_cast<char>(c);
    }
    std::string name, value;
    if (text.size() >= MaxTagLength || !ParseTag(text, name, value)) {
        Fail(game, "malformed tag", line);
        return;
    }
    if (name == "FEN") {
        game.Fen = value;
        game.FenLine = line;
    }
    if (name == "SetUp" && value == "0") game.Fen.clear();
}

void PgnReader::SkipComment(PgnGame& game) {
    const int line = line_;
    for (int c = Get(); c != '}'; c = Get()) {
        if (c == EOF) {
            Fail(game, "comment without closing }", line);
            return;
        }
    }
}

bool PgnReader::Next(PgnGame& game) {
    game = PgnGame();
    bool started = false, inMoves = false;
    int depth = 0;  // variation nesting
    for (;;) {
        const int c = Get();
        const bool atLineStart = column_ == 1;
        if (c == EOF) {
            if (depth > 0) Fail(game, "variation without closing )", line_);
            return started;
        }
        if (std::isspace(c)) continue;
        if (!started) {
            started = true;
            game.Line = line_;
        }
        if (c == '%' && atLineStart) {  // escape line: skip it whole
            while (true) {
                const int d = Get();
                if (d == EOF || d == '\n') break;
            }
            continue;
        }
        switch (c) {
            case '[':
                if (inMoves) {  // a new game begins before this one gave its result
                    Unget(c);
                    return true;
                }
                ReadTag(game);
                continue;
            case '{':
                SkipComment(game);
                continue;
            case ';':
                while (true) {
                    const int d = Get();
                    if (d == EOF || d == '\n') break;
                }
                continue;
            case '(':
                inMoves = true;
                ++depth;
                continue;
            case ')':
                if (depth == 0)
                    Fail(game, "unexpected )", line_);
                else
                    --depth;
                continue;
            case '$': {  // numeric annotation glyph
                int d = Get();
                while (d != EOF && std::isdigit(d)) d = Get();
                if (d != EOF) Unget(d);
                continue;
            }
            case ']':
            case '}':
            case '"':
                Fail(game, std::string("unexpected ") + static_cast<char>(c), line_);
                continue;
            default:
                break;
        }

        // A symbol: move number, SAN, annotation or result.
        inMoves = true;
        const int line = line_;
        std::string token(1, static_cast<char>(c));
        int d = Get();
        for (; !IsDelimiter(d); d = Get())
            if (token.size() <= MaxTokenLength) token += static_cast<char>(d);
        if (d != EOF) Unget(d);
        if (token.size() > MaxTokenLength) {
            Fail(game, "token too long", line);
            continue;
        }
        if (depth > 0) continue;
        if (IsResult(token)) {
            game.Result = token;
            return true;
        }
        // Move numbers "12." and "12...", possibly glued to the move ("12.e4").
        size_t i = 0;
        while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) ++i;
        if (i > 0 && i < token.size() && token[i] == '.') {
            while (i < token.size() && token[i] == '.') ++i;
            token.erase(0, i);
        } else if (i == token.size()) {
            continue;  // a bare number
        }
        while (!token.empty() && token[0] == '.') token.erase(0, 1);
        // "exd6 e.p." or "exd6e.p.": the en-passant remark adds nothing to the move.
        if (token.ends_with("e.p.")) token.resize(token.size() - 4);
        if (token.empty() || token.find_first_not_of("!?") == std::string::npos) continue;
        game.Moves.push_back({token, line});
    }
}

bool SanToMove(std::string_view san, TMoveEntry& move, std::string& error) {
    std::string s(san);
    while (!s.empty() && (s.back() == '+' || s.back() == '#' || s.back() == '!' || s.back() == '?'))
        s.pop_back();

    TMoveList moves;
    GenerateMoves(moves);
    const int count = moves.Count;

    int candidates = 0;
    auto consider = [&](const TMoveEntry& m) {
        if (!IsLegalBookMove(m)) return;
        if (++candidates == 1) move = m;
    };

    if (s == "O-O" || s == "0-0" || s == "O-O-O" || s == "0-0-0") {
        const int file = s.size() == 3 ? 6 : 2;
        for (int i = 0; i < count; ++i)
            if (moves[i].Kind == MoveCastle && moves[i].To % 16 == file) consider(moves[i]);
    } else {
        int kind = KindFromLetter(s.empty() ? ' ' : s[0]);
        size_t begin = kind == NoKind ? 0 : 1;
        if (kind == NoKind) kind = Pawn;

        // Promotion: "e8=Q" or "e8Q".
        int promotion = NoKind;
        if (kind == Pawn && s.size() >= 3 && KindFromLetter(s.back()) != NoKind) {
            promotion = KindFromLetter(s.back());
            s.pop_back();
            if (!s.empty() && s.back() == '=') s.pop_back();
        }
        if (s.size() < begin + 2) {
            error = "not a move: " + std::string(san);
            return false;
        }
        const std::optional<int> to = SquareFromText(std::string_view(s).substr(s.size() - 2));
        if (!to) {
            error = "not a move: " + std::string(san);
            return false;
        }
        // What stands between the piece letter and the target: file, rank, "x".
        int fromFile = -1, fromRank = -1;
        for (size_t i = begin; i + 2 < s.size(); ++i) {
            const char c = s[i];
            if (c >= 'a' && c <= 'h')
                fromFile = c - 'a';
            else if (c >= '1' && c <= '8')
                fromRank = c - '1';
            else if (c != 'x' && c != ':' && c != '-') {
                error = "not a move: " + std::string(san);
                return false;
            }
        }
        for (int i = 0; i < count; ++i) {
            const TMoveEntry& m = moves[i];
            if (m.To != *to || PieceKindAt(m.From) != kind) continue;
            if (fromFile >= 0 && m.From % 16 != fromFile) continue;
            if (fromRank >= 0 && m.From / 16 != fromRank) continue;
            if (kind == King && m.Kind == MoveCastle) continue;  // castling is written O-O
            if (IsPromotionKind(m.Kind)) {
                if (m.Promotion != (promotion == NoKind ? Queen : promotion)) continue;
                if (promotion == NoKind) {
                    error = "promotion without piece: " + std::string(san);
                    return false;
                }
            } else if (promotion != NoKind) {
                continue;
            }
            consider(m);
        }
    }
    if (candidates == 1) return true;
    error = (candidates == 0 ? "illegal move: " : "ambiguous move: ") + std::string(san);
    return false;
}
