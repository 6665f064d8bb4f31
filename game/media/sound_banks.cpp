// The five banks of the program: their path tables, volumes and singletons.
#include <new>

#include "game/records/settings.h"
#include "game/media/sound_bank.h"

namespace {

// Group 0 uses all eight slots, so a ninth track would not compile without raising
// kSoundsPerGroup. Slots not listed in group 1 are null, which gives it a count of 1.
const SoundGroupPaths kMenuPaths[] = {
    {0,
     {"sound.dat/music/track02.wav", "sound.dat/music/track13.wav", "sound.dat/music/track01.wav",
      "sound.dat/music/track05.wav", "sound.dat/music/track07.wav", "sound.dat/music/track09.wav",
      "sound.dat/music/track10.wav", "sound.dat/music/track04.wav"}},
    {1, {"sound.dat/sound/GUNFIRE.WAV"}},  // the shot played when a screen is left
};

// Seven tracks leave the last slot null. As PlayNext moves first, an unshuffled bank opens with
// track06 and reaches track03 only after track12.
const SoundGroupPaths kMatchMusicPaths[] = {
    {0,
     {"sound.dat/music/track03.wav", "sound.dat/music/track06.wav", "sound.dat/music/track07.wav",
      "sound.dat/music/track08.wav", "sound.dat/music/track10.wav", "sound.dat/music/track11.wav",
      "sound.dat/music/track12.wav"}},
};

// One group per arena voice group.
const SoundGroupPaths kArenaVoicePaths[] = {
    {0, {"DATA/VOICE/MENU/ENGlish/arenas/BUNKER.WAV"}},
    {1, {"DATA/VOICE/MENU/ENGlish/arenas/GLOOMY.WAV"}},
    {2, {"DATA/VOICE/MENU/ENGlish/arenas/IRISH.WAV"}},
    {3, {"DATA/VOICE/MENU/ENGlish/arenas/HILLTOP.WAV"}},
    {4, {"DATA/VOICE/MENU/ENGlish/arenas/GHETTO.WAV"}},
};

// One group per rifle, in catalogue order.
const SoundGroupPaths kWeaponVoicePaths[] = {
    {0, {"DATA/VOICE/MENU/ENGlish/weapons/PATT75.WAV"}},
    {1, {"DATA/VOICE/MENU/ENGlish/weapons/PATX100.WAV"}},
    {2, {"DATA/VOICE/MENU/ENGlish/weapons/SAR110.WAV"}},
    {3, {"DATA/VOICE/MENU/ENGlish/weapons/SAR125.WAV"}},
    {4, {"DATA/VOICE/MENU/ENGlish/weapons/SAT90.WAV"}},
    {5, {"DATA/VOICE/MENU/ENGlish/weapons/SAT100.WAV"}},
    {6, {"DATA/VOICE/MENU/ENGlish/weapons/SAG110.WAV"}},
    {7, {"DATA/VOICE/MENU/ENGlish/weapons/SAG125.WAV"}},
};

// The group number comes from each row's first field, so rows may change places, but the order of
// paths within a row is the index PlayAt takes. In the gun group, for example, 0 is the empty
// click and 1 the shot; swapping them would swap the sounds for callers that use indexes.
const SoundGroupPaths kMatchPaths[] = {
    {MatchSoundHits,
     {"sound.dat/sound/HITFACE.WAV", "sound.dat/sound/HITTREE.WAV", "sound.dat/sound/HITSKIN.WAV",
      "sound.dat/sound/HITGRND1.WAV", "sound.dat/sound/HITGRND2.WAV", "sound.dat/sound/HITGRND3.WAV",
      "sound.dat/sound/HITGRND4.WAV"}},
    {MatchSoundGun, {"sound.dat/sound/GUNEMPTY.WAV", "sound.dat/sound/GUNFIRE.WAV"}},
    {MatchSoundWalk,
     {"sound.dat/sound/WOODWLK1.WAV", "sound.dat/sound/WOODWLK2.WAV", "sound.dat/sound/WOODWLK3.WAV",
      "sound.dat/sound/WOODWLK4.WAV", "sound.dat/sound/WOODWLK5.WAV", "sound.dat/sound/WOODWLK6.WAV"}},
    {MatchSoundRun,
     {"sound.dat/sound/WOODRUN1.WAV", "sound.dat/sound/WOODRUN2.WAV", "sound.dat/sound/WOODRUN3.WAV",
      "sound.dat/sound/WOODRUN4.WAV", "sound.dat/sound/WOODRUN5.WAV", "sound.dat/sound/WOODRUN6.WAV"}},
    {MatchSoundHitOut,
     {"DATA/SOUND/HITOUT1.WAV", "DATA/SOUND/HITOUT2.WAV", "DATA/SOUND/HITOUT3.WAV", "DATA/SOUND/HITOUT4.WAV",
      "DATA/SOUND/HITOUT5.WAV"}},
    {MatchSoundAmbience, {"sound.dat/sound/ENV.WAV"}},
    {MatchSoundCountdown, {"DATA/SOUND/ONE.WAV", "DATA/SOUND/TWO.WAV", "DATA/SOUND/THREE.WAV"}},
};

// Takes the array by reference so that N is deduced from the table: adding a row needs no count
// changed elsewhere, and passing a plain pointer does not compile.
template <std::size_t N>
constexpr int Groups(const SoundGroupPaths (&)[N]) {
  return int(N);
}

// A bank made on first use and deleted by its free function.
template <class Bank>
struct Singleton {
  // Every bank type gets its own static pointer. It is returned by reference so that Get and Free
  // change the same variable. Being a plain pointer, it deletes nothing at exit; a bank lives
  // until its free function is called.
  static Bank*& Pointer() {
    static Bank* bank = nullptr;
    return bank;
  }
  static Bank* Get() {
    Bank*& bank = Pointer();
    // If the allocation fails the pointer stays null, so the next call tries again.
    if (!bank) bank = new (std::nothrow) Bank;
    return bank;
  }
  // Only looks at the pointer, whereas Get would build the bank and load all its sounds.
  static bool Made() { return Pointer() != nullptr; }
  static void Free() {
    Bank*& bank = Pointer();
    // Deleting null does nothing, so a second Free is harmless. Pointers handed out by Get before
    // this call are dead afterwards.
    delete bank;
    // Lets the next Get build a new bank, with its sounds loaded again and its cursors back at 0.
    bank = nullptr;
  }
};

}  // namespace

