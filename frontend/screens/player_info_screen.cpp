/*
 * Supplies the data with which the shared RecordInfoScreen pages through the built-in player
 * profiles. Icons, texts and hot spots go into the screen description; the record texts and the
 * choice of model go into the pager description. The constructor hands both to the base class,
 * whose callbacks then run the pager without any override here. Both descriptions hold spans into
 * these arrays, so the arrays must outlive the screen, which namespace scope ensures.
 */
#include "frontend/screens/player_info_screen.h"

using namespace record_info;

namespace {

// Body models are drawn without the environment map.
const IconSpec kModel{.textureDir = kRecordIconFolder, .chrome = false, .delayMs = 500, .endSize = 0.9f,
                      .x = 130, .y = kModelY, .draw = DrawSpinningIcon, .followLine = Action};

// The body models must stand first and in the order of the profile's model byte, since the pager
// uses that byte as an index into this run. HotSpots counts on from them: with four models, Back
// is icon 4, Plus 6 and Minus 7.
const IconSpec kIcons[] = {
    WithModel(kModel, kBodyModelFiles[0]), WithModel(kModel, kBodyModelFiles[1]),
    WithModel(kModel, kBodyModelFiles[2]), WithModel(kModel, kBodyModelFiles[3]),
    kSharedIconSpecs[Back],                kSharedIconSpecs[Decoration],
    kSharedIconSpecs[Plus],                kSharedIconSpecs[Minus],
};

const TextSpec kTexts[] = {kTitle,     kSubtitle,   Heading3(W1251F("Информация об игроке")),
                           kBackLabel, kMinusLabel, kPlusLabel};

// The argument must equal the number of icons ahead of the shared ones; any other value would tie
// the clicks to the wrong icons.
constexpr auto kSpots = HotSpots(kBodyModels);

const ScreenSpec kSpec = Spec(kIcons, kTexts, kSpots, kDefaultIdleMs);

using P = PlayerProfile;
// Each label stands 4 pixels below its value, the description on its own
// line under its label.
const PagerText<P> kProfileTexts[] = {
    {.text = [](const P& p) -> const char* { return p.nickname; }, .x = 179, .y = 180, .scale = 1.4f},
    {.label = W1251F("Имя:"), .x = 180, .y = 214, .scale = 0.6f},
    {.label = W1251F("Возраст:"), .x = 180, .y = 234, .scale = 0.6f, .delayMs = 50},
    {.label = W1251F("Рост:"), .x = 180, .y = 254, .scale = 0.6f, .delayMs = 100},
    {.label = W1251F("Вес:"), .x = 180, .y = 274, .scale = 0.6f, .delayMs = 150},
    {.label = W1251F("Стиль:"), .x = 180, .y = 294, .scale = 0.6f, .delayMs = 200},
    {.label = W1251F("Девиз:"), .x = 180, .y = 314, .scale = 0.6f, .delayMs = 250},
    {.label = W1251F("Меткость:"), .x = 180, .y = 334, .scale = 0.6f, .delayMs = 300},
    {.label = W1251F("Тактика:"), .x = 180, .y = 354, .scale = 0.6f, .delayMs = 350},
    {.label = W1251F("Ловкость:"), .x = 180, .y = 374, .scale = 0.6f, .delayMs = 400},
    {.label = W1251F("Сила:"), .x = 180, .y = 394, .scale = 0.6f, .delayMs = 450},
    {.label = W1251F("Описание:"), .x = 180, .y = 414, .scale = 0.6f, .delayMs = 500},
    {.text = [](const P& p) -> const char* { return p.name; }, .x = 280, .y = 210, .scale = 0.9f},
    {.number = [](const P& p) { return p.age; }, .x = 280, .y = 230, .scale = 0.9f, .delayMs = 50},
    {.text = [](const P& p) -> const char* { return p.height; }, .x = 280, .y = 250, .scale = 0.9f, .delayMs = 100},
    {.number = [](const P& p) { return p.weight; }, .x = 280, .y = 270, .scale = 0.9f, .delayMs = 150},
    {.text = [](const P& p) -> const char* { return p.style; }, .x = 280, .y = 290, .scale = 0.9f, .delayMs = 200},
    {.text = [](const P& p) -> const char* { return p.motto; }, .x = 280, .y = 310, .scale = 0.9f, .delayMs = 250},
    {.text = [](const P& p) -> const char* { return p.accuracy; }, .x = 280, .y = 330, .scale = 0.9f,
     .delayMs = 300},
    {.text = [](const P& p) -> const char* { return p.tactics; }, .x = 280, .y = 350, .scale = 0.9f,
     .delayMs = 350},
    {.text = [](const P& p) -> const char* { return p.agility; }, .x = 280, .y = 370, .scale = 0.9f,
     .delayMs = 400},
    {.text = [](const P& p) -> const char* { return p.strength; }, .x = 280, .y = 390, .scale = 0.9f,
     .delayMs = 450},
    {.text = [](const P& p) -> const char* { return p.description; }, .x = 180, .y = 430, .scale = 0.6f,
     .delayMs = 500},
};

// With sort and the voice functions left at their defaults, profiles are ordered by rating and the
// voice pointer stays null, so Exit and End have nothing to do. A model byte of 2 shows the third
// icon; a byte outside 0 to 3 matches none, and no model is drawn.
const PagerSpec<P> kPager{.filter = RecordFilter::BuiltIn,
                          .texts = kProfileTexts,
                          .firstIcon = 0,
                          .iconCount = kBodyModels,
                          .iconOf = [](const P& p) { return int(p.bodyModel); },
                          .line = Info};

}  // namespace

PlayerInfoScreen::PlayerInfoScreen() : RecordInfoScreen(kSpec, kPager) {}
