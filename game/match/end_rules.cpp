// The end of a match: time up, the best player or a team at the score
// limit; the end text drawn once the match is over.
#include "engine/font.h"
#include "engine/timer.h"
#include "game/hud/game_fonts.h"
#include "game/match/centre_lines.h"
#include "game/match/game.h"
#include "game/match/game_frame.h"
#include "game/match/game_mode.h"
#include "game/rules/message_ticker.h"
#include "game/rules/roster.h"
#include "host/text1251.h"

namespace {
constexpr float kEndBoardX = 90.0f;
constexpr float kEndBoardY = 80.0f;
constexpr float kEndBoardScale = 1.3f;
constexpr float kScreenWidth = 640.0f;

// Puts the end text up, to the ticker stamped with the clock itself.
void EndMatch(Game* g, const char* text) {
  SetEndText(text);
  AddMessageText(std::int32_t(TimerMs()), 0, EndText());
  g->gameOver = 1;
  SetScoreboardX(kEndBoardX);
  SetScoreboardY(kEndBoardY);
  SetScoreboardScale(kEndBoardScale);
}

}  // namespace

void ApplyEndRules(Game* g) {
  if (g->gameOver) {
    Font* font = GetFont(kFontNormal1);
    if (font != nullptr && !font->NotReady())
      font->Print(g->display->device, float(int((kScreenWidth - float(int(font->TextWidth(EndText())))) * 0.5f)), 10.0f,
                  EndText());
    return;
  }
  if (g->timeUp == 1) EndMatch(g, W1251F("Время вышло!"));
  if (g->mode == ModeFreeForAll) {
    const int best = BestSlot();
    if (best >= 0 && SlotHits(best) >= g->scoreLimit) EndMatch(g, PlayerWin(SlotName(best)));
  } else {
    int winner = -1;
    if (g->redScore >= g->scoreLimit) winner = 0;
    if (g->blueScore >= g->scoreLimit) winner = 1;
    if (winner >= 0) EndMatch(g, TeamWin(winner));
  }
}

