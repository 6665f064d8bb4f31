/*
 * Keeps the last few match messages and picks the wording of match events. The event functions
 * choose a record from one fixed table, fill in up to two names and return a shared buffer, which
 * the caller hands to AddMessageText before the next event call overwrites it. Adding a line
 * scrolls the older ones up by one and stamps the new one with the match time and its team's
 * colour. DrawTicker then reads the stored lines without changing them.
 */
#include "game/rules/message_ticker.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "game/hud/game_fonts.h"
#include "game/hud/hud.h"
#include "game/rules/roster.h"
#include "host/rand15.h"
#include "host/text1251.h"

namespace {

MessageTicker g_ticker;
char g_result[kEventResultSize];

constexpr float kTickerTop = 398.0f;
constexpr float kTickerRow = 12.0f;
constexpr float kTickerScale = 0.6f;

const char* const* Texts() {
  // The order is a contract, since callers pick records by number: 0 and 1 joins, 2 to 7 victim
  // first then shooter, 8 to 11 shooter first then victim, 22 and 23 flag brought home, 26 and 27
  // flag dropped, 30 and 31 team wins, 32 to 34 player wins. Moving a line or swapping its names
  // changes what those functions say.
  static const char* const texts[kEventTextCount] = {
      W1251F("Игрок %s вступил в красный клан"),
      W1251F("Игрок %s вступил в синий клан"),
      W1251F("Игрок %s попал под горячую руку игрока %s."),
      W1251F("Игрок %s почувствовал силу игрока %s."),
      W1251F("Игрок %s был сражен игроком %s."),
      W1251F("Игрок %s был был убит игроком %s."),
      W1251F("Игрок %s был подстрелен как утка игроком %s."),
      W1251F("Игрок %s был подстрелен как утка игроком %s."),
      W1251F("Игрок %s выбил с поля игрока %s одним метким выстрелом."),
      W1251F("Игрок %s - настоящий снайпер. Его последней жертвой стал игрок %s."),
      W1251F("Отличный выстрел, %s! Игрок %s готов."),
      W1251F("Игрок %s метким выстрелом сразил игрока %s."),
      W1251F("%s испуган!"),
      W1251F("Пригнись, %s!"),
      W1251F("Игрок %s, похоже, потерялся. Где же он?"),
      W1251F("Ты что, боишься, игрок %s? Вылезай из своего убежища!"),
      W1251F("У игрока %s сегодня отличный день! И игрок %s теперь прекрасно знает это."),
      W1251F("Игрок %s, похоже, неуязвим! Игрок %s не смог остановить его."),
      W1251F("Игрок %s отлично сражается! Его меткость познал на себе игрок %s."),
      W1251F("Игроку %s сегодня действительно не везет."),
      W1251F("Игрок %s убит. Опять."),
      W1251F("Игрока %s давно пора заменить."),
      W1251F("Игрок %s принес на базу красный флаг."),
      W1251F("Игрок %s принес на базу синий флаг."),
      W1251F("Игрок %s поднял красный флаг!"),
      W1251F("Игрок %s поднял синий флаг!"),
      W1251F("Игрок %s бросил красный флаг!"),
      W1251F("Игрок %s бросил синий флаг!"),
      W1251F("Игрок %s убит, когда нес красный флаг!"),
      W1251F("Игрок %s убит, когда нес синий флаг!"),
      W1251F("Красный клан победил."),
      W1251F("Синий клан победил."),
      W1251F("Игрок %s победил!"),
      W1251F("Игрок %s занял первое место."),
      W1251F("Давайте поздравим игрока %s. Он победил."),
  };
  return texts;
}

// A name as it may appear in a text: at most 63 bytes.
struct BoundedName {
  explicit BoundedName(const char* name) {
    std::snprintf(text, sizeof text, "%s", name != nullptr ? name : "");
  }
  char text[64];
};

// Record i with up to two names, into the shared result.
const char* Format(int record, const char* first, const char* second) {
  // Both names are copied before the result is written, so a name that points into the shared
  // result is not overwritten while it is read.
  const BoundedName a(first), b(second);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // A record may use fewer names than are passed; printf ignores the surplus arguments. It must
  // never hold more than two %s.
  std::snprintf(g_result, sizeof g_result, EventText(record), a.text, b.text);
#pragma GCC diagnostic pop
  return g_result;
}

const char* Bug(const char* text) {
  std::snprintf(g_result, sizeof g_result, "%s", text);
  return g_result;
}

}  // namespace

