// What the menu screens need of the menu sound bank: the music group 0, the
// screen-leave shot in group 1. The sound banks live above this library, so
// the program installs a source that hands out the current bank behind this
// interface; without a source, or when it gives null, nothing plays.
#pragma once

inline constexpr int kMenuMusicGroup = 0;
inline constexpr int kMenuLeaveShotGroup = 1;

class MenuSounds {
 public:
  virtual ~MenuSounds() = default;
  // Whether any sound of the group is playing.
  virtual bool IsGroupPlaying(int group) = 0;
  // Plays the group's next sound (looping when loop is set) at volume 0..1.
  virtual void PlayNext(int group, bool loop, float volume) = 0;
  // Moves the group's cursor to a random place.
  virtual void ShuffleCursor(int group) = 0;
};

// Returns the menu sounds of the moment (the bank may be made on first use
// and freed when a match starts), or null.
using MenuSoundsSource = MenuSounds* (*)();

// Installs the source; null removes it.
void SetMenuSoundsSource(MenuSoundsSource source);
// The installed source's answer, or null.
MenuSounds* CurrentMenuSounds();
