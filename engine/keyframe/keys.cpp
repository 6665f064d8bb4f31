/*
 * Computes the values between keys for the three key classes. Interpolate runs on a track's result
 * key, with from and to taken from the track's list. Positions and scalars share one Hermite
 * template, which recomputes the tangents on each call and stores them in the track's own keys;
 * rotations work on quaternion logarithms and keep their tangents in the result key.
 */
#include "engine/keyframe/keys.h"

#include "engine/keyframe/tcb.h"

namespace {

// Stores k's incoming and outgoing tangents from neighbours p and n.
template <class K>
void StoreTangents(const K& p, K& k, const K& n) {
  const TcbFactors f(p, k, n);
  const auto toNext = n.value - k.value;
  const auto fromPrev = k.value - p.value;
  k.inTangent = toNext * f.InNext() + fromPrev * f.InPrev();
  k.outTangent = toNext * f.OutNext() + fromPrev * f.OutPrev();
}

// Shared Hermite evaluation of position and scalar keys.
template <class K>
void HermiteInterpolate(K& result, const Key* prev, Key* fromKey, Key* toKey, float u) {
  K& from = static_cast<K&>(*fromKey);
  K& to = static_cast<K&>(*toKey);
  // KeyTrack::Evaluate passes one key for all three outside the keyed range; there is no segment
  // to blend.
  if (prev == fromKey && fromKey == toKey) {
    result.value = from.value;
    return;
  }
  StoreTangents(static_cast<const K&>(*prev), from, to);
  // The last key stands in as its own successor, so its difference to the next key is zero.
  StoreTangents(from, to, to.next != nullptr ? static_cast<const K&>(*to.next) : to);
  const float s = Ease(from.easeFrom, to.easeTo, u);
  const float s2 = s * s, s3 = s2 * s;
  // At s = 0 only h1 is 1 and the result is from; at s = 1 only h2 is. At s = 0.5 they are 0.5,
  // 0.5, 0.125 and -0.125.
  const float h1 = 2 * s3 - 3 * s2 + 1;
  const float h2 = 3 * s2 - 2 * s3;
  const float h3 = s3 - 2 * s2 + s;
  const float h4 = s3 - s2;
  result.value = from.value * h1 + to.value * h2 + from.outTangent * h3 + to.inTangent * h4;
}

Quaternion Scaled(const Quaternion& q, float s) {
  return Quaternion(q.x * s, q.y * s, q.z * s, q.w * s);
}
Quaternion Sum(const Quaternion& a, const Quaternion& b) {
  return Quaternion(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}

// log(q⁻¹ k), with q turned to k's hemisphere first.
Quaternion LogTowards(Quaternion q, const Quaternion& k) {
  // q and -q are the same rotation; the sign with the non-negative cosine gives the shorter way
  // round.
  if (q.CosAngle(k) < 0.0f) q = Scaled(q, -1.0f);
  q.LogDifference(k);
  return q;
}

}  // namespace

void LocationKey::Interpolate(const Key*, const Key* prev, Key* from, Key* to, float u) {
  HermiteInterpolate(*this, prev, from, to, u);
}

void ScalarKey::Interpolate(const Key*, const Key* prev, Key* from, Key* to, float u) {
  HermiteInterpolate(*this, prev, from, to, u);
}

void RotationKey::Interpolate(const Key*, const Key* prevKey, Key* fromKey, Key* toKey, float u) {
  const RotationKey& from = static_cast<const RotationKey&>(*fromKey);
  const RotationKey& to = static_cast<const RotationKey&>(*toKey);
  if (prevKey == fromKey && fromKey == toKey) {
    value = from.value;
    return;
  }
  const RotationKey& prev = static_cast<const RotationKey&>(*prevKey);
  const float s = Ease(from.easeFrom, to.easeTo, u);

  // Both logarithms are taken against from.value, so they can be weighted and summed as plain
  // vectors before Exp turns them back into rotations.
  const Quaternion qp = LogTowards(prev.value, from.value);
  const Quaternion qn = LogTowards(to.value, from.value);
  const TcbFactors f(prev, from, to);
  const float a = 1.0f - f.InPrev();
  const float b = -f.InNext();
  const float c = f.OutPrev();
  const float d = f.OutNext() - 1.0f;
  Quaternion ta = Scaled(Sum(Scaled(qn, d), Scaled(qp, c)), 0.5f);
  Quaternion tb = Scaled(Sum(Scaled(qn, b), Scaled(qp, a)), 0.5f);
  ta.Exp();
  tb.Exp();
  tangentA = QuatMultiply(from.value, ta);
  tangentB = QuatMultiply(from.value, tb);
  QuatSquad(value, from.value, tangentA, tangentB, to.value, s);
}
