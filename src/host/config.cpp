// config.cpp: tarnwick.ini. Every key is a substring test, made in a fixed order; each key
// that a line contains writes its setting.
#include "host/config.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "book/book.h"
#include "common/parse.h"
#include "eval/eval.h"
#include "host/dispatch.h"
#include "host/game.h"
#include "search/search.h"

namespace {

enum class Form { Number, On, Off, FileName, Futility };

// One key of the table and the setting it writes: a member of the evaluation object, of the
// game's search settings, of the game's own settings, of the personality weights or of the
// book. Exactly one member pointer is set
// (two for futility: margin and switch).
struct Key {
    const char* Name;
    Form ValueForm;
    int32_t TEval::*EvalNumber = nullptr;
    bool TEval::*EvalSwitch = nullptr;
    int32_t TSearchSettings::*SearchNumber = nullptr;
    bool TSearchSettings::*SearchSwitch = nullptr;
    int32_t TGameSettings::*GameNumber = nullptr;
    int32_t PersonalityWeights::*Weight = nullptr;
    std::string TBook::*FileName = nullptr;
    int32_t Minimum = INT32_MIN;  // a value below it is taken as it
};

// The member a key writes, told by its owner and type.
constexpr void Point(Key& k, int32_t TEval::*field) { k.EvalNumber = field; }
constexpr void Point(Key& k, bool TEval::*field) { k.EvalSwitch = field; }
constexpr void Point(Key& k, int32_t TSearchSettings::*field) { k.SearchNumber = field; }
constexpr void Point(Key& k, bool TSearchSettings::*field) { k.SearchSwitch = field; }
constexpr void Point(Key& k, int32_t TGameSettings::*field) { k.GameNumber = field; }
constexpr void Point(Key& k, int32_t PersonalityWeights::*field) { k.Weight = field; }
constexpr void Point(Key& k, std::string TBook::*field) { k.FileName = field; }

template <class TField>
constexpr Key MakeKey(const char* name, Form form, TField field, int32_t minimum = INT32_MIN) {
    Key k{name, form};
    Point(k, field);
    k.Minimum = minimum;
    return k;
}
// A number (a value below `minimum` is taken as it), an ON or OFF switch, a file name.
template <class TField>
constexpr Key Number(const char* name, TField field, int32_t minimum = INT32_MIN) {
    return MakeKey(name, Form::Number, field, minimum);
}
template <class TField>
constexpr Key Switch(const char* name, Form form, TField field) {
    return MakeKey(name, form, field);
}
constexpr Key Futility(const char* name, int32_t TSearchSettings::*margin,
                       bool TSearchSettings::*on) {
    Key k{name, Form::Futility};
    k.SearchNumber = margin;
    k.SearchSwitch = on;
    return k;
}

// The keys in the order in which they are tested.
// clang-format off
const Key Keys[] = {
    Number("RESIGN_VALUE", &TGameSettings::RESIGN_VALUE),
    Number("RESIGN_BOARD_VAL", &TGameSettings::RESIGN_BOARD_VAL),
    Number("RESIGN_DURATION", &TGameSettings::RESIGN_DURATION),
    Number("STRENGTH_ELO", &TGameSettings::STRENGTH_ELO, 0),

    MakeKey("MAIN_BOOK_NAME", Form::FileName, &TBook::MAIN_BOOK_NAME),
    MakeKey("GUIDE_BOOK_NAME", Form::FileName, &TBook::GUIDE_BOOK_NAME),

    Number("EVAL_GRAIN", &TEval::EVAL_GRAIN, 1),
    Number("IMBALANCE_CORRECTION", &TEval::IMBALANCE_CORRECTION),
    Number("TEMPO", &TEval::TEMPO),
    Number("P_VALUE_N", &TEval::P_VALUE_N),
    Number("P_VALUE_DE", &TEval::P_VALUE_DE),
    Number("P_VALUE_AH", &TEval::P_VALUE_AH),
    Number("B_VALUE", &TEval::B_VALUE),
    Number("N_VALUE", &TEval::N_VALUE),
    Number("R_VALUE", &TEval::R_VALUE),
    Number("Q_VALUE", &TEval::Q_VALUE),

    Switch("SCALE MATERIAL ON", Form::On, &TEval::SCALE_MATERIAL),
    Switch("SCALE MATERIAL OFF", Form::Off, &TEval::SCALE_MATERIAL),
    Switch("OUTPOSTS ON", Form::On, &TEval::OUTPOSTS),
    Switch("OUTPOSTS OFF", Form::Off, &TEval::OUTPOSTS),
    Switch("ADVANCED PAWN STRUCT ON", Form::On, &TEval::ADVANCED_PAWN_STRUCT),
    Switch("ADVANCED PAWN STRUCT OFF", Form::Off, &TEval::ADVANCED_PAWN_STRUCT),
    Switch("COMBINATIONS ON", Form::On, &TEval::COMBINATIONS),
    Switch("COMBINATIONS OFF", Form::Off, &TEval::COMBINATIONS),

    Number("AGGRESSION", &PersonalityWeights::AGGRESSION),
    Number("CAUTION", &PersonalityWeights::CAUTION),
    Number("FREEDOM", &PersonalityWeights::FREEDOM),
    Number("RESTRAINT", &PersonalityWeights::RESTRAINT),
    Number("MY_PAWN_SHIELD", &PersonalityWeights::MY_PAWN_SHIELD),
    Number("OPPO_PAWN_SHIELD", &PersonalityWeights::OPPO_PAWN_SHIELD),

    Number("P_DOUBLE", &TEval::P_DOUBLE),
    Number("P_WEAK", &TEval::P_WEAK),
    Number("P_BLOCKED_DE", &TEval::P_BLOCKED_DE),
    Number("P_PROTECTS_K", &TEval::P_PROTECTS_K),
    Number("P_DESERTED_K", &TEval::P_DESERTED_K),
    Number("P_RUNNING", &TEval::P_RUNNING),
    Number("KNIGHT_MOB_UNIT", &TEval::KNIGHT_MOB_UNIT),
    Number("KNIGHT_TRAPPED", &TEval::KNIGHT_TRAPPED),
    Number("KNIGHT HINDERS", &TEval::KNIGHT_HINDERS),
    Number("B_PAIR", &TEval::B_PAIR),
    Number("B_PINS", &TEval::B_PINS),
    Number("B_TRAP_A7", &TEval::B_TRAP_A7),
    Number("B_TRAP_A6", &TEval::B_TRAP_A6),
    Number("B_NO_FIANCH", &TEval::B_NO_FIANCH),
    Number("B_CENT_MISS", &TEval::B_CENT_MISS),
    Number("R_OPEN", &TEval::R_OPEN),
    Number("R_HALF", &TEval::R_HALF),
    Number("R_PRESS_K", &TEval::R_PRESS_K),
    Number("R_PAIR", &TEval::R_PAIR),
    Number("Q_DIST_K", &TEval::Q_DIST_K),
    Number("Q_EARLY", &TEval::Q_EARLY),
    Number("K_BLOCK_R", &TEval::K_BLOCK_R),
    Number("K_UNCASTLED", &TEval::K_UNCASTLED),
    Number("K_COLOR_WEAK", &TEval::K_COLOR_WEAK),
    Number("N_ATTACKS_K", &TEval::N_ATTACKS_K),
    Number("B_ATTACKS_K", &TEval::B_ATTACKS_K),
    Number("R_ATTACKS_K", &TEval::R_ATTACKS_K),
    Number("Q_ATTACKS_K", &TEval::Q_ATTACKS_K),
    Number("MOB_ZERO", &TEval::MOB_ZERO),
    Number("MOB_ONE", &TEval::MOB_ONE),
    Number("MOB_TWO", &TEval::MOB_TWO),

    Switch("NULL_IN_PV ON", Form::On, &TSearchSettings::NULL_IN_PV),
    Switch("NULL_IN_PV OFF", Form::Off, &TSearchSettings::NULL_IN_PV),
    Switch("IID ON", Form::On, &TSearchSettings::IID),
    Switch("IID OFF", Form::Off, &TSearchSettings::IID),
    Switch("PVS ON", Form::On, &TSearchSettings::PVS),
    Switch("PVS OFF", Form::Off, &TSearchSettings::PVS),

    Futility("FUT_1", &TSearchSettings::FUT_1, &TSearchSettings::FUT_1_ON),
    Futility("FUT_2", &TSearchSettings::FUT_2, &TSearchSettings::FUT_2_ON),

    Number("DISABLE_PVS_FROM", &TSearchSettings::DISABLE_PVS_FROM),
    Number("DISABLE_IID_FROM", &TSearchSettings::DISABLE_IID_FROM, 1),
    Number("ASPIRATION_WINDOW", &TSearchSettings::ASPIRATION_WINDOW),
};
// clang-format on

// The setting a key writes, or nothing while its object does not exist (a tool that makes
// no search object, say).
int32_t* NumberTarget(const Key& key) {
    if (key.EvalNumber) return Eval ? &(Eval->*key.EvalNumber) : nullptr;
    if (key.SearchNumber) return &(Game.SearchSettings.*key.SearchNumber);
    if (key.GameNumber) return &(Game.Settings.*key.GameNumber);
    if (key.Weight) return &(Game.Personality.*key.Weight);
    return nullptr;
}

bool* SwitchTarget(const Key& key) {
    if (key.EvalSwitch) return Eval ? &(Eval->*key.EvalSwitch) : nullptr;
    if (key.SearchSwitch) return &(Game.SearchSettings.*key.SearchSwitch);
    return nullptr;
}

void ApplyKey(const Key& key, std::string_view line) {
    switch (key.ValueForm) {
        case Form::Number: {
            // Every "RESIGN_VALUE" line contains "N_VALUE": it sets the resign threshold only.
            if (key.Name == std::string_view("N_VALUE") && LineHasKey(line, "RESIGN_VALUE")) return;
            int32_t* target = NumberTarget(key);
            const std::optional<int32_t> value = KeyNumber(line);
            if (target && value) *target = *value < key.Minimum ? key.Minimum : *value;
            return;
        }
        case Form::On:
        case Form::Off:
            if (bool* target = SwitchTarget(key)) *target = key.ValueForm == Form::On;
            return;
        case Form::FileName:
            if (Book) Book->*key.FileName = BracketText(line);
            return;
        case Form::Futility: {
            int32_t* margin = NumberTarget(key);
            bool* on = SwitchTarget(key);
            if (!margin || !on) return;
            if (LineHasKey(line, "OFF")) {
                *on = false;  // the margin stays for a later "FUT_n number"
            } else if (const std::optional<int32_t> value = KeyNumber(line)) {
                *on = true;
                *margin = *value;
            }
            return;
        }
    }
}

// "SCALE MATERIAL ON" -> "SCALE MATERIAL": the name of the switch the key belongs to.
std::string_view SwitchName(const Key& key) {
    std::string_view name = key.Name;
    name.remove_suffix(key.ValueForm == Form::On ? 3 : 4);
    return name;
}

}  // namespace

