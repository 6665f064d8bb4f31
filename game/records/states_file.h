// states.rec: the persisted settings, 32 bytes, no header, little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

struct StatesRecord {
  float detailLevel;
  float mouseSensitivity;
  float effectsVolume;
  float musicVolume;
  std::int32_t gameType;
  std::int32_t selectedPlayer;
  std::int32_t selectedWeapon;
  std::int32_t selectedArena;
};

static_assert(sizeof(StatesRecord) == 32);
static_assert(offsetof(StatesRecord, mouseSensitivity) == 4 && offsetof(StatesRecord, effectsVolume) == 8);
static_assert(offsetof(StatesRecord, musicVolume) == 12 && offsetof(StatesRecord, gameType) == 16);
static_assert(offsetof(StatesRecord, selectedPlayer) == 20 && offsetof(StatesRecord, selectedWeapon) == 24);
static_assert(offsetof(StatesRecord, selectedArena) == 28);

inline constexpr const char* kStatesFileName = "states.rec";

// The values a missing file stands for: 0.5, 0.5, 1.0, 0.5 and zeros.
StatesRecord DefaultStates();

// Reads up to 32 bytes of `path` over the defaults (a short file supplies the
// fields it covers), after removing temporary files killed saves left. False
// when there is no file, or (with `unreadable` set) when something at the
// name cannot be read: a FIFO or directory is never opened for reading.
bool ReadStatesFile(const char* path, StatesRecord& out, bool* unreadable = nullptr);

// Writes the 32 bytes through a temporary file renamed over the old one.
bool WriteStatesFile(const char* path, const StatesRecord& states);
