/*
 * Brings the application to the point where the role class screen can be opened, and opens it in
 * either mode. The constructor launches, logs in and installs the hero; each show method then sets
 * the unlock digits, changes the scene, steps a frame and marks the requests sent so far. Later
 * calls to sent() therefore list only what the screen asked for after it opened.
 */
#include "RoleClassFixture.h"

#include <functional>

#include "Battle/Role.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/MainScene/MainScene.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr int kHeroRole = 1;

}  // namespace

RoleClassFixture::RoleClassFixture() {
    // This answer must be in place before launch() runs, as the launch asks for it.
    answerEntry("getUpdateUrlNew", canned("getUpdateUrlNew-uptodate.xml"));
    launch();
    ClientLogic::s_myDomain = kGameHost;
    logic().setUserId(kUid);
    m_hero = std::make_shared<Role>();
    m_hero->import(GameRes::resFindRoleData(kHeroRole));
    // Class and diamonds are set after the import, so they hold whatever the role data brought in.
    m_hero->m_party = 1;
    m_hero->m_diamond = kDiamonds;
    logic().setOwnRole(m_hero);
    answerHub();
}

void RoleClassFixture::answerHub() {
    for (const char* method : {"getLastChatChannel2Time", "getUserQuest", "GetOperationNotice"})
        answerGame(method, canned("root-only.xml"));
    for (const char* method : {"getUserCultivateState", "getUserInformState", "getFriendInvitation"})
        answerGame(method, canned("flag-1.xml"));
    answerGame("getUserEnegy", canned("getUserEnegy.xml"));
}

CreateRoleScene* RoleClassFixture::showCreation() {
    logic().setRoleUnlock(0);
    engine::Director::getInstance()->replaceScene(CreateRoleScene::scene());
    frames(1);
    markSent();
    return runningScreen<CreateRoleScene>();
}

CreateRoleScene* RoleClassFixture::showCreationReady() {
    CreateRoleScene* screen = showCreation();
    // Two frames beyond the introduction's 756, so that its last step has certainly run.
    frames(kIntroductionFrames + 2);
    return screen;
}

CreateRoleScene* RoleClassFixture::showSwitch(int unlockDigits, int currentClass) {
    logic().setRoleUnlock(unlockDigits);
    m_hero->m_party = currentClass;
    engine::Director* director = engine::Director::getInstance();
    // The hub has to be running before the screen is pushed, so that popping the screen has a
    // scene to return to.
    director->replaceScene(MainScene::scene());
    frames(1);
    director->pushScene(CreateRoleScene::scene());
    frames(1);
    markSent();
    return runningScreen<CreateRoleScene>();
}

std::vector<MessageBox3*> RoleClassFixture::confirmations() {
    std::vector<MessageBox3*> found;
    // Walks depth first, a box before its own children, so nested boxes are found too. With no
    // running scene the list stays empty.
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox3*>(child)) found.push_back(box);
            walk(child);
        }
    };
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) walk(running);
    return found;
}

void RoleClassFixture::confirm() {
    std::vector<MessageBox3*> open = confirmations();
    // Exactly one box may be open; with none or several the tap is not made and the test fails
    // here.
    ASSERT_EQ(open.size(), 1u);
    tap(open[0]->getOkButton());
}
