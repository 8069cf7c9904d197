#pragma once

#include <string>

// A player of a hosted duel: the host's own (local) or the opponent, reached
// through the relay at the recorded address.
struct RakNetPlayer {
    std::string address;
    std::string guid;
    bool local = false;
};
