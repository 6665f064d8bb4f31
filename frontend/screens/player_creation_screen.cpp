/*
 * Builds a new player in four steps held in step_: three typed texts, then the choice of a body
 * model. The keyboard callback fills a shared text field that points straight into the profile
 * being built, and a finished field makes the frame code advance and open the next one. Only a
 * press on a body model adds the profile to the table; any other way out drops it. The callback
 * and the field are set up before the loop and released after it, because both reach outside this
 * object.
 */
#include "frontend/screens/player_creation_screen.h"

#include <array>
#include <cmath>

#include "engine/font.h"
#include "engine/timer.h"
#include "frontend/screen_states.h"
#include "frontend/screens/screen_parts.h"
#include "frontend/screens/record_icons.h"
#include "frontend/screens/text_field.h"
#include "game/records/record_tables.h"
#include "host/text1251.h"
#include "menulib/icon3d.h"
#include "menulib/icon_draw_styles.h"
#include "menulib/text_items.h"
#include "platform/keyboard.h"

namespace {

// The body models must stay first: the loops below use k itself as the icon number, without adding
// FirstModel.
enum Icon { FirstModel = 0, Back = kBodyModels, Decoration };
enum Line { BackLine, Prompt, Heading };
// Both the number of text steps and the number of the step after them, so step_ < kLookStep means
// that a text is being typed.
constexpr int kLookStep = 3;
constexpr std::uint32_t kTypedTextDelayMs = 1000;

// The body models fly in only at the last step, to these places.
const int kModelX[kBodyModels] = {180, 260, 380, 460};
constexpr int kModelY = 350;

const auto kIcons = [] {
  std::array<IconSpec, kBodyModels + 2> icons{};
  for (int i = 0; i < kBodyModels; ++i)
    icons[std::size_t(i)] = {.model = kBodyModelFiles[i], .textureDir = kRecordIconFolder, .chrome = false,
                             .flyIn = false, .delayMs = 1, .endSize = 0.6f, .x = kModelX[i], .y = kModelY,
                             .draw = DrawSpinningIcon, .followLine = BackLine};
  icons[Back] = BackArrowIcon(Prompt);
  icons[Decoration] = EmblemIcon("menu.dat/3dicons/start.3ds", Prompt);
  return icons;
}();

const LineSpec kLines[] = {
    {.font = LineFont::B},
    {.font = LineFont::A, .sway = false},
    {.font = LineFont::B, .sway = false},
};

const TextSpec kTexts[] = {
    {.line = Heading, .text = W1251F("Игра"), .x = 16, .y = 12},
    {.line = Heading, .text = W1251F("Выбор типа игры"), .x = 16, .y = 42, .scale = 0.4f},
    BackLabel(BackLine),
};

// A press on body model k finishes the profile with it (action k + 1).
const auto kSpots = [] {
  // A press on a model has both an action and a state: OnPress stores the profile and the screen
  // then leaves. The back arrow has no action, so it leaves without storing anything.
  std::array<HotSpotSpec, 1 + kBodyModels> spots{};
  spots[0] = {.icon = Back, .state = StateMatchSetup};
  for (int k = 0; k < kBodyModels; ++k)
    spots[std::size_t(1 + k)] = {.icon = FirstModel + k, .top = -64, .left = -36, .bottom = 72, .right = 36,
                                 .state = StateMatchSetup, .action = 1 + k, .beforeChoiceOnly = true};
  return spots;
}();

const ScreenSpec kSpec{.icons = kIcons, .lines = kLines, .texts = kTexts, .hotSpots = kSpots,
                       .idleResult = StateIdleEnd};

// The three text steps: prompt, where the prompt and the typed text stand,
// and how many characters the field takes.
struct TextStep {
  const char* prompt;
  int promptX, promptY;
  // Counts characters without the closing zero, so the array behind it must be at least one byte
  // longer.
  int capacity;
  // Returns the array inside the profile passed in, not a copy, so typing changes the profile
  // directly.
  char* (*field)(PlayerProfile&);
};
const TextStep kSteps[kLookStep] = {
    {W1251F("1. Введите ваше имя"), 180, 80, 38, [](PlayerProfile& p) { return p.name; }},
    {W1251F("2. Придумайте себе кличку"), 160, 140, 30, [](PlayerProfile& p) { return p.nickname; }},
    {W1251F("3. Выберите свой девиз"), 140, 200, 50, [](PlayerProfile& p) { return p.motto; }},
};
// The three numbers repeat the capacities in kSteps and must be changed with them. The strict
// comparison leaves room for the closing zero: 38 characters need 39 bytes.
static_assert(38 < sizeof(PlayerProfile::name) && 30 < sizeof(PlayerProfile::nickname) &&
              50 < sizeof(PlayerProfile::motto));
constexpr float kPromptScale = 1.2f;

// The typed text stands 30 pixels right of and below its prompt: step 1 gives (190, 170) for the
// prompt at (160, 140).
int TypedX(int step) { return 210 - 20 * step; }
int TypedY(int step) { return 110 + 60 * step; }

void PrintAt(RenderDevice* device, Font* font, int x, int y, const char* text) {
  // The scale is kept in the font, which the text lines use too, so it is set before each print.
  // The width and the glow measured afterwards in AfterIcons rely on it being 1.
  font->scale = 1.0f;
  font->Print(device, float(x), float(y), text);
}

}  // namespace

