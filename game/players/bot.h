// Bots: computer players that walk the bot paths, get themselves out of
// places they are stuck in, and shoot at enemies in sight. addbot (in
// bot_setup.h) makes one; Player::UpdateBot runs its brain every frame.
#pragma once
#include <cstdint>

#include "engine/math/vec3.h"

class Game;
class Player;

// Brain states: start (after addbot and every reset), walking, killed.
inline constexpr std::int32_t kBrainStart = 0;
inline constexpr std::int32_t kBrainWalk = 2;
inline constexpr std::int32_t kBrainKilled = 7;

inline constexpr float kBotQuickLookRange = 600.0f;
inline constexpr float kBotSightStart = 25.0f;    // the sight line starts this far out
inline constexpr float kBotSightReach = 1.5f;     // of the distance to the enemy
inline constexpr float kBotSightTolerance = 37.5f;  // a hit this near the enemy sees him
inline constexpr std::uint32_t kBotStillLimitMs = 8000;
inline constexpr std::uint32_t kBotRunPeriodMs = 12000;
inline constexpr std::uint32_t kBotWaypointCheckMs = 1000;
inline constexpr float kBotWaypointCheckDistance = 100.0f;

// Whether `from` sees `enemy`: a sweep from kBotSightStart out towards the
// enemy, kBotSightReach times the distance long, meets something within
// kBotSightTolerance of the enemy's position. Players' meshes are only hit
// while they are in the collision list's extra entries.
bool BotSeesEnemy(const Vec3& from, const Vec3& enemy);

// Whether the bot may shoot at the other player: not itself, present, and of
// the other team unless every player plays for himself.
bool BotMayTarget(const Game* game, const Player* bot, const Player* other);
