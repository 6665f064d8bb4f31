/*
 * Tests WAV loading, the Sound class and what is really heard. The WavFile tests patch generated
 * files; the Sounds tests inspect a sound's state and its first voice in this process. The
 * SoundWithoutDevice and SoundMix tests need another OpenAL Soft configuration, so each runs
 * twice: the parent writes a tone and starts the same test in a child process, and the child plays
 * it. For SoundMix the child records to a file, which the parent then reads through Mix and
 * measures in 10 ms windows.
 */
#include "platform/sound.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/audio_device.h"
#include "platform/wav_file.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"
#include "tools/writers/wav_writer.h"

namespace {

// Sound tests run on OpenAL Soft's null output unless told otherwise; the
// children that test other outputs get their own configuration.
const int kNullOutput =
    std::getenv("MARKSPLAT_TEST_CHILD") ? 0 : setenv("ALSOFT_DRIVERS", "null", 0);

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the file is complete before a caller
// opens it.
void WriteBytes(const std::string& path, const writers::Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A sine tone of 16-bit mono samples.
std::vector<std::int16_t> Tone(double hz, int rate, double seconds, double amplitude = 0.5) {
  // The count is truncated to whole samples: 8000 Hz for 0.01 s gives 80.
  std::vector<std::int16_t> samples(std::size_t(rate * seconds));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // An amplitude of up to 1 stays within 16 bits, as the peak is then 32767; the default 0.5
    // peaks near 16384.
    samples[i] =
        std::int16_t(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * double(i) / rate)));
  }
  return samples;
}

std::string WriteTone(const ScratchDir& dir, const std::string& name, double hz, double seconds,
                      int rate = 22050) {
  const std::string path = dir.File(name);
  WriteBytes(path, writers::EncodeWav(Tone(hz, rate, seconds), 1, rate));
  return path;
}

// Dereferences Body(), which is null after Release, so call it only on a loaded sound; at(0)
// throws if there is no voice.
host::AudioBuffer& Voice(const Sound& sound) { return *sound.Body()->voices.at(0); }

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST(WavFile, HeaderAndDataAreReadAsTheyStand) {
  ScratchDir dir;
  struct Case {
    const char* name;
    int patchAt;  // -1: no patch
    const char* patch;
    int patchSize;
    bool loads;
  };
  // Offsets are those of the plain 44-byte WAV header: 20 format tag, 22 channels, 24 rate, 34
  // bits per sample, 36 data chunk id. Values are little-endian, so 18 00 means 24 bits. The 8-bit
  // row loads although the other fields still describe 16-bit samples, so the reader must not
  // insist that they agree.
  const Case cases[] = {
      {"plain", -1, nullptr, 0, true},
      {"capital DATA", 36, "DATA", 4, true},
      {"LIST chunk", 36, "LIST", 4, false},
      {"8 bits", 34, "\x08\x00", 2, true},
      {"24 bits", 34, "\x18\x00", 2, false},
      {"3 channels", 22, "\x03\x00", 2, false},
      {"no channels", 22, "\x00\x00", 2, false},
      {"not PCM", 20, "\x03\x00", 2, false},
      {"rate 0", 24, "\x00\x00\x00\x00", 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = writers::EncodeWav(Tone(441, 8000, 0.01), 1, 8000);
    // The size is passed explicitly because several patches contain zero bytes, which would end a
    // C string early.
    if (c.patchAt >= 0) std::memcpy(bytes.data() + c.patchAt, c.patch, std::size_t(c.patchSize));
    const std::string path = dir.File("case.wav");
    WriteBytes(path, bytes);
    WavSound wav;
    EXPECT_EQ(ReadWavFile(path.c_str(), wav), c.loads);
    if (c.loads) {
      EXPECT_EQ(wav.size, bytes.size() - kWavHeaderBytes);
    }
  }
}

TEST(WavFile, DataSizeIsCutToTheBytesTheFileHolds) {
  ScratchDir dir;
  auto bytes = writers::EncodeWav(Tone(441, 8000, 0.01), 1, 8000);  // 80 samples
  // Offset 40 holds the data size. It now claims almost 2 GB while the file has 80 samples of 2
  // bytes, so 160 is the size to expect.
  const std::uint32_t huge = 0x7FFFFFF0;
  std::memcpy(bytes.data() + 40, &huge, 4);
  WriteBytes(dir.File("long.wav"), bytes);
  WavSound wav;
  ASSERT_TRUE(ReadWavFile(dir.File("long.wav").c_str(), wav));
  EXPECT_EQ(wav.size, 160u);

  // Bytes 40 to 43 are the data size field, so 43 bytes lose the last byte of it.
  bytes.resize(43);  // shorter than its header
  WriteBytes(dir.File("short.wav"), bytes);
  EXPECT_FALSE(ReadWavFile(dir.File("short.wav").c_str(), wav));
  EXPECT_FALSE(ReadWavFile(dir.File("missing.wav").c_str(), wav));
}

class Sounds : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the test body from running, so the tests below can rely on an open
  // device.
  void SetUp() override {
    if (!SoundSystem::Get()->IsReady()) GTEST_SKIP() << "no audio output (ALSOFT_DRIVERS=null)";
  }
  ScratchDir dir;
};

