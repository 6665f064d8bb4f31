// The model files of the records' icons (in the record icon folder), indexed
// by the record's byte: body models by the profile's model byte, rifles by
// the rifle's model byte, arena emblems by the arena's icon byte.
#pragma once
#include "game/records/record_layouts.h"
#include "menulib/screen_cycle.h"

inline constexpr const char* kBodyModelFiles[kBodyModels] = {
    "menu.dat/gameicon/male1.3ds", "menu.dat/gameicon/male2.3ds", "menu.dat/gameicon/female1.3ds",
    "menu.dat/gameicon/female2.3ds"};
inline constexpr const char* kGunModelFiles[kGunModels] = {
    "menu.dat/gameicon/gunp.3ds", "menu.dat/gameicon/guna.3ds", "menu.dat/gameicon/gunb.3ds"};
inline constexpr const char* kArenaIconFiles[kArenaPictures] = {
    "menu.dat/gameicon/bunker.3ds", "menu.dat/gameicon/gloomy.3ds", "menu.dat/gameicon/irish.3ds",
    "menu.dat/gameicon/hilltop.3ds", "menu.dat/gameicon/ghetto.3ds"};

// `base` with another model: a run of record icons that differ only in it.
constexpr IconSpec WithModel(IconSpec base, const char* model) {
  base.model = model;
  return base;
}
