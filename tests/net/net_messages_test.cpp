/*
 * Pins down the network messages at byte level. The helpers turn a message struct into raw bytes
 * and read texts and integers back at fixed offsets, so a moved or resized field shows up. Other
 * tests feed such bytes to the reader, which answers with the message type, or 0 for a dropped
 * message, and pass records with out-of-range fields to the sanitizers, which correct them in
 * place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "game/net/net_messages.h"

namespace {

// Copies the object as it lies in memory, padding included, so it suits only plain records.
template <typename T>
std::vector<std::uint8_t> Bytes(const T& m) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&m);
  return {p, p + sizeof m};
}

// Reads up to the first zero byte, so the field must hold its terminator.
std::string TextAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(reinterpret_cast<const char*>(b.data() + at));
}

// Uses memcpy because the offset need not be aligned for an int; the value is in the machine's own
// byte order.
std::int32_t IntAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

}  // namespace

TEST(NetMessages, PlayerInformationLaysOutItsFieldsAtTheirOffsets) {
  const std::vector<std::uint8_t> b = Bytes(MakeNetPlayerInfo(0xA1B2C3D4u, 2, "WORKSTATION", 5, 7, true));
  ASSERT_EQ(b.size(), 292u);
  EXPECT_EQ(IntAt(b, 0), std::int32_t(0xA1B2C3D4u));
  EXPECT_EQ(IntAt(b, 4), 0x16);
  EXPECT_EQ(IntAt(b, 8), 2);
  EXPECT_EQ(TextAt(b, 12), "Network Player");
  EXPECT_EQ(TextAt(b, 76), "WORKSTATION");
  EXPECT_EQ(TextAt(b, 140), "Network Player");
  EXPECT_EQ(TextAt(b, 204), "");
  EXPECT_EQ(IntAt(b, 268), 0);
  EXPECT_EQ(IntAt(b, 272), 5);
  EXPECT_EQ(IntAt(b, 276), 7);
  EXPECT_EQ(IntAt(b, 280), 0);
  EXPECT_EQ(IntAt(b, 284), 120);
  EXPECT_EQ(b[288], 1);
  EXPECT_EQ(b[289] | b[290] | b[291], 0);
  // A client's record, and a name too long for its field.
  const std::vector<std::uint8_t> c = Bytes(MakeNetPlayerInfo(9, 0, std::string(100, 'n').c_str(), 0, 0, false));
  EXPECT_EQ(c[288], 0);
  // The field's 64 bytes, 76 to 139, keep 63 letters and the terminator; an overrun would spoil
  // the text at 140.
  EXPECT_EQ(TextAt(c, 76), std::string(63, 'n'));
  EXPECT_EQ(TextAt(c, 140), "Network Player");
}

TEST(NetMessages, StateAndEventRecordsKeepTheWireOffsets) {
  NetMsgPlayerState s;
  std::memset(&s, 0, sizeof s);
  s.header = {3, kNetMsgPlayerState};
  s.pitch = 12.5f;
  s.magazine = 17;
  s.wantedAnim = 8;
  s.observer = 1;
  const std::vector<std::uint8_t> b = Bytes(s);
  float pitch;
  std::memcpy(&pitch, b.data() + 156, 4);
  EXPECT_EQ(pitch, 12.5f);
  EXPECT_EQ(IntAt(b, 160), 17);
  EXPECT_EQ(IntAt(b, 152), 8);
  EXPECT_EQ(b[148], 1);
  // Unknown types have size 0; the last entry is decimal 16, not the known type 0x16.
  const std::pair<std::uint32_t, std::size_t> sizes[] = {
      {0x1, 164}, {0x16, 292}, {0x32, 8},  {0x64, 8},   {0x128, 20}, {0x256, 8},
      {0x512, 28}, {0x1024, 24}, {0x2048, 8}, {0x4096, 8}, {0x2, 0},   {16, 0}};
  for (auto [type, size] : sizes) EXPECT_EQ(NetMessageSize(type), size) << std::hex << type;
}

TEST(NetMessages, ReaderDropsShortSpoofedUnknownAndNonFiniteMessages) {
  const std::uint32_t peer = 0x5150u;
  NetMsgPlayerState state;
  // Zeroed floats are finite, so each bad copy below differs from an accepted message in one field
  // alone.
  std::memset(&state, 0, sizeof state);
  state.header = {peer, kNetMsgPlayerState};
  NetMsgHit hit{{peer, kNetMsgHit}, 1, 2, {0, 0, 0}};
  NetMsgHeader fire{peer, kNetMsgFire};
  NetMsgHeader unknown{peer, 0x2};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  NetMsgPlayerState badPos = state, badMatrix = state, badPitch = state;
  badPos.position.y = nan;
  badMatrix.meshRotation.m[15] = inf;
  badPitch.pitch = -inf;
  std::vector<std::uint8_t> longer = Bytes(fire);
  // An 8-byte header with 32 filler bytes: surplus length is accepted.
  longer.resize(40, 0xEE);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::uint32_t sender;
    std::uint32_t want;
  };
  auto cut = [](std::vector<std::uint8_t> v, std::size_t n) {
    v.resize(n);
    return v;
  };
  // The short cases are one byte under the full size: 163 of 164, 27 of 28, 7 of 8.
  const Case cases[] = {
      {"state", Bytes(state), peer, kNetMsgPlayerState},
      {"short state", cut(Bytes(state), 163), peer, 0},
      {"hit", Bytes(hit), peer, kNetMsgHit},
      {"short hit", cut(Bytes(hit), 27), peer, 0},
      {"fire", Bytes(fire), peer, kNetMsgFire},
      {"longer than its type", longer, peer, kNetMsgFire},
      {"header alone cut", cut(Bytes(fire), 7), peer, 0},
      {"spoofed sender", Bytes(fire), peer + 1, 0},
      {"system sender", Bytes(fire), 0, 0},
      {"unknown type", Bytes(unknown), peer, 0},
      {"nan position", Bytes(badPos), peer, 0},
      {"infinite matrix", Bytes(badMatrix), peer, 0},
      {"infinite pitch", Bytes(badPitch), peer, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadNetMessage(c.bytes.data(), c.bytes.size(), c.sender), c.want) << c.what;
  EXPECT_EQ(ReadNetMessage(nullptr, 8, peer), 0u);
}

TEST(NetMessages, SanitizersBringFieldsIntoRange) {
  NetMsgPlayerInfo info;
  // Leaves the texts without a terminator, so the lengths of 63 below show that the sanitizer
  // wrote one.
  std::memset(&info, 'z', sizeof info);
  // Values outside 0 to 3 become 0 rather than the nearest limit: 4 gives 0, not 3.
  const std::pair<std::int32_t, std::int32_t> models[] = {{-1, 0}, {0, 0}, {3, 3}, {4, 0}, {0x7A7A7A7A, 0}};
  for (auto [in, out] : models) {
    info.bodyModel = in;
    SanitizeNetPlayerInfo(&info);
    EXPECT_EQ(info.bodyModel, out) << in;
  }
  EXPECT_EQ(std::strlen(info.firstName), 63u);
  EXPECT_EQ(std::strlen(info.playerName), 63u);
  EXPECT_EQ(std::strlen(info.thirdName), 63u);
  NetMsgPlayerState s;
  std::memset(&s, 0, sizeof s);
  // The same rule with 0 to 23: 24 falls back to 0.
  const std::pair<std::int32_t, std::int32_t> anims[] = {{-1, 0}, {0, 0}, {23, 23}, {24, 0}, {1 << 30, 0}};
  for (auto [in, out] : anims) {
    s.wantedAnim = in;
    SanitizeNetPlayerState(&s);
    EXPECT_EQ(s.wantedAnim, out) << in;
  }
}
