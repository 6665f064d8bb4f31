/*
 * Reads text and raw pixmaps into 24-bit pixels and writes raw ones. One scanner walks the header,
 * and for text files goes on to supply the samples; raw samples are instead mapped straight from
 * the file through a 256-entry table. The header and the bytes left are checked before the pixels
 * are allocated, so a short file is refused early.
 */
#include "platform/codecs/ppm.h"

#include <string>

#include "platform/codecs/byte_writer.h"
#include "platform/codecs/codec_io.h"

namespace {

// Token scanner: separators are bytes below 0x21; a token that begins with
// '#' is a comment running up to a byte below 0x20.
class PpmTokens {
 public:
  PpmTokens(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // Next non-comment token; false at the end or for a token that is too long.
  bool Next(std::string& token) {
    for (;;) {
      while (pos_ < size_ && data_[pos_] < 0x21) ++pos_;
      if (pos_ >= size_) return false;
      const bool comment = data_[pos_] == '#';
      token.clear();
      // A space stays inside a comment but a tab ends it, and what follows the tab is then read as
      // ordinary tokens.
      while (pos_ < size_ && data_[pos_] >= (comment ? 0x20 : 0x21)) {
        // Comments count against the limit too: a 257th character in one fails the whole decode.
        if (token.size() >= kPpmMaxToken) return false;
        token.push_back(static_cast<char>(data_[pos_++]));
      }
      if (!comment) return true;
    }
  }
  // Position just after the byte that ended the last token.
  size_t AfterSeparator() const { return pos_ < size_ ? pos_ + 1 : size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Decimal token of at most nine digits.
bool ParseNumber(const std::string& token, int64_t& value) {
  // Nine digits keep w * h * 3 below 3 * 10^18, inside int64_t. A sign is refused as a non-digit.
  if (token.empty() || token.size() > 9) return false;
  value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

bool PpmDecode(const uint8_t* data, size_t size, DecodedImage& out) {
  out.Reset();
  PpmTokens tokens(data, size);
  std::string magic, token;
  if (!tokens.Next(magic) || (magic != "P3" && magic != "P6")) return false;
  int64_t dims[3];
  for (int64_t& d : dims) {
    if (!tokens.Next(token) || !ParseNumber(token, d) || d < 1) return false;
  }
  const int64_t w = dims[0], h = dims[1], maxValue = dims[2];
  if (maxValue > 65535 || !DecodedSizeAllowed(w, h)) return false;
  const size_t samples = static_cast<size_t>(w * h * 3);
  const bool raw = magic == "P6";
  // Exactly one separator is passed over, because a raw first sample may itself be a byte below
  // 0x21.
  const size_t start = tokens.AfterSeparator();
  if (raw && size - start < samples) return false;
  // Text samples take at least two bytes each ("0 ").
  if (!raw && (size - start) / 2 + 1 < samples) return false;
  if (!out.Allocate(w, h, 24, 3)) return false;

  // Fixed point with 8 fraction bits. Maximum 255 gives 256, which leaves samples unchanged;
  // maximum 100 gives 652, so a sample of 100 becomes 65200 >> 8 = 254.
  const uint32_t scale = 0xFF00 / static_cast<uint32_t>(maxValue);
  uint8_t table[256];
  for (uint32_t v = 0; v < 256; ++v) {
    const uint32_t c = v > maxValue ? static_cast<uint32_t>(maxValue) : v;
    table[v] = static_cast<uint8_t>(scale == 256 ? c : (scale * c) >> 8);
  }
  uint8_t* dst = out.pixels.get();
  if (raw) {
    const uint8_t* src = data + start;
    for (size_t i = 0; i < samples; ++i) dst[i] = table[src[i]];
    return true;
  }
  for (size_t i = 0; i < samples; ++i) {
    int64_t v;
    if (!tokens.Next(token) || !ParseNumber(token, v)) {
      out.Reset();
      return false;
    }
    if (v > maxValue) v = maxValue;
    // With v clamped, scale * v is at most 0xFF00, so the result fits a byte.
    dst[i] = static_cast<uint8_t>(scale == 256 ? v : (scale * v) >> 8);
  }
  return true;
}

bool PpmEncode24(const ImageView& image, std::vector<uint8_t>& out) {
  if (image.format != 24 || !image.pixels || image.width < 1 || image.height < 1) return false;
  ByteWriter o(out);
  o.Text("P6\n# OBREK PPM\n");
  o.Text(std::to_string(image.width).c_str());
  o.Text(" ");
  o.Text(std::to_string(image.height).c_str());
  o.Text("\n255\n");
  o.Bytes(image.pixels, static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
  return true;
}

int PpmCodec::Load(Image* image, const char* file, void*) { return LoadDecoded(image, file, PpmDecode); }

int PpmCodec::Save(Image* image, const char* file, void*) {
  if (!image) return 0;
  const int f = image->format;
  // Format 8 needs its palette to be turned into colours, so without one the save is refused
  // before any conversion.
  if ((f != 8 && f != 15 && f != 16 && f != 24 && f != 32) || (f == 8 && !image->palette)) return 0;
  return WithFormat(image, 24, [file](Image& im) { return SaveEncoded(im, file, PpmEncode24); });
}
