#pragma once
// zlib compression of archive entries.

#include <cstddef>
#include <cstdint>

// Inflates stored bytes into destination (room for unpackedSize bytes);
// the unpacked length, or 0 when zlib's uncompress fails.
std::uint32_t UnpackBuffer(const unsigned char* source, unsigned char* destination,
                           std::uint32_t storedSize, std::uint32_t unpackedSize);

// Room a packed buffer of length source bytes may need.
std::size_t PackBound(std::size_t length);

// Deflates length bytes in one call with the finish flag: mode 2 at level 1,
// mode 0 at zlib's default level, any other mode at level 9. destination
// holds at least PackBound(length) bytes. The packed length, or 0.
std::uint32_t PackBuffer(const unsigned char* source, unsigned char* destination,
                         std::uint32_t length, int mode);

// The single deflate call behind PackBuffer; capacity is destination's room.
// The packed length, or 0 on any zlib failure.
std::uint32_t CompressWithMode(const unsigned char* source, std::uint32_t length,
                               unsigned char* destination, std::size_t capacity, int level);

// The most a zlib stream of storedSize bytes can inflate to.
std::uint64_t MaxUnpackedSize(std::uint32_t storedSize);
