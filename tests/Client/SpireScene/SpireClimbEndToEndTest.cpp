// A climb as the player makes it: the entry screen with a lent card, the
// team rearranged in the tower and saved, the launch against the floor's
// rival (topped up by scripted draws), the battle screen on automatic play
// against the embedded server, the spire's finish and the result view,
// then the hub with the entry screen over it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "Battle/Role.h"
#include "Client/ActScene/ActScreensTest.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/MainScene/MainScene.h"
#include "Client/SpireScene/SpireItem.h"
#include "Client/SpireScene/SpirePreScene.h"
#include "Client/SpireScene/SpireScene.h"
#include "Client/Support/StripTouches.h"
#include "Model/CardData.h"
#include "Model/Events/Events.h"
#include "platform/base/Random.h"
#include "platform/director/Director.h"
#include "platform/textures/TextureCache.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;
using striptouches::press;
using striptouches::stripCard;

namespace {

constexpr const char* kService = "CardService.asmx";

class SpireClimbEndToEndTest : public ActScreensTest {
protected:
    // A capacity of 110; the lent card's slot 9001 lies above it.
    SpireClimbEndToEndTest() { logic().setBagExtend(60); }
    // The scripted draws refer to local variables of the test. Resetting here removes the script
    // even when a failed assertion leaves the test early, before its own reset.
    ~SpireClimbEndToEndTest() override { Random::reset(); }

    // Builds a state answer for a team given as pairs of spire slot and bag slot. The lent card
    // 9001 is offered in every answer, whether or not the team uses it. Both inner lists are
    // escaped because they travel as text inside their elements.
    static std::string state(const std::vector<std::pair<int, int>>& team) {
        std::string list = "<SpireCards>";
        for (const auto& [spireSlot, slot] : team)
            list += "<SpireCard spireSlot=\"" + std::to_string(spireSlot) + "\" slot=\"" +
                    std::to_string(slot) + "\"/>";
        return "<R><result>0</result><spireRank>4</spireRank><forceLimit>0</forceLimit><rivalUid>r1</"
               "rivalUid>"
               "<owner>Odo</owner><spireFriendCard>" +
               escaped("<Card slot=\"9001\" cardIndex=\"2003\" start=\"3\" level=\"7\" stamina=\"3\"/>") +
               "</spireFriendCard><spireCards>" + escaped(list + "</SpireCards>") + "</spireCards></R>";
    }
    // Steps frames until the condition holds, and does not step at all if it holds already. The
    // limit is 30 seconds of real time, not a number of frames, so a stuck load or battle makes
    // the test fail rather than hang.
    template <class Condition>
    static bool runUntil(Condition condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Textures still loading are waited for first, so that the next frame can already work
            // with them.
            TextureCache::getInstance()->waitForAsyncLoads();
            frames(1);
        }
        return true;
    }
    static std::vector<int> team(SpireScene* tower) {
        std::vector<int> slots;
        // Slots count from 1, so the first entry is slot 1; an empty slot gives -1.
        for (int s = 1; s <= SpireScene::kSlots; ++s) slots.push_back(tower->getSlot(s)->getCardSlot());
        return slots;
    }
};