std::vector<TSetting> ListSettings() {
    std::vector<TSetting> settings;
    for (const Key& key : Keys) {
        switch (key.ValueForm) {
            case Form::Number:
                if (const int32_t* value = NumberTarget(key))
                    settings.push_back({key.Name, SettingKind::Number, *value, key.Minimum, ""});
                break;
            case Form::On:
                if (const bool* on = SwitchTarget(key))
                    settings.push_back(
                        {std::string(SwitchName(key)), SettingKind::Switch, *on, INT32_MIN, ""});
                break;
            case Form::Off:
                break;  // listed with its ON key
            case Form::FileName:
                if (Book)
                    settings.push_back(
                        {key.Name, SettingKind::Text, 0, INT32_MIN, Book->*key.FileName});
                break;
            case Form::Futility: {
                const int32_t* margin = NumberTarget(key);
                const bool* on = SwitchTarget(key);
                if (!margin || !on) break;
                settings.push_back({key.Name, SettingKind::Number, *margin, INT32_MIN, ""});
                settings.push_back(
                    {std::string(key.Name) + "_ON", SettingKind::Switch, *on, INT32_MIN, ""});
                break;
            }
        }
    }
    return settings;
}

bool ApplySetting(std::string_view name, std::string_view value) {
    const std::optional<int32_t> number = ParseInteger<int32_t>(value);
    const bool on = value == "true", off = value == "false";
    for (const Key& key : Keys) {
        switch (key.ValueForm) {
            case Form::Number:
                if (name != key.Name) break;
                if (!number || !NumberTarget(key)) return false;
                ApplyKey(key, std::string(key.Name) + ' ' + std::to_string(*number));
                return true;
            case Form::On:
            case Form::Off:
                if (name != SwitchName(key) || !SwitchTarget(key)) break;
                if (on == (key.ValueForm == Form::On) && (on || off)) {
                    ApplyKey(key, key.Name);
                    return true;
                }
                break;  // the other key of the pair
            case Form::FileName:
                if (name != key.Name || !Book) break;
                ApplyKey(key, std::string(key.Name) + " <" + std::string(value) + '>');
                return true;
            case Form::Futility: {
                int32_t* margin = NumberTarget(key);
                if (!margin) break;
                if (name == key.Name) {
                    if (!number) return false;
                    ApplyKey(key, std::string(key.Name) + ' ' + std::to_string(*number));
                    return true;
                }
                if (name == std::string(key.Name) + "_ON") {
                    if (!on && !off) return false;
                    ApplyKey(key, std::string(key.Name) +
                                      (on ? ' ' + std::to_string(*margin) : std::string(" OFF")));
                    return true;
                }
                break;
            }
        }
    }
    return false;
}

