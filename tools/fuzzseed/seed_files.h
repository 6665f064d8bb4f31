// The seed files of the fuzz corpora, taken from a data kit: every loose
// file and every archive entry as a plain file, the archives themselves, and
// the record files and states.rec the tables write with the defaults.
#pragma once
#include <string>

namespace fuzzseed {

// Writes into outDir: files/<path> for each loose file of kitDir,
// files/<archive>/<inner path> for each entry of each archive, archives/<name>
// for each archive, and records/ with player.rec, weapon.rec, arena.rec,
// keyboard.rec and states.rec. False, with a line on standard error, when
// something cannot be read or written.
bool WriteSeedFiles(const std::string& kitDir, const std::string& outDir);

}  // namespace fuzzseed
