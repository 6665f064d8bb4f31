/*
 * Times a menu item's fly-in and exit by TimerMs stamps that lie a delay ahead. StartMove or
 * StartPath arms the fly-in, and Place, called once a frame, advances progress and works out the
 * point and size. StartClock arms the exit; StepExitClock turns its elapsed time into leaveFactor,
 * which the next Place reads.
 */
#include "menulib/flight_path.h"

#include <algorithm>
#include <cmath>

#include "engine/timer.h"
#include "menulib/path_cubic.h"

namespace {
// The shaping points sit this far left of the start and end.
constexpr float kShapeDx = 400.0f;
constexpr float kShapeDy = 100.0f;
constexpr float kPathEndDepth = 0.8f;
}  // namespace

void FlightPath::StartPath(std::int32_t delayMs, const Vec3* from, const Vec3* to) {
  if (from == nullptr || to == nullptr) return;
  progress = 0.0f;
  moveStart = TimerMs() + static_cast<std::uint32_t>(delayMs);
  path[1] = *from;
  path[2] = *to;
  path[0] = Vec3(from->x - kShapeDx, from->y - kShapeDy, from->z);
  path[3] = Vec3(to->x - kShapeDx, to->y, to->z);
  moving = 1;
}

void FlightPath::StartMove(std::int32_t delayMs, float startSize_, float endSize_,
                           const Vec3& from, std::int32_t x, std::int32_t y) {
  endSize = endSize_;
  startSize = startSize_;
  const Vec3 to(static_cast<float>(x), static_cast<float>(y), kPathEndDepth);
  StartPath(delayMs, &from, &to);
}

void FlightPath::StartClock(std::int32_t delayMs) {
  exitClockStart = TimerMs() + static_cast<std::uint32_t>(delayMs);
}

bool FlightPath::Place(float pulse, Placement* out) {
  const std::uint32_t now = TimerMs();
  if (!(progress >= 0.0f) || moving != 1 || !TimeAfter(now, moveStart)) return false;
  const float divisor = progressDivisor != 0 ? static_cast<float>(progressDivisor) : 1.0f;
  // moveStart stays put, so each call adds the whole time since the start and the item speeds up:
  // with divisor 30000, a call at 300 ms adds 0.01 and one at 600 ms adds 0.02.
  progress = std::min(1.0f, progress + static_cast<float>(now - moveStart) / divisor);

  const float px = PathCubic(path[0].x, path[1].x, path[2].x, path[3].x, progress);
  const float py = PathCubic(path[0].y, path[1].y, path[2].y, path[3].y, progress);
  // Wobble grows with the distance from the anchor: for (320, 240) reach is 280, so a point 280
  // pixels away gets the full wobble and one on the anchor none.
  const float reach = (anchorX + anchorY) * 0.5f;
  const float r = reach != 0.0f ? std::hypot(px - anchorX, py - anchorY) / reach : 0.0f;
  out->size = (startSize + (endSize - startSize) * progress) * pulse * leaveFactor;
  const float pull = leaveFactor * leaveFactor;
  out->x = anchorX + (px + r * wobbleX - anchorX) * pull;
  out->y = anchorY + (py + r * wobbleY - anchorY) * pull;
  return true;
}

void FlightPath::StepExitClock() {
  if (exitClockStart == 0) return;
  const std::uint32_t now = TimerMs();
  if (TimeAfter(now, exitClockStart)) {
    leaveFactor = 1.0f - static_cast<float>(now - exitClockStart) * 0.001f;
  }
  // The reset also overwrites a leaveFactor that has run below 0, and progress -1 keeps Place from
  // showing the item at full size again.
  if (TimeAfter(now, exitClockStart + kExitFlightMs)) {
    for (Vec3& p : path) p.Set(0, 0, 0);
    exitClockStart = 0;
    progress = -1.0f;
    moveStart = 0;
    leaveFactor = 1.0f;
    moving = 0;
  }
}
