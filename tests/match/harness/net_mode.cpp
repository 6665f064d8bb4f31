/*
 * Hosts a LAN session or finds and joins one, creates this process's player, and later hands the
 * transport to the game. Set-up must succeed first, because the game's fields take the player's id
 * and the transport pointer from it. A client also waits there for the host's settings. HarnessNet
 * owns the transport until it is closed; the game only borrows the pointer.
 */
#include "tests/match/harness/net_mode.h"

#include <cstdio>

#include "frontend/network_session.h"
#include "game/match/game.h"
#include "host/clock.h"
#include "host/net_wire.h"

namespace {
constexpr int kFindAttempts = 30;  // about one second each
}

bool SetUpHarnessNetwork(HarnessNet& net, const std::string& mode, const std::string& playerName) {
  net.transport = std::make_unique<NetTransport>();
  if (!net.transport->Init(nullptr)) return false;
  net.hosting = mode == "host";
  if (net.hosting) {
    host::CopyNetName(net.sessionName, sizeof net.sessionName, kSessionName);
    net.session.name = net.sessionName;
    net.session.instance = kApplicationGuid;
    net.session.application = kApplicationGuid;
    net.session.maxPlayers = kSessionMaxPlayers;
    net.session.currentPlayers = 1;
    if (!net.transport->Host(net.session)) return false;
  } else {
    char names[kNamedSessions][kNetNameBuffer] = {};
    NetSessionInfo table[kNamedSessions];
    // The search writes names through these pointers, so each row needs its own buffer beforehand.
    for (int i = 0; i < kNamedSessions; ++i) table[i].name = names[i];
    bool found = false;
    for (int k = 0; k < kFindAttempts && !found; ++k) {
      found = net.transport->EnumSessions(table, kNamedSessions, kApplicationGuid) && GetSessionCount() > 0;
    }
    if (!found) return false;
    net.session = table[0];
    host::CopyNetName(net.sessionName, sizeof net.sessionName, names[0]);
    // The copied row still points into the local names array, which dies on return, so the name is
    // redirected to the struct's own buffer.
    net.session.name = net.sessionName;
    if (!net.transport->Join(net.session)) return false;
  }
  host::CopyNetName(net.selfName, sizeof net.selfName, playerName.c_str());
  net.self.name = net.selfName;
  return net.transport->CreatePlayer(net.self);
}

void ApplyHarnessNetwork(HarnessNet& net, Game* game, MatchParams& params) {
  game->isNetwork = 1;
  game->isHost = net.hosting ? 1 : 0;
  game->net = net.transport.get();
  game->selfId = net.self.id;
  if (net.hosting) return;
  const MatchSettings s = WaitForMatchSettings(*net.transport, net.self.id, params.level);
  params.level = s.level;
  params.scoreLimit = s.scoreLimit;
  // The launch sets the game's limit before this call, so changing params alone would leave the
  // old one in force.
  game->scoreLimit = s.scoreLimit;
  std::printf("settings_reply %d level %d limit %d\n", s.replied ? 1 : 0, s.level, s.scoreLimit);
}

void CloseHarnessNetwork(HarnessNet& net) {
  if (!net.transport) return;
  net.transport->DestroyPlayer(net.self);
  net.transport->Close();
  net.transport.reset();
}
