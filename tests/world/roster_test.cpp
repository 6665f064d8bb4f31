/*
 * Checks the match roster and what is built on it: slot names and hit counts, the best slot, the
 * two teams, the message ticker, the event texts and the scoreboard. Slots, teams, ticker and
 * player profiles are global state, so the fixture puts them back to a known start before each of
 * its tests. Hits go in through CountHit and come out as slot counts, profile wins and losses, and
 * the ranking of BestSlot. Event texts depend on the shared random generator, so their test seeds
 * it, draws the numbers itself, then seeds it again and compares. The drawing tests pass no font
 * and look only at the polygons recorded.
 */
#include "game/rules/roster.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/records/record_tables.h"
#include "game/rules/message_ticker.h"
#include "host/rand15.h"
#include "host/text1251.h"
#include "tests/support/recording_device.h"
#include "tests/world/world_fixtures.h"

namespace {

// Player-table rows 0 to 3 named "P0" to "P3" with zero counts.
void FourProfiles() {
  for (int i = 0; i < 4; ++i) {
    PlayerProfile p{};
    std::snprintf(p.nickname, sizeof p.nickname, "P%d", i);
    GetPlayerProfiles().Set(i, p);
  }
}

class RosterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The profiles are reset before the roster is filled, because RosterInit writes to the rows
    // its slots name: it adds a game to each. With -1 in every slot it has no row to count.
    FourProfiles();
    const std::int32_t none[kRosterSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};
    RosterInit(none);
    ClearMessages();
    TeamSet(0, W1251F("Красные"), 1, 0, 0);
    TeamSet(1, W1251F("Синие"), 0, 0, 1);
  }
};

TEST(ScoreOf, WeighsHitsAgainstTimesHit) {
  // Being hit three times costs 2.7, or 0.9 each, and an even 10 to 10 still earns 2.0, so a hit
  // weighs more than being hit.
  EXPECT_NEAR(ScoreOf(10, 10), 2.0f, 1e-5f);
  EXPECT_NEAR(ScoreOf(0, 3), -2.7f, 1e-5f);
  EXPECT_FLOAT_EQ(ScoreOf(0, 0), 0.0f);
}

TEST_F(RosterTest, SlotsTakeProfilesNamesAndGamesAndIgnoreOtherSlots) {
  const std::int32_t profiles[kRosterSlots] = {2, -1, 0, 99, -10, -1, -1, 3};
  const int gamesBefore = GetPlayerProfiles().Get(2)->games;
  RosterInit(profiles);
  EXPECT_EQ(GetPlayerProfiles().Get(2)->games, gamesBefore + 1);
  EXPECT_STREQ(SlotName(0), "P2");
  EXPECT_STREQ(SlotName(1), W1251F("Никто"));
  EXPECT_STREQ(SlotName(3), W1251F("Никто"));  // beyond the table
  // The slot keeps the number it was given even when the table has no such row; only the name
  // falls back to nobody's.
  EXPECT_EQ(SlotProfile(3), 99);
  EXPECT_STREQ(SlotName(8), W1251F("Никто"));
  // A slot outside 0 to 7 also gives 0, which is a real table row, so the result alone does not
  // tell that the slot is missing.
  EXPECT_EQ(SlotProfile(8), 0);
  EXPECT_EQ(SlotProfile(-1), 0);

  // A network name is cut at 63 bytes; the slot keeps its counts.
  const std::string longName(100, 'n');
  RosterSetNetSlot(5, 1, longName.c_str(), 4, 2);
  EXPECT_EQ(std::strlen(SlotName(5)), 63u);
  EXPECT_EQ(SlotProfile(5), kProfileNetwork);
  EXPECT_EQ(SlotHits(5), 4);
  EXPECT_EQ(SlotHitsTaken(5), 2);
  RosterSetNetSlot(8, 1, "x", 1, 1);  // ignored
  RosterSetSlot(-1, 0);
  RosterSetTeam(9, 1);
  RosterClearSlot(5);
  EXPECT_EQ(SlotProfile(5), kProfileNobody);
  // The slot was on team 1, so clearing it resets the team as well as the profile.
  EXPECT_EQ(GetRosterSlot(5)->team, 0);
  EXPECT_STREQ(SlotName(5), W1251F("Никто"));
  EXPECT_EQ(GetRosterSlot(8), nullptr);
}

