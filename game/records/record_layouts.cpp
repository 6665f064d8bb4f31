/*
 * Makes loaded records usable as C text and gives the three record types one common score. Each
 * TerminateTexts overload must name every text field of its record, so a new field needs a line
 * here.
 */
#include "game/records/record_layouts.h"

namespace {

template <std::size_t N>
void Terminate(char (&field)[N]) {
  // A full-width text loses its last character; a terminated one is untouched.
  if (!std::memchr(field, 0, N)) field[N - 1] = '\0';
}

float Score(std::int32_t wins, std::int32_t losses, std::int32_t games) {
  // 5 wins, 3 losses and 9 games give 5.5 - 2.7 + 0.9 = 3.7.
  return float(wins) * 1.1f - float(losses) * 0.9f + float(games) * 0.1f;
}

}  // namespace

void TerminateTexts(PlayerProfile& p) {
  Terminate(p.nickname);
  Terminate(p.name);
  Terminate(p.height);
  Terminate(p.style);
  Terminate(p.motto);
  Terminate(p.accuracy);
  Terminate(p.tactics);
  Terminate(p.agility);
  Terminate(p.strength);
  Terminate(p.description);
}

void TerminateTexts(WeaponRecord& w) {
  Terminate(w.name);
  Terminate(w.type);
  Terminate(w.barrel);
  Terminate(w.tank);
  Terminate(w.action);
  Terminate(w.accuracy);
  Terminate(w.rate);
  Terminate(w.range);
}

void TerminateTexts(ArenaRecord& a) {
  Terminate(a.name);
  Terminate(a.size);
  Terminate(a.shortDescription);
  Terminate(a.longDescription);
}

float RatingScore(const PlayerProfile& p) { return Score(p.wins, p.losses, p.games); }
float RatingScore(const WeaponRecord& w) { return Score(w.wins, w.losses, w.games); }
float RatingScore(const ArenaRecord& a) { return Score(a.wins, a.losses, a.games); }
