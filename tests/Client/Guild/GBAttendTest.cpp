// The attendance page: the bar with the chosen cards, the request, and what
// its answer does to the card menu, the map's state and the cards.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "Client/CardManager.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CardMenu/CardMenuTest.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/SmallHead.h"
#include "Client/Guild/BattleGuildData.h"
#include "Client/Guild/GBAttend.h"
#include "Client/Guild/GBStateBar.h"
#include "Client/Guild/GuildBattle.h"
#include "Client/Guild/GuildBattleData.h"
#include "Client/Guild/GuildBattleSceneData.h"
#include "Client/WebAnswer.h"
#include "Client/WebClientTest.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

// Works from the node's own corner: a node of 80 x 60 gives the local point 40, 30, which is then
// turned into scene coordinates for touches.
Point middleOf(Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

// The card menu on the attendance page for scene 4 of the canned state
// (owned by guild 5, 900 points left, 400 of attackers), the map holding
// that state, the player in guild 7 with four cards.
class GBAttendTest : public CardMenuTest {
protected:
    // The base fixture must be set up first, as the logic and the card helpers used here come from
    // it.
    void SetUp() override {
        CardMenuTest::SetUp();
        logic()->setGuildId(7);
        // Slots run from 1 to 4 but the vector counts from 0, so m_cards[0] is the card in slot 1.
        for (int slot = 1; slot <= 4; ++slot) m_cards.push_back(addCard(slot, 2001 + slot, 1, 10 * slot));
        m_map = GuildBattle::Load();
        ASSERT_TRUE(m_map);
        TiXmlDocument answer;
        std::string error;
        ASSERT_TRUE(WebAnswer::parse(WebClientTest::answer("getGuildBattleState.xml"), answer, error));
        TiXmlDocument state;
        // The answer is XML whose root element holds the state as text, and that text is an XML
        // document too. Hence the two parses: the first unwraps the text, the second reads the
        // state.
        ASSERT_TRUE(WebAnswer::parse(WebAnswer::text(answer.RootElement()), state, error));
        m_map->getState()->load(state.RootElement());
        // A shared pointer to the map's own record, not a copy. What the page or an answer changes
        // in it can be read here.
        m_scene = m_map->getState()->m_scenes.at(4);
        // Zeroed so that the label with the required points ends in 0, whatever the canned state
        // holds.
        m_scene->m_bpReq = 0;
    }
    // The list is built after the switch to the page, so the card positions used by dragOnto
    // belong to this page. Gives null if the menu shows another kind of page.
    GBAttend* openPage() {
        openMenu();
        m_menu->onSwitchGBAttendPage(m_scene);
        buildList();
        return dynamic_cast<GBAttend*>(m_menu->getPageNode());
    }
    // Plays a whole touch: press on the card, move up by 90, move over the head, and release
    // there. The position counts in the card list and the head is the target, so the two may
    // differ.
    void dragOnto(size_t position, SmallHead* head) {
        Point from = cardPoint(position);
        press(from);
        moveTo(Point(from.x, from.y + 90));
        moveTo(middleOf(head));
        release(middleOf(head));
    }
    // Must be called before the tap that sends the request, so that the answer is ready when the
    // client asks.
    void answerAttend(const std::string& file) {
        m_web->addAnswer(std::string("http://") + kHost + "/guildService.asmx/renforceGuildBattle",
                         WebClientTest::answer(file));
    }
    int points(int position) const { return m_cards[position]->getBattlePoint(); }

    RefPtr<GuildBattle> m_map;
    std::shared_ptr<GuildBattleSceneData> m_scene;
    std::vector<std::shared_ptr<CardData>> m_cards;
};

// With chosen cards worth p points, an attacker's bar reads 400 + p on the right and 900 on the
// left. The owner's reads 400 and 900 + 2p. Only the side that gained turns green.
TEST_F(GBAttendTest, ChosenCardsCountOnTheAttackOrTwiceOnTheOwnersDefence) {
    const struct {
        const char* name;
        int guild;
        int attack;
        int defend;
        bool attackGreen;
    } cases[] = {
        {"an attacker", 7, 400, 900, true},
        {"the owner", 5, 400, 900, false},
    };
    for (const auto& c : cases) {
        // Set before the page opens, because the guild decides which side the cards count for.
        logic()->setGuildId(c.guild);
        GBAttend* page = openPage();
        ASSERT_TRUE(page) << c.name;
        GBStateBar* bar = page->getStateBar();
        ASSERT_TRUE(bar) << c.name;
        EXPECT_EQ(page->getBmlReq()->getString(), GameRes::resGetUIMessage("needBP", true) + "0") << c.name;
        dragOnto(0, page->getHead(0));
        // The total stays undoubled for the owner too. Doubling shows only in the bar, and the
        // page's own points label below gives the plain sum.
        ASSERT_EQ(page->getTotal(), points(0)) << c.name;
        const int added = c.attackGreen ? points(0) : 2 * points(0);
        EXPECT_EQ(bar->getLabBPR()->getString(), std::to_string(c.attack + (c.attackGreen ? added : 0)))
            << c.name;
        EXPECT_EQ(bar->getLabBPL()->getString(), std::to_string(c.defend + (c.attackGreen ? 0 : added)))
            << c.name;
        const Color3B green{100, 255, 100};
        const Color3B white{255, 255, 255};
        EXPECT_EQ(bar->getLabBPR()->getColor(), c.attackGreen ? green : white) << c.name;
        EXPECT_EQ(bar->getLabBPL()->getColor(), c.attackGreen ? white : green) << c.name;
        EXPECT_EQ(page->getBmlBP()->getString(), std::to_string(points(0))) << c.name;
        // Pops the card menu, so that the next row opens a new page with empty heads.
        Director::getInstance()->popScene();
        frames(1);
    }
}

// Heads count from 0 and the request's fields from 1, so heads 0 and 2 fill slot1 and slot3. The
// other two fields are still sent, with -1, and the cards are not moved up to close the gap.
TEST_F(GBAttendTest, TwoChosenCardsGoOutWithMinusOneForTheEmptyHeads) {
    GBAttend* page = openPage();
    ASSERT_TRUE(page);
    dragOnto(0, page->getHead(0));
    dragOnto(1, page->getHead(2));
    int before = static_cast<int>(m_web->sent().size());
    tap(page->getBtnAttend());
    // Fatal, so that the body read next is surely that of the request just made.
    ASSERT_EQ(static_cast<int>(m_web->sent().size()), before + 1);
    EXPECT_EQ(m_web->sent().back().body,
              "uid=10001&scene=4&slot1=" + std::to_string(entry(0).m_card->getCardData()->m_slot) +
                  "&slot2=-1&slot3=" + std::to_string(entry(1).m_card->getCardData()->m_slot) + "&slot4=-1");
}

// After a success the answer is loaded into the record the map already holds. The pointer taken in
// SetUp therefore shows the new guild, points and time without being fetched again.
TEST_F(GBAttendTest, ASuccessPopsTheMenuReloadsTheSceneInPlaceAndMarksTheCards) {
    GBAttend* page = openPage();
    ASSERT_TRUE(page);
    answerAttend("renforceGuildBattle.xml");
    size_t scenes = Director::getInstance()->getSceneCount();
    dragOnto(0, page->getHead(0));
    tap(page->getBtnAttend());
    frames(1);
    frames(1);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), scenes - 1) << "the card menu popped";
    EXPECT_EQ(m_map->getState()->m_scenes.at(4), m_scene) << "the same record";
    // Guards the at(7) below, which throws when the guild is absent.
    ASSERT_EQ(m_scene->m_guilds.count(7), 1u);
    EXPECT_EQ(m_scene->m_guilds.at(7)->m_battlePointLeft, 777);
    EXPECT_EQ(m_scene->m_timeLeftS, 3600);
    // The answer names this card twice, and the mark is still 1, not 2. The card in slot 1 stays
    // unmarked.
    EXPECT_EQ(logic()->GetCardManager()->FindLocalCard(2)->m_gbAttend, 1) << "named twice, marked once";
    EXPECT_EQ(logic()->GetCardManager()->FindLocalCard(1)->m_gbAttend, 0);
}