TEST_F(RosterTest, CountHitCreditsProfilesOnlyForTableRows) {
  const std::int32_t profiles[kRosterSlots] = {1, -1, 99, -1, -1, -1, -1, -1};
  RosterInit(profiles);
  RosterSetNetSlot(3, 0, "net", 0, 0);
  // A reference to the table's own row, so the counts that CountHit adds show up through it.
  PlayerProfile& p = *GetPlayerProfiles().Get(1);
  const int wins = p.wins, losses = p.losses;
  // The second argument is 1 when the slot made the hit and 0 when it was hit. Here that gives two
  // hits and two wins, then one hit taken and one loss.
  CountHit(0, 1);
  CountHit(0, 1);
  CountHit(0, 0);
  EXPECT_EQ(SlotHits(0), 2);
  EXPECT_EQ(SlotHitsTaken(0), 1);
  EXPECT_EQ(p.wins, wins + 2);
  EXPECT_EQ(p.losses, losses + 1);
  CountHit(3, 1);  // network: counts, no profile
  CountHit(3, 0);
  EXPECT_EQ(SlotHits(3), 1);
  EXPECT_EQ(SlotHitsTaken(3), 1);
  // Unlike the network slot, a slot with nobody in it or with a row beyond the table does not even
  // keep its own counts.
  CountHit(1, 1);  // nobody
  CountHit(2, 1);  // beyond the table
  CountHit(8, 1);
  EXPECT_EQ(SlotHits(1), 0);
  EXPECT_EQ(SlotHits(2), 0);
}

TEST_F(RosterTest, BestSlotRanksPlayedSlotsAndPrefersTheLowerOnTies) {
  // The fixture left every slot with nobody, and then there is no best slot.
  EXPECT_EQ(BestSlot(), -1);
  const std::int32_t profiles[kRosterSlots] = {0, 1, -1, 2, -1, -1, -1, -1};
  RosterInit(profiles);
  CountHit(1, 1);
  CountHit(3, 1);
  EXPECT_EQ(BestSlot(), 1);  // equal with slot 3
  // Slot 0 now scores below zero, so it cannot pass slot 1 although its number is lower.
  CountHit(0, 0);
  EXPECT_EQ(BestSlot(), 1);
  // Team 5 does not exist, which takes slot 1 out of the ranking. Slot 3, until now second only
  // through the tie, comes first.
  const std::int32_t teams[kRosterSlots] = {0, 5, 0, 1, 0, 0, 0, 0};  // slot 1 on no team
  RosterSetTeams(teams);
  EXPECT_EQ(BestSlot(), 3);
  // Five hits and none taken beat slot 3's single hit, so network slots are ranked together with
  // local ones.
  RosterSetNetSlot(6, 0, "net", 5, 0);
  EXPECT_EQ(BestSlot(), 6);
}

TEST_F(RosterTest, TeamsKeepNameColourAndScore) {
  TeamSet(2, "nobody", 1, 1, 1);  // ignored
  TeamSetScore(-1, 4);
  // -1 marks a team without a score yet; the call for team -1 just above must not have reached
  // team 0.
  EXPECT_EQ(GetTeam(0)->score, -1);
  TeamSetScore(1, 3);
  EXPECT_EQ(GetTeam(1)->score, 3);
  EXPECT_STREQ(GetTeam(1)->name, W1251F("Синие"));
  EXPECT_EQ(GetTeam(1)->colour.z, 1.0f);
  EXPECT_EQ(GetTeam(2), nullptr);
}