TEST_F(SpireClimbEndToEndTest, ATeamSetInTheTowerClimbsAndTheResultLeadsBackToTheEntry) {
    hero().m_level = 30;
    card(102)->m_star = 2;
    // Two points are enough for either outcome, and leave 1 after a win and 0 after a loss, so the
    // check at the end can tell them apart.
    card(102)->m_stamina = 2;
    fresh().addAnswer(gameUrl("getSpire", kService), state({{1, 101}, {2, 102}, {3, 9001}}));
    // The hub goes in at the bottom of the scene stack, and the entry screen is pushed over it, so
    // that the final pop has the hub to return to.
    Director::getInstance()->replaceScene(MainScene::scene());
    frames(1);
    Director::getInstance()->pushScene(SpirePreScene::scene());
    frames(2);
    SpirePreScene* entry = running<SpirePreScene>();
    ASSERT_TRUE(entry);

    tap(entry->getButton("onSpireView"));
    frames(1);
    SpireScene* tower = running<SpireScene>();
    ASSERT_TRUE(tower);
    // The tower fills itself over several frames; its slots and strip cards are used only once
    // loading is over.
    ASSERT_TRUE(runUntil([&] { return !tower->isLoading(); }));
    EXPECT_TRUE(tower->getSlot(3)->isFriend());
    // A strip card onto an occupied slot, two slots swapped, one dragged out.
    CreatureCard* strip = stripCard(tower, 103);
    ASSERT_TRUE(strip);
    // The card's box is given in its parent's coordinates, so it is converted to world space. The
    // touch starts 8 units inside the card's corner.
    const Point corner =
        strip->getParent()->convertToWorldSpace(strip->getBoundingBox().origin) + Point(8, 8);
    // The team starts as 101, 102, 9001. Dropping 103 on slot 1 replaces 101, giving 103, 102,
    // 9001. The swap makes that 102, 103, 9001, and dragging slot 2 away from the slots leaves it
    // at -1. The lent card in slot 3 is not touched.
    press(corner, {corner + Point(70, 60), middleOf(tower->getSlot(1))});
    press(middleOf(tower->getSlot(1)), {middleOf(tower->getSlot(2))});
    press(middleOf(tower->getSlot(2)), {Point(480, 600)});
    EXPECT_EQ(team(tower), (std::vector<int>{102, -1, 9001, -1, -1, -1, -1, -1}));

    // The saved team comes back in the entry screen's next state answer.
    fresh().addAnswer(gameUrl("setSpire", kService), answer("setSpire.xml"));
    // This answer repeats the team just saved, so the entry screen launches with cards 102 and
    // 9001.
    server().addAnswer(gameUrl("getSpire", kService), state({{1, 102}, {3, 9001}}));
    tap(tower->getReadyButton());
    frames(3);
    EXPECT_EQ(bodiesOf("setSpire", kService),
              std::vector<std::string>{"uid=u7&spireslot1=102&spireslot2=-1&spireslot3=9001&spireslot4=-1&"
                                       "spireslot5=-1&spireslot6=-1&spireslot7=-1&spireslot8=-1"});
    ASSERT_EQ(running<SpirePreScene>(), entry) << "the tower closed";
    EXPECT_EQ(bodiesOf("getSpire", kService).size(), 1u);

    // The rival has two cards of its own; rank 4 tops it up to five.
    std::string table = tableElement("Rival", 3, 12, {{61, 2001}, {62, 2003}});
    // Inserting ahead of the closing tag makes the rival's spire cards a child of the same table
    // element as its other data.
    table.insert(table.size() - std::string("</Table>").size(),
                 "<spireCard>" +
                     escaped("<SpireCards><SpireCard spireSlot=\"2\" slot=\"61\"/><SpireCard spireSlot=\"5\" "
                             "slot=\"62\"/></SpireCards>") +
                     "</spireCard>");
    server().addAnswer(gameUrl("goSpire"), "<R><result>1</result>" + table + "</R>");
    server().addAnswer(gameUrl("finishSpire", kService), answer("finishSpire.xml"));
    server().addAnswer(gameUrl("leavePvP"), answer("leavePvP.xml"));
    // Eight draws are scripted for topping up the rival; after them the script falls back to real
    // random numbers. Since drawn stops at eight, the later check shows that the whole script was
    // used up.
    const std::vector<long> scripted = {0, 0, 4, 3, 1, 2, 3, 1};
    size_t drawn = 0;
    Random::script([&] { return drawn < scripted.size() ? scripted[drawn++] : lrand48(); });
    tap(entry->getLaunchButton());
    BattleScene* battle = nullptr;
    // Being on screen is not enough: touches must be dispatched again as well, or the tap on the
    // hosting button would be lost.
    ASSERT_TRUE(runUntil([&] {
        battle = running<BattleScene>();
        return battle && battle->isRunning() && TouchDispatcher::getInstance()->isDispatchEvents();
    })) << "the battle screen";
    ASSERT_EQ(battleRequestIds(),
              (std::vector<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                           REQ_StartBattle::s_eventId}));
    // The list checked just above fixes the order, so index 1 is the create request.
    auto create = std::dynamic_pointer_cast<REQ_CreateBattle>(battleRequests()[1].event);
    ASSERT_TRUE(create && create->opponentRole);
    EXPECT_EQ(create->mode, SpirePreScene::kSpireMode);
    // Two cards of the rival's own and three added ones.
    EXPECT_EQ(create->opponentRole->m_spireCards.size(), 5u);
    // Half the hero's level 30, twice the spire rank 4, and 5 more: 15 + 8 + 5 = 28.
    EXPECT_EQ(create->opponentRole->m_levelOverride, 30 / 2 + 2 * 4 + 5);
    EXPECT_EQ(drawn, scripted.size());
    Random::reset();

    tap(battle->getHostingButton());
    ASSERT_TRUE(runUntil([] { return RewardView::getRewardView() && running<RewardView>(); }))
        << "the battle ends in the result view";
    const std::vector<std::string> finished = bodiesOf("finishSpire", kService);
    ASSERT_EQ(finished.size(), 1u);
    // The battle runs on unscripted draws and may end either way, so the expected values follow
    // the result the client holds.
    EXPECT_EQ(finished[0], std::string("uid=u7&iswin=") + (logic().isWon() ? "1" : "0"));
    EXPECT_EQ(card(102)->m_stamina, logic().isWon() ? 1 : 0) << "a win costs 1, a loss 2";
    EXPECT_EQ(hero().m_coupon, 25);
    EXPECT_TRUE(hero().m_spireCards.empty());

    // The reference keeps the view alive while the loop still uses it, even after it has left the
    // screen.
    RefPtr<RewardView> shown(RewardView::getRewardView());
    ASSERT_TRUE(runUntil([&] {
        // A reward item on display is tapped away before the OK button is tried. The button is
        // tapped only while the view is still current and the button is enabled; in other frames
        // the loop just waits.
        if (RewardItem::getRewardItem()) {
            TouchDispatcher::getInstance()->tap(Point(100, 100));
        } else if (RewardView::getRewardView() && shown->getOkButton()->isEnabled()) {
            tap(shown->getOkButton());
        }
        return running<SpirePreScene>() != nullptr;
    })) << "back to the entry screen";
    // By the time the entry screen is back, the mark for a changed spire state must have been
    // cleared.
    EXPECT_FALSE(logic().isSpireUpdated());
    Director::getInstance()->popScene();
    frames(1);
    EXPECT_TRUE(running<MainScene>()) << "the entry screen was pushed over the hub";
}

}  // namespace