TEST_F(Sounds, LoadGivesAReadySoundAtFullVolume) {
  Sound sound(WriteTone(dir, "a.wav", 441, 0.1).c_str());
  ASSERT_TRUE(sound.IsReady());
  EXPECT_EQ(sound.NotReady(), 0);
  EXPECT_EQ(sound.GetFrequency(), 22050);
  EXPECT_EQ(sound.GetVolume(), 1.0f);
  EXPECT_EQ(sound.GetLoop(), 0);
  EXPECT_STREQ(sound.Body()->fileName.get(), dir.File("a.wav").c_str());

  Sound missing(dir.File("missing.wav").c_str());
  EXPECT_FALSE(missing.IsReady());
  EXPECT_EQ(missing.Play(), 0);
  // A default-constructed sound becomes usable through Load, and Release takes it back to having
  // no body; calls such as Play then return 0 rather than needing a null check by the caller.
  Sound empty;
  EXPECT_EQ(empty.NotReady(), 1);
  EXPECT_EQ(empty.Load(dir.File("a.wav").c_str()), 1);
  empty.Release();
  EXPECT_EQ(empty.Body(), nullptr);
  EXPECT_EQ(empty.NotReady(), 1);
  EXPECT_EQ(empty.Play(), 0);
}

TEST_F(Sounds, VolumeFollowsThePerceptualCurveAndIsClamped) {
  Sound sound(WriteTone(dir, "a.wav", 441, 0.1).c_str());
  ASSERT_TRUE(sound.IsReady());
  // Each row is the input, the volume GetVolume reports and the voice's level in hundredths of a
  // decibel. The levels fit -10000 * (1 - v)^4: 0.5 gives -625 and 0.9 gives -1. Input outside 0
  // to 1 is clamped, and NaN counts as 0.
  const std::pair<float, std::pair<float, int>> cases[] = {{0.5f, {0.5f, -625}},
                                                           {2.0f, {1.0f, 0}},
                                                           {-1.0f, {0.0f, -10000}},
                                                           {0.9f, {0.9f, -1}},
                                                           {std::nanf(""), {0.0f, -10000}}};
  for (auto [in, expected] : cases) {
    sound.SetVolume(in);
    EXPECT_EQ(sound.GetVolume(), expected.first) << in;
    EXPECT_EQ(Voice(sound).Volume(), expected.second) << in;
  }
  // Play ramps up to the stored volume.
  sound.SetVolume(0.5f);
  // The ramp has to be over when Play returns, since the voice is read straight afterwards and
  // must already be at -625.
  ASSERT_EQ(sound.Play(), 1);
  EXPECT_EQ(Voice(sound).Volume(), -625);
  EXPECT_EQ(sound.GetVolume(), 0.5f);
}

TEST_F(Sounds, FrequencyAndPanAreClamped) {
  Sound sound(WriteTone(dir, "a.wav", 441, 0.1).c_str());
  // Pairs of requested and resulting rate; the accepted range is 100 to 100000 Hz, and the getter
  // and the voice must agree.
  const std::pair<int, int> frequencies[] = {{50, 100}, {200000, 100000}, {44100, 44100}};
  for (auto [in, out] : frequencies) {
    sound.SetFrequency(in);
    EXPECT_EQ(sound.GetFrequency(), out);
    EXPECT_EQ(Voice(sound).Frequency(), out);
  }
  // Pan is clamped to -1 at the low end and scaled by 10000 for the voice, so -3 becomes -10000
  // and 0.25 becomes 2500.
  sound.SetPan(-3.0f);
  EXPECT_EQ(Voice(sound).Pan(), -10000);
  sound.SetPan(0.25f);
  EXPECT_EQ(Voice(sound).Pan(), 2500);
}