TEST_F(RosterTest, TickerLinesCarryTheMatchTimeAndTheTeamColour) {
  // The time is in milliseconds and prints as minutes, seconds and hundredths, cut and not
  // rounded: 83456 is 1 min 23.456 s, so "01:23:45". The newest line sits at index 5 and older
  // ones move towards 0.
  AddMessageText(83456, 1, "first");
  EXPECT_STREQ(GetTicker().lines[5], "01:23:45 - first");
  EXPECT_EQ(GetTicker().colours[5].z, 1.0f);
  AddMessage(5, 7, "%d %s", 42, "x");  // no team: black
  EXPECT_STREQ(GetTicker().lines[5], "00:00:00 - 42 x");
  EXPECT_EQ(GetTicker().colours[5].x, 0.0f);
  EXPECT_STREQ(GetTicker().lines[4], "01:23:45 - first");
  // Four more lines fill all six places, which leaves "first" in the oldest one, index 0.
  for (int i = 0; i < 4; ++i) AddMessageText(1000 * i, 0, "more");
  EXPECT_STREQ(GetTicker().lines[0], "01:23:45 - first");
  AddMessageText(61990, 0, "seventh");  // pushes the first out
  EXPECT_STREQ(GetTicker().lines[0], "00:00:00 - 42 x");
  EXPECT_STREQ(GetTicker().lines[5], "01:01:99 - seventh");
  EXPECT_EQ(GetTicker().colours[5].x, 1.0f);
  // A long text is cut to the line; a '%' in it is kept as it is.
  const std::string percent = "100% " + std::string(200, 'z');
  AddMessageText(0, 0, percent.c_str());
  // The time prefix takes 11 of the 127 characters, which leaves 116 for the text.
  EXPECT_EQ(std::strlen(GetTicker().lines[5]), 127u);
  EXPECT_EQ(std::string(GetTicker().lines[5]).substr(11, 5), "100% ");
  ClearMessages();
  for (int i = 0; i < kTickerLines; ++i) EXPECT_STREQ(GetTicker().lines[i], "");
}

TEST(EventTexts, ChooseTheirRecordsByTeamAndChance) {
  EXPECT_STREQ(JoinTeam("Vasya", 0), W1251F("Игрок Vasya вступил в красный клан"));
  EXPECT_STREQ(JoinTeam("Vasya", 1), W1251F("Игрок Vasya вступил в синий клан"));
  EXPECT_STREQ(TakeFlag("A", 1), W1251F("Игрок A принес на базу синий флаг."));
  EXPECT_STREQ(LostFlag("A", 0), W1251F("Игрок A бросил красный флаг!"));
  EXPECT_STREQ(TeamWin(1), W1251F("Синий клан победил."));
  // A team other than 0 or 1 gives a readable error text that names the function, not a null
  // pointer.
  EXPECT_STREQ(TakeFlag("A", 2), "BUG: Illegal team value to TakeFlag");
  EXPECT_STREQ(LostFlag("A", -1), "BUG: Illegal team value to LostFlag");
  EXPECT_STREQ(TeamWin(3), "BUG: Illegal team value to TeamWin");
  EXPECT_STREQ(EventText(5), W1251F("Игрок %s был был убит игроком %s."));
  // Code page 1251 itself has 0xFF for this letter; this conversion gives 0xBF.
  EXPECT_EQ(static_cast<unsigned char>(W1251F("я")[0]), 0xBF);

  // Flag texts draw one number and do not use it.
  host::SeedRand15(77);
  // One number is thrown away and the next one kept. If TakeFlag draws exactly one, the generator
  // gives the kept number after it; more or fewer draws would shift every later random text.
  host::Rand15();
  const int after = host::Rand15();
  host::SeedRand15(77);
  TakeFlag("A", 0);
  EXPECT_EQ(host::Rand15(), after);

  // Hits: an even draw puts the victim first (records 2-7), an odd one the
  // shooter (8-11).
  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    host::SeedRand15(seed);
    // The two declarators are evaluated from left to right, so `first` is surely the earlier draw.
    const int first = host::Rand15(), second = host::Rand15();
    host::SeedRand15(seed);
    const std::string text = HitMessage("Shooter", "Victim");
    // Draws 4 and 9 give 2 + 9 % 6 = 5, a record that names the victim first. Draws 7 and 9 give 8
    // + 9 % 4 = 9, which names the shooter first.
    const int record = first % 2 == 0 ? 2 + second % 6 : 8 + second % 4;
    char expected[kEventResultSize];
    const bool victimFirst = record < 8;
    std::snprintf(expected, sizeof expected, EventText(record), victimFirst ? "Victim" : "Shooter",
                  victimFirst ? "Shooter" : "Victim");
    EXPECT_EQ(text, expected) << seed;
  }
  host::SeedRand15(3);
  // The winner's text is one of records 32 to 34, chosen by a single draw.
  const int pick = 32 + host::Rand15() % 3;
  host::SeedRand15(3);
  char won[kEventResultSize];
  std::snprintf(won, sizeof won, EventText(pick), "W");
  EXPECT_STREQ(PlayerWin("W"), won);

  // Long names are cut at 63 bytes and the result at 127; a '%' stays text.
  const std::string name(100, 'a');
  // Each letter is one byte: 6 for the first word and its space, 63 for the cut name and 23 for
  // the rest.
  EXPECT_EQ(std::strlen(JoinTeam(name.c_str(), 0)), 6u + 63u + 23u);
  // Two cut names alone make 126 bytes, so with the words around them the text must hit the limit
  // of 127.
  EXPECT_EQ(std::strlen(HitMessage(name.c_str(), name.c_str())), 127u);
  EXPECT_NE(std::string(JoinTeam("%s%n", 0)).find("%s%n"), std::string::npos);
  const std::string cut = JoinTeam(name.c_str(), 1);
  EXPECT_EQ(cut.find(std::string(64, 'a')), std::string::npos);
}

