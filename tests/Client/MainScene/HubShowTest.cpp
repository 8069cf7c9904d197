// What the hub does each time it is shown: after it was built and after a
// pushed screen popped back to it.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CommonUI/DiffcultyChose.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "HubTest.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// The order matters, because the tests compare the whole list of sent methods with this one.
const std::vector<std::string> kPolls{"velmora.asmx/getLastChatChannel2Time", "velmora.asmx/getUserQuest",
                                      "velmora.asmx/getUserCultivateState", "velmora.asmx/getUserInformState",
                                      "velmora.asmx/getFriendInvitation"};

class HubShowTest : public HubTest {
protected:
    // The argument is an earlier sentMethods().size(), so the result holds what was sent after
    // that moment. It must not be larger than the present count.
    std::vector<std::string> sentSince(size_t from) const {
        std::vector<std::string> sent = sentMethods();
        return std::vector<std::string>(sent.begin() + static_cast<long>(from), sent.end());
    }
    // One frame of the sheet stands for the whole sheet; the lookup gives null while it is not
    // loaded.
    bool mapSheetLoaded() const { return SpriteFrameCache::getInstance()->spriteFrameByName("dt_gkd_1.png"); }
};

TEST_F(HubShowTest, AShownHubAsksItsFiveQuestionsWithTheUserIdAndPlaysItsMusic) {
    // The chat-time answer is held back, or it would arrive within the frame of the show and the
    // overlay would be gone before it could be checked.
    m_backend->hold(url("getLastChatChannel2Time"));
    // Loaded and shown in two steps instead of through showHub, so that requests sent while
    // building are not counted as polls of the show.
    m_hub = MainScene::Load();
    size_t built = sentMethods().size();
    showScreen(m_hub);
    EXPECT_EQ(sentSince(built), kPolls);
    for (const char* method : {"getLastChatChannel2Time", "getUserQuest", "getUserCultivateState",
                               "getUserInformState", "getFriendInvitation"})
        EXPECT_EQ(lastBody(method), "uid=10001") << method;
    ASSERT_TRUE(overlayOpen()) << "the chat-time poll waits under the overlay";
    EXPECT_EQ(Transferring::getTransferring()->getParent(), m_hub);
    const std::string& music = Audio::getInstance()->getBackgroundMusic();
    // The last 16 characters are compared, the length of the expected name, so the folder in front
    // of it does not matter.
    EXPECT_EQ(music.substr(music.size() - 16), "music/normal.mp3");
    m_backend->release(url("getLastChatChannel2Time"));
    frames(1);
    EXPECT_FALSE(overlayOpen());
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(HubShowTest, AFailedChatTimePollOffersItsOverlaysFailureBox) {
    fail("getLastChatChannel2Time");
    showHub();
    answerPolls();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"The connection failed. Try again?"});
}

TEST_F(HubShowTest, TheMapSheetAndTheTouchHandlerLiveWhileTheHubIsShown) {
    // Checked before the first show, so that the sheet found afterwards must have come with the
    // hub.
    EXPECT_FALSE(mapSheetLoaded());
    showHub();
    EXPECT_TRUE(mapSheetLoaded());
    TouchDispatcher* touches = TouchDispatcher::getInstance();
    EXPECT_TRUE(touches->isRegistered(m_hub));
    EXPECT_EQ(touches->getPriority(m_hub), MainScene::kTouchPriority);
    answerPolls();

    // An empty scene is enough to cover the hub. The push and the pop each need a frame before the
    // hub has left or come back.
    Director::getInstance()->pushScene(Scene::create());
    frames(1);
    EXPECT_FALSE(mapSheetLoaded());
    EXPECT_FALSE(touches->isRegistered(m_hub));
    Director::getInstance()->popScene();
    frames(1);
    EXPECT_TRUE(mapSheetLoaded());
    EXPECT_TRUE(touches->isRegistered(m_hub));
}

TEST_F(HubShowTest, APushedScreenPoppedBackShowsTheSameHubAgainWithItsDotsAndPopups) {
    // At step 91 the difficulty button is released, so it can be tapped below.
    Tutorial::setTutorialStep(91, true);
    // This answer asks for the cultivate dot, where the fixture's default marks nothing; the skill
    // points below bring the skill dot.
    answer("getUserCultivateState", "flag-0.xml");
    m_role->m_skillPoint = 6;
    showHub();
    answerPolls();
    tapButton("btnDiffView");
    DiffcultyChose* chooser = m_hub->getDiffcultyChose();
    ASSERT_TRUE(chooser);
    ASSERT_EQ(dotsWithId(MainScene::kCultivateDot).size(), 1u);
    Sprite* dot = dotsWithId(MainScene::kCultivateDot)[0];
    // An answer that is no number leaves the dot as it was.
    answer("getUserCultivateState", "flag-garbled.xml");
    // Counted after the first show, so that the second show's polls can be told from the first's.
    size_t before = sentMethods().size();

    // The open chooser takes every touch: the screen is pushed as its
    // button would.
    m_hub->onSkillView(nullptr);
    frames(1);
    EXPECT_NE(runningLayer(), m_hub);
    EXPECT_TRUE(sentSince(before).empty()) << "nothing is asked while covered";
    Director::getInstance()->popScene();
    frames(1);
    EXPECT_EQ(runningLayer(), m_hub);
    // The same five polls and nothing more: the hub that comes back is not built again.
    EXPECT_EQ(sentSince(before), kPolls);
    EXPECT_EQ(m_hub->getDiffcultyChose(), chooser);
    EXPECT_EQ(chooser->getParent(), m_hub);
    // Compares the pointers, so a new dot in place of the old one would fail as well as a second
    // dot beside it.
    EXPECT_EQ(dotsWithId(MainScene::kCultivateDot), std::vector<Sprite*>{dot});
    EXPECT_EQ(dot->getParent(), m_hub->getButton("btnCultivate"));
    EXPECT_EQ(dotsWithId(MainScene::kSkillDot).size(), 1u);
}

}  // namespace