TEST_F(Sounds, PlayStopAndRestartFromTheBeginning) {
  Sound sound(WriteTone(dir, "long.wav", 441, 3.0).c_str());
  ASSERT_EQ(sound.IsPlaying(), 0);  // never started
  ASSERT_EQ(sound.Play(), 1);
  EXPECT_EQ(sound.IsPlaying(), 1);
  SleepMs(150);
  const std::uint32_t advanced = Voice(sound).Position();
  EXPECT_GT(advanced, 0u);
  ASSERT_EQ(sound.Play(), 1);  // again: from the beginning
  // Read right after the restart, so far less than the earlier 150 ms can have been played.
  EXPECT_LT(Voice(sound).Position(), advanced);
  EXPECT_EQ(sound.Stop(), 1);
  EXPECT_EQ(sound.IsPlaying(), 0);
  // Stop also rewinds, unlike Pause, which keeps the position.
  EXPECT_EQ(Voice(sound).Position(), 0u);
  EXPECT_EQ(sound.Body()->playing, 0);
}

TEST_F(Sounds, ASoundThatEndsIsNoLongerPlaying) {
  Sound sound(WriteTone(dir, "short.wav", 441, 0.05).c_str());
  ASSERT_EQ(sound.Play(), 1);
  // Waits for at most 100 * 10 ms, about a second, for a 50 ms sound, and leaves as soon as it has
  // ended.
  for (int i = 0; i < 100 && sound.IsPlaying(); ++i) SleepMs(10);
  EXPECT_EQ(sound.IsPlaying(), 0);
  EXPECT_EQ(sound.Body()->playing, 0);
  EXPECT_EQ(sound.Play(), 1);  // and plays again
}

TEST_F(Sounds, SetLoopKeepsThePositionOfAPlayingSound) {
  Sound sound(WriteTone(dir, "long.wav", 441, 3.0).c_str());
  ASSERT_EQ(sound.Play(), 1);
  SleepMs(150);
  const std::uint32_t before = Voice(sound).Position();
  sound.SetLoop(1);
  EXPECT_EQ(sound.GetLoop(), 1);
  // The tone lasts 3 s, so the position cannot have wrapped here; a smaller value would mean that
  // changing the loop flag had restarted the sound.
  EXPECT_GE(Voice(sound).Position(), before);
  EXPECT_EQ(sound.IsPlaying(), 1);
}

TEST_F(Sounds, PauseKeepsThePositionAndResumeGoesOn) {
  Sound sound(WriteTone(dir, "long.wav", 441, 3.0).c_str());
  ASSERT_EQ(sound.Play(), 1);
  SleepMs(150);
  ASSERT_EQ(sound.Pause(), 1);
  ASSERT_EQ(sound.Body()->paused, 1);
  // The position saved in the body is compared with the voice after a further 50 ms, which shows
  // that the voice really stands still.
  const std::uint32_t paused = sound.Body()->pausedPosition;
  EXPECT_GT(paused, 0u);
  EXPECT_EQ(Voice(sound).Volume(), 0);  // the volume is set again after pausing
  SleepMs(50);
  EXPECT_EQ(Voice(sound).Position(), paused);
  ASSERT_EQ(sound.Resume(), 1);
  EXPECT_GE(Voice(sound).Position(), paused);
  EXPECT_EQ(sound.IsPlaying(), 1);
}

TEST_F(Sounds, HundredsOfSoundsLoadAndPlayFromThePool) {
  const std::string path = WriteTone(dir, "tick.wav", 441, 0.02);
  std::vector<std::unique_ptr<Sound>> sounds;
  for (int i = 0; i < 400; ++i) sounds.push_back(std::make_unique<Sound>(path.c_str()));
  int started = 0;
  // Each sound is stopped before the next one starts, so one voice at a time is enough and all 400
  // must start.
  for (auto& sound : sounds) {
    ASSERT_TRUE(sound->IsReady());
    started += sound->Play();
    sound->Stop();
  }
  EXPECT_EQ(started, 400);
  // All at once: the pool plays what it can; the rest are refused, not lost.
  started = 0;
  // Play returns 1 or 0, so the sum is the number of sounds that got a voice.
  for (auto& sound : sounds) started += sound->Play();
  EXPECT_GE(started, 200);
  // Stopping them all gives the voices back, so even the last sound, which may have been refused
  // above, can play.
  for (auto& sound : sounds) sound->Stop();
  EXPECT_EQ(sounds.back()->Play(), 1);
}

