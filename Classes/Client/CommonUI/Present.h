#pragma once

#include <string>

#include "platform/base/WeakRef.h"
#include "platform/nodes/Sprite.h"

class MainScene;

// The gift-code popup; it stands in for the popup until the hub screens
// are built. It shows the player's invite code from the player data.
class Present : public engine::Sprite {
public:
    static Present* create();
    static Present* Load();

    static void setInviteCode(const std::string& code);
    static const std::string& getInviteCode() { return s_inviteCode; }
    // Tests: no code.
    static void reset() { s_inviteCode.clear(); }

    // The hub that opened the popup and closes it.
    void setOwner(MainScene* hub);
    MainScene* getOwner() const;

protected:
    Present() = default;

private:
    engine::WeakRef<MainScene> m_owner;

    static std::string s_inviteCode;
};
