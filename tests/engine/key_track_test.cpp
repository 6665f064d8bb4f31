/*
 * Exercises keyframe tracks for scalars, locations and rotations, plus the Ease curve. A track is
 * built around a result key of the right type, Insert links further keys into it in frame order,
 * and Evaluate writes the value for a time into the result key. Callers must check that Evaluate
 * returned 1 before they read Result.
 */
#include "engine/keyframe/key_track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/keyframe/keys.h"
#include "engine/keyframe/tcb.h"
#include "engine/math/vec3.h"

namespace {

// A scalar track with (frame, value) keys and every TCB and ease value 0.
KeyTrack* ScalarTrack(std::initializer_list<std::pair<int, float>> keys) {
  // The key given to the constructor is where Evaluate leaves its answer; it is not one of the
  // track's keyframes.
  auto* track = new KeyTrack(new ScalarKey);
  for (const auto& [frame, value] : keys) {
    auto* k = new ScalarKey;
    k->value = value;
    track->Insert(k, frame);
  }
  return track;
}

// Returns the value by copy, because the next Evaluate writes to the same result key.
float At(KeyTrack& track, float t) {
  EXPECT_EQ(track.Evaluate(t), 1);
  return static_cast<const ScalarKey*>(track.Result())->value;
}

TEST(KeyTrack, InsertKeepsFrameOrderAndRefusesBadKeys) {
  KeyTrack track(new ScalarKey);
  Key* keys[4] = {new ScalarKey, new ScalarKey, new ScalarKey, new ScalarKey};
  EXPECT_EQ(track.Insert(keys[0], 10), 1);
  EXPECT_EQ(track.Insert(keys[1], 0), 1);
  EXPECT_EQ(track.Insert(keys[2], 5), 1);
  EXPECT_EQ(track.Insert(keys[3], 5), 1);  // after the first key of frame 5
  // Walking forwards and backwards checks both link chains, since a wrong previous pointer would
  // not show in the first walk.
  std::vector<Key*> order;
  for (Key* k = track.First(); k != nullptr; k = k->next) order.push_back(k);
  EXPECT_EQ(order, (std::vector<Key*>{keys[1], keys[2], keys[3], keys[0]}));
  std::vector<Key*> backwards;
  for (Key* k = track.Last(); k != nullptr; k = k->previous) backwards.push_back(k);
  EXPECT_EQ(backwards, (std::vector<Key*>{keys[0], keys[3], keys[2], keys[1]}));
  EXPECT_EQ(keys[2]->track, &track);

  EXPECT_EQ(track.Insert(nullptr, 3), 0);
  // This key can live on the stack only because the negative frame makes Insert refuse it, so the
  // track never takes it over.
  ScalarKey refused;
  EXPECT_EQ(track.Insert(&refused, -1), 0);
  EXPECT_EQ(track.First(), keys[1]);
}

TEST(KeyTrack, EvaluateWithoutKeysOrResultFails) {
  KeyTrack empty(new ScalarKey);
  EXPECT_EQ(empty.Evaluate(0), 0);
  KeyTrack noResult(nullptr);
  noResult.Insert(new ScalarKey, 0);
  EXPECT_EQ(noResult.Evaluate(0), 0);
}

TEST(KeyTrack, ScalarHermiteThroughKeys) {
  struct Case {
    float t, value;
  };
  KeyTrack* line = ScalarTrack({{0, 0}, {10, 10}});
  KeyTrack* peak = ScalarTrack({{0, 0}, {10, 10}, {20, 0}});
  const Case lineCases[] = {{5, 5}, {12, 10}, {-3, 0}, {0, 0}, {10, 10}};
  for (const Case& c : lineCases) EXPECT_NEAR(At(*line, c.t), c.value, 1e-5f) << c.t;
  // At the peak the slopes on both sides cancel, so the tangent there is 0 while the end key keeps
  // a tangent of 10. Halfway, the Hermite curve gives 5 + 0.125 x (10 - 0) = 6.25 instead of 5.
  // Times outside the keys take the nearest end value.
  const Case peakCases[] = {{5, 6.25f}, {15, 6.25f}, {10, 10}, {20, 0}, {25, 0}};
  for (const Case& c : peakCases) EXPECT_NEAR(At(*peak, c.t), c.value, 1e-5f) << c.t;
  delete line;
  delete peak;
}

TEST(KeyTrack, FrameChoiceRoundsHalfToEven) {
  // The segment is chosen by the nearest whole frame, halves to even:
  // 2.5 picks frame 2 and still interpolates, 3.5 picks 4 and clamps.
  KeyTrack* two = ScalarTrack({{0, 0}, {3, 30}});
  EXPECT_NEAR(At(*two, 2.5f), 25, 1e-4f);
  // 2.51 rounds to frame 3, the last key, so the value jumps to 30 where interpolation would give
  // 25.1.
  EXPECT_NEAR(At(*two, 2.51f), 30, 1e-4f);
  EXPECT_NEAR(At(*two, 0.5f), 5, 1e-4f);
  delete two;
}

TEST(KeyTrack, LocationKeysInterpolateComponentwise) {
  KeyTrack track(new LocationKey);
  const Vec3 values[] = {{0, 0, 0}, {10, -10, 2}};
  for (int i = 0; i < 2; ++i) {
    auto* k = new LocationKey;
    k->value = values[i];
    track.Insert(k, i * 10);
  }
  ASSERT_EQ(track.Evaluate(5), 1);
  const Vec3 v = static_cast<const LocationKey*>(track.Result())->value;
  EXPECT_NEAR(v.x, 5, 1e-5f);
  EXPECT_NEAR(v.y, -5, 1e-5f);
  EXPECT_NEAR(v.z, 1, 1e-5f);
}

TEST(KeyTrack, RotationKeysTakeTheShortWay) {
  KeyTrack track(new RotationKey);
  Quaternion q;
  q.FromAxisAngle(Vec3(0, 1, 0), 0.5f);
  // q and -q are the same rotation. Blending them without flipping one sign would pass near zero
  // halfway, so the track has to notice the negative cosine between them.
  const Quaternion values[] = {q, Quaternion(-q.x, -q.y, -q.z, -q.w)};
  for (int i = 0; i < 2; ++i) {
    auto* k = new RotationKey;
    k->value = values[i];
    track.Insert(k, i * 10);
  }
  for (float t : {2.0f, 5.0f, 8.0f}) {
    ASSERT_EQ(track.Evaluate(t), 1);
    const Quaternion& r = static_cast<const RotationKey*>(track.Result())->value;
    // The absolute value accepts either sign of the result, as both mean the same rotation.
    EXPECT_NEAR(std::fabs(r.CosAngle(q)), 1, 1e-5f) << t;
  }
}

TEST(KeyTrack, RotationKeysHitTheirKeysAndTurnOneWay) {
  KeyTrack track(new RotationKey);
  for (int i = 0; i < 3; ++i) {
    auto* k = new RotationKey;
    k->value.FromAxisAngle(Vec3(0, 0, 1), 0.6f * static_cast<float>(i));
    track.Insert(k, i * 10);
  }
  float lastAngle = -1;
  for (int t = 0; t <= 20; ++t) {
    ASSERT_EQ(track.Evaluate(static_cast<float>(t)), 1);
    const Quaternion& r = static_cast<const RotationKey*>(track.Result())->value;
    EXPECT_NEAR(r.x, 0, 1e-6f);
    EXPECT_NEAR(r.y, 0, 1e-6f);
    // z and w hold the sine and cosine of half the angle, hence the factor 2.
    const float angle = 2 * std::atan2(r.z, r.w);
    EXPECT_GE(angle, lastAngle - 1e-6f) << t;
    // Exact angles are required only at the keys, 0.6 radians per 10 frames; between them the
    // angle just must not run backwards.
    if (t % 10 == 0) {
      EXPECT_NEAR(angle, 0.06f * static_cast<float>(t), 1e-5f) << t;
    }
    lastAngle = angle;
  }
}

TEST(Ease, Table) {
  struct Case {
    float a, b, u, out;
  };
  // Ease-in alone gives 0.5 x 0.5 = 0.25 and ease-out alone mirrors it, 1 - 0.25 = 0.75. The pair
  // (2, 2) shrinks to (0.5, 0.5), whose symmetric curve passes through 0.5.
  const Case cases[] = {
      {0, 0, 0.3f, 0.3f},     // identity
      {1, 0, 0.5f, 0.25f},    // ease-in only
      {0, 1, 0.5f, 0.75f},    // ease-out only
      {2, 2, 0.5f, 0.5f},     // sums above 1 are scaled down
      {0.5f, 0.5f, 1.0f, 1},  // ends at 1
  };
  for (const Case& c : cases) EXPECT_NEAR(Ease(c.a, c.b, c.u), c.out, 1e-6f);
}

}  // namespace