// Runs the calling test again in a fresh process with OpenAL Soft configured by
// `config` (written to alsoft.conf in dir); true when the child passed.
bool RunWithAudioConfig(const ScratchDir& dir, const std::string& config) {
  std::ofstream(dir.File("alsoft.conf")) << config;
  // The child is a separate process and learns the directory only through MARKSPLAT_SOUND_DIR,
  // which ChildDir reads; exit code 0 counts as passed.
  return testsupport::RunTestInChild(testsupport::CurrentTestName(),
                                     {{"ALSOFT_CONF", dir.File("alsoft.conf")},
                                      {"ALSOFT_DRIVERS", ""},
                                      {"MARKSPLAT_SOUND_DIR", dir.Path()}}) == 0;
}

std::string ChildDir() {
  const char* dir = std::getenv("MARKSPLAT_SOUND_DIR");
  // getenv returns null for an unset variable, and a std::string must not be built from null.
  return dir ? dir : "";
}

TEST(SoundWithoutDevice, SoundsAreSilentAndConstructionSucceeds) {
  // The parent takes this branch and returns; the checks below it run in the child, where no
  // device could be opened.
  if (!testsupport::ChildRun()) {
    ScratchDir dir;
    WriteTone(dir, "a.wav", 441, 0.1);
    // The wave output without a file cannot open: no device at all.
    ASSERT_TRUE(RunWithAudioConfig(dir, "drivers=wave\n"));
    return;
  }
  EXPECT_FALSE(SoundSystem::Get()->IsReady());
  Sound sound((ChildDir() + "/a.wav").c_str());
  EXPECT_EQ(sound.NotReady(), 1);
  EXPECT_EQ(sound.Play(), 0);
  EXPECT_EQ(sound.IsPlaying(), 0);
  EXPECT_EQ(sound.Stop(), 0);
  sound.SetVolume(0.5f);  // harmless
  sound.Release();
}

// The mix OpenAL Soft's wave output recorded: levels of 10 ms windows and the
// rate of zero crossings, from the first channel.
struct Mix {
  int rate = 0;
  std::vector<float> samples;  // the first channel
  std::vector<float> second;   // the second channel, when there is one

