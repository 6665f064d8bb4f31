/*
 * Runs the harness through a shell, keeps its whole output as text, and parses that text again on
 * each query. Slots are built from the lines that start with "slot". The record check then ties
 * these slots to the player rows read from disk before and after a match, using a slot's profile
 * number as an index into the later rows.
 */
#include "tests/match/harness_run.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "game/records/record_file.h"

namespace matchtest {

std::string HarnessRun::Value(const std::string& key) const {
  // The space after the key keeps "slot" from matching a longer word. An absent key and a key with
  // an empty value both give an empty string.
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + " ", 0) == 0) return line.substr(key.size() + 1);
  return "";
}

std::vector<std::string> HarnessRun::Lines(const std::string& key) const {
  std::vector<std::string> found;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + " ", 0) == 0) found.push_back(line);
  return found;
}

std::vector<HarnessSlot> HarnessRun::Slots() const {
  std::vector<HarnessSlot> slots;
  for (const std::string& line : Lines("slot")) {
    // The name may hold spaces: everything between " name " and " hits ".
    const std::size_t name = line.find(" name "), hits = line.rfind(" hits ");
    if (name == std::string::npos || hits == std::string::npos || hits < name) continue;
    HarnessSlot s;
    std::string word;
    std::istringstream head(line.substr(0, name));
    head >> word >> s.slot >> word >> s.profile;
    s.name = line.substr(name + 6, hits - name - 6);
    std::istringstream tail(line.substr(hits + 1));
    tail >> word >> s.hits >> word >> s.taken;
    slots.push_back(s);
  }
  return slots;
}

HarnessRun Harness(const std::string& args) {
  HarnessRun r;
#ifdef MARKSPLAT_MATCH_HARNESS
  // Only the program path is quoted here. The arguments reach the shell as they are, so a script
  // with spaces or semicolons must bring its own quotes.
  const std::string command = std::string("'") + MARKSPLAT_MATCH_HARNESS + "' " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
  // This is the wait status from pclose, not the bare exit code; 0 still means a normal exit with
  // code 0. It stays -1 when the pipe could not be opened.
  r.status = pclose(pipe);
#else
  (void)args;
#endif
  return r;
}

std::vector<PlayerProfile> ProfileRows(const std::string& file) {
  std::vector<unsigned char> bytes;
  const int n = ReadRecordFile(file.c_str(), sizeof(PlayerProfile), bytes);
  std::vector<PlayerProfile> rows(n > 0 ? std::size_t(n) : 0);
  for (std::size_t i = 0; i < rows.size(); ++i) std::memcpy(&rows[i], bytes.data() + i * sizeof(PlayerProfile), sizeof(PlayerProfile));
  return rows;
}

std::string RecordMismatches(const std::vector<PlayerProfile>& before,
                             const std::vector<PlayerProfile>& after,
                             const std::vector<HarnessSlot>& slots) {
  // The key is the raw bytes in front of the games counter, so the counters a match changes must
  // stay behind that field in the layout.
  auto key = [](const PlayerProfile& p) {
    return std::string(reinterpret_cast<const char*>(&p), offsetof(PlayerProfile, games));
  };
  std::ostringstream problems;
  if (before.size() != after.size()) problems << "rows " << before.size() << " -> " << after.size() << "\n";
  for (std::size_t row = 0; row < after.size(); ++row) {
    const PlayerProfile& a = after[row];
    const PlayerProfile* b = nullptr;
    for (const PlayerProfile& p : before)
      if (key(p) == key(a)) b = &p;
    if (b == nullptr) {
      problems << "row " << row << " (" << a.nickname << ") was not there before\n";
      continue;
    }
    int games = 0, losses = 0, wins = 0;
    for (const HarnessSlot& s : slots) {
      // Several slots may hold one profile, so their counts add up: two slots with 3 and 1 hits
      // must give games +2 and wins +4. A row no slot held must not change at all.
      if (s.profile != int(row)) continue;
      ++games;
      losses += s.taken;
      wins += s.hits;
    }
    if (a.games - b->games != games || a.losses - b->losses != losses || a.wins - b->wins != wins)
      problems << "row " << row << ": games +" << a.games - b->games << " losses +" << a.losses - b->losses
               << " wins +" << a.wins - b->wins << ", slots give +" << games << " +" << losses << " +" << wins
               << "\n";
  }
  return problems.str();
}

PlayerProfile ProfileRow(const std::string& file, int row) {
  const std::vector<PlayerProfile> rows = ProfileRows(file);
  return row >= 0 && std::size_t(row) < rows.size() ? rows[std::size_t(row)] : PlayerProfile{};
}

}  // namespace matchtest
