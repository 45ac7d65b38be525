// The command tables of both protocols.
#include "host/commands.h"

#include <iterator>

#include "common/parse.h"

namespace {

struct TCommand {
    std::string_view Word;
    TCommandRule Rule;
};

using enum TSearchAction;

// clang-format off
constexpr TCommand XboardCommands[] = {
    {"?",        {MoveNow,   true}},
    {"new",      {DropMove,  true}},
    {"force",    {DropMove,  true}},
    {"result",   {DropMove,  true}},
    {"undo",     {DropMove,  true}},
    {"remove",   {DropMove,  true}},
    {"edit",     {DropMove,  true}},
    {"setboard", {DropMove,  false}},
    {"quit",     {Quit,      true}},
};
constexpr TCommand UciCommands[] = {
    {"isready",   {AnswerNow, false}},
    {"stop",      {Stop,      false}},
    {"quit",      {Quit,      false}},
    {"ponderhit", {PonderHit, false}},
};
// clang-format on

template <size_t N>
TCommandRule Find(const TCommand (&table)[N], std::string_view line, TCommandRule otherwise) {
    const std::string_view word = FirstWord(line);
    for (const TCommand& command : table)
        if (command.Word == word) return command.Rule;
    return otherwise;
}

}  // namespace

TCommandRule XboardCommand(std::string_view line, bool analysis) {
    const TCommandRule rule = Find(XboardCommands, line, {Queue, true});
    if (!analysis || rule.DuringSearch == Quit) return rule;
    if (Trim(line) == ".") return {Status, true};
    return {DropMove, rule.Echoed};
}

TCommandRule UciCommand(std::string_view line) { return Find(UciCommands, line, {Queue, false}); }