  // Reads 16-bit PCM or 32-bit float WAV data and returns false for anything else. Samples are
  // appended, so call it on a fresh Mix.
  bool Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    int channels = 0, bits = 0, format = 0;
    // Starts after the 12-byte RIFF header and steps from chunk to chunk, each with a 4-byte id
    // and a 4-byte size.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
      std::uint32_t size = 0;
      std::memcpy(&size, &bytes[at + 4], 4);
      const std::string id(reinterpret_cast<const char*>(&bytes[at]), 4);
      const std::size_t body = at + 8;
      if (id == "fmt ") {
        format = bytes[body] | bytes[body + 1] << 8;
        channels = bytes[body + 2];
        std::memcpy(&rate, &bytes[body + 4], 4);
        bits = bytes[body + 14];
        if (format == 0xFFFE) format = bytes[body + 24];  // extensible: the sub-format
      } else if (id == "data") {
        // The frame size comes from the fmt chunk, which must therefore come first; without it the
        // size is 0 and the read fails. Two channels of 32 bits make 8 bytes.
        const std::size_t frame = std::size_t(channels * bits / 8);
        if (frame == 0) return false;
        // Runs to the end of the file rather than to the chunk's stated size, and drops an
        // incomplete last frame.
        for (std::size_t p = body; p + frame <= bytes.size(); p += frame) {
          for (int c = 0; c < std::min(channels, 2); ++c) {
            float v = 0;
            if (format == 3 && bits == 32) {
              std::memcpy(&v, &bytes[p + std::size_t(c) * 4], 4);
            } else if (format == 1 && bits == 16) {
              std::int16_t i16;
              std::memcpy(&i16, &bytes[p + std::size_t(c) * 2], 2);
              v = float(i16) / 32768.0f;
            } else {
              return false;
            }
            (c == 0 ? samples : second).push_back(v);
          }
        }
        return true;
      }
      // Chunks are padded to an even length: one with a 5-byte body moves on by 8 + 5 + 1 = 14.
      at = body + size + (size & 1);
    }
    return false;
  }

  // Runs of windows louder than `threshold`: (first window, window count).
  std::vector<std::pair<int, int>> Segments(float threshold = 0.01f) const {
    std::vector<std::pair<int, int>> out;
    // 10 ms of samples, 480 at 48000 Hz; a shorter remainder at the end is not examined.
    const std::size_t window = std::size_t(rate / 100);
    int start = -1, index = 0;
    for (std::size_t at = 0; at + window <= samples.size(); at += window, ++index) {
      const bool loud = Level(index, 1) > threshold;
      if (loud && start < 0) start = index;
      if (!loud && start >= 0) {
        out.emplace_back(start, index - start);
        start = -1;
      }
    }
    // Closes a run that is still loud in the last window. Loud windows 10 to 39 are reported as
    // (10, 30).
    if (start >= 0) out.emplace_back(start, index - start);
    return out;
  }

  float Level(int firstWindow, int windows) const { return Level(samples, firstWindow, windows); }

  // Root mean square of the given windows, cut off at the end of the channel; a range wholly past
  // the end gives 0. A full-cycle sine of amplitude 0.5 measures about 0.354.
  float Level(const std::vector<float>& channel, int firstWindow, int windows) const {
    const std::size_t window = std::size_t(rate / 100);
    double sum = 0;
    const std::size_t begin = std::size_t(firstWindow) * window;
    const std::size_t end = std::min(channel.size(), begin + std::size_t(windows) * window);
    for (std::size_t i = begin; i < end; ++i) sum += double(channel[i]) * channel[i];
    return end > begin ? float(std::sqrt(sum / double(end - begin))) : 0.0f;
  }

  // The middle half of a segment, away from its edges.
  float SegmentLevel(std::pair<int, int> s, bool secondChannel = false) const {
    // For segment (10, 30) this measures 15 windows from window 17; the minimum of 1 keeps very
    // short segments measurable.
    return Level(secondChannel ? second : samples, s.first + s.second / 4,
                 std::max(1, s.second / 2));
  }

  double Hz(std::pair<int, int> s) const {
    const std::size_t window = std::size_t(rate / 100);
    const std::size_t begin = std::size_t(s.first + s.second / 4) * window;
    const std::size_t end = begin + std::size_t(std::max(1, s.second / 2)) * window;
    int crossings = 0;
    for (std::size_t i = begin + 1; i < end && i < samples.size(); ++i) {
      crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    }
    // A sine changes sign twice per period, hence the division by 2: 132 crossings in 150 ms give
    // 440 Hz.
    return crossings / 2.0 / (double(end - begin) / rate);
  }
};

std::string WaveConfig(const ScratchDir& dir) {
  return "drivers=wave\n[wave]\nfile=" + dir.File("mix.wav") + "\n";
}

// Parent side: writes the tone, runs the calling test's child on the wave
// output and reads what it mixed.
bool RecordedMix(const std::string& toneName, double seconds, Mix& mix) {
  ScratchDir dir;
  WriteTone(dir, toneName, 441, seconds);
  // The mix is read only if the child passed. The child opens the tone by the same file name, so
  // toneName must match the one in its script.
  return RunWithAudioConfig(dir, WaveConfig(dir)) && mix.Read(dir.File("mix.wav"));
}

// Child side: plays `script` on the wave output, then closes it so the file is complete.
template <typename Script>
void RecordInChild(Script script) {
  ASSERT_TRUE(SoundSystem::Get()->IsReady());
  SleepMs(100);
  script(ChildDir());
  // The script's sounds are its own locals and are gone by now, so none outlives the device.
  host::CloseAudioDevice();
}

// Child side: plays the 2 s tone twice for 300 ms, 200 ms apart; `before` sets
// the sound up for each round.
void PlayToneTwice(const std::function<void(Sound&, int round)>& before) {
  RecordInChild([&](const std::string& d) {
    Sound sound((d + "/tone.wav").c_str());
    ASSERT_TRUE(sound.IsReady());
    for (int round = 0; round < 2; ++round) {
      // Runs before Play, so the setting holds from the first sample of the round; the silence
      // after Stop is what lets Segments tell the rounds apart.
      before(sound, round);
      ASSERT_EQ(sound.Play(), 1);
      SleepMs(300);
      sound.Stop();
      SleepMs(200);
    }
  });
}

