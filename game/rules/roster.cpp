/*
 * Holds the slots and teams of the match in process-wide arrays and draws the scoreboard from
 * them. Slots are filled from player profiles or from network data, hits are then counted into the
 * slot and, for a local profile, into its lasting record as well. Filling a slot from a profile
 * does not set its team, so teams are assigned separately. Ranking and drawing consider only slots
 * that hold a player on a valid team.
 */
#include "game/rules/roster.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/font.h"
#include "game/hud/game_fonts.h"
#include "game/hud/hud.h"
#include "game/records/record_tables.h"
#include "host/text1251.h"

namespace {

RosterSlot g_slots[kRosterSlots];
Team g_teams[kRosterTeams];
float g_boardX = 10.0f, g_boardY = 10.0f, g_boardScale = 1.0f;

const char* Nobody() { return W1251F("Никто"); }

bool ValidSlot(int slot) { return slot >= 0 && slot < kRosterSlots; }
bool ValidTeam(int team) { return team >= 0 && team < kRosterTeams; }

void CopyName(char (&to)[kRosterNameSize], const char* from) {
  std::snprintf(to, sizeof to, "%s", from != nullptr ? from : "");
}

PlayerProfile* Profile(std::int32_t index) { return GetPlayerProfiles().Get(index); }

// Ranked: a player profile or a network player, on a team.
bool Ranked(const RosterSlot& s) {
  // Nobody is -1 and a network player -10, so a plain test for a negative index would drop network
  // players.
  return (s.profile >= 0 || s.profile == kProfileNetwork) && ValidTeam(s.team);
}

// Takes the profile into the slot with zero counts; a valid row counts a game.
void TakeProfile(int slot, std::int32_t profile) {
  // The team stays as it was; RosterSetTeam or RosterSetTeams changes it.
  RosterSlot& s = g_slots[slot];
  s.profile = profile;
  s.hitsScored = s.hitsTaken = 0;
  PlayerProfile* p = Profile(profile);
  if (p == nullptr) {
    CopyName(s.name, Nobody());
    return;
  }
  // Counted on every call, so setting the same slot twice adds two games to the profile.
  p->games += 1;
  // One byte longer than the stored nickname and zeroed, so the copy ends in a terminator even
  // when the nickname fills its whole field.
  char nickname[sizeof p->nickname + 1] = {};
  std::memcpy(nickname, p->nickname, sizeof p->nickname);
  CopyName(s.name, nickname);
}

int Truncated(float v) { return int(v); }

void Print(Font* font, RenderDevice* device, float x, float y, float scale, const char* text) {
  FontPrint(font, device, x, y, scale, text);
}

// Width of the text at the given scale, whole pixels.
int WidthAt(Font* font, float scale, const char* text) {
  if (font == nullptr) return 0;
  // The width is measured at the font's own scale, so that is swapped for the measurement and put
  // back for other users of the font.
  const float own = font->scale;
  font->scale = scale;
  const int w = Truncated(FontTextWidth(font, text));
  font->scale = own;
  return w;
}

}  // namespace

const RosterSlot* GetRosterSlot(int slot) { return ValidSlot(slot) ? &g_slots[slot] : nullptr; }
const Team* GetTeam(int team) { return ValidTeam(team) ? &g_teams[team] : nullptr; }

void RosterInit(const std::int32_t profiles[kRosterSlots]) {
  for (int i = 0; i < kRosterSlots; ++i) TakeProfile(i, profiles != nullptr ? profiles[i] : kProfileNobody);
}

void TeamSet(int team, const char* name, float r, float g, float b) {
  if (!ValidTeam(team)) return;
  CopyName(g_teams[team].name, name);
  g_teams[team].colour = Vec3(r, g, b);
  // Hands the score back to the members' hit sum until TeamSetScore gives a value of 0 or more.
  g_teams[team].score = -1;
}

void RosterSetTeams(const std::int32_t teams[kRosterSlots]) {
  if (teams == nullptr) return;
  // Values are stored unchecked; a slot with a team other than 0 or 1 is kept but is neither
  // ranked nor drawn.
  for (int i = 0; i < kRosterSlots; ++i) g_slots[i].team = teams[i];
}

void RosterSetSlot(int slot, std::int32_t profile) {
  if (ValidSlot(slot)) TakeProfile(slot, profile);
}

void RosterSetTeam(int slot, int team) {
  if (ValidSlot(slot)) g_slots[slot].team = team;
}

void RosterSetNetSlot(int slot, int team, const char* name, int hitsScored, int hitsTaken) {
  if (!ValidSlot(slot)) return;
  RosterSlot& s = g_slots[slot];
  // No profile is looked up, so no game is counted and later hits stay in the slot only.
  s.profile = kProfileNetwork;
  s.team = team;
  CopyName(s.name, name);
  s.hitsScored = hitsScored;
  s.hitsTaken = hitsTaken;
}

void RosterClearSlot(int slot) {
  if (!ValidSlot(slot)) return;
  RosterSlot& s = g_slots[slot];
  s.profile = kProfileNobody;
  s.team = 0;
  CopyName(s.name, Nobody());
  s.hitsScored = s.hitsTaken = 0;
}

