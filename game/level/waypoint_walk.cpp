/*
 * Moves a bot over the waypoint paths by rewriting the path, point and direction in its BotPath.
 * StepWaypoint changes the point by one and hands over to ChooseAtPathEnd when the path is used up
 * or cannot be walked, while PlaceOnNearestPathEnd picks a path from the bot's position. Each new
 * choice goes through Start, which checks the path and sets the entry point, and StartRandom is
 * the fallback. The set is only read here, so the links must be made beforehand for a bot to find
 * them.
 */
#include "game/level/waypoint_walk.h"

#include "engine/rand.h"
#include "game/level/waypoints.h"

namespace {

// The index is held against both pathCount and the array size, and a count above 0 makes
// pointCount - 1 a valid last index for the callers.
bool Walkable(const WaypointSet* set, int path) {
  return set != nullptr && path >= 0 && path < set->pathCount && path < kMaxWaypointPaths &&
         set->paths[path].pointCount > 0;
}

// Sets path and direction and the point the walk starts from; a path without
// points (or none) leaves the bot pathless.
void Start(const WaypointSet* set, BotPath* bot, int path, int direction) {
  if (!Walkable(set, path) || (direction != kPathToFirst && direction != kPathToLast)) {
    bot->direction = kPathNone;
    bot->point = 0;
    return;
  }
  bot->path = path;
  bot->direction = direction;
  // On a path of 10 points, walking to the first starts at point 9 and walking to the last starts
  // at point 0.
  bot->point = direction == kPathToFirst ? set->paths[path].pointCount - 1 : 0;
}

void StartRandom(const WaypointSet* set, BotPath* bot) {
  if (set == nullptr || set->pathCount <= 0) {
    Start(set, bot, -1, kPathNone);
    return;
  }
  // The draw may hit a path without points; Start then leaves the bot pathless and the next
  // StepWaypoint chooses again.
  const int path = Rand() % set->pathCount;
  const int direction = Rand() % 2;
  Start(set, bot, path, direction);
}

int LinkCount(const WaypointPath& path, int end) {
  const int n = path.linkCount[end];
  return n < 0 ? 0 : n > kMaxEndLinks ? kMaxEndLinks : n;
}

}  // namespace

void StepWaypoint(WaypointSet* set, BotPath* bot) {
  if (set == nullptr || bot == nullptr) return;
  switch (bot->direction) {
    case kPathNone:
      ChooseAtPathEnd(set, bot);
      break;
    case kPathToFirst:
      if (!Walkable(set, bot->path) || bot->point <= 0)
        ChooseAtPathEnd(set, bot);
      else
        bot->point -= 1;
      break;
    case kPathToLast:
      if (!Walkable(set, bot->path) || bot->point >= set->paths[bot->path].pointCount - 1)
        ChooseAtPathEnd(set, bot);
      else
        bot->point += 1;
      break;
    default:
      break;
  }
}

void ChooseAtPathEnd(WaypointSet* set, BotPath* bot) {
  if (set == nullptr || bot == nullptr) return;
  if (!Walkable(set, bot->path)) {
    StartRandom(set, bot);
    return;
  }
  const WaypointPath& current = set->paths[bot->path];
  // On a path of one point, point 0 is both ends and counts as the first, so only that end's links
  // are used.
  const int end = bot->point == 0 ? 0 : 1;
  const int links = LinkCount(current, end);

  if (bot->hasGoal != 0 && bot->goalDirected != 0) {
    float best = kWaypointSearchLimit;
    int bestPath = -1, bestEnd = -1;
    for (int k = 0; k < links; ++k) {
      const int p = current.linkPath[end][k];
      const int j = current.linkEnd[end][k];
      if (!Walkable(set, p) || (j != 0 && j != 1)) continue;
      // A link that enters at one end is judged by the opposite end, where the bot would come out.
      const float d = PathDistance(PathEndPoint(set->paths[p], j == 0 ? 1 : 0) - bot->goal);
      // The strict comparison keeps the earlier link on a tie and never accepts a distance that is
      // not a number.
      if (d < best) {
        best = d;
        bestPath = p;
        bestEnd = j;
      }
    }
    if (bestPath >= 0)
      Start(set, bot, bestPath, bestEnd == 0 ? kPathToLast : kPathToFirst);
    else
      StartRandom(set, bot);
    return;
  }

  // The first choice is therefore random, and later ones take the branch above as long as the bot
  // has a goal.
  bot->goalDirected = 1;
  if (links > 0) {
    const int k = Rand() % links;
    Start(set, bot, current.linkPath[end][k], current.linkEnd[end][k]);
  } else {
    // A bot at point 9 of 10 that was heading for the last point turns to kPathToFirst, and Start
    // puts it on point 9 again, so it does not jump.
    const int flipped = bot->direction == kPathToFirst ? kPathToLast : kPathToFirst;
    Start(set, bot, bot->path, flipped);
  }
}

void PlaceOnNearestPathEnd(WaypointSet* set, BotPath* bot) {
  if (set == nullptr || bot == nullptr) return;
  float best = kWaypointSearchLimit;
  int bestPath = -1, bestEnd = -1;
  const int paths = set->pathCount < kMaxWaypointPaths ? set->pathCount : kMaxWaypointPaths;
  for (int p = 0; p < paths; ++p) {
    if (!Walkable(set, p)) continue;
    for (int end = 0; end < 2; ++end) {
      const float d = PathDistance(PathEndPoint(set->paths[p], end) - bot->position);
      if (d < best) {
        best = d;
        bestPath = p;
        bestEnd = end;
      }
    }
  }
  if (bestPath >= 0)
    Start(set, bot, bestPath, bestEnd);
  else
    StartRandom(set, bot);
}
