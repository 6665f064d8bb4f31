/*
 * Describes the rifle pages as data and leaves the paging to RecordInfoScreen. kSpec gives the
 * fixed parts of the screen, its icons, headings and hot spots, while kPager says how one
 * WeaponRecord fills the changing parts: the texts, the model shown and the voice.
 */
#include "frontend/screens/weapon_info_screen.h"

#include "game/media/sound_bank.h"

using namespace record_info;

namespace {

inline constexpr std::uint32_t kIdleMs = 600000;
inline constexpr float kTurnFactor = 0.911f;

const IconSpec kModel{.textureDir = kRecordIconFolder, .delayMs = 500, .endSize = 2.0f, .x = kModelX,
                      .y = kModelY, .draw = DrawTumblingIcon, .followLine = Action};

// The gun models must come first and in the order of kGunModelFiles, because kPager counts them
// from icon 0 and picks one by the record's gunModel: a value of 1 means the second entry here.
const IconSpec kIcons[] = {
    WithModel(kModel, kGunModelFiles[0]), WithModel(kModel, kGunModelFiles[1]),
    WithModel(kModel, kGunModelFiles[2]), kSharedIconSpecs[Back],
    kSharedIconSpecs[Decoration],         kSharedIconSpecs[Plus],
    kSharedIconSpecs[Minus],
};

const TextSpec kTexts[] = {kTitle, kSubtitle, Heading3(W1251F("Оружие")), kBackLabel, kMinusLabel, kPlusLabel};

constexpr auto kSpots = HotSpots(kGunModels);

const ScreenSpec kSpec = Spec(kIcons, kTexts, kSpots, kIdleMs);

using W = WeaponRecord;
// Entries with a label are the same for every rifle; those with text or number are read from the
// record. A fact's label and value are separate entries that share a delay, the larger value
// standing 4 higher: the first label is at y 264 and its value at y 260. Moving or retiming one
// means changing both.
const PagerText<W> kRifleTexts[] = {
    {.text = [](const W& w) -> const char* { return w.name; }, .x = 248, .y = 230, .scale = 1.4f},
    {.label = W1251F("Тип:"), .x = 250, .y = 264, .scale = 0.6f},
    {.label = W1251F("Ствол:"), .x = 250, .y = 284, .scale = 0.6f, .delayMs = 50},
    {.label = W1251F("Баллон:"), .x = 250, .y = 304, .scale = 0.6f, .delayMs = 100},
    {.label = W1251F("Обойма:"), .x = 250, .y = 324, .scale = 0.6f, .delayMs = 150},
    {.label = W1251F("Точность:"), .x = 250, .y = 344, .scale = 0.6f, .delayMs = 200},
    {.label = W1251F("Скорострельность:"), .x = 250, .y = 364, .scale = 0.6f, .delayMs = 250},
    {.label = W1251F("Дистанция:"), .x = 250, .y = 384, .scale = 0.6f, .delayMs = 300},
    {.text = [](const W& w) -> const char* { return w.type; }, .x = 360, .y = 260, .scale = 0.9f},
    {.text = [](const W& w) -> const char* { return w.barrel; }, .x = 360, .y = 280, .scale = 0.9f, .delayMs = 50},
    {.text = [](const W& w) -> const char* { return w.tank; }, .x = 360, .y = 300, .scale = 0.9f, .delayMs = 100},
    {.number = [](const W& w) { return w.magazine; }, .x = 360, .y = 320, .scale = 0.9f, .delayMs = 150},
    {.text = [](const W& w) -> const char* { return w.accuracy; }, .x = 360, .y = 340, .scale = 0.9f,
     .delayMs = 200},
    {.text = [](const W& w) -> const char* { return w.rate; }, .x = 360, .y = 360, .scale = 0.9f, .delayMs = 250},
    {.text = [](const W& w) -> const char* { return w.range; }, .x = 360, .y = 380, .scale = 0.9f, .delayMs = 300},
};

// Each rifle's name is spoken by the voice group of its catalogue byte.
const PagerSpec<W> kPager{.sort = RecordSort::Catalogue,
                          .texts = kRifleTexts,
                          .firstIcon = 0,
                          .iconCount = kGunModels,
                          .iconOf = [](const W& w) { return int(w.gunModel); },
                          .timeFactor = kTurnFactor,
                          .line = Info,
                          .voices = []() -> SoundBank* { return GetWeaponVoices(); },
                          .freeVoices = FreeWeaponVoices,
                          .voiceOf = [](const W& w) { return int(w.catalogueIndex); }};

}  // namespace

// Both tables have static storage, so they outlive any screen built on them.
WeaponInfoScreen::WeaponInfoScreen() : RecordInfoScreen(kSpec, kPager) {}
