/*
 * Asks the installed source on each call, so no bank pointer is cached.
 */
#include "menulib/menu_sounds.h"

namespace {
MenuSoundsSource g_source = nullptr;
}  // namespace

void SetMenuSoundsSource(MenuSoundsSource source) { g_source = source; }

MenuSounds* CurrentMenuSounds() { return g_source != nullptr ? g_source() : nullptr; }
