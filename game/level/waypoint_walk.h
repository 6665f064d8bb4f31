// Walking the bot paths: a bot steps from point to point along its path,
// and at a path end takes a linked path (at random, or the one whose far end
// lies nearest its goal) or turns back. A new bot starts at the path end
// nearest to it. Steering towards the current point is the bot's own.
#pragma once
#include <cstdint>

#include "engine/math/vec3.h"

struct WaypointSet;

// Path ends farther than this (by PathDistance) are never the nearest.
inline constexpr float kWaypointSearchLimit = 99999.0f;

// Path directions of a bot.
inline constexpr std::int32_t kPathNone = -1;        // no path to walk
inline constexpr std::int32_t kPathToFirst = 0;      // towards point 0
inline constexpr std::int32_t kPathToLast = 1;       // towards the last point

// The fields of a bot that the walk reads and writes; the player embeds one.
struct BotPath {
  std::int32_t path = -1;       // index into the set's paths
  std::int32_t point = 0;       // index of the current point on the path
  std::int32_t direction = kPathNone;
  std::uint8_t hasGoal = 0;
  std::uint8_t goalDirected = 0;  // the next choice heads for the goal
  Vec3 goal{0.0f, 0.0f, 0.0f};
  Vec3 position{0.0f, 0.0f, 0.0f};  // the bot's body position, set by its owner
};

// Advances the point one step in the bot's direction; at the end it walks
// towards (or without a direction) ChooseAtPathEnd picks what follows.
void StepWaypoint(WaypointSet* set, BotPath* bot);

// At a path end (point 0 is the first end, any other point the last): with a
// goal and goal-directed, the linked path whose far end is nearest the goal,
// else a random path and direction; without, a random link of that end
// (which also makes the next choice goal-directed), or back along the same
// path when the end has none. The point becomes the new path's last point
// when walking towards the first, else 0. No usable path leaves the bot
// pathless (direction kPathNone).
void ChooseAtPathEnd(WaypointSet* set, BotPath* bot);

// Puts the bot on the path end nearest its position (the first found on
// ties), direction the end's index; none within reach: a random path and
// direction. Point as in ChooseAtPathEnd.
void PlaceOnNearestPathEnd(WaypointSet* set, BotPath* bot);
