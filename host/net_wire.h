// Byte layouts of the session layer's own datagrams and packets, with their
// bounded readers. Everything here is read from outside input: a reader
// accepts exactly its record's size and magic and leaves names terminated.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host {

// A 16-byte globally unique identifier (application or session instance).
struct NetGuid {
  std::uint8_t bytes[16] = {};
  friend bool operator==(const NetGuid&, const NetGuid&) = default;
};
static_assert(sizeof(NetGuid) == 16);

// A fresh random GUID (from the system's random source).
NetGuid RandomNetGuid();

inline constexpr std::size_t kNetNameSize = 64;           // session and player names, NUL within
inline constexpr std::size_t kNetMaxPayload = 4096;      // program bytes of one packet at most
inline constexpr std::uint32_t kDiscoveryVersion = 1;
inline constexpr std::uint32_t kDiscoveryQuery = 1;
inline constexpr std::uint32_t kDiscoveryAnswer = 2;
inline constexpr char kDiscoveryMagic[4] = {'M', 'S', 'P', 'L'};

// Query sent to the discovery targets (little-endian, 28 bytes).
struct DiscoveryQueryRecord {
  char magic[4];             // "MSPL"
  std::uint32_t version;     // kDiscoveryVersion
  std::uint32_t kind;        // kDiscoveryQuery
  NetGuid application;       // only hosts of this application answer
};
static_assert(sizeof(DiscoveryQueryRecord) == 28);
static_assert(offsetof(DiscoveryQueryRecord, version) == 4);
static_assert(offsetof(DiscoveryQueryRecord, kind) == 8);
static_assert(offsetof(DiscoveryQueryRecord, application) == 12);

// A hosting instance's answer (little-endian, 120 bytes).
struct DiscoveryAnswerRecord {
  char magic[4];
  std::uint32_t version;
  std::uint32_t kind;        // kDiscoveryAnswer
  NetGuid application;
  NetGuid instance;
  std::uint32_t flags;
  std::uint32_t maxPlayers;
  std::uint32_t currentPlayers;
  char name[kNetNameSize];   // NUL-terminated within its 64 bytes
};
static_assert(sizeof(DiscoveryAnswerRecord) == 120);
static_assert(offsetof(DiscoveryAnswerRecord, application) == 12);
static_assert(offsetof(DiscoveryAnswerRecord, instance) == 28);
static_assert(offsetof(DiscoveryAnswerRecord, flags) == 44);
static_assert(offsetof(DiscoveryAnswerRecord, maxPlayers) == 48);
static_assert(offsetof(DiscoveryAnswerRecord, currentPlayers) == 52);
static_assert(offsetof(DiscoveryAnswerRecord, name) == 56);

// What a session answer says about a session.
struct NetSessionDesc {
  NetGuid instance;
  NetGuid application;
  std::uint32_t flags = 0;
  std::uint32_t maxPlayers = 0;
  std::uint32_t currentPlayers = 0;
  char name[kNetNameSize] = {};  // always NUL-terminated
};

// Every data packet: sender and receiver player ids (0 = all) before the
// program's bytes.
struct NetPacketHeader {
  std::uint32_t from;
  std::uint32_t to;
};
static_assert(sizeof(NetPacketHeader) == 8);

// Control packets between the host and its members (reliable, own channel).
enum NetControlKind : std::uint32_t {
  kControlWelcome = 1,         // host -> member: the id kept for the member's player
  kControlKnownPlayer = 2,     // host -> new member: a player that already exists
  kControlPlayerCreated = 3,   // member -> host: my player; host -> members: a new player
  kControlPlayerDestroyed = 4, // member -> host: my player is gone; host -> members: likewise
};
struct NetControlRecord {
  std::uint32_t kind;
  std::uint32_t id;
  std::uint32_t flags;
  char name[kNetNameSize];
};
static_assert(sizeof(NetControlRecord) == 76);
static_assert(offsetof(NetControlRecord, name) == 12);

// System messages handed to the program with sender 0.
inline constexpr std::uint32_t kNetSysCreatePlayer = 3;
inline constexpr std::uint32_t kNetSysDestroyPlayer = 5;
inline constexpr std::uint32_t kNetPlayerTypePlayer = 1;
struct NetSystemMessage {
  std::uint32_t type;        // kNetSysCreatePlayer or kNetSysDestroyPlayer
  std::uint32_t playerType;  // kNetPlayerTypePlayer
  std::uint32_t id;          // the player
};
static_assert(sizeof(NetSystemMessage) == 12);
static_assert(offsetof(NetSystemMessage, id) == 8);

// Builders of the records above (names cut to fit, NUL-terminated).
DiscoveryQueryRecord MakeDiscoveryQuery(const NetGuid& application);
DiscoveryAnswerRecord MakeDiscoveryAnswer(const NetSessionDesc& desc);
NetControlRecord MakeControl(std::uint32_t kind, std::uint32_t id, std::uint32_t flags,
                             const char* name);

// Readers: true only for a record of exactly its size, magic, version and kind.
bool ReadDiscoveryQuery(const void* data, std::size_t size, NetGuid* application);
bool ReadDiscoveryAnswer(const void* data, std::size_t size, NetSessionDesc* out);
// A control record of a known kind; its name comes back terminated.
bool ReadControl(const void* data, std::size_t size, NetControlRecord* out);
// A data packet: a header and at most kNetMaxPayload program bytes.
bool ReadPacketHeader(const void* data, std::size_t size, NetPacketHeader* out);

// Copies a name into a buffer of `capacity` bytes, cut to fit and terminated.
void CopyNetName(char* dst, std::size_t capacity, const char* src);

}  // namespace host