// One page serves both rows. The card is dragged once before the loop, so it has to outlast the
// refusal for the second row to find it in its head.
TEST_F(GBAttendTest, ARefusalOrAFailureKeepsThePageAndItsCards) {
    const struct {
        const char* name;
        bool fails;
    } cases[] = {{"refused", false}, {"failed", true}};
    GBAttend* page = openPage();
    ASSERT_TRUE(page);
    dragOnto(0, page->getHead(0));
    // Remembered before any request, as the value the head must still hold after each failed
    // attempt.
    const int slot = page->getHead(0)->getCardIndex();
    size_t scenes = Director::getInstance()->getSceneCount();
    for (const auto& c : cases) {
        if (c.fails) {
            m_web->addFailure(std::string("http://") + kHost + "/guildService.asmx/renforceGuildBattle",
                              "down");
        } else {
            answerAttend("renforceGuildBattle-refused.xml");
        }
        tap(page->getBtnAttend());
        frames(2);
        EXPECT_EQ(Director::getInstance()->getSceneCount(), scenes) << c.name;
        EXPECT_EQ(page->getHead(0)->getCardIndex(), slot) << c.name;
        EXPECT_EQ(logic()->GetCardManager()->FindLocalCard(2)->m_gbAttend, 0) << c.name;
        // Guild 7 is not in the canned scene, so its absence shows that the record was left as it
        // was.
        EXPECT_EQ(m_scene->m_guilds.count(7), 0u) << c.name;
        for (Node* child : runningScene()->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox2*>(child)) tap(box->getOkButton());
        }
    }
}

}  // namespace
