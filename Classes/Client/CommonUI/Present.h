#pragma once

#include <string>

#include "platform/nodes/Sprite.h"

// The gift-code popup; it stands in for the popup until the hub screens
// are built. It shows the player's invite code from the player data.
class Present : public engine::Sprite {
public:
    static Present* create();

    static void setInviteCode(const std::string& code);
    static const std::string& getInviteCode() { return s_inviteCode; }
    // Tests: no code.
    static void reset() { s_inviteCode.clear(); }

protected:
    Present() = default;

private:
    static std::string s_inviteCode;
};
