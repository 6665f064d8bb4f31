/*
 * Runs ApplyEndRules on a match object whose mode, limits and scores are set by hand, then reads
 * the outcome from the gameOver field, the end text, the ticker and the scoreboard placement. The
 * ticker, roster and scoreboard are reached through free functions rather than through the Game,
 * so the fixture resets them before each test. One call stands for one frame, and repeated calls
 * show what a finished or reopened match does.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "game/match/centre_lines.h"
#include "game/match/game.h"
#include "game/match/game_frame.h"
#include "game/match/game_mode.h"
#include "game/rules/message_ticker.h"
#include "game/rules/roster.h"
#include "host/text1251.h"

namespace {

struct EndOfMatch : ::testing::Test {
  EndOfMatch() {
    game.display = &display;
    ClearMessages();
    const std::int32_t nobody[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    RosterInit(nobody);
    SetScoreboardX(10);
    SetScoreboardY(10);
    SetScoreboardScale(0.75f);
  }
  std::string LastTickerLine() const { return GetTicker().lines[kTickerLines - 1]; }
  static bool EndsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap for a short s, and
    // compare would then throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  }

  GameDisplay display;
  alignas(Game) unsigned char storage[sizeof(Game)];
  // Built in place, so storage must stay declared before it. No destructor call follows, so Game's
  // teardown never runs.
  Game& game = *new (storage) Game(Game::FieldsOnly{});
};

TEST_F(EndOfMatch, BothTeamsAtTheLimitInOneFrameBlueWins) {
  game.mode = ModeCaptureTheFlag;
  game.scoreLimit = 3;
  game.redScore = 3;
  game.blueScore = 3;
  ApplyEndRules(&game);
  EXPECT_EQ(game.gameOver, 1);
  EXPECT_STREQ(EndText(), W1251F("Синий клан победил."));
  EXPECT_TRUE(EndsWith(LastTickerLine(), W1251F("Синий клан победил.")));
  EXPECT_EQ(ScoreboardX(), 90.0f);
  EXPECT_EQ(ScoreboardY(), 80.0f);
  EXPECT_FLOAT_EQ(ScoreboardScale(), 1.3f);
}

TEST_F(EndOfMatch, TimeUpAloneAndTimeUpWithAWinner) {
  game.mode = ModeTimedDefence;
  game.scoreLimit = 3;
  game.timeUp = 1;
  ApplyEndRules(&game);
  EXPECT_STREQ(EndText(), W1251F("Время вышло!"));
  EXPECT_TRUE(EndsWith(LastTickerLine(), W1251F("Время вышло!")));
  // Once over, nothing more reaches the ticker.
  const std::string before = LastTickerLine();
  game.redScore = 5;
  ApplyEndRules(&game);
  EXPECT_EQ(LastTickerLine(), before);

  // Time up and red at the limit in one frame: both texts, the win shown.
  game.gameOver = 0;
  // timeUp is still 1 and red has 5 of 3, so both rules fire in this single call.
  ApplyEndRules(&game);
  EXPECT_STREQ(EndText(), W1251F("Красный клан победил."));
  EXPECT_TRUE(EndsWith(GetTicker().lines[kTickerLines - 2], W1251F("Время вышло!")));
}

TEST_F(EndOfMatch, FreeForAllNeedsTheBestRankedSlotAtTheLimit) {
  game.mode = ModeFreeForAll;
  game.scoreLimit = 2;
  // Three hits already pass the limit of 2, so a rule looking at hits alone would end the match
  // here.
  RosterSetNetSlot(0, 0, "alpha", 3, 10);  // most hits, worst score
  RosterSetNetSlot(1, 0, "beta", 1, 0);
  ApplyEndRules(&game);
  EXPECT_EQ(game.gameOver, 0);  // the best (beta) has only one hit
  RosterSetNetSlot(1, 0, "beta", 2, 0);
  ApplyEndRules(&game);
  EXPECT_EQ(game.gameOver, 1);
  EXPECT_NE(std::string(EndText()).find("beta"), std::string::npos);
  RosterClearSlot(0);
  RosterClearSlot(1);
}

}  // namespace
