/*
 * Claims a named socket as the mark of the running program, then signals it from the same process
 * as a second copy would. A signal is counted when the owner next pumps messages, not when it is
 * sent. Other tests send stray data and overlong names.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "host/messages.h"
#include "host/single_instance.h"

namespace {

// The process id keeps test runs going on at the same time from claiming each other's names.
std::string UniqueName(const char* what) {
  return std::string("host-test-") + what + "-" + std::to_string(getpid());
}

// Connects to the name's socket and sends raw bytes, as another program might.
void SendRaw(const std::string& name, const char* bytes, std::size_t length) {
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string full = host::InstanceSocketName(name);
  std::memcpy(address.sun_path + 1, full.data(), full.size());
  // In an abstract address, one whose path starts with a zero byte, the length decides where the
  // name ends, so it covers that byte and the name but no padding.
  const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + full.size());
  ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), size), 0);
  if (length > 0) send(fd, bytes, length, MSG_NOSIGNAL);
  close(fd);
}

TEST(SingleInstance, BindingIsTheTestAndRaiseArrivesAtTheNextPump) {
  const std::string name = UniqueName("claim");
  host::InstanceSocket* owner = nullptr;
  ASSERT_EQ(host::ClaimInstance(name, &owner), host::InstanceClaim::kOwner);
  ASSERT_NE(owner, nullptr);
  host::InstanceSocket* second = nullptr;
  EXPECT_EQ(host::ClaimInstance(name, &second), host::InstanceClaim::kTaken);
  EXPECT_EQ(second, nullptr);

  // The counter belongs to the whole process, so the test compares differences.
  const int raises = host::InstanceRaiseCount();
  EXPECT_TRUE(host::SignalInstance(name));
  EXPECT_EQ(host::InstanceRaiseCount(), raises);  // nothing until the owner pumps
  host::Message m;
  host::Look(m);
  EXPECT_EQ(host::InstanceRaiseCount(), raises + 1);

  // Anything but "raise" is ignored, however long.
  SendRaw(name, "raisex", 6);
  SendRaw(name, "hello", 5);
  const std::string longText(4000, 'r');
  SendRaw(name, longText.data(), longText.size());
  SendRaw(name, "", 0);
  host::Look(m);
  EXPECT_EQ(host::InstanceRaiseCount(), raises + 1);

  host::ReleaseInstance(owner);
  // Releasing frees the name at once: nobody answers a signal, and the next claim succeeds.
  EXPECT_FALSE(host::SignalInstance(name));
  ASSERT_EQ(host::ClaimInstance(name, &owner), host::InstanceClaim::kOwner);
  host::ReleaseInstance(owner);
  host::ReleaseInstance(nullptr);
}

TEST(SingleInstance, NamesCarryTheUserAndFitTheAddress) {
  const std::string uid = std::to_string(getuid());
  EXPECT_EQ(host::InstanceSocketName("Z19icabc"), "Z19icabc." + uid);
  const std::string a = "Z19ic" + std::string(100, 'a') + "x";
  const std::string b = "Z19ic" + std::string(100, 'a') + "y";
  const std::string na = host::InstanceSocketName(a), nb = host::InstanceSocketName(b);
  // One byte of the path is kept for the leading zero. Both names must be shortened, yet still
  // differ although their inputs differ in the last letter alone.
  EXPECT_LE(na.size(), sizeof(sockaddr_un::sun_path) - 1);
  EXPECT_NE(na, nb);
  host::InstanceSocket* owner = nullptr;
  ASSERT_EQ(host::ClaimInstance(a + std::to_string(getpid()), &owner),
            host::InstanceClaim::kOwner);
  host::ReleaseInstance(owner);
}

}  // namespace
