// The user's persisted choices: four continuous settings kept in [0, 1] and
// four menu choices, process-wide, loaded from states.rec at start-up and
// written back at shut-down and after the settings screen.
#pragma once

float GetDetailLevel();
float GetMouseSensitivity();
float GetEffectsVolume();
float GetMusicVolume();

// Store the value clamped to [0, 1]; not-a-number stores 0.
void SetDetailLevel(float value);
void SetMouseSensitivity(float value);
void SetEffectsVolume(float value);
void SetMusicVolume(float value);

int GetGameType();
int GetSelectedPlayer();
int GetSelectedWeapon();
int GetSelectedArena();

// Store the value unchanged.
void SetGameType(int value);
void SetSelectedPlayer(int value);
void SetSelectedWeapon(int value);
void SetSelectedArena(int value);

inline constexpr int kGameTypeCount = 6;

// Reads states.rec of the working directory (missing: the defaults), clamps
// the floats, takes the game type and the chosen player (each 0 when outside
// 0..5 or outside the player table) and resets the rifle and arena choices to 0.
void LoadGameSettings();
// Writes the eight values to states.rec; a file that cannot be written is
// skipped with a line on standard error, and one that was there but could not
// be read at the load is left as it is.
void SaveGameSettings();

// The same on a given file, with the player table's row count.
void LoadGameSettingsFrom(const char* path, int playerCount);
bool SaveGameSettingsTo(const char* path);
