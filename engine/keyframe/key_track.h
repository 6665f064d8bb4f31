#pragma once

#include <cstdint>

class KeyTrack;

// Common part of a key: its place in the track, its frame and its
// Kochanek-Bartels (tension, continuity, bias) and ease parameters.
class Key {
 public:
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  virtual ~Key() = default;

  // Writes into this key the value between from (u = 0) and to (u = 1);
  // prev2 and prev are the keys before from (or from itself at the start).
  virtual void Interpolate(const Key* prev2, const Key* prev, Key* from, Key* to, float u) = 0;

  KeyTrack* track = nullptr;
  Key* next = nullptr;
  Key* previous = nullptr;
  std::int32_t frame = 0;
  float tension = 0.0f;
  float continuity = 0.0f;
  float bias = 0.0f;
  float easeTo = 0.0f;
  float easeFrom = 0.0f;
};

// Keys in frame order, and a result key of the same class that receives every
// evaluated value. The track owns its keys and its result key.
class KeyTrack {
 public:
  explicit KeyTrack(Key* result) : result_(result) {}
  KeyTrack(const KeyTrack&) = delete;
  KeyTrack& operator=(const KeyTrack&) = delete;
  ~KeyTrack();

  // Places key after every key whose frame is not greater. Refuses (0) a
  // null key or a negative frame; else the track takes ownership (1).
  int Insert(Key* key, std::int32_t frame);
  // Evaluates the track at time t into the result key. 0 without keys.
  int Evaluate(float t);

  Key* First() const { return first_; }
  Key* Last() const { return last_; }
  Key* Result() const { return result_; }

 private:
  Key* first_ = nullptr;
  Key* last_ = nullptr;
  Key* result_ = nullptr;
};
