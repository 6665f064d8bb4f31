// The objectives of the team modes on hand-made matches: flags touched,
// carried, captured and sent home, the president, timed defence.
#include "game/rules/game_modes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/timer.h"
#include "game/match/centre_lines.h"
#include "game/match/game_mode.h"
#include "game/match/match_clock.h"
#include "game/players/bot.h"
#include "game/records/record_tables.h"
#include "game/rules/flag.h"
#include "game/rules/message_ticker.h"
#include "game/rules/objective_step.h"
#include "game/rules/roster.h"
#include "host/clock.h"
#include "host/text1251.h"
#include "tests/match/bare_match.h"

namespace {
using matchtest::BareMatch;

// The bases lie 2000 apart on x, so a player near one flag is never within reach of the other.
const Vec3 kRedBase(1000, 0, 0);
const Vec3 kBlueBase(-1000, 0, 0);
constexpr int kFirstProfile = 10;  // profiles of the test slots: 10, 11, ...

bool EndsWith(const std::string& s, const std::string& tail) {
  // Ticker lines carry text in front of the message, so the tests compare only the tail. The size
  // check keeps the unsigned subtraction from wrapping.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
std::string NewestTicker() { return GetTicker().lines[kTickerLines - 1]; }

// A bare match with both flags on their bases (no flag model: they have no
// mesh), players on team spawns far from both, each slot a test profile.
struct ModeMatch : ::testing::Test {
  ModeMatch() {
    // The hand-driven clock stands still within a test, so a stored start time can be compared
    // with TimerMs() for equality.
    host::InstallManualClock(200000);
    for (int i = 0; i < 8; ++i) {
      // Get can return null. The saved row then stays blank, and that blank row is what the
      // destructor writes back.
      if (const PlayerProfile* p = GetPlayerProfiles().Get(kFirstProfile + i)) saved[i] = *p;
      PlayerProfile p{};
      std::snprintf(p.nickname, sizeof p.nickname, "N%d", i);
      GetPlayerProfiles().Set(kFirstProfile + i, p);
    }
    const std::int32_t nobody[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    RosterInit(nobody);
    ClearMessages();
    TeamSet(0, W1251F("Красные"), 1, 0, 0);
    TeamSet(1, W1251F("Синие"), 0, 0, 1);
    // Team numbers are 1 for red and 2 for blue, as in Add. The fixture owns both flags and
    // deletes them itself.
    m.game.redFlag = new Flag(&m.game, 1, kRedBase);
    m.game.blueFlag = new Flag(&m.game, 2, kBlueBase);
    ShowCentreMessage("", -1);
  }
  ~ModeMatch() override {
    // This body runs before the members are destroyed, so the flags go while m.game still exists.
    // Nulling the pointers afterwards leaves nothing dangling for the teardown of m.
    delete m.game.redFlag;
    delete m.game.blueFlag;
    m.game.redFlag = m.game.blueFlag = nullptr;
    for (int i = 0; i < kRosterSlots; ++i) RosterClearSlot(i);
    for (int i = 0; i < 8; ++i) GetPlayerProfiles().Set(kFirstProfile + i, saved[i]);
    host::RemoveManualClock();
  }
  Player* Add(int team, Vec3 at, int kind = PlayerBot) {
    Player* p = m.Add(team, at);
    p->kind = kind;
    // Profiles follow the slot: slot 2 gets profile 12, whose nickname is "N2". The ticker texts
    // expected below rely on this.
    RosterSetSlot(p->slot, kFirstProfile + p->slot);
    // The roster counts teams from 0 while players count from 1, so red is 0 here and blue is 1.
    RosterSetTeam(p->slot, team - 1);
    return p;
  }
  // One objective step of the player standing at `at`.
  void StepAt(Player* p, Vec3 at) {
    // The position is written directly, with no movement in between, so the step sees exactly the
    // offset the test chose.
    p->body->position = at;
    RunObjectiveStep(p);
  }
  // Every player respawned: on team spawns, protected.
  bool AllRespawned() const {
    // protectionActive serves as the sign of a respawn, since a player fresh from Add does not
    // have it. Each slot is dereferenced, so this must not be called while one of the first
    // numPlayers slots is null.
    for (int i = 0; i < m.game.numPlayers; ++i)
      if (!m.slots[i]->protectionActive) return false;
    return true;
  }
  BareMatch m;
  PlayerProfile saved[8] = {};  // the table's own rows, put back at the end
};

TEST_F(ModeMatch, CaptureTheFlagOwnFlagAtHomeIsLeftAloneTheEnemyTakesIt) {
  m.game.mode = ModeCaptureTheFlag;
  Player* red = Add(1, Vec3(0, 0, 0));
  Player* blue = Add(2, Vec3(0, 0, 300));
  // The offset is about 22.4 long (the root of 100 + 400), well inside the reach of 35, so only
  // the flag's colour keeps red from taking it.
  StepAt(red, kRedBase + Vec3(10, 20, 0));
  EXPECT_EQ(red->carrying, 0);
  EXPECT_EQ(m.game.redFlag->carried, 0);
  EXPECT_STREQ(GetTicker().lines[kTickerLines - 1], "");

  StepAt(blue, kRedBase + Vec3(-10, 20, 0));
  EXPECT_EQ(blue->carrying, 1);
  // The link is kept on both sides: the player points to the flag and the flag to its carrier.
  // Both must change together.
  EXPECT_EQ(blue->carriedFlag, m.game.redFlag);
  EXPECT_EQ(m.game.redFlag->carried, 1);
  EXPECT_EQ(m.game.redFlag->carrier, blue);
  const std::string expected = TakeFlag(SlotName(blue->slot), 0);
  EXPECT_TRUE(EndsWith(NewestTicker(), " - " + expected)) << NewestTicker();
  EXPECT_EQ(GetTicker().colours[kTickerLines - 1].z, 1.0f);  // blue's marker

  // Out of reach (35) nothing is touched.
  StepAt(red, kBlueBase + Vec3(36, 0, 0));
  EXPECT_EQ(red->carrying, 0);
}

TEST_F(ModeMatch, ACarrierScoresAtHisBaseOnlyOnceHisOwnFlagIsHome) {
  m.game.mode = ModeCaptureTheFlag;
  Player* red = Add(1, Vec3(0, 0, 0), PlayerLocal);
  Player* mate = Add(1, Vec3(0, 0, 100));
  Player* blue = Add(2, Vec3(0, 0, 300));
  StepAt(blue, kRedBase);   // blue takes the red flag
  // The flags are now crossed, each team's flag being in enemy hands, which is the one state where
  // neither carrier can score.
  StepAt(red, kBlueBase);   // red takes the blue flag
  ASSERT_EQ(red->carrying, 1);
  ASSERT_EQ(blue->carrying, 1);
  const std::int32_t winsBefore = GetPlayerProfiles().Get(kFirstProfile + mate->slot)->wins;

  // He stands within reach of his base, but the red flag is still with blue, so he gets no point
  // and keeps what he carries.
  StepAt(red, kRedBase + Vec3(0, 22, 0));
  EXPECT_EQ(m.game.redScore, 0);
  EXPECT_EQ(red->carrying, 1);

  // No objective step runs between the kill and the checks, so KillPlayer itself must send the
  // flag home and clear the carrier.
  KillPlayer(blue);  // the red flag goes home at once
  EXPECT_EQ(m.game.redFlag->carried, 0);
  EXPECT_EQ(blue->carrying, 0);
  EXPECT_EQ(blue->brainState, kBrainKilled);

  StepAt(red, kRedBase + Vec3(0, 22, 0));
  EXPECT_EQ(m.game.redScore, 1);
  EXPECT_EQ(m.game.blueScore, 0);
  EXPECT_EQ(red->carrying, 0);
  EXPECT_EQ(m.game.blueFlag->carried, 0);
  EXPECT_STREQ(CentreLine(1), W1251F("ОЧКО КРАСНЫМ!"));
  EXPECT_EQ(CentreCountdown(), 4);
  // Five hits for each red slot, five wins for their profiles; blue none.
  EXPECT_EQ(SlotHits(red->slot), 5);
  EXPECT_EQ(SlotHits(mate->slot), 5);
  EXPECT_EQ(SlotHits(blue->slot), 0);
  // The mate never went near a flag. A capture pays each slot of the scoring team, not just the
  // carrier.
  EXPECT_EQ(GetPlayerProfiles().Get(kFirstProfile + mate->slot)->wins, winsBefore + 5);
  const std::string line = NewestTicker();
  EXPECT_TRUE(EndsWith(line, std::string(W1251F("Игрок N0 захватил Синий флаг!")))) << line;
  EXPECT_EQ(GetTicker().colours[kTickerLines - 1].x, 0.0f);  // a black marker

  // A second step there scores nothing more.
  StepAt(red, kRedBase);
  // The capture emptied his hands, so standing at his own flag again is the harmless case of the
  // first test.
  EXPECT_EQ(m.game.redScore, 1);
}

TEST_F(ModeMatch, ABlueCaptureNamesTheRedFlagInEnglishWithRedsMarker) {
  m.game.mode = ModeCaptureTheFlag;
  Add(1, Vec3(0, 0, 0));
  Player* blue = Add(2, Vec3(0, 0, 300));
  StepAt(blue, kRedBase);
  // No red has taken the blue flag, so it is at home and this single trip is enough to score.
  StepAt(blue, kBlueBase + Vec3(20, 0, 0));
  EXPECT_EQ(m.game.blueScore, 1);
  EXPECT_TRUE(EndsWith(NewestTicker(), std::string(W1251F("Игрок N1 захватил ")) + "Red" + W1251F(" флаг!")));
  EXPECT_EQ(GetTicker().colours[kTickerLines - 1].x, 1.0f);
  EXPECT_STREQ(CentreLine(1), W1251F("ОЧКО СИНИМ!"));
  EXPECT_EQ(SlotHits(blue->slot), 5);
}

TEST_F(ModeMatch, ACarrierOfHisOwnFlagTakesItHome) {
  m.game.mode = ModeCaptureTheFlag;
  Player* red = Add(1, Vec3(0, 0, 0));
  Add(2, Vec3(0, 0, 300));
  Flag* flag = m.game.redFlag;
  // Touching his own flag never puts it in a player's hands, so the state is made by hand. All
  // four fields are set, because the player and the flag each record the link.
  red->carrying = 1;
  red->carriedFlag = flag;
  flag->carried = 1;
  flag->carrier = red;
  // Away from his own base nothing happens to the carried flag, even though he stands on the
  // enemy's flag.
  StepAt(red, kBlueBase);
  EXPECT_EQ(red->carrying, 1);
  StepAt(red, kRedBase + Vec3(30, 0, 0));
  EXPECT_EQ(red->carrying, 0);
  EXPECT_EQ(flag->carried, 0);
  EXPECT_EQ(m.game.redScore + m.game.blueScore, 0);
}

TEST_F(ModeMatch, NetworkPlayersTakeNoFlags) {
  m.game.mode = ModeCaptureTheFlag;
  // Only the kind differs from the bots above, which do take the flag from this same spot.
  Player* peer = Add(2, Vec3(0, 0, 0), PlayerNetwork);
  StepAt(peer, kRedBase);
  EXPECT_EQ(peer->carrying, 0);
  EXPECT_EQ(m.game.redFlag->carried, 0);
}

TEST_F(ModeMatch, ThePresidentsDeathGivesRedAPointAndRespawnsEverybody) {
  m.game.mode = ModePresident;
  Player* local = Add(1, Vec3(0, 0, 0), PlayerLocal);
  Player* guard = Add(2, Vec3(0, 0, 300));
  Player* president = Add(2, Vec3(0, 0, 500));
  president->role = BotPresident;
  guard->role = BotBodyguard;
  // The rule looks through the players for the role, so the local player's step is enough. With
  // the president alive it must do nothing.
  RunObjectiveStep(local);
  EXPECT_EQ(m.game.redScore, 0);
  president->dead = 1;
  RunObjectiveStep(local);
  EXPECT_EQ(m.game.redScore, 1);
  EXPECT_EQ(m.game.blueScore, 0);
  EXPECT_TRUE(AllRespawned());
  // The revival also ends the condition that gave the point. If he stayed dead, the next step
  // would score for the same death again.
  EXPECT_EQ(president->dead, 0);
  EXPECT_STREQ(CentreLine(1), W1251F("ОЧКО КРАСНЫМ!"));
  // A dead bodyguard is no president.
  guard->dead = 1;
  // The guard is the only one dead now, so a check that ignored the role would raise the score to
  // 2.
  RunObjectiveStep(local);
  EXPECT_EQ(m.game.redScore, 1);
}

TEST_F(ModeMatch, PresidentFlagsABlueAtTheRedFlagScoresARedTakesTheBlueFlag) {
  m.game.mode = ModePresident;
  Player* red = Add(1, Vec3(0, 0, 0));
  Player* blue = Add(2, Vec3(0, 0, 300));
  StepAt(blue, kRedBase);
  EXPECT_EQ(m.game.blueScore, 1);
  // In this mode blue scores by reaching the red flag. He never picks it up, and no trip home is
  // needed.
  EXPECT_EQ(blue->carrying, 0);
  EXPECT_EQ(m.game.redFlag->carried, 0);
  EXPECT_TRUE(AllRespawned());
  // Red's side works as in capture the flag: the touch only hands him the flag, and the point has
  // to wait.
  StepAt(red, kBlueBase);
  EXPECT_EQ(red->carrying, 1);
  EXPECT_EQ(m.game.redScore, 0);
}

TEST_F(ModeMatch, DefenceABlueAtTheRedFlagScoresRevivesRestartsTheClockAndCarriesIt) {
  m.game.mode = ModeTimedDefence;
  Player* local = Add(1, Vec3(0, 0, 0), PlayerLocal);
  Player* red = Add(1, Vec3(0, 0, 100));
  Player* blue = Add(2, Vec3(0, 0, 300));
  // An observer is out of play until the revival, so the point must clear this too and not just
  // the dead flags.
  local->observer = 1;
  // The round is put 100 seconds in the past, so a restart is visible as a jump to the present
  // time.
  m.game.defenceStart = std::int32_t(TimerMs()) - 100000;
  StepAt(blue, kRedBase + Vec3(0, 20, 0));
  EXPECT_EQ(m.game.blueScore, 1);
  EXPECT_EQ(m.game.redScore, 0);
  EXPECT_EQ(local->observer, 0);
  EXPECT_TRUE(AllRespawned());
  EXPECT_EQ(m.game.defenceStart, std::int32_t(TimerMs()));
  char clock[kClockTextSize];
  // Starts at 1 so that the check for 0 proves the call writes it.
  std::int32_t up = 1;
  // The clock has just restarted, so the elapsed time is 0, and the text for that is already 4:59
  // rather than 5:00.
  DefenceClockText(std::int32_t(TimerMs()) - m.game.defenceStart, clock, &up);
  EXPECT_STREQ(clock, "4:59");
  EXPECT_EQ(up, 0);
  // He carries the red flag from his new spawn point.
  EXPECT_EQ(blue->carrying, 1);
  EXPECT_EQ(m.game.redFlag->carrier, blue);
  // The respawn moved him away from the base where he touched the flag, yet he still carries it.
  // Scoring and carrying come from the same touch.
  EXPECT_EQ(blue->BodyPosition().z, m.map.teamSpawns[0].z);

  // A red at the blue flag scores for red and carries nothing.
  StepAt(red, kBlueBase);
  EXPECT_EQ(m.game.redScore, 1);
  EXPECT_EQ(red->carrying, 0);
  EXPECT_EQ(m.game.blueFlag->carried, 0);
  EXPECT_STREQ(CentreLine(1), W1251F("ОЧКО КРАСНЫМ!"));
}

TEST_F(ModeMatch, DefenceAnExpiryOfTheDefendersClockGivesExactlyOneBluePoint) {
  m.game.mode = ModeTimedDefence;
  Add(1, Vec3(0, 0, 0), PlayerLocal);
  Add(1, Vec3(0, 0, 100));
  Add(2, Vec3(0, 0, 300));
  Add(2, Vec3(0, 0, 400));
  // Set by hand in place of a clock that has run out.
  m.game.defenceUp = 1;
  // Every player of the frame runs its step after the expiry.
  for (int i = 0; i < m.game.numPlayers; ++i) RunObjectiveStep(m.slots[i]);
  // Four players step after one expiry. If the point did not also clear defenceUp, later steps
  // could score for it again, up to 4.
  EXPECT_EQ(m.game.blueScore, 1);
  EXPECT_EQ(m.game.redScore, 0);
  EXPECT_EQ(m.game.defenceUp, 0);
}

TEST_F(ModeMatch, DefenceATeamWithNobodyAliveGivesTheOtherAPoint) {
  m.game.mode = ModeTimedDefence;
  Player* local = Add(1, Vec3(0, 0, 0), PlayerLocal);
  Player* red = Add(1, Vec3(0, 0, 100));
  Player* blue1 = Add(2, Vec3(0, 0, 300));
  Player* blue2 = Add(2, Vec3(0, 0, 400));
  // One row is a state of the four players and the points a single step must give. A local player
  // who watches counts as out, just like a dead bot.
  struct Case {
    bool localWatches, redDead, blue1Dead, blue2Dead;
    int red, blue;
  } cases[] = {
      {false, false, false, false, 0, 0},
      {false, true, false, false, 0, 0},  // the local player still plays
      {true, false, false, false, 0, 0},  // a red bot still plays
      {true, true, false, false, 0, 1},   // reds out
      {false, false, true, false, 0, 0},
      {false, false, true, true, 1, 0},   // blues out
  };
  for (const Case& c : cases) {
    // Everything is set anew for each row, since a point revives the players: the row with the
    // reds out leaves nobody dead or watching.
    m.game.redScore = m.game.blueScore = 0;
    local->observer = c.localWatches;
    red->dead = c.redDead;
    blue1->dead = c.blue1Dead;
    blue2->dead = c.blue2Dead;
    // Red takes the step even in the rows where he is dead, so the count must not depend on the
    // stepping player being alive.
    RunObjectiveStep(red);
    EXPECT_EQ(m.game.redScore, c.red);
    EXPECT_EQ(m.game.blueScore, c.blue);
  }
  // An empty slot between the players is no dead player.
  m.slots[3] = nullptr;
  // numPlayers is still 4, so the scan passes over the null slot. With blue1 dead no blue is left
  // alive, and red must get the point.
  blue1->dead = 1;
  red->dead = 0;
  m.game.redScore = 0;
  RunObjectiveStep(red);
  EXPECT_EQ(m.game.redScore, 1);
  m.slots[3] = blue2;
}

TEST_F(ModeMatch, TeamPointsForNoTeamAndTheModeTable) {
  m.game.mode = ModeTimedDefence;
  Add(1, Vec3(0, 0, 0));
  m.game.defenceStart = 5;
  // The point functions count teams from 0, so 2 is no team here although Add uses it for blue.
  TeamPoint(&m.game, 2);
  TeamPointWithRevive(&m.game, -1);
  EXPECT_EQ(m.game.redScore + m.game.blueScore, 0);
  EXPECT_FALSE(AllRespawned());
  // The clock restarts even when the team is not valid, while the scores and the players are left
  // alone.
  EXPECT_EQ(m.game.defenceStart, std::int32_t(TimerMs()));
  EXPECT_EQ(RulesOfMode(-1), nullptr);
  EXPECT_EQ(RulesOfMode(4), nullptr);
  // Free for all does have a row, only without a flag step. A mode outside 0 to 3 gives no row at
  // all, so callers must test the pointer before the step.
  EXPECT_FALSE(RulesOfMode(ModeFreeForAll)->flagStep);
}

TEST_F(ModeMatch, FreeForAllHasNoObjective) {
  m.game.mode = ModeFreeForAll;
  Player* p = Add(1, Vec3(0, 0, 0));
  StepAt(p, kBlueBase);
  StepAt(p, kRedBase);
  EXPECT_EQ(p->carrying, 0);
  EXPECT_EQ(m.game.redScore + m.game.blueScore, 0);
}

}  // namespace
