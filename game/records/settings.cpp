/*
 * Keeps the eight settings in one process-wide record that the getters and setters share. Loading
 * passes a file's values through range checks and the setters; saving copies the record back out
 * through the getters. A load also remembers whether its file was unreadable, and a later save to
 * the same path depends on that.
 */
#include "game/records/settings.h"

#include <string>

#include "game/records/record_tables.h"
#include "game/records/states_file.h"

namespace {

// Values before the file is read.
StatesRecord& Values() {
  // Built at the first call, so the settings can be used before any load.
  static StatesRecord values{0.5f, 0.5f, 1.0f, 1.0f, 0, 0, 0, 0};
  return values;
}

// The settings file read last when it was there but unreadable: it is left
// as it is.
std::string& UnreadableStatesFile() {
  static std::string path;
  return path;
}

// -0.2 becomes 0 and 1.7 becomes 1.
float Clamped(float value) {
  if (!(value >= 0.0f)) return 0.0f;  // below 0, or not a number
  if (value > 1.0f) return 1.0f;
  return value;
}

}  // namespace

float GetDetailLevel() { return Values().detailLevel; }
float GetMouseSensitivity() { return Values().mouseSensitivity; }
float GetEffectsVolume() { return Values().effectsVolume; }
float GetMusicVolume() { return Values().musicVolume; }

void SetDetailLevel(float value) { Values().detailLevel = Clamped(value); }
void SetMouseSensitivity(float value) { Values().mouseSensitivity = Clamped(value); }
void SetEffectsVolume(float value) { Values().effectsVolume = Clamped(value); }
void SetMusicVolume(float value) { Values().musicVolume = Clamped(value); }

int GetGameType() { return Values().gameType; }
int GetSelectedPlayer() { return Values().selectedPlayer; }
int GetSelectedWeapon() { return Values().selectedWeapon; }
int GetSelectedArena() { return Values().selectedArena; }

void SetGameType(int value) { Values().gameType = value; }
void SetSelectedPlayer(int value) { Values().selectedPlayer = value; }
void SetSelectedWeapon(int value) { Values().selectedWeapon = value; }
void SetSelectedArena(int value) { Values().selectedArena = value; }

void LoadGameSettingsFrom(const char* path, int playerCount) {
  StatesRecord file;
  bool unreadable = false;
  // The result can be ignored because the record is filled with defaults before the file is tried,
  // so a failed read also leaves usable values.
  ReadStatesFile(path, file, &unreadable);  // a missing file leaves the defaults
  // Each load sets this anew: a readable or missing file clears the mark and allows saving again.
  UnreadableStatesFile() = unreadable && path ? path : "";
  SetDetailLevel(file.detailLevel);
  SetMouseSensitivity(file.mouseSensitivity);
  SetEffectsVolume(file.effectsVolume);
  SetMusicVolume(file.musicVolume);
  // A damaged file must not hand the menus an index outside their tables.
  SetGameType(file.gameType >= 0 && file.gameType < kGameTypeCount ? file.gameType : 0);
  // With 3 players, 0 to 2 are kept and 3 becomes 0; an empty table also gives 0.
  SetSelectedPlayer(file.selectedPlayer >= 0 && file.selectedPlayer < playerCount ? file.selectedPlayer : 0);
  SetSelectedWeapon(0);
  SetSelectedArena(0);
}

bool SaveGameSettingsTo(const char* path) {
  // Refuses without a message, since the load has already reported the file. The paths are
  // compared as text, so another spelling of the same file does not match.
  if (path && !UnreadableStatesFile().empty() && UnreadableStatesFile() == path) return false;
  StatesRecord out{GetDetailLevel(),   GetMouseSensitivity(), GetEffectsVolume(),  GetMusicVolume(),
                   GetGameType(),      GetSelectedPlayer(),   GetSelectedWeapon(), GetSelectedArena()};
  return WriteStatesFile(path, out);
}

// The player table supplies the limit for the stored choice, so it is built and read before the
// settings if it was not yet.
void LoadGameSettings() { LoadGameSettingsFrom(kStatesFileName, RecordCount(GetPlayerProfiles())); }
void SaveGameSettings() { SaveGameSettingsTo(kStatesFileName); }