// The base constructor does all the loading, so a new bank class needs just a table and, if
// wanted, a Volume.
MenuSoundBank::MenuSoundBank() : SoundBank(kMenuPaths, Groups(kMenuPaths)) {}
// Read at each play, so a changed setting is picked up by the next sound started, and the volume
// argument of PlayNext and PlayAt is ignored unless this is negative.
float MenuSoundBank::Volume() const { return GetMusicVolume(); }

MatchMusicBank::MatchMusicBank() : SoundBank(kMatchMusicPaths, Groups(kMatchMusicPaths)) {}
float MatchMusicBank::Volume() const { return GetMusicVolume(); }

// With no Volume override the base's -1 applies, and each call's own volume is used.
ArenaVoiceBank::ArenaVoiceBank() : SoundBank(kArenaVoicePaths, Groups(kArenaVoicePaths)) {}

WeaponVoiceBank::WeaponVoiceBank() : SoundBank(kWeaponVoicePaths, Groups(kWeaponVoicePaths)) {}

MatchSoundBank::MatchSoundBank() : SoundBank(kMatchPaths, Groups(kMatchPaths)) {}
float MatchSoundBank::Volume() const { return GetEffectsVolume(); }

// The first call loads the whole table before it returns, so its cost falls wherever that call is
// made.
MenuSoundBank* GetMenuSounds() { return Singleton<MenuSoundBank>::Get(); }
void FreeMenuSounds() { Singleton<MenuSoundBank>::Free(); }
MatchMusicBank* GetMatchMusic() { return Singleton<MatchMusicBank>::Get(); }
void FreeMatchMusic() { Singleton<MatchMusicBank>::Free(); }
ArenaVoiceBank* GetArenaVoices() { return Singleton<ArenaVoiceBank>::Get(); }
void FreeArenaVoices() { Singleton<ArenaVoiceBank>::Free(); }
WeaponVoiceBank* GetWeaponVoices() { return Singleton<WeaponVoiceBank>::Get(); }
void FreeWeaponVoices() { Singleton<WeaponVoiceBank>::Free(); }
// Lets a caller ask about or stop voices without loading a bank just to find it silent.
bool ArenaVoicesMade() { return Singleton<ArenaVoiceBank>::Made(); }
bool WeaponVoicesMade() { return Singleton<WeaponVoiceBank>::Made(); }
MatchSoundBank* GetMatchSounds() { return Singleton<MatchSoundBank>::Get(); }
void FreeMatchSounds() { Singleton<MatchSoundBank>::Free(); }
