// Switch mode: unlocking a locked class for diamonds, switching to an
// unlocked one (the skill screen over a new hub) and leaving.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/MainScene/MainScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/skillScene/SkillScene.h"
#include "RoleClassFixture.h"
#include "platform/director/Director.h"
#include "platform/text/LabelTTF.h"

namespace {

// Both helpers stop right after the tap that sends the request, so a test runs a frame before it
// checks what the answer did.
class RoleSwitchTest : public RoleClassFixture {
protected:
    // Class 2 asked for and confirmed with 10101 unlocked, class 1 current.
    CreateRoleScene* unlockSecond(const char* answer) {
        // The unlock number holds one decimal digit per class, with class 1 at the right. 10101
        // leaves classes 2 and 4 locked, and unlocking class 2 turns it into 10111.
        CreateRoleScene* screen = showSwitch(10101, 1);
        // The answer has to be registered before the taps, because the request goes out on the
        // confirmation. With null none is registered, which plays a failed request.
        if (answer) answerGame("unlockRole", canned(answer));
        tap(screen->getClassItem(2));
        tap(screen->getCheckButton());
        confirm();
        return screen;
    }
    // Class 3 switched to with 10101 unlocked, class 1 current.
    CreateRoleScene* switchToThird(const char* answer) {
        // Class 3 has its digit set in 10101, so the check button sends the switch at once and
        // there is no box to confirm.
        CreateRoleScene* screen = showSwitch(10101, 1);
        if (answer) answerGame("transferToRole", canned(answer));
        tap(screen->getClassItem(3));
        tap(screen->getCheckButton());
        return screen;
    }
};

TEST_F(RoleSwitchTest, ALockedClassAsksForThePriceThenSendsTheUnlock) {
    CreateRoleScene* screen = showSwitch(10101, 1);
    tap(screen->getClassItem(2));
    // Drops the sound of the tap on the class, so that the list below holds what the check button
    // alone caused.
    takeEffects();
    tap(screen->getCheckButton());
    EXPECT_EQ(takeEffects(),
              (std::vector<std::string>{CreateRoleScene::kButtonSound, PopupSupport::kOpenSound}));
    std::vector<MessageBox3*> asked = confirmations();
    // An assertion rather than an expectation, since asked[0] would be out of range on an empty
    // list.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->getParent(), screen);
    EXPECT_EQ(asked[0]->getMessageLabel()->getString(), ui("CreateRole5") + "300" + ui("CreateRole6"));
    EXPECT_EQ(sent(), std::vector<std::string>{}) << "nothing before OK";
    // With the answer held back, the state between request and answer can be looked at: the
    // overlay stays open over the screen.
    web().holdAnswers(true);
    confirm();
    ASSERT_EQ(sent(), std::vector<std::string>{gameUrl("unlockRole")});
    EXPECT_EQ(lastBody(gameUrl("unlockRole")), "uid=10001&classID=2");
    ASSERT_TRUE(overlayOpen());
    EXPECT_EQ(Transferring::getTransferring()->getParent(), screen);
}

TEST_F(RoleSwitchTest, AnUnlockAnswerAppliesOnlyTheValuesItCarries) {
    // The second and third rows expect the starting values: what the answer leaves out is not read
    // as zero.
    const struct {
        const char* answer;
        int diamonds;
        int digits;
    } rows[] = {
        {"unlockRole.xml", 200, 10111},
        {"unlockRole-bare.xml", kDiamonds, 10101},
        {"unlockRole-no-result.xml", kDiamonds, 10101},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        // A new backend drops the previous row's canned answers, so the hub's have to be
        // registered again before the screen is shown.
        web() = engine::ScriptedHttpBackend();
        answerHub();
        // The first row leaves 200 diamonds behind. The unlock digits need no such reset, as
        // showSwitch is given 10101 for each row.
        m_hero->m_diamond = kDiamonds;
        CreateRoleScene* screen = unlockSecond(row.answer);
        frames(1);
        EXPECT_FALSE(overlayOpen());
        EXPECT_EQ(m_hero->m_diamond, row.diamonds);
        EXPECT_EQ(logic().getRoleUnlock(), row.digits);
        EXPECT_EQ(runningScreen<CreateRoleScene>(), screen) << "still in switch mode";
        EXPECT_TRUE(screen->getExitButton()->isVisible());
        // The lock follows the digits: gone for 10111, still there when the number stayed 10101.
        EXPECT_EQ(screen->getLock(2)->isVisible(), row.digits == 10101);
        EXPECT_TRUE(boxTexts().empty());
        EXPECT_TRUE(confirmations().empty());
    }
}

TEST_F(RoleSwitchTest, UnlockedTheClassCanBeSwitchedTo) {
    CreateRoleScene* screen = unlockSecond("unlockRole.xml");
    frames(1);
    EXPECT_EQ(screen->getCheckCaption()->getString(), ui("CreateRole4"));
    EXPECT_TRUE(screen->getCheckButton()->isEnabled());
    // White is the neutral tint, so the picture shows in its own colours.
    EXPECT_EQ(screen->getClassItem(2)->getColor(), engine::Color3B::white());
}

TEST_F(RoleSwitchTest, ARefusedUnlockSaysSo) {
    CreateRoleScene* screen = unlockSecond("unlockRole-refused.xml");
    frames(1);
    // The refusal is told in a box on this screen, and the diamonds keep their starting value.
    EXPECT_EQ(boxTexts(screen), std::vector<std::string>{ui("UnlockRoleError1")});
    EXPECT_EQ(m_hero->m_diamond, kDiamonds);
}

TEST_F(RoleSwitchTest, TooFewDiamondsOffersTheShop) {
    CreateRoleScene* screen = unlockSecond("unlockRole-no-diamonds.xml");
    frames(1);
    // The price box was already confirmed inside the helper, so the one confirmation found here is
    // the offer of the shop.
    std::vector<MessageBox3*> offer = confirmations();
    ASSERT_EQ(offer.size(), 1u);
    EXPECT_EQ(offer[0]->getParent(), screen);
    EXPECT_EQ(offer[0]->getMessageLabel()->getString(), ui("DiamendNotEnough"));
    EXPECT_EQ(m_hero->m_diamond, kDiamonds) << "nothing charged";
    // This accepts the shop offer. The scene changes when the next frame runs.
    confirm();
    frames(1);
    EXPECT_TRUE(runningScreen<ShopScene>());
    EXPECT_FALSE(logic().isScreenOpen(ClientLogic::Screen::RoleClass)) << "the screen left";
}

TEST_F(RoleSwitchTest, UnreadableOrFailedAnswersCloseTheOverlayAsFailed) {
    // The cast lets the list have one element type: a bare nullptr next to string literals would
    // not compile in this loop.
    for (const char* answer : {"html.txt", "empty.txt", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(answer ? answer : "failed");
        web() = engine::ScriptedHttpBackend();
        answerHub();
        CreateRoleScene* screen = unlockSecond(answer);
        frames(1);
        EXPECT_FALSE(overlayOpen());
        EXPECT_EQ(boxTexts(), std::vector<std::string>{ui("TransferringError1")});
        // A failed unlock must not touch the digits, and the player stays on the same screen
        // object and can try again.
        EXPECT_EQ(logic().getRoleUnlock(), 10101);
        EXPECT_EQ(runningScreen<CreateRoleScene>(), screen);
    }
}

TEST_F(RoleSwitchTest, ASwitchResetsTheHeroAndOpensTheSkillScreenOverANewHub) {
    m_hero->m_skillPoint = 2;
    // Points, colours and a skill are filled in first, because the checks for zero and empty below
    // would otherwise hold without any reset.
    m_hero->m_mag_w = m_hero->m_mag_r = m_hero->m_mag_b = m_hero->m_mag_g = m_hero->m_mag_bk = 4;
    m_hero->m_skills[1] = std::make_shared<Skill>();
    switchToThird("transferToRole.xml");
    // No frame has run yet, so the switch is the one request out. The hero's data is asked for
    // after its answer has been handled.
    EXPECT_EQ(sent(), std::vector<std::string>{gameUrl("transferToRole")});
    EXPECT_EQ(lastBody(gameUrl("transferToRole")), "uid=10001&classID=3");
    frames(1);
    EXPECT_EQ(m_hero->m_skillPoint, 12);
    EXPECT_EQ(m_hero->m_party, 3);
    EXPECT_EQ(m_hero->m_mag_w + m_hero->m_mag_r + m_hero->m_mag_b + m_hero->m_mag_g + m_hero->m_mag_bk, 0);
    EXPECT_TRUE(m_hero->m_skills.empty());
    EXPECT_EQ(sentCount(gameUrl("getUserData")), 1u);
    // The first frame handled the switch answer and sent getUserData. This one takes in that
    // answer and brings up the skill screen.
    frames(1);
    EXPECT_TRUE(runningScreen<SkillScene>());
    EXPECT_FALSE(logic().isScreenOpen(ClientLogic::Screen::RoleClass));
    // From the bottom the stack is now the old hub, the new hub and the skill screen, so two pops
    // walk down through both hubs.
    engine::Director::getInstance()->popScene();
    frames(1);
    EXPECT_TRUE(runningScreen<MainScene>()) << "popping shows the new hub";
    engine::Director::getInstance()->popScene();
    frames(1);
    EXPECT_TRUE(runningScreen<MainScene>()) << "under it the hub that pushed the screen";
}

TEST_F(RoleSwitchTest, ASwitchAnswerWithoutValuesKeepsThem) {
    switchToThird("transferToRole-bare.xml");
    // One frame for the switch answer and one for the user data it triggers. The skill screen
    // opens although the answer carried no values, and class 1 stays.
    frames(2);
    EXPECT_EQ(m_hero->m_party, 1);
    EXPECT_TRUE(runningScreen<SkillScene>());
}

TEST_F(RoleSwitchTest, ARefusedSwitchSaysSo) {
    CreateRoleScene* screen = switchToThird("transferToRole-refused.xml");
    frames(1);
    EXPECT_EQ(boxTexts(screen), std::vector<std::string>{ui("UnlockRoleError2")});
    EXPECT_EQ(m_hero->m_party, 1);
    // A refusal ends the flow early: no hero data is fetched, so no new hub is built.
    EXPECT_EQ(sentCount(gameUrl("getUserData")), 0u);
}

TEST_F(RoleSwitchTest, TheCurrentClassIsNeverSwitchedTo) {
    CreateRoleScene* screen = showSwitch(10101, 3);
    tap(screen->getCheckButton());
    // Calling the handler directly goes past the button's own state, so this shows that the
    // handler refuses the current class too.
    screen->onCheckRole(nullptr);
    frames(1);
    EXPECT_EQ(sent(), std::vector<std::string>{});
    EXPECT_TRUE(confirmations().empty());
}

TEST_F(RoleSwitchTest, LeavingPopsBackToTheHubOrReplacesTheCreationWithOne) {
    // 11 means classes 1 and 2 are unlocked. In switch mode the screen lies on top of a hub, so
    // leaving can pop it.
    CreateRoleScene* screen = showSwitch(11, 1);
    tap(screen->getExitButton());
    frames(1);
    EXPECT_TRUE(runningScreen<MainScene>());
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u) << "popped";

    screen = showCreationReady();
    // In creation mode there is no hub underneath to return to, so leaving puts one in the
    // screen's place. The count is 1 in both cases, but for different reasons.
    screen->onLeave(nullptr);
    frames(1);
    EXPECT_TRUE(runningScreen<MainScene>());
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u) << "replaced";
}

