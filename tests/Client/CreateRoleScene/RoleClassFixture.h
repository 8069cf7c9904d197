#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Client/CreateRoleScene/CreateRoleScene.h"
#include "Client/LoginScene/LoginFixture.h"

class MessageBox3;
class Role;

// The role class screen as a player meets it: the application launched and
// logged in as user 10001 on the game test host, a level-1 hero of class
// 1 with 500 diamonds, the screen read from its layout in creation mode
// (replacing the running scene, as after the opening battle) or pushed
// over a hub in switch mode, answers from tests/Client/answers/, taps at
// the laid-out nodes and stepped frames.
class RoleClassFixture : public LoginFixture {
public:
    static constexpr const char* kUid = "10001";
    static constexpr int kDiamonds = 500;
    // The introduction's three texts: 3 x (2.0 + 2.0 + 0.2) s.
    static constexpr int kIntroductionFrames = 756;

    RoleClassFixture();

    // The hub's questions answered with nothing to show, so that a hub the
    // screen leads to opens no box of its own.
    void answerHub();

    // Class-unlock digits 0: the screen as the battle screen opens it.
    CreateRoleScene* showCreation();
    // The introduction played out.
    CreateRoleScene* showCreationReady();
    // These class-unlock digits and this class: a hub, the screen pushed
    // over it.
    CreateRoleScene* showSwitch(int unlockDigits, int currentClass);

    // The requests sent since the screen was shown, as URLs.
    std::vector<std::string> sent() const { return urlsFrom(m_mark); }
    void markSent() { m_mark = web().sent().size(); }
    // Two-button boxes anywhere under the running scene.
    static std::vector<MessageBox3*> confirmations();
    // Taps OK on the one open two-button box.
    static void confirm();

    std::shared_ptr<Role> m_hero;

private:
    size_t m_mark = 0;
};
