// The menu library's sound interface over the game's menu sound bank.
#pragma once

// Installs a source that hands the menus the menu bank of the moment
// (GetMenuSounds, made on first use); null while no bank can be had.
void InstallMenuSoundSource();
// Removes it.
void RemoveMenuSoundSource();
