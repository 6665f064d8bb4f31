// Procedural music: each track is a short loop of drums, bass, pads and a
// lead line, its key, mode, tempo, chords and patterns drawn from its seed.
#include <algorithm>
#include <cstdio>

#include "tools/mkdata/sounds.h"
#include "tools/mkdata/synth.h"
#include "tools/writers/wav_writer.h"

namespace mkdata {
namespace {

struct Style {
  int tempo;         // beats per minute
  int root;          // MIDI note of the key's root (bass octave)
  int mode;          // index into kModes
  int progression;   // index into kProgressions
  float drive;       // drum weight 0..1
  Wave lead;
};

constexpr int kModes[][7] = {
    {0, 2, 3, 5, 7, 8, 10},   // minor
    {0, 2, 4, 5, 7, 9, 11},   // major
    {0, 2, 3, 5, 7, 9, 10},   // dorian
    {0, 1, 3, 5, 7, 8, 10},   // phrygian
    {0, 2, 4, 5, 7, 9, 10},   // mixolydian
};
constexpr int kProgressions[][4] = {
    {0, 5, 3, 4}, {0, 3, 4, 0}, {0, 6, 5, 4}, {0, 4, 5, 3}, {0, 2, 3, 4}, {0, 5, 6, 4},
};

int Degree(const Style& s, int degree) {
  int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  int d = degree - octave * 7;
  return s.root + kModes[s.mode][d] + 12 * octave;
}

Buffer Kick() {
  Buffer k = Sweep(Wave::Sine, 130, 42, 0.3f);
  ExpDecay(k, 0.001f, 0.06f);
  return k;
}
Buffer Snare(Noise& rng) {
  Buffer n = WhiteNoise(rng, 0.22f, 0.7f);
  BandPass(n, 1800, 0.6f);
  ExpDecay(n, 0.001f, 0.04f);
  Buffer t = Tone(Wave::Triangle, 190, 0.12f, 0.5f);
  ExpDecay(t, 0.001f, 0.025f);
  MixInto(n, t, 0);
  return n;
}
Buffer Hat(Noise& rng, float length) {
  Buffer h = WhiteNoise(rng, length, 0.35f);
  HighPass(h, 6000);
  ExpDecay(h, 0.0005f, length * 0.15f);
  return h;
}

Buffer Track(std::uint32_t seed) {
  Noise rng(seed * 2654435761u + 17);
  Style s;
  s.tempo = 88 + int(rng.Next() % 60);
  s.root = 33 + int(rng.Next() % 12);
  s.mode = int(rng.Next() % 5);
  s.progression = int(rng.Next() % 6);
  s.drive = 0.4f + 0.6f * rng.Uniform();
  const Wave leads[] = {Wave::Square, Wave::Saw, Wave::Triangle, Wave::Sine};
  s.lead = leads[rng.Next() % 4];

  const float beat = 60.0f / float(s.tempo);
  const int bars = 8;
  const float step = beat / 4;  // sixteenth notes
  Buffer mix = Silence(bars * 4 * beat + 1.0f);

  // Drum patterns: 16 steps per bar.
  std::uint32_t kickPattern = 0x1111u | (rng.Next() & 0x0404u);
  std::uint32_t snarePattern = 0x1010u;
  std::uint32_t hatPattern = (rng.Next() & 1) ? 0xFFFFu : 0x5555u;
  Buffer kick = Kick();
  for (int bar = 0; bar < bars; ++bar)
    for (int i = 0; i < 16; ++i) {
      int at = Samples((bar * 16 + i) * step);
      std::uint32_t bit = 1u << (15 - i);
      if (kickPattern & (1u << i)) MixInto(mix, kick, at, 0.9f * s.drive);
      if (snarePattern & bit && bar > 0) MixInto(mix, Snare(rng), at, 0.6f * s.drive);
      if (hatPattern & (1u << i)) MixInto(mix, Hat(rng, (i % 4 == 2) ? 0.12f : 0.05f), at, 0.35f);
    }

  // Chords, bass and lead follow the progression, one chord a bar.
  int melody = 7 + int(rng.Next() % 5);
  for (int bar = 0; bar < bars; ++bar) {
    int chord = kProgressions[s.progression][bar % 4];
    // Pad: a triad two octaves up, slow attack.
    for (int k = 0; k < 3; ++k) {
      Buffer pad = Tone(Wave::Triangle, NoteHz(Degree(s, chord + 2 * k) + 24), 4 * beat, 0.12f);
      Adsr(pad, beat * 0.8f, beat, 0.7f, beat);
      LowPass(pad, 2500);
      MixInto(mix, pad, Samples(bar * 4 * beat));
    }
    // Bass: eighth notes on the root, a fifth on the last one.
    for (int e = 0; e < 8; ++e) {
      int note = Degree(s, chord + (e == 7 ? 4 : 0));
      Buffer b = Tone(Wave::Saw, NoteHz(note), beat * 0.45f, 0.35f);
      LowPass(b, 420);
      Adsr(b, 0.005f, 0.08f, 0.6f, 0.05f);
      MixInto(mix, b, Samples(bar * 4 * beat + e * beat / 2));
    }
    // Lead: a walk over the scale, resting now and then.
    for (int n = 0; n < 8; ++n) {
      if (rng.Next() % 4 == 0) continue;
      int move = int(rng.Next() % 5) - 2;
      melody = std::clamp(melody + move, 5, 16);
      int note = Degree(s, melody) + 12;
      float len = beat * ((rng.Next() % 3 == 0) ? 0.9f : 0.45f);
      Buffer l = Tone(s.lead, NoteHz(note), len, 0.18f);
      LowPass(l, 3200);
      Adsr(l, 0.01f, 0.1f, 0.5f, 0.08f);
      MixInto(mix, l, Samples(bar * 4 * beat + n * beat / 2));
    }
  }
  mix.resize(std::size_t(Samples(bars * 4 * beat)));
  return mix;
}

}  // namespace

std::vector<NamedFile> MakeMusic() {
  std::vector<NamedFile> out;
  for (int t = 1; t <= 13; ++t) {
    char path[32];
    std::snprintf(path, sizeof path, "music/track%02d.wav", t);
    out.push_back({path, writers::EncodeWav(ToPcm(Track(std::uint32_t(t)), 0.85f), 1, kRate)});
  }
  return out;
}

}  // namespace mkdata
