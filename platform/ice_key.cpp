/*
 * Implements a Feistel cipher whose rounds mix one half of the block into the other through four
 * key-independent tables. The constructor sizes a zeroed key schedule, set() fills it through
 * scheduleBuild, and encrypt and decrypt walk it in opposite directions with RoundF. Call set()
 * before either of them, or the block is processed with all-zero subkeys.
 */
#include "platform/ice_key.h"

#include <array>

namespace {

// Published S-box moduli and XOR values, the P-box and the key rotation.
constexpr int kSmod[4][4] = {
    {333, 313, 505, 369}, {379, 375, 319, 391}, {361, 445, 451, 397}, {397, 425, 395, 505}};
constexpr int kSxor[4][4] = {{0x83, 0x85, 0x9b, 0xcd},
                             {0xcc, 0xa7, 0xad, 0x41},
                             {0x4b, 0x2e, 0xd4, 0x33},
                             {0xea, 0xcb, 0x2e, 0x04}};
constexpr std::uint32_t kPbox[32] = {
    0x00000001, 0x00000080, 0x00000400, 0x00002000, 0x00080000, 0x00200000, 0x01000000, 0x40000000,
    0x00000008, 0x00000020, 0x00000100, 0x00004000, 0x00010000, 0x00800000, 0x04000000, 0x20000000,
    0x00000004, 0x00000010, 0x00000200, 0x00008000, 0x00020000, 0x00400000, 0x08000000, 0x10000000,
    0x00000002, 0x00000040, 0x00000800, 0x00001000, 0x00040000, 0x00100000, 0x02000000, 0x80000000};
constexpr int kKeyrot[16] = {0, 1, 2, 3, 2, 1, 3, 0, 1, 3, 2, 0, 3, 1, 0, 2};

// Multiplication in GF(2^8) modulo the polynomial m.
unsigned GfMult(unsigned a, unsigned b, unsigned m) {
  unsigned res = 0;
  while (b != 0) {
    if (b & 1) res ^= a;
    a <<= 1;
    b >>= 1;
    // Brings a back below 256, since each modulus has bit 8 set: 200 doubles to 400, and 400 ^ 333
    // is 221.
    if (a >= 256) a ^= m;
  }
  return res;
}

// The seventh power of b in GF(2^8) modulo m.
std::uint32_t GfExp7(unsigned b, unsigned m) {
  // The steps below form the powers 2, 3, 6 and 7 in turn.
  if (b == 0) return 0;
  unsigned x = GfMult(b, b, m);
  x = GfMult(b, x, m);
  x = GfMult(x, x, m);
  return GfMult(b, x, m);
}

// Moves input bit i to the position given by kPbox[i]; 0x3 becomes 0x1 | 0x80 = 0x81.
std::uint32_t Perm32(std::uint32_t x) {
  std::uint32_t res = 0;
  for (int i = 0; x != 0; ++i, x >>= 1)
    if (x & 1) res |= kPbox[i];
  return res;
}

using Sboxes = std::array<std::array<std::uint32_t, 1024>, 4>;

const Sboxes& GetSboxes() {
  static const Sboxes boxes = [] {
    Sboxes s{};
    for (unsigned i = 0; i < 1024; ++i) {
      // The middle eight bits choose the column, the two outer bits the row: i = 0x203 gives
      // column 1, row 3.
      const unsigned col = (i >> 1) & 0xff;
      const unsigned row = (i & 0x1) | ((i & 0x200) >> 8);
      for (int b = 0; b < 4; ++b) {
        const std::uint32_t x = GfExp7(col ^ kSxor[b][row], kSmod[b][row]) << (24 - 8 * b);
        // Each box fills its own byte before the permutation, so the four outputs share no bits
        // and RoundF can join them with OR.
        s[b][i] = Perm32(x);
      }
    }
    return s;
  }();
  return boxes;
}

// The round function: 20-bit expansion, key-dependent swap, S-boxes.
std::uint32_t RoundF(const Sboxes& s, std::uint32_t p, const std::uint32_t* sk) {
  // Spreads 32 bits over four ten-bit groups that overlap by two: bits 0-9 and 8-17 go to tr, bits
  // 16-25 and 24-31 plus 0-1 to tl.
  const std::uint32_t tl = ((p >> 16) & 0x3ff) | (((p >> 14) | (p << 18)) & 0xffc00);
  const std::uint32_t tr = (p & 0x3ff) | ((p << 2) & 0xffc00);
  // Where a bit of sk[2] is set, al and ar end up with each other's bit; where it is clear, they
  // keep their own.
  std::uint32_t al = sk[2] & (tl ^ tr);
  std::uint32_t ar = al ^ tr;
  al ^= tl;
  al ^= sk[0];
  ar ^= sk[1];
  return s[0][al >> 10] | s[1][al & 0x3ff] | s[2][ar >> 10] | s[3][ar & 0x3ff];
}

std::uint32_t LoadBe32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

void StoreBe32(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

}  // namespace

IceKey::IceKey(int level)
    : size_(level < 1 ? 1 : level),
      rounds_(level < 1 ? 8 : 16 * level),
      keysched_(new Subkey[static_cast<unsigned>(rounds_)]{}) {
  GetSboxes();
}

IceKey::~IceKey() {
  // Volatile keeps the compiler from dropping writes to memory that is about to be freed.
  volatile std::uint32_t* wipe = &keysched_[0].val[0];
  for (int i = 0; i < rounds_ * 3; ++i) wipe[i] = 0;
}

void IceKey::scheduleBuild(std::uint16_t* kb, int n, const int* keyrot) {
  for (int i = 0; i < 8; ++i) {
    const int kr = keyrot[i];
    Subkey& isk = keysched_[n + i];
    isk.val[0] = isk.val[1] = isk.val[2] = 0;
    // Fifteen passes of four bits give each of the three words exactly 20 bits, which keeps the
    // table indices in RoundF below 1024.
    for (int j = 0; j < 15; ++j) {
      std::uint32_t& currSk = isk.val[j % 3];
      for (int k = 0; k < 4; ++k) {
        std::uint16_t& currKb = kb[(kr + k) & 3];
        const unsigned bit = currKb & 1u;
        currSk = (currSk << 1) | bit;
        // The used bit re-enters inverted at the top, so kb is changed for the next call.
        currKb = static_cast<std::uint16_t>((currKb >> 1) | ((bit ^ 1u) << 15));
      }
    }
  }
}

void IceKey::set(const unsigned char* key) {
  if (rounds_ == 8) {
    std::uint16_t kb[4];
    for (int i = 0; i < 4; ++i)
      kb[3 - i] = static_cast<std::uint16_t>((key[i * 2] << 8) | key[i * 2 + 1]);
    scheduleBuild(kb, 0, kKeyrot);
    return;
  }
  for (int i = 0; i < size_; ++i) {
    std::uint16_t kb[4];
    for (int j = 0; j < 4; ++j)
      kb[3 - j] = static_cast<std::uint16_t>((key[i * 8 + j * 2] << 8) | key[i * 8 + j * 2 + 1]);
    // Key parts fill the schedule from both ends: at level 2, part 0 covers rounds 0-7 and 24-31,
    // part 1 rounds 8-15 and 16-23. The second call continues from the kb the first one left, so
    // their order matters.
    scheduleBuild(kb, i * 8, kKeyrot);
    scheduleBuild(kb, rounds_ - 8 - i * 8, &kKeyrot[8]);
  }
}

void IceKey::encrypt(const unsigned char* in, unsigned char* out) const {
  const Sboxes& s = GetSboxes();
  std::uint32_t l = LoadBe32(in);
  std::uint32_t r = LoadBe32(in + 4);
  for (int i = 0; i < rounds_; i += 2) {
    l ^= RoundF(s, r, keysched_[i].val);
    r ^= RoundF(s, l, keysched_[i + 1].val);
  }
  // The halves are stored crossed, which lets decrypt run the same steps with the subkeys
  // reversed.
  StoreBe32(out, r);
  StoreBe32(out + 4, l);
}

void IceKey::decrypt(const unsigned char* in, unsigned char* out) const {
  const Sboxes& s = GetSboxes();
  std::uint32_t l = LoadBe32(in);
  std::uint32_t r = LoadBe32(in + 4);
  for (int i = rounds_ - 1; i > 0; i -= 2) {
    l ^= RoundF(s, r, keysched_[i].val);
    r ^= RoundF(s, l, keysched_[i - 1].val);
  }
  StoreBe32(out, r);
  StoreBe32(out + 4, l);
}