TEST_F(RoleSwitchTest, TheHubsButtonPushesOneScreenUntilItLeaves) {
    // The player's state is set before the hub is created, so the hub is built with it.
    Tutorial::setTutorialStep(91, true);
    logic().getSceneRecord().m_normalFinished = 10410;
    logic().setNewRegister(false);
    logic().setRoleUnlock(11);
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(MainScene::scene());
    frames(1);
    MainScene* hub = runningScreen<MainScene>();
    ASSERT_TRUE(hub);
    tap(hub->getButton("btnCreateRole"));
    // The second tap comes before a frame has run, while the first push is still pending. Without
    // a guard the stack would hold three scenes.
    tap(hub->getButton("btnCreateRole"));
    frames(1);
    EXPECT_TRUE(runningScreen<CreateRoleScene>());
    EXPECT_EQ(director->getSceneCount(), 2u) << "pushed once";
    tap(runningScreen<CreateRoleScene>()->getExitButton());
    frames(1);
    // The same hub object is back, so it was uncovered by a pop and not built anew.
    EXPECT_EQ(runningScreen<MainScene>(), hub);
    // Leaving has to lift the guard against a second push, or the button would stay dead from here
    // on.
    tap(hub->getButton("btnCreateRole"));
    frames(1);
    EXPECT_TRUE(runningScreen<CreateRoleScene>()) << "left, it opens again";
}

}  // namespace
