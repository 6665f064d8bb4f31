// The largest asset the program takes into memory in one piece: a file a
// codec reads, an archive entry's unpacked content.
#pragma once

inline constexpr long kMaxAssetBytes = 256L << 20;