void CountHit(int slot, int scored) {
  // Callers may pass -1 for a player they did not find; the hit is then dropped.
  if (!ValidSlot(slot)) return;
  RosterSlot& s = g_slots[slot];
  PlayerProfile* p = s.profile >= 0 ? Profile(s.profile) : nullptr;
  // Leaves out empty slots and rows that no longer exist, while a network slot goes on with a null
  // p.
  if (p == nullptr && s.profile != kProfileNetwork) return;
  if (scored == 0) {
    s.hitsTaken += 1;
    if (p != nullptr) p->losses += 1;
  } else {
    s.hitsScored += 1;
    if (p != nullptr) p->wins += 1;
  }
}

void TeamSetScore(int team, int score) {
  if (ValidTeam(team)) g_teams[team].score = score;
}

float ScoreOf(int hitsScored, int hitsTaken) {
  // Five hits scored and three taken give 5.5 - 2.7 = 2.8. Without a hit scored, the result is
  // zero or negative.
  return float(hitsScored) * 1.1f - float(hitsTaken) * 0.9f;
}

int BestSlot() {
  int best = -1;
  // Starts far below real scores, so a slot with 0 scored and 4 taken (-3.6) can still be the
  // best.
  float bestScore = -1e9f;
  for (int i = 0; i < kRosterSlots; ++i) {
    const RosterSlot& s = g_slots[i];
    if (!Ranked(s)) continue;
    const float score = ScoreOf(s.hitsScored, s.hitsTaken);
    // Strictly greater, so the first slot keeps the lead on a tie.
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

const char* SlotName(int slot) { return ValidSlot(slot) ? g_slots[slot].name : Nobody(); }
std::int32_t SlotProfile(int slot) { return ValidSlot(slot) ? g_slots[slot].profile : 0; }
std::int32_t SlotHits(int slot) { return ValidSlot(slot) ? g_slots[slot].hitsScored : 0; }
std::int32_t SlotHitsTaken(int slot) { return ValidSlot(slot) ? g_slots[slot].hitsTaken : 0; }

void SetScoreboardX(float x) { g_boardX = x; }
void SetScoreboardY(float y) { g_boardY = y; }
void SetScoreboardScale(float scale) { g_boardScale = scale; }
float ScoreboardX() { return g_boardX; }
float ScoreboardY() { return g_boardY; }
float ScoreboardScale() { return g_boardScale; }

void DrawScoreboard(RenderDevice* device, Font* font) {
  const float x = g_boardX, s = g_boardScale;
  float y = g_boardY;
  const char* heads[3] = {W1251F("Счет"), W1251F("Побед"), W1251F("Пораж.")};
  const float headX[3] = {256.0f, 236.0f, 276.0f}, headY[3] = {0.0f, 15.0f, 15.0f};
  for (int t = 0; t < kRosterTeams; ++t) {
    const Team& team = g_teams[t];
    std::vector<int> members;
    int sum = 0;
    for (int i = 0; i < kRosterSlots; ++i)
      if (Ranked(g_slots[i]) && g_slots[i].team == t) {
        members.push_back(i);
        sum += g_slots[i].hitsScored;
      }
    // A team without members leaves y alone, so the next team moves up into its place.
    if (members.empty()) continue;
    char number[16];
    // A score of 0 is shown as set; only a negative one falls back to the sum of hits.
    std::snprintf(number, sizeof number, "%d", team.score >= 0 ? team.score : sum);
    Print(font, device, x, y - 4.0f * s, 1.4f * s, number);
    Print(font, device, x + 40.0f * s, y, 1.2f * s, team.name);
    // Each head is centred on its column by moving it left by half its measured width.
    for (int h = 0; h < 3; ++h)
      Print(font, device, x + headX[h] * s - float(WidthAt(font, 0.6f * s, heads[h])) * 0.5f,
            y + headY[h] * s, 0.6f * s, heads[h]);
    y += 32.0f * s;
    // The members were gathered in slot order and the sort is stable, so equal scores stay in that
    // order.
    std::stable_sort(members.begin(), members.end(), [](int a, int b) {
      return ScoreOf(g_slots[a].hitsScored, g_slots[a].hitsTaken) >
             ScoreOf(g_slots[b].hitsScored, g_slots[b].hitsTaken);
    });
    for (int i : members) {
      const RosterSlot& m = g_slots[i];
      DrawColouredSquare(device, x + 40.0f * s, y + 8.0f * s, 8.0f * s, 8.0f * s, team.colour.x,
                         team.colour.y, team.colour.z);
      Print(font, device, x + 56.0f * s, y, s, m.name);
      std::snprintf(number, sizeof number, "%d", m.hitsScored);
      Print(font, device, x + 230.0f * s, y + 4.0f * s, 0.8f * s, number);
      std::snprintf(number, sizeof number, "%d", m.hitsTaken);
      Print(font, device, x + 270.0f * s, y + 4.0f * s, 0.8f * s, number);
      y += 17.0f * s;
    }
    // At scale 1 a team with three members takes 32 + 3 x 17 + 15 = 98 pixels, so a second team
    // starts at y = 108 when the board starts at 10.
    y += 15.0f * s;
  }
}
