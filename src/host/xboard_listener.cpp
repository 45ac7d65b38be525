#include "host/xboard_listener.h"

#include <string>

#include "host/channel.h"

namespace {

class TXboardListener final : public TSearchListener {
   public:
    void Thinking(const TThinkingLine& line) override { Send(line); }
    void FinalLine(const TThinkingLine& line) override { Send(line); }
    void Resign() override { SendLine("resign", true); }
    void BestMove(const TMoveEntry&) override {}

   private:
    // xboard reads the time in centiseconds; the engine counts whole seconds.
    static void Send(const TThinkingLine& line) {
        std::string text = std::to_string(line.Depth) + ' ' + std::to_string(line.Score) + ' ' +
                           std::to_string(int64_t{line.ElapsedSeconds} * 100) + ' ' +
                           std::to_string(line.Nodes) + ' ';
        text += line.Pv;
        SendLine(text, true);
    }
};

TXboardListener Listener;

}  // namespace

TSearchListener* XboardListener() { return &Listener; }