const MessageTicker& GetTicker() { return g_ticker; }

const char* EventText(int i) { return i >= 0 && i < kEventTextCount ? Texts()[i] : ""; }

// The shared event result is not touched, only the lines and colours.
void ClearMessages() { g_ticker = MessageTicker(); }

void AddMessageText(std::int32_t elapsedMs, int team, const char* text) {
  // Copies upwards from the oldest line, so each line is read before it is overwritten.
  for (int i = 0; i + 1 < kTickerLines; ++i) {
    std::snprintf(g_ticker.lines[i], kTickerLineSize, "%s", g_ticker.lines[i + 1]);
    g_ticker.colours[i] = g_ticker.colours[i + 1];
  }
  const double t = double(elapsedMs) * 0.001;
  const long whole = long(std::floor(t));
  const long minutes = whole / 60, seconds = whole % 60;
  // For 83456 ms, t is 83.456: minute 1, second 23 and 8345 % 100 = 45, shown as 01:23:45. Minutes
  // do not wrap at 60.
  const long hundredths = long(std::floor(t * 100.0)) % 100;
  // The time prefix normally takes 11 characters, which leaves 116 of the 127 for the text. Going
  // through %s keeps percent signs in player names from being read as conversions.
  std::snprintf(g_ticker.lines[kTickerLines - 1], kTickerLineSize, "%02ld:%02ld:%02ld - %s", minutes,
                seconds, hundredths, text != nullptr ? text : "");
  const Team* owner = GetTeam(team);
  g_ticker.colours[kTickerLines - 1] = owner != nullptr ? owner->colour : Vec3(0.0f, 0.0f, 0.0f);
}

void AddMessage(std::int32_t elapsedMs, int team, const char* format, ...) {
  // Zeroed so that a null format still adds a line, holding only the time.
  char text[256] = {};
  if (format != nullptr) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
  }
  AddMessageText(elapsedMs, team, text);
}

void DrawTicker(RenderDevice* device, Font* font) {
  float y = kTickerTop;
  // The row advances in the loop header, so a skipped empty line still takes its place and the
  // newest line stays at y = 458.
  for (int i = 0; i < kTickerLines; ++i, y += kTickerRow) {
    if (g_ticker.lines[i][0] == '\0') continue;
    const Vec3& c = g_ticker.colours[i];
    DrawColouredSquare(device, 10.0f, y + 4.0f, 6.0f, 6.0f, c.x, c.y, c.z);
    FontPrint(font, device, 25.0f, y, kTickerScale, g_ticker.lines[i]);
  }
}

const char* JoinTeam(const char* name, int team) {
  return Format(team == 0 ? 0 : 1, name, nullptr);
}

const char* HitMessage(const char* shooter, const char* victim) {
  // Two draws are made per message: the first picks who is named first, the second the wording.
  // Records 2 to 7 take the victim first, so the arguments are swapped against the line below.
  if (host::Rand15() % 2 == 0) return Format(2 + host::Rand15() % 6, victim, shooter);
  return Format(8 + host::Rand15() % 4, shooter, victim);
}

const char* TakeFlag(const char* name, int team) {
  host::Rand15();  // drawn and not used, as the choice has always done
  if (team != 0 && team != 1) return Bug("BUG: Illegal team value to TakeFlag");
  return Format(22 + team, name, nullptr);
}

const char* LostFlag(const char* name, int team) {
  host::Rand15();
  if (team != 0 && team != 1) return Bug("BUG: Illegal team value to LostFlag");
  return Format(26 + team, name, nullptr);
}

const char* TeamWin(int team) {
  if (team != 0 && team != 1) return Bug("BUG: Illegal team value to TeamWin");
  return Format(30 + team, nullptr, nullptr);
}

const char* PlayerWin(const char* name) { return Format(32 + host::Rand15() % 3, name, nullptr); }
