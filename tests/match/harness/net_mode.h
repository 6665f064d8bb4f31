// The harness's network game: this process hosts the LAN session or joins
// it (looking for it again until it is found, for a bounded time), makes
// its own player and, as a client, waits for the host's match settings as
// the launch does.
#pragma once
#include <memory>
#include <string>

#include "game/match/match_params.h"
#include "game/net/net_transport.h"

class Game;

struct HarnessNet {
  std::unique_ptr<NetTransport> transport;
  NetSessionInfo session;
  char sessionName[256] = {};
  NetPlayerInfo self;
  char selfName[256] = {};
  bool hosting = false;
};

// mode "host" or "join"; false when the session cannot be hosted or found.
bool SetUpHarnessNetwork(HarnessNet& net, const std::string& mode, const std::string& playerName);
// The game's network fields; a client takes the level and score limit of the
// host's settings reply.
void ApplyHarnessNetwork(HarnessNet& net, Game* game, MatchParams& params);
void CloseHarnessNetwork(HarnessNet& net);