PlayerCreationScreen::PlayerCreationScreen() : CycleScreen(kSpec) {}

// The callback is taken off first and set last, so no key reaches the field while the profile and
// the steps are being reset.
void PlayerCreationScreen::BeforeLoop(ScreenRun&) {
  Keyboard::SetCharCallback(nullptr);
  CloseTextField();  // an Enter left from elsewhere does not skip the first step
  // Every byte of the new profile starts at 0, so nothing stale reaches the file.
  profile_ = PlayerProfile{};
  step_ = 0;
  // Differs from step 0, so the first frame enters that step and opens the name field.
  entered_ = -1;
  GetPlayerProfiles().SortByRating();
  Keyboard::SetCharCallback(TextEntryKeyHandler);
}

void PlayerCreationScreen::EnterStep(ScreenRun& run) {
  // Recorded first of all; Frame compares it with step_, so each step is entered only once and its
  // prompt added once.
  entered_ = step_;
  TextLine* prompt = run.LineAt(Prompt);
  if (step_ < kLookStep) {
    const TextStep& s = kSteps[step_];
    OpenTextField(s.field(profile_), s.capacity);
    AddTextItem(prompt, run.fontA, 1, s.promptX, s.promptY, kPromptScale, s.prompt);
    return;
  }
  CloseTextField();
  AddTextItem(prompt, run.fontA, 1, 120, 260, kPromptScale, W1251F("4. Выберите свой облик"));
  // The models have flyIn off, so this is what starts them, at the same places and size as in
  // kIcons.
  for (int k = 0; k < kBodyModels; ++k) StartIconMove(1, 0.6f, icons[std::size_t(k)], kModelX[k], kModelY);
  // Each label is centred under a pair of models: 220 lies midway between 180 and 260, 420 between
  // 380 and 460. OnPress sets the sex by the same pairs.
  AddCentredTextItem(prompt, run.fontA, 1, 220, 400, 1.0f, W1251F("Мужчина"));
  AddCentredTextItem(prompt, run.fontA, 1, 420, 400, 1.0f, W1251F("Женщина"));
}

void PlayerCreationScreen::Frame(ScreenRun& run) {
  TextField& field = SharedTextField();
  if (field.done != 0) {
    // Cleared at once, so one finished field advances one step. At the last step the flag is still
    // cleared but step_ stays, as there is nothing beyond it.
    field.done = 0;
    if (step_ < kLookStep) ++step_;
  }
  // Comes after the advance, so a finished text and the next prompt follow in the same frame.
  if (step_ != entered_) EnterStep(run);
  for (int k = 0; k < kBodyModels; ++k) run.iconShown[std::size_t(k)] = step_ == kLookStep;
}

void PlayerCreationScreen::AfterIcons(ScreenRun& run) {
  const TextField& field = SharedTextField();
  RenderDevice* device = run.device;
  Font* font = run.fontA;
  if (font == nullptr) return;
  // The text being typed appears only after the field has been open for more than a second, which
  // gives the prompt time to come up.
  if (field.buffer != nullptr && field.capacity > 0 && TimerMs() - field.startMs > kTypedTextDelayMs) {
    const int x = TypedX(step_), y = TypedY(step_);
    PrintAt(device, font, x, y, field.buffer);
    // Swings between 0.2 and 1.0, about once every 630 ms, and makes the glyph after the last
    // typed character pulse as a cursor.
    const float alpha = std::sin(float(TimerMs()) * 0.01f) * 0.4f + 0.6f;
    font->GlowGlyph(device, float(x) + font->TextWidth(field.buffer), float(y), "A", alpha);
  }
  if (run.exiting) return;
  // Only finished texts are drawn from the profile; the one still being typed has been drawn from
  // the field above. At step 1 that means the name alone.
  if (step_ >= 1) PrintAt(device, font, TypedX(0), TypedY(0), profile_.name);
  if (step_ >= 2) PrintAt(device, font, TypedX(1), TypedY(1), profile_.nickname);
  if (step_ >= 3) PrintAt(device, font, TypedX(2), TypedY(2), profile_.motto);
}

void PlayerCreationScreen::OnPress(ScreenRun&, int action) {
  const int model = action - 1;
  profile_.bodyModel = std::uint8_t(model);
  // Models 0 and 1 are the pair labelled as men and get 1; models 2 and 3 get 0.
  profile_.sex = model < 2 ? 1 : 0;
  // Marks the profile as made by the user, which the player column of the match set-up filters
  // for.
  profile_.userCreated = 1;
  PlayerProfileTable& table = GetPlayerProfiles();
  // The record count is the index just past the last record, so the profile is appended and no
  // existing one is overwritten.
  table.Set(RecordCount(table), profile_);
}

void PlayerCreationScreen::OnExit(ScreenRun&) { Keyboard::SetCharCallback(nullptr); }

void PlayerCreationScreen::AfterLoop(ScreenRun&) {
  // However Run ends, no later key writes into this Run's profile.
  Keyboard::SetCharCallback(nullptr);
  // The shared field would otherwise go on pointing into profile_, a member of this screen, after
  // the screen is done.
  CloseTextField();
}
