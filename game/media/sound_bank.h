// Sound banks: every effect, music track and voice plays through one of five
// lazily created banks, each up to ten groups of up to eight sounds loaded
// from a fixed table of paths. A group keeps a play cursor, so callers play
// "the next" sound of a group (a playlist, a random hit) without file names.
// The bank decides the volume: music banks the music setting, the effects
// bank the effects setting, voice banks the caller's.
#pragma once
#include <cstdint>

class Sound;

inline constexpr int kSoundGroups = 10;
inline constexpr int kSoundsPerGroup = 8;

// The paths of one group; null or empty entries leave their slot empty.
struct SoundGroupPaths {
  int group;
  const char* paths[kSoundsPerGroup];
};

class SoundBank {
 public:
  // Loads every sound of the table at once.
  SoundBank(const SoundGroupPaths* table, int groups);
  // Stops every group, then releases and deletes every sound.
  virtual ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // The volume the bank plays at, or -1 to take the caller's.
  virtual float Volume() const;

  // Advances the group's cursor (wrapping) and plays the sound there: 1, or 0
  // for a group outside 0 to 9, without sounds, or an empty slot.
  int PlayNext(int group, int loop, float volume);
  // Plays the sound at index without moving the cursor; 0 also for an index
  // outside 0 to count - 1.
  int PlayAt(int group, int index, int loop, float volume);
  // cursor = (rand / 100) % count, so the next PlayNext plays (cursor + 1) % count.
  void ShuffleCursor(int group);
  // Nonzero while any sound of the group plays.
  int IsGroupPlaying(int group);
  // Stops (and rewinds) the group's playing sounds: 1, or 0 for a group
  // outside 0 to 9 or without sounds.
  int StopGroup(int group);
  int StopAll();

  int Count(int group) const;
  int Cursor(int group) const;
  // The sound in a slot, or null.
  Sound* SoundAt(int group, int index) const;

 private:
  struct Group {
    Sound** sounds = nullptr;  // kSoundsPerGroup slots, only for groups of the table
    std::int32_t count = 0;    // index of the last non-empty path + 1
    std::int32_t cursor = 0;
  };
  Group* WithSounds(int group);
  int Play(Group& g, int index, int loop, float volume);

  Group groups_[kSoundGroups];
};

class MenuSoundBank : public SoundBank {
 public:
  MenuSoundBank();
  float Volume() const override;  // the music volume
};

class MatchMusicBank : public SoundBank {
 public:
  MatchMusicBank();
  float Volume() const override;  // the music volume
};

class ArenaVoiceBank : public SoundBank {
 public:
  ArenaVoiceBank();  // the caller's volume
};

class WeaponVoiceBank : public SoundBank {
 public:
  WeaponVoiceBank();  // the caller's volume
};

class MatchSoundBank : public SoundBank {
 public:
  MatchSoundBank();
  float Volume() const override;  // the effects volume
};

// Match effects groups.
enum MatchSoundGroup {
  MatchSoundHits = 0,
  MatchSoundGun = 1,
  MatchSoundWalk = 2,
  MatchSoundRun = 3,
  MatchSoundHitOut = 4,
  MatchSoundAmbience = 5,
  MatchSoundCountdown = 6,
};

// The process-wide banks: made on first use (null when that fails), deleted
// by their free functions, which may be called when nothing exists.
MenuSoundBank* GetMenuSounds();
void FreeMenuSounds();
MatchMusicBank* GetMatchMusic();
void FreeMatchMusic();
ArenaVoiceBank* GetArenaVoices();
void FreeArenaVoices();
WeaponVoiceBank* GetWeaponVoices();
void FreeWeaponVoices();
// Whether the voice banks exist now (makes nothing).
bool ArenaVoicesMade();
bool WeaponVoicesMade();
MatchSoundBank* GetMatchSounds();
void FreeMatchSounds();
