#include "game/level/waypoint_walk.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/rand.h"
#include "game/level/waypoints.h"

namespace {

// A set of straight paths, each from `from` to `to` with n points.
struct PathSpec {
  Vec3 from, to;
  int points;
};

std::unique_ptr<WaypointSet> MakeSet(std::initializer_list<PathSpec> specs) {
  auto set = std::make_unique<WaypointSet>();
  for (const PathSpec& s : specs) {
    WaypointPath& p = set->paths[set->pathCount++];
    p.pointCount = s.points;
    for (int i = 0; i < s.points; ++i) {
      const float t = s.points > 1 ? float(i) / float(s.points - 1) : 0.0f;
      p.points[i] = s.from + (s.to - s.from) * t;
    }
  }
  set->LinkWaypointPaths();
  return set;
}

TEST(WaypointLinks, LinkEndsByPathDistanceWithHeightToTheFourthPower) {
  auto set = MakeSet({{Vec3(0, 0, 0), Vec3(-500, 0, 0), 3},
                      {Vec3(180, 0, 0), Vec3(700, 0, 0), 3},   // 180 level: linked
                      {Vec3(0, 14, 0), Vec3(0, 14, -600), 3}});  // 14 up: 196, not
  EXPECT_EQ(set->paths[0].linkCount[0], 1);
  EXPECT_EQ(set->paths[0].linkPath[0][0], 1);
  EXPECT_EQ(set->paths[0].linkEnd[0][0], 0);
  EXPECT_EQ(set->paths[2].linkCount[0], 0);
}

TEST(StepWaypoint, WalksPointByPointAndTurnsBackAtAnEndWithoutLinks) {
  auto set = MakeSet({{Vec3(0, 0, 0), Vec3(400, 0, 0), 4}});
  BotPath bot;
  bot.path = 0;
  bot.point = 1;
  bot.direction = kPathToLast;
  StepWaypoint(set.get(), &bot);
  EXPECT_EQ(bot.point, 2);
  StepWaypoint(set.get(), &bot);
  EXPECT_EQ(bot.point, 3);
  // At the last point without links the bot turns: towards the first point,
  // starting from the last one.
  StepWaypoint(set.get(), &bot);
  EXPECT_EQ(bot.direction, kPathToFirst);
  EXPECT_EQ(bot.point, 3);
  EXPECT_EQ(bot.path, 0);
  EXPECT_EQ(bot.goalDirected, 1);
  StepWaypoint(set.get(), &bot);
  EXPECT_EQ(bot.point, 2);
  bot.point = 0;
  StepWaypoint(set.get(), &bot);
  EXPECT_EQ(bot.direction, kPathToLast);
  EXPECT_EQ(bot.point, 0);
  // Any other direction: nothing.
  bot.direction = 7;
  StepWaypoint(set.get(), &bot);
  EXPECT_EQ(bot.point, 0);
  EXPECT_EQ(bot.direction, 7);
}

TEST(ChooseAtPathEnd, TakesARandomLinkOrTheOneNearestTheGoal) {
  // Path 0's last end (400, 0, 0) meets the first ends of paths 1 and 2.
  auto set = MakeSet({{Vec3(0, 0, 0), Vec3(400, 0, 0), 3},
                      {Vec3(450, 0, 0), Vec3(450, 0, 900), 3},
                      {Vec3(400, 0, 60), Vec3(1400, 0, 60), 3}});
  ASSERT_EQ(set->paths[0].linkCount[1], 2);
  // Without a goal: a random link; its end index becomes the direction.
  SeedRand(5);
  BotPath bot;
  bot.path = 0;
  bot.point = 2;
  bot.direction = kPathToLast;
  ChooseAtPathEnd(set.get(), &bot);
  EXPECT_TRUE(bot.path == 1 || bot.path == 2);
  EXPECT_EQ(bot.direction, 0);  // both links meet the other path's first point
  EXPECT_EQ(bot.point, 2);      // walking towards the first, from the last
  EXPECT_EQ(bot.goalDirected, 1);

  // With a goal: the link whose far end lies nearest the goal, walked from
  // its near end.
  for (const auto& c : {std::pair{Vec3(1400, 0, 60), 2}, std::pair{Vec3(450, 0, 900), 1}}) {
    BotPath seeker;
    seeker.path = 0;
    seeker.point = 2;
    seeker.direction = kPathToLast;
    seeker.hasGoal = 1;
    seeker.goalDirected = 1;
    seeker.goal = c.first;
    ChooseAtPathEnd(set.get(), &seeker);
    EXPECT_EQ(seeker.path, c.second);
    EXPECT_EQ(seeker.direction, kPathToLast);
    EXPECT_EQ(seeker.point, 0);
  }
}

TEST(PlaceOnNearestPathEnd, ChoosesTheNearestEndAndTheFirstOnTies) {
  auto set = MakeSet({{Vec3(0, 0, 0), Vec3(1000, 0, 0), 5},
                      {Vec3(2000, 0, 0), Vec3(3000, 0, 0), 5},
                      {Vec3(3000, 0, 0), Vec3(3000, 0, 1000), 5}});
  struct Case {
    Vec3 at;
    int path, direction, point;
  } cases[] = {
      {Vec3(10, 0, 5), 0, 0, 4},      // near path 0's first point
      {Vec3(1900, 0, 0), 1, 0, 4},    // path 1's first point
      {Vec3(990, 0, 0), 0, 1, 0},     // path 0's last point
      {Vec3(3000, 0, 0), 1, 1, 0},    // tie of path 1's last and path 2's first: path 1
      {Vec3(3000, 30, 900), 2, 1, 0}, // heights weigh to the fourth power
  };
  for (const Case& c : cases) {
    BotPath bot;
    bot.position = c.at;
    PlaceOnNearestPathEnd(set.get(), &bot);
    EXPECT_EQ(bot.path, c.path) << c.at.x;
    EXPECT_EQ(bot.direction, c.direction) << c.at.x;
    EXPECT_EQ(bot.point, c.point) << c.at.x;
  }
}

TEST(WaypointWalk, WithoutUsablePathsTheBotStaysPathless) {
  WaypointSet none;
  WaypointSet pointless;
  pointless.pathCount = 2;  // both paths without points
  for (WaypointSet* set : {&none, &pointless}) {
    BotPath bot;
    bot.position = Vec3(5, 0, 5);
    PlaceOnNearestPathEnd(set, &bot);
    EXPECT_EQ(bot.direction, kPathNone);
    EXPECT_EQ(bot.point, 0);
    StepWaypoint(set, &bot);
    EXPECT_EQ(bot.direction, kPathNone);
    bot.hasGoal = bot.goalDirected = 1;
    ChooseAtPathEnd(set, &bot);
    EXPECT_EQ(bot.direction, kPathNone);
  }
  // A path index beyond the set is not read: a fresh random choice.
  auto set = MakeSet({{Vec3(0, 0, 0), Vec3(100, 0, 0), 2}});
  BotPath lost;
  lost.path = 99;
  lost.direction = kPathToLast;
  lost.point = 40;
  StepWaypoint(set.get(), &lost);
  EXPECT_EQ(lost.path, 0);
  EXPECT_GE(lost.point, 0);
  EXPECT_LE(lost.point, 1);
}

}  // namespace
