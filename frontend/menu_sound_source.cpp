/*
 * Lets the menu library play from the game's menu sound bank through the MenuSounds interface. The
 * bank is fetched anew on each call and not kept, because PlayMatch frees the menu sounds before a
 * match.
 */
#include "frontend/menu_sound_source.h"

#include "game/media/sound_bank.h"
#include "menulib/menu_sounds.h"

namespace {

class MenuBankSounds final : public MenuSounds {
 public:
  bool IsGroupPlaying(int group) override {
    SoundBank* bank = GetMenuSounds();
    return bank != nullptr && bank->IsGroupPlaying(group) != 0;
  }
  void PlayNext(int group, bool loop, float volume) override {
    if (SoundBank* bank = GetMenuSounds()) bank->PlayNext(group, loop ? 1 : 0, volume);
  }
  void ShuffleCursor(int group) override {
    if (SoundBank* bank = GetMenuSounds()) bank->ShuffleCursor(group);
  }
};

// One stateless adapter serves every bank; null reports that there is none at the moment.
MenuSounds* CurrentBank() {
  static MenuBankSounds sounds;
  return GetMenuSounds() != nullptr ? &sounds : nullptr;
}

}  // namespace

void InstallMenuSoundSource() { SetMenuSoundsSource(CurrentBank); }
void RemoveMenuSoundSource() { SetMenuSoundsSource(nullptr); }
