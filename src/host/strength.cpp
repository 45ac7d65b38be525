#include "host/strength.h"

#include <algorithm>

#include "search/search.h"

namespace {

int32_t ChosenElo = MaxLevelElo;  // kept while the switch is off

}  // namespace

bool StrengthLimited() { return Search->STRENGTH_ELO > 0; }

int32_t StrengthElo() {
    return std::clamp(StrengthLimited() ? Search->STRENGTH_ELO : ChosenElo, MinLevelElo,
                      MaxLevelElo);
}

void SetStrengthLimited(bool on) {
    ChosenElo = StrengthElo();
    Search->STRENGTH_ELO = on ? ChosenElo : 0;
}

void SetStrengthElo(int32_t elo) {
    ChosenElo = std::clamp(elo, MinLevelElo, MaxLevelElo);
    if (StrengthLimited()) Search->STRENGTH_ELO = ChosenElo;
}
