/*
 * Wraps zlib for whole buffers, inflating or deflating each in a single call, with 0 as the result
 * for failure. PackBuffer picks a level and passes the work to CompressWithMode.
 */
#include "platform/archive_compression.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

std::uint32_t UnpackBuffer(const unsigned char* source, unsigned char* destination,
                           std::uint32_t storedSize, std::uint32_t unpackedSize) {
  if (source == nullptr || destination == nullptr) return 0;
  // Goes in as the room in destination and comes back as the number of bytes written.
  uLongf length = unpackedSize;
  if (uncompress(destination, &length, source, storedSize) != Z_OK) return 0;
  return static_cast<std::uint32_t>(length);
}

std::size_t PackBound(std::size_t length) { return compressBound(static_cast<uLong>(length)); }

std::uint32_t CompressWithMode(const unsigned char* source, std::uint32_t length,
                               unsigned char* destination, std::size_t capacity, int level) {
  if (source == nullptr || destination == nullptr) return 0;
  z_stream z{};
  if (deflateInit(&z, level) != Z_OK) return 0;
  z.next_in = const_cast<Bytef*>(source);
  z.avail_in = length;
  z.next_out = destination;
  // uInt can be narrower than size_t, so a larger capacity is capped instead of being cut to its
  // low bits.
  z.avail_out =
      static_cast<uInt>(std::min<std::size_t>(capacity, std::numeric_limits<uInt>::max()));
  const int result = deflate(&z, Z_FINISH);
  const std::uint32_t packed = static_cast<std::uint32_t>(z.total_out);
  deflateEnd(&z);
  // Any result but Z_STREAM_END means the stream was not finished, for instance because
  // destination filled up.
  return result == Z_STREAM_END ? packed : 0;
}

std::uint32_t PackBuffer(const unsigned char* source, unsigned char* destination,
                         std::uint32_t length, int mode) {
  const int level = mode == 2 ? 1 : mode == 0 ? Z_DEFAULT_COMPRESSION : 9;
  return CompressWithMode(source, length, destination, PackBound(length), level);
}

// The product needs 64 bits: 5000000 stored bytes give 5160000000, more than 32 bits hold.
std::uint64_t MaxUnpackedSize(std::uint32_t storedSize) {
  // Deflate codes at most 258 bytes in 2 bits: 1032 bytes per stored byte.
  return std::uint64_t{storedSize} * 1032;
}
