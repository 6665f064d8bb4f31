// The flight of a menu icon or picture: the fly-in along a cubic path after a
// start delay, the rest at its end point with a wobble, and the exit flight
// towards an anchor while it shrinks over 1000 ms. Icon3D and Picture share it.
#pragma once
#include <cstdint>

#include "engine/math/vec3.h"
#include "menulib/hot_spot_rect.h"

// The 3D points of a fly-in's cubic: path[1] start, path[2] end, path[0] and
// path[3] shape the curve.
inline constexpr int kFlightPathPoints = 4;

// Milliseconds an exit flight lasts.
inline constexpr std::uint32_t kExitFlightMs = 1000;

struct FlightPath {
  // The screen point of this frame and the size it is drawn at.
  struct Placement {
    float x = 0.0f;
    float y = 0.0f;
    float size = 0.0f;
  };

  // progress = 0, the path from `from` to `to` starting delayMs from now, with
  // the shaping points 400 pixels to the left (and the start 100 higher).
  void StartPath(std::int32_t delayMs, const Vec3* from, const Vec3* to);
  // Sets the sizes and starts a path from `from` to the screen point (x, y)
  // (depth 0.8): how screens start their icons and pictures.
  void StartMove(std::int32_t delayMs, float startSize_, float endSize_, const Vec3& from,
                 std::int32_t x, std::int32_t y);
  // Starts the exit flight delayMs from now.
  void StartClock(std::int32_t delayMs);

  // While a started path's delay has passed: advances the progress by the
  // time since its start over the divisor (at most 1) and gives the point on
  // the path plus the wobble, pulled towards the anchor by leave factor^2,
  // and size = (start size + (end size - start size) x progress) x pulse x
  // leave factor. False (nothing changed) before the start or while idle.
  bool Place(float pulse, Placement* out);
  // While an exit flight runs: leave factor = 1 - elapsed / 1000 ms; after
  // 1000 ms the flight is reset to idle (progress -1, leave factor 1).
  void StepExitClock();

  float wobbleX = 0.0f, wobbleY = 0.0f;     // pixels, set by the draw styles
  float anchorX = 320.0f, anchorY = 240.0f;  // pulled to while leaving
  HotSpotRect hotSpot;
  float startSize = 5.0f;
  float endSize = 1.0f;
  float leaveFactor = 1.0f;
  std::uint32_t exitClockStart = 0;  // TimerMs; 0 = no exit flight
  std::int32_t moving = 0;           // 1 while a path is active
  std::int32_t progressDivisor = 30000;
  float progress = -1.0f;  // -1 idle, 0 to 1 along the path
  std::uint32_t moveStart = 0;  // TimerMs at which the path begins
  Vec3 path[kFlightPathPoints] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};

// Whether TimerMs value a is later than b (wrap-safe).
inline bool TimeAfter(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::int32_t>(a - b) > 0;
}
