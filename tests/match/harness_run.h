// Running the headless match harness as a child process and reading what it
// prints: key lines, the slots and the player records it leaves.
#pragma once
#include <string>
#include <vector>

#include "game/records/record_layouts.h"

namespace matchtest {

struct HarnessSlot {
  int slot = -1;
  int profile = -1;
  int hits = 0;
  int taken = 0;
  std::string name;
};

struct HarnessRun {
  int status = -1;
  std::string out;
  // The value after "key " on the first line starting with it.
  std::string Value(const std::string& key) const;
  // Every line starting with "key ".
  std::vector<std::string> Lines(const std::string& key) const;
  // The "slot N profile P name X hits H taken T" lines.
  std::vector<HarnessSlot> Slots() const;
};

// Runs the harness (MARKSPLAT_MATCH_HARNESS) with the arguments in the
// working directory; stdout and stderr together.
HarnessRun Harness(const std::string& args);

// Row `row` of a player.rec file, zeroed when missing.
PlayerProfile ProfileRow(const std::string& file, int row);
// Every row of a player.rec file.
std::vector<PlayerProfile> ProfileRows(const std::string& file);

// What differs between the player records before and after a harness match
// and what its slots printed: every profile (found by its texts, as the
// start-up sorts the table) gains one game per slot it held, the slots' hits
// taken as losses and their hits as wins; empty when all agree.
std::string RecordMismatches(const std::vector<PlayerProfile>& before,
                             const std::vector<PlayerProfile>& after,
                             const std::vector<HarnessSlot>& slots);

}  // namespace matchtest
