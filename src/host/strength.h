// strength.h: the playing level as GUIs set it, a switch and a rating kept apart (UCI's
// UCI_LimitStrength and UCI_Elo, xboard's "Limit Strength" and "Elo" options), over the
// search's STRENGTH_ELO, which tarnwick.ini may set.
#pragma once

#include <cstdint>

bool StrengthLimited();
// The rating of the level: the one in force, or the one the switch would turn on.
int32_t StrengthElo();
void SetStrengthLimited(bool on);
// Clamped to the levels' scale; takes effect at once when the switch is on.
void SetStrengthElo(int32_t elo);
