/*
 * Keeps keys in a doubly linked list sorted by frame and picks the keys around a time. The
 * blending is left to the result key's virtual Interpolate, so the track needs no knowledge of the
 * value type.
 */
#include "engine/keyframe/key_track.h"

#include <cmath>

KeyTrack::~KeyTrack() {
  for (Key* k = first_; k != nullptr;) {
    Key* next = k->next;
    delete k;
    k = next;
  }
  delete result_;
}

int KeyTrack::Insert(Key* key, std::int32_t frame) {
  if (key == nullptr || frame < 0) return 0;
  key->frame = frame;
  key->track = this;
  Key* after = first_;
  while (after != nullptr && after->frame <= frame) after = after->next;
  key->next = after;
  key->previous = after != nullptr ? after->previous : last_;
  if (key->previous != nullptr)
    key->previous->next = key;
  else
    first_ = key;
  if (after != nullptr)
    after->previous = key;
  else
    last_ = key;
  return 1;
}

int KeyTrack::Evaluate(float t) {
  if (result_ == nullptr || first_ == nullptr) return 0;
  // Nearest whole frame; halves go to the even frame.
  const float f = std::nearbyint(t);
  if (f >= static_cast<float>(last_->frame) || first_ == last_) {
    // The same key in every place makes the key classes copy its value, which holds the last pose.
    result_->Interpolate(last_, last_, last_, last_, 0.0f);
    return 1;
  }
  Key* to = first_;
  while (static_cast<float>(to->frame) <= f) to = to->next;
  // Before the first key, from and to are both that key, so its value is held.
  Key* from = to->previous != nullptr ? to->previous : to;
  Key* prev = from->previous != nullptr ? from->previous : from;
  Key* prev2 = prev->previous != nullptr ? prev->previous : prev;
  const float span = static_cast<float>(to->frame - from->frame);
  // The rounded frame only picks the segment: with keys at 0, 10 and 20, t = 9.6 picks 10 to 20
  // and u = -0.04.
  const float u = span != 0.0f ? (t - static_cast<float>(from->frame)) / span : 0.0f;
  result_->Interpolate(prev2, prev, from, to, u);
  return 1;
}
