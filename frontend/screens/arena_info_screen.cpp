/*
 * Describes the arena pages purely as data: icons, fixed texts, hot spots and a pager that reads
 * its fields from an ArenaRecord. The constructor hands both descriptions to RecordInfoScreen,
 * which does the running.
 */
#include "frontend/screens/arena_info_screen.h"

#include "game/media/sound_bank.h"

using namespace record_info;

namespace {

inline constexpr std::uint32_t kIdleMs = 600000;
inline constexpr float kTurnFactor = 0.911f;
inline constexpr int kWrapWidth = 200, kWrapStep = 14;

// The pattern for all arena emblems; it names no model, and each of the first five icons adds its
// own file to it.
const IconSpec kEmblem{.textureDir = kRecordIconFolder, .delayMs = 500, .endSize = 4.0f, .x = kModelX,
                       .y = kModelY, .draw = DrawSpinningIcon, .followLine = Action};

// The emblems must stay first and match kArenaPictures in number, because the pager takes its
// icons from index 0 and that constant is its count. The shared arrows and decoration follow.
const IconSpec kIcons[] = {
    WithModel(kEmblem, kArenaIconFiles[0]), WithModel(kEmblem, kArenaIconFiles[1]),
    WithModel(kEmblem, kArenaIconFiles[2]), WithModel(kEmblem, kArenaIconFiles[3]),
    WithModel(kEmblem, kArenaIconFiles[4]), kSharedIconSpecs[Back],
    kSharedIconSpecs[Decoration],           kSharedIconSpecs[Plus],
    kSharedIconSpecs[Minus],
};

const TextSpec kTexts[] = {kTitle,     kSubtitle,   Heading3(W1251F("Описание карт")),
                           kBackLabel, kMinusLabel, kPlusLabel};

constexpr auto kSpots = HotSpots(kArenaPictures);

const ScreenSpec kSpec = Spec(kIcons, kTexts, kSpots, kIdleMs);

// The short description: the long one outgrows a line's letters.
using A = ArenaRecord;
// Each entry has either a fixed label or a function that picks a field from the record being
// shown.
const PagerText<A> kArenaTexts[] = {
    {.text = [](const A& a) -> const char* { return a.name; }, .x = 218, .y = 190, .scale = 1.4f},
    {.label = W1251F("Размер:"), .x = 220, .y = 224, .scale = 0.6f},
    {.text = [](const A& a) -> const char* { return a.size; }, .x = 320, .y = 220, .scale = 0.9f},
    {.text = [](const A& a) -> const char* { return a.shortDescription; }, .x = 220, .y = 250, .scale = 0.6f,
     .wrapWidth = kWrapWidth, .lineStep = kWrapStep},
};

// The voices are given as functions, so setting up this constant loads no bank. The picture and
// the voice come from separate fields of the record and need not share a number.
const PagerSpec<A> kPager{.texts = kArenaTexts,
                          .firstIcon = 0,
                          .iconCount = kArenaPictures,
                          .iconOf = [](const A& a) { return int(a.picture); },
                          .timeFactor = kTurnFactor,
                          .line = Info,
                          .voices = []() -> SoundBank* { return GetArenaVoices(); },
                          .freeVoices = FreeArenaVoices,
                          .voiceOf = [](const A& a) { return int(a.voiceGroup); }};

}  // namespace

ArenaInfoScreen::ArenaInfoScreen() : RecordInfoScreen(kSpec, kPager) {}