bool LineHasKey(std::string_view line, std::string_view key) {
    return line.find(key) != std::string_view::npos;
}

std::optional<int32_t> KeyNumber(std::string_view line) {
    return ParseInteger<int32_t>(FirstNumber(line));
}

std::string BracketText(std::string_view line) {
    const size_t open = line.find('<');
    if (open == std::string_view::npos) return {};
    const std::string_view rest = line.substr(open + 1);
    return std::string(rest.substr(0, rest.find('>')));
}

void ApplyConfigLine(std::string_view line) {
    // '#' as well as ';': ini files use both, and a key in a commented-out line must not apply.
    if (line.size() < 2 || line[0] == ';' || line[0] == '#' || LineHasKey(line, "FILE_END")) return;
    for (const Key& key : Keys)
        if (LineHasKey(line, key.Name)) ApplyKey(key, line);
}

bool ReadConfigFile(const char* fileName, std::string* why) {
    const auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(fileName, error);
    if (!std::filesystem::exists(status)) return refuse("no such file");
    if (std::filesystem::is_directory(status)) return refuse("a directory, not a file");
    if (!std::filesystem::is_regular_file(status)) return refuse("not a regular file");
    const uintmax_t size = std::filesystem::file_size(fileName, error);
    if (error || size > MaxConfigFileBytes) return refuse("larger than 1 MB");
    std::FILE* file = std::fopen(fileName, "rb");
    if (!file) return refuse("cannot be opened");
    std::string line;
    // The size is checked again as it is read: the file may grow meanwhile.
    uintmax_t read = 0;
    for (int c = 0; c != EOF && read <= MaxConfigFileBytes;) {
        line.clear();
        while (read++ <= MaxConfigFileBytes && (c = std::getc(file)) != EOF && c != '\n')
            line += static_cast<char>(c);
        if (c == EOF && line.empty()) break;
        // Leading blanks, tabs and control characters go; so does the CR of a CRLF line end.
        size_t start = 0;
        while (start < line.size() && static_cast<unsigned char>(line[start]) <= ' ') ++start;
        std::string_view text(line);
        text.remove_prefix(start);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        ApplyConfigLine(text);
    }
    std::fclose(file);
    return true;
}
