#include "host/xboard_listener.h"

#include <string>

#include "host/channel.h"
#include "host/game.h"
#include "host/reader.h"
#include "position/notation.h"

namespace {

// xboard's mate scores: 100000 + N for a mate in N moves, -100000 - N when mated in N.
constexpr int32_t XboardMateScore = 100000;

class TXboardListener final : public TSearchListener {
   public:
    // Analysis shows the line checked move by move, with its mate distance and bound; a game's
    // thinking lines keep their own form.
    bool WantsShownLines() const override { return Game.Analysing; }
    // Not for a search whose move is dropped: the GUI has moved on to another game or
    // position, where the line would not fit.
    void Thinking(const TThinkingLine& line) override {
        if (SearchMoveDropped()) return;
        Game.Analysing ? SendShown(line) : Send(line);
    }
    void FinalLine(const TThinkingLine& line) override {
        if (SearchMoveDropped()) return;
        Game.Analysing ? SendShown(line) : Send(line);
    }
    void Status(const TSearchStatus& status) override {
        if (!SearchMoveDropped()) SendStatus(status);
    }

   private:
    // xboard reads the time in centiseconds.
    static void Send(const TThinkingLine& line) {
        SendLine(std::to_string(line.Depth) + ' ' + std::to_string(line.Root.Score) + ' ' +
                     std::to_string(line.ElapsedMillis / 10) + ' ' + std::to_string(line.Nodes) +
                     ' ' + XboardLineText(line.Root.Pv),
                 true);
    }

    // A bound is marked as the protocol asks: "!" after a lower bound's line, "?" after an
    // upper bound's. A line with no move known legal yet is not sent.
    static void SendShown(const TThinkingLine& line) {
        const TShownLine& shown = line.Root.Shown;
        if (shown.Line.Length == 0) return;
        const int64_t score = shown.MateMoves > 0   ? XboardMateScore + shown.MateMoves
                              : shown.MateMoves < 0 ? -XboardMateScore + shown.MateMoves
                                                    : shown.Score;
        std::string text = std::to_string(line.Depth) + ' ' + std::to_string(score) + ' ' +
                           std::to_string(line.ElapsedMillis / 10) + ' ' +
                           std::to_string(line.Nodes);
        for (int i = 0; i < shown.Line.Length; ++i) text += ' ' + MoveToText(shown.Line.Moves[i]);
        if (shown.Bound == ScoreLowerBound) text += '!';
        if (shown.Bound == ScoreUpperBound) text += '?';
        SendLine(text, true);
    }
};

TXboardListener Listener;

}  // namespace

TSearchListener* XboardListener() { return &Listener; }

void SendStatus(const TSearchStatus& status) {
    std::string line = "stat01: " + std::to_string(status.ElapsedMillis / 10) + ' ' +
                       std::to_string(status.Nodes) + ' ' + std::to_string(status.Depth) + ' ' +
                       std::to_string(status.MovesLeft) + ' ' + std::to_string(status.MovesTotal);
    if (status.MovesTotal > 0) line += ' ' + MoveToText(status.Move);
    SendLine(line, true);
}

std::string XboardLineText(const TPvLine& line) {
    static constexpr const char* Markers[] = {"", "[rep] ", "[hash] ", "[hash]"};
    std::string text;
    for (int i = 0; i < line.Length; ++i) {
        text += MoveToText(line.Moves[i]);
        text += ' ';
    }
    if (line.Marker < std::size(Markers)) text += Markers[line.Marker];
    return text;
}
