/*
 * Owns the sounds of one bank in groups of fixed slots and plays them by group number. The
 * constructor loads everything from a path table; playing, stopping and querying then go through
 * WithSounds, which turns away bad or unloaded groups. Derived banks supply their table and may
 * override Volume, which is asked at each play.
 */
#include "game/media/sound_bank.h"

#include <new>

#include "host/rand15.h"
#include "platform/sound.h"

namespace {

// The shared sound system exists from the first bank on; this empty sound
// keeps it company to the end of the process.
void KeepSoundSystem() { static Sound processSound; }

}  // namespace

SoundBank::SoundBank(const SoundGroupPaths* table, int groups) {
  KeepSoundSystem();
  for (int t = 0; table && t < groups; ++t) {
    int index = table[t].group;
    // A group listed twice keeps its first row.
    if (index < 0 || index >= kSoundGroups || groups_[index].sounds) continue;
    Group& g = groups_[index];
    // The trailing () zeroes the slots, and null is what marks a slot as empty everywhere else.
    g.sounds = new (std::nothrow) Sound*[kSoundsPerGroup]();
    if (!g.sounds) continue;
    for (int slot = 0; slot < kSoundsPerGroup; ++slot) {
      const char* path = table[t].paths[slot];
      if (!path || !*path) continue;
      g.sounds[slot] = new (std::nothrow) Sound(path);
      // Gaps count too: paths in slots 0 and 2 give a count of 3 with slot 1 null, so loops up to
      // count still test each slot.
      g.count = slot + 1;
    }
  }
}

SoundBank::~SoundBank() {
  // Playing sounds are stopped before their objects go away.
  StopAll();
  for (Group& g : groups_) {
    if (!g.sounds) continue;
    for (int slot = 0; slot < kSoundsPerGroup; ++slot) {
      if (!g.sounds[slot]) continue;
      g.sounds[slot]->Release();
      delete g.sounds[slot];
    }
    delete[] g.sounds;
  }
}

float SoundBank::Volume() const { return -1.0f; }

SoundBank::Group* SoundBank::WithSounds(int group) {
  if (group < 0 || group >= kSoundGroups || !groups_[group].sounds) return nullptr;
  return &groups_[group];
}

int SoundBank::Play(Group& g, int index, int loop, float volume) {
  Sound* sound = g.sounds[index];
  if (!sound) return 0;
  sound->SetLoop(loop);
  sound->Play();
  float own = Volume();
  // A bank volume of 0 is a real setting and mutes; only a negative one lets the caller's through.
  sound->SetVolume(own >= 0.0f ? own : volume);
  return 1;
}

int SoundBank::PlayNext(int group, int loop, float volume) {
  Group* g = WithSounds(group);
  if (!g) return 0;
  // Moves before playing, so a fresh group of three plays slots 1, 2, 0. With a single sound the
  // cursor stays at 0.
  if (++g->cursor >= g->count) g->cursor = 0;
  return Play(*g, g->cursor, loop, volume);
}

int SoundBank::PlayAt(int group, int index, int loop, float volume) {
  Group* g = WithSounds(group);
  if (!g || index < 0 || index >= g->count) return 0;
  return Play(*g, index, loop, volume);
}

void SoundBank::ShuffleCursor(int group) {
  Group* g = WithSounds(group);
  // The count test prevents a division by zero. A draw of 12345 in a group of 7 gives 123 % 7 = 4,
  // so slot 5 plays next.
  if (g && g->count > 0) g->cursor = (host::Rand15() / 100) % g->count;
}

int SoundBank::IsGroupPlaying(int group) {
  Group* g = WithSounds(group);
  if (!g) return 0;
  int playing = 0;
  // Results are OR-ed together, so treat the return value as zero or nonzero, not as a number of
  // sounds.
  for (int slot = 0; slot < g->count; ++slot)
    if (g->sounds[slot]) playing |= g->sounds[slot]->IsPlaying();
  return playing;
}

int SoundBank::StopGroup(int group) {
  Group* g = WithSounds(group);
  if (!g) return 0;
  for (int slot = 0; slot < g->count; ++slot)
    if (g->sounds[slot] && g->sounds[slot]->IsPlaying()) g->sounds[slot]->Stop();
  return 1;
}

int SoundBank::StopAll() {
  for (int group = 0; group < kSoundGroups; ++group) StopGroup(group);
  return 1;
}

int SoundBank::Count(int group) const {
  return group >= 0 && group < kSoundGroups ? groups_[group].count : 0;
}

int SoundBank::Cursor(int group) const {
  return group >= 0 && group < kSoundGroups ? groups_[group].cursor : 0;
}

Sound* SoundBank::SoundAt(int group, int index) const {
  if (group < 0 || group >= kSoundGroups || !groups_[group].sounds) return nullptr;
  // Checked against the slot capacity, not the count; slots past the count hold null.
  if (index < 0 || index >= kSoundsPerGroup) return nullptr;
  return groups_[group].sounds[index];
}
