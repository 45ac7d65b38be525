// The draw announcements after game moves: repetition, fifty moves, insufficient material.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine_process.h"

using engine_test::EngineProcess;
using engine_test::Replica;
using engine_test::StartsWith;
using engine_test::TempDir;

namespace {

const std::string Repetition = "1/2-1/2{threefold repetition}";
const std::string FiftyMoves = "1/2-1/2{fifty moves rule}";
const std::string Insufficient = "1/2-1/2{insufficient material}";

long CountOf(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

}  // namespace

TEST(ProtocolDraw, RepetitionOnTheFifthOccurrenceAndFiftyMovesAtHundredAndOne) {
    TempDir dir;
    EngineProcess engine(dir.Path());
    engine.Send("stop");  // announcements come after the opponent's moves as well
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int ply = 1; ply <= 102; ++ply) {
        engine.Send(shuffle[(ply - 1) % 4]);
        const auto lines = engine.Sync();
        // The position after ply 17 stood after plies 1, 5, 9 and 13 too: four earlier ones.
        EXPECT_EQ(ply >= 17 ? 1 : 0, CountOf(lines, Repetition)) << "ply " << ply;
        EXPECT_EQ(ply >= 101 ? 1 : 0, CountOf(lines, FiftyMoves)) << "ply " << ply;
        EXPECT_EQ(0, CountOf(lines, Insufficient)) << "ply " << ply;
    }
}

TEST(ProtocolDraw, InsufficientMaterialOnceForKnightTwiceForBareKings) {
    // A capture-first random game (fixed seeds) that passes through king and knight against
    // king and ends with bare kings.
    std::vector<std::string> moves;
    int knightPly = 0;
    for (unsigned seed = 1; seed < 2000 && moves.empty(); ++seed) {
        Replica board;
        std::mt19937 rng(seed);
        std::vector<std::string> walk;
        int knight = 0;
        for (int ply = 1; ply <= 700; ++ply) {
            auto pool = board.LegalMoves(true);
            if (pool.empty()) pool = board.LegalMoves();
            if (pool.empty()) break;
            walk.push_back(pool[rng() % pool.size()]);
            board.Play(walk.back());
            if (board.Pawns() > 0) continue;
            const int white = board.Material(White), black = board.Material(Black);
            const bool loneKnight =
                (white == 0 && black == PieceValue[Knight] && board.Count(Black, Knight) == 1) ||
                (black == 0 && white == PieceValue[Knight] && board.Count(White, Knight) == 1);
            if (loneKnight && !knight) knight = ply;
            if (white == 0 && black == 0) {
                if (knight) {
                    moves = walk;
                    knightPly = knight;
                }
                break;
            }
        }
    }
    ASSERT_FALSE(moves.empty()) << "no such game found";

    TempDir dir;
    EngineProcess engine(dir.Path());
    Replica board;
    engine.Send("stop");
    for (size_t i = 0; i < moves.size(); ++i) {
        const int ply = static_cast<int>(i) + 1;
        engine.Send(moves[i]);
        board.Play(moves[i]);
        const long count = CountOf(engine.Sync(), Insufficient);
        if (board.Pawns() > 0) {
            EXPECT_EQ(0, count) << "ply " << ply;
        }
        if (ply == knightPly) {
            EXPECT_EQ(1, count) << "king and knight against king";
        }
        if (i + 1 == moves.size()) {
            EXPECT_EQ(2, count) << "bare kings";
        }
    }
    // The last move left bare kings.
    engine.Send("sd 2");
    engine.Send("go");
    std::vector<std::string> before;
    const auto move = engine.ReadLineStartingWith("move ", &before);
    ASSERT_TRUE(move.has_value());
    EXPECT_TRUE(board.Play(move->substr(5)));
    // The engine's own move comes first, then its two announcements.
    const auto after = engine.Sync();
    EXPECT_EQ(2, CountOf(after, Insufficient));
    EXPECT_EQ(0, CountOf(before, Insufficient));
}
