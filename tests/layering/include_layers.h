// The include check of the library folders: every `#include "..."` of a
// source or header under a library folder must point at its own folder or
// one below it on the arrows host <- platform <- engine <- menulib <- game <-
// frontend, winobj <- platform (frontend may use winobj). The renderer module
// sees of the engine only its interface header and what that header needs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layering {

// One wrong include, as "path:line: message" with the path relative to root.
using Report = std::vector<std::string>;

// Checks every library folder found under `root`; an empty report when all
// includes follow the arrows.
Report CheckIncludeLayers(const std::filesystem::path& root);

}  // namespace layering