TEST_F(RosterTest, TickerDrawsRowsWithSquaresAtFixedPlaces) {
  AddMessageText(0, 0, "a");
  AddMessageText(0, 1, "b");
  RecordingDevice device;
  DrawTicker(&device, nullptr);  // no font: only the squares
  std::vector<float> ys;
  for (const DeviceCall& c : device.calls)
    if (c.op == "DrawPolygon") {
      ASSERT_EQ(c.vertices.size(), 4u);
      EXPECT_EQ(c.vertices[0].position.x, 10.0f);
      EXPECT_EQ(c.vertices[2].position.x, 16.0f);
      ys.push_back(c.vertices[0].position.y);
    }
  // Only the two lines with text get a square, not all six. They are the newest rows, 4 and 5, at
  // y = 450 and 462.
  ASSERT_EQ(ys.size(), 2u);
  EXPECT_EQ(ys[0], 398.0f + 12.0f * 4 + 4.0f);
  EXPECT_EQ(ys[1], 398.0f + 12.0f * 5 + 4.0f);
}

TEST_F(RosterTest, ScoreboardListsTeamsWithMembersOnly) {
  const std::int32_t profiles[kRosterSlots] = {0, 1, 2, -1, -1, -1, -1, -1};
  RosterInit(profiles);
  // The empty slots 3 to 7 are put on team 0 too, so the three squares below also show that slots
  // with nobody are left out.
  const std::int32_t teams[kRosterSlots] = {0, 0, 0, 0, 0, 0, 0, 0};
  RosterSetTeams(teams);
  CountHit(2, 1);
  SetScoreboardX(10.0f);
  SetScoreboardY(10.0f);
  SetScoreboardScale(1.0f);
  RecordingDevice device;
  DrawScoreboard(&device, nullptr);
  std::vector<std::pair<float, float>> squares;
  for (const DeviceCall& c : device.calls)
    if (c.op == "DrawPolygon") squares.push_back({c.vertices[0].position.x, c.vertices[0].position.y});
  // Three red members below the header, none for blue; squares 17 apart.
  ASSERT_EQ(squares.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(squares[i].first, 50.0f);
    // The rows come out at y = 50, 67 and 84.
    EXPECT_EQ(squares[i].second, 10.0f + 32.0f + 17.0f * i + 8.0f);
  }
  EXPECT_EQ(ScoreboardScale(), 1.0f);
}

}  // namespace
