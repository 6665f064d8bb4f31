/*
 * Supplies each table's score to the shared stable descending sort.
 */
#include "game/records/record_table.h"

void PlayerProfileTable::SortByRating() {
  SortDescending([](const PlayerProfile& p) { return RatingScore(p); });
}

void ArenaTable::SortByRating() {
  SortDescending([](const ArenaRecord& a) { return RatingScore(a); });
}

void WeaponTable::SortByRating(int catalogueOrder) {
  // Subtracting turns the descending sort into ascending catalogue order: index 0 scores 15, index
  // 7 scores 8.
  if (catalogueOrder)
    SortDescending([](const WeaponRecord& w) { return 15.0f - float(w.catalogueIndex); });
  else
    SortDescending([](const WeaponRecord& w) { return RatingScore(w); });
}