TEST(SoundMix, APlayedSoundIsHeardAtItsVolumeAndAStoppedOneIsSilent) {
  if (testsupport::ChildRun()) {
    PlayToneTwice([](Sound& sound, int round) { sound.SetVolume(round == 0 ? 1.0f : 0.5f); });
    return;
  }
  Mix mix;
  ASSERT_TRUE(RecordedMix("tone.wav", 2.0, mix));
  const auto segments = mix.Segments();
  ASSERT_EQ(segments.size(), 2u);
  for (auto s : segments) {  // each stop cut the 2 s tone after about 300 ms
    EXPECT_GE(s.second, 20);
    EXPECT_LT(s.second, 120);
  }
  const float ratio = mix.SegmentLevel(segments[1]) / mix.SegmentLevel(segments[0]);
  // Levels are amplitudes, so hundredths of a decibel are divided by 2000: 10^(-0.3125) is about
  // 0.487.
  EXPECT_NEAR(ratio, std::pow(10.0, -625 / 2000.0), 0.03);  // volume 0.5 is -6.25 dB
  EXPECT_GT(mix.SegmentLevel(segments[0]), 0.1f);
}

TEST(SoundMix, ALoopedSoundGoesOnAndAnUnloopedOneEnds) {
  if (testsupport::ChildRun()) {
    RecordInChild([](const std::string& d) {
      Sound sound((d + "/blip.wav").c_str());
      sound.SetLoop(1);
      ASSERT_EQ(sound.Play(), 1);
      SleepMs(500);
      EXPECT_EQ(sound.IsPlaying(), 1);
      sound.Stop();
      SleepMs(200);
      sound.SetLoop(0);
      ASSERT_EQ(sound.Play(), 1);
      // Far longer than the 60 ms sound, so it must have ended by itself before IsPlaying is
      // asked.
      SleepMs(400);
      EXPECT_EQ(sound.IsPlaying(), 0);
    });
    return;
  }
  Mix mix;
  ASSERT_TRUE(RecordedMix("blip.wav", 0.06, mix));
  const auto segments = mix.Segments();
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_GE(segments[0].second, 40);  // eight and more rounds of the 60 ms sound
  // 60 ms fills about 6 windows; the limit of 9 leaves room for the edges but not for a second
  // round.
  EXPECT_LE(segments[1].second, 9);   // once
}

TEST(SoundMix, TheFrequencyChangesThePitch) {
  if (testsupport::ChildRun()) {
    // The file is stored at 22050 Hz, so 44100 plays it twice as fast and moves 441 Hz to 882 Hz.
    // The 2 s tone then lasts 1 s, still longer than the 300 ms round.
    PlayToneTwice([](Sound& sound, int round) { sound.SetFrequency(round == 0 ? 22050 : 44100); });
    return;
  }
  Mix mix;
  ASSERT_TRUE(RecordedMix("tone.wav", 2.0, mix));
  const auto segments = mix.Segments();
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_NEAR(mix.Hz(segments[0]), 441, 20);
  EXPECT_NEAR(mix.Hz(segments[1]), 882, 40);
}

TEST(SoundMix, PanMovesASoundToOneSide) {
  if (testsupport::ChildRun()) {
    PlayToneTwice([](Sound& sound, int round) { sound.SetPan(round == 0 ? 1.0f : -1.0f); });
    return;
  }
  Mix mix;
  ASSERT_TRUE(RecordedMix("tone.wav", 2.0, mix));
  ASSERT_FALSE(mix.second.empty());
  // Segments looks at the first channel only, which is nearly silent while the sound is on the
  // right, so the larger of both channels is used to find the rounds.
  Mix louder = mix;  // either channel, to find where the sound plays
  for (std::size_t i = 0; i < louder.samples.size(); ++i) {
    louder.samples[i] = std::max(std::fabs(mix.samples[i]), std::fabs(mix.second[i]));
  }
  const auto segments = louder.Segments();
  ASSERT_EQ(segments.size(), 2u);
  // Right, then left: the far side is well below the near one.
  EXPECT_LT(mix.SegmentLevel(segments[0]), 0.25f * mix.SegmentLevel(segments[0], true));
  EXPECT_LT(mix.SegmentLevel(segments[1], true), 0.25f * mix.SegmentLevel(segments[1]));
}

}  // namespace
