/*
 * Exercises the five sound banks: how many sounds their groups hold, how the cursor picks the next
 * one, which volume applies and what bad indexes do. The getters create a shared bank on first use
 * and the Free functions drop it, so the fixture frees them all after each test to give the next
 * one fresh cursors. Tests that depend on a sound really playing rerun themselves in a child
 * process with a recording output. The rest check return values and state without a device.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/records/settings.h"
#include "game/media/sound_bank.h"
#include "platform/sound.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/child_process.h"
#include "tools/writers/wav_writer.h"

namespace {

// Runs a test inside a scratch directory holding loose WAV files at the
// banks' paths (half a second of tone each), and returns to where it was.
class SoundBankTest : public ::testing::Test {
 protected:
  // 11025 samples at 22050 per second make the half second. The wave is a ramp from -10000 to 9600
  // that repeats every 50 samples, about 441 Hz. "sound.dat" is a plain directory here, so the
  // banks' paths lead to loose files.
  void SetUp() override {
    std::vector<std::int16_t> tone(11025);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = std::int16_t((i % 50) * 400 - 10000);
    writers::Bytes wav = writers::EncodeWav(tone, 1, 22050);
    for (const char* path : {"sound.dat/music/track03.wav", "sound.dat/music/track06.wav",
                             "sound.dat/sound/ENV.WAV", "DATA/VOICE/MENU/ENGlish/weapons/SAR110.WAV"}) {
      // This path is relative while dir_.Write puts the file inside the scratch directory; the two
      // agree because the fixture has made that directory the current one.
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      dir_.Write(path, wav.data(), wav.size());
    }
  }
  // The banks are shared by the whole process. Left alive, they would carry cursors and loaded
  // sounds into the next test.
  void TearDown() override {
    FreeMatchMusic();
    FreeMatchSounds();
    FreeWeaponVoices();
    FreeMenuSounds();
    FreeArenaVoices();
  }

  // Tests that need sounds really playing run again in a child process whose
  // output records to a WAV file (the tests' own output has no device). True
  // in the parent, which then only checks the child's result.
  bool RanInChildWithSound() {
    // In the child this returns false, so the test body runs there; the parent goes on to start
    // that child and returns true, which makes the caller leave early.
    if (testsupport::ChildRun()) return false;
    std::string conf = dir_.File("alsoft.conf");
    std::string text = "drivers=wave\n[wave]\nfile=" + dir_.File("mix.wav") + "\n";
    dir_.Write("alsoft.conf", text.data(), text.size());
    EXPECT_EQ(testsupport::RunTestInChild(testsupport::CurrentTestName(),
                                          {{"ALSOFT_CONF", conf}, {"ALSOFT_DRIVERS", ""}}),
              0);
    return true;
  }

  // A missing sound, body or file name gives an empty string, so a comparison fails with a
  // readable message instead of a crash.
  static std::string FileOf(const Sound* s) {
    return s && s->Body() && s->Body()->fileName ? s->Body()->fileName.get() : "";
  }

  ScratchDir dir_{ScratchDir::kEnter};
};

// Each list has one count per group, and unused groups must report 0.
TEST_F(SoundBankTest, GroupsHoldTheirTablesPaths) {
  if (RanInChildWithSound()) return;
  struct Case {
    SoundBank* bank;
    std::vector<int> counts;
  } cases[] = {
      {GetMenuSounds(), {8, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {GetMatchMusic(), {7, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {GetArenaVoices(), {1, 1, 1, 1, 1, 0, 0, 0, 0, 0}},
      {GetWeaponVoices(), {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
      {GetMatchSounds(), {7, 2, 6, 6, 5, 1, 3, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.bank, nullptr);
    for (int g = 0; g < kSoundGroups; ++g) EXPECT_EQ(c.bank->Count(g), c.counts[std::size_t(g)]) << g;
  }
  EXPECT_EQ(FileOf(GetMatchSounds()->SoundAt(MatchSoundAmbience, 0)), "sound.dat/sound/ENV.WAV");
}

// The cursor moves before the sound is chosen, so the first call on a new bank plays index 1, not
// 0. Six more calls take it through 2, 3, 4, 5, 6 and back to 0.
TEST_F(SoundBankTest, PlayNextAdvancesTheCursorFirst) {
  if (RanInChildWithSound()) return;
  MatchMusicBank* music = GetMatchMusic();
  ASSERT_EQ(music->PlayNext(0, 0, 1.0f), 1);
  EXPECT_EQ(music->Cursor(0), 1);
  Sound* played = music->SoundAt(0, 1);
  EXPECT_EQ(FileOf(played), "sound.dat/music/track06.wav");
  EXPECT_TRUE(played->IsReady());
  EXPECT_EQ(music->IsGroupPlaying(0), 1);
  EXPECT_EQ(music->StopGroup(0), 1);
  EXPECT_EQ(music->IsGroupPlaying(0), 0);
  for (int i = 0; i < 6; ++i) music->PlayNext(0, 0, 1.0f);
  EXPECT_EQ(music->Cursor(0), 0);  // wrapped after the seventh track
}

// With a single sound, both shuffling and advancing have to land on index 0 again.
TEST_F(SoundBankTest, AmbienceShufflesToItsOnlySoundAndReportsPlaying) {
  if (RanInChildWithSound()) return;
  MatchSoundBank* effects = GetMatchSounds();
  effects->ShuffleCursor(MatchSoundAmbience);
  EXPECT_EQ(effects->Cursor(MatchSoundAmbience), 0);
  EXPECT_EQ(effects->IsGroupPlaying(MatchSoundAmbience), 0);
  EXPECT_EQ(effects->PlayNext(MatchSoundAmbience, 0, 1.0f), 1);
  EXPECT_NE(effects->IsGroupPlaying(MatchSoundAmbience), 0);
  EXPECT_EQ(effects->StopAll(), 1);
  EXPECT_EQ(effects->IsGroupPlaying(MatchSoundAmbience), 0);
}

// The same volume argument means different things: voices play at the caller's 0.7, while match
// sounds ignore 0.9 for the effects setting of 0.3, and the menu's group 1 takes the music setting
// of 0.6. The settings are made before any sound is played.
TEST_F(SoundBankTest, TheBankDecidesTheVolume) {
  SetEffectsVolume(0.3f);
  SetMusicVolume(0.6f);
  WeaponVoiceBank* voices = GetWeaponVoices();
  ASSERT_EQ(voices->PlayNext(1, 0, 0.7f), 1);  // cursor 0 -> 0: the only sound
  EXPECT_FLOAT_EQ(voices->SoundAt(1, 0)->GetVolume(), 0.7f);
  MatchSoundBank* effects = GetMatchSounds();
  ASSERT_EQ(effects->PlayAt(MatchSoundGun, 1, 0, 0.9f), 1);
  EXPECT_FLOAT_EQ(effects->SoundAt(MatchSoundGun, 1)->GetVolume(), 0.3f);
  // PlayAt chose index 1 but left the cursor alone; PlayNext is what moves it.
  EXPECT_EQ(effects->Cursor(MatchSoundGun), 0);
  ASSERT_EQ(GetMenuSounds()->PlayAt(1, 0, 0, 1.0f), 1);
  EXPECT_FLOAT_EQ(GetMenuSounds()->SoundAt(1, 0)->GetVolume(), 0.6f);
  EXPECT_FLOAT_EQ(voices->Volume(), -1.0f);
}

TEST_F(SoundBankTest, OutOfRangeGroupsAndIndexesDoNothing) {
  MatchSoundBank* effects = GetMatchSounds();
  // -1 and 10 lie outside the ten groups, while 7 and 9 are valid numbers whose groups are empty
  // in this bank.
  for (int group : {-1, 7, 9, 10}) {
    EXPECT_EQ(effects->PlayNext(group, 0, 1.0f), 0) << group;
    EXPECT_EQ(effects->PlayAt(group, 0, 0, 1.0f), 0) << group;
    EXPECT_EQ(effects->IsGroupPlaying(group), 0) << group;
    EXPECT_EQ(effects->StopGroup(group), 0) << group;
    // There is no result to check; returning is the test, as an empty group offers no sound count
    // to pick from or divide by.
    effects->ShuffleCursor(group);
  }
  // Index 3 is already past the last countdown sound.
  for (int index : {-1, 3, 8, 1000}) EXPECT_EQ(effects->PlayAt(MatchSoundCountdown, index, 0, 1.0f), 0) << index;
}

TEST_F(SoundBankTest, BanksAreMadeOnceAndFreedHarmlessly) {
  MenuSoundBank* menu = GetMenuSounds();
  EXPECT_EQ(GetMenuSounds(), menu);
  FreeMenuSounds();
  // The second call finds no bank left and must do nothing.
  FreeMenuSounds();
  FreeArenaVoices();  // never made
  // After being freed, the bank is made again on request. Its address is not compared with the old
  // one, since the allocator may hand out the same memory.
  EXPECT_NE(GetMenuSounds(), nullptr);
  // A bank of the program's own, as the start-up's memory test makes.
  SoundBank* test = new (std::nothrow) MenuSoundBank;
  ASSERT_NE(test, nullptr);
  // Deleting through the base pointer relies on SoundBank having a virtual destructor.
  delete test;
}

}  // namespace
