// The awaken page through the card menu's team page: the main card, its
// awake levels and materials, drops on the heads, and the awakening.
#include <memory>
#include <string>
#include <vector>

#include "Battle/Role.h"
#include "CardMenuTest.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardAwakePage.h"
#include "Client/CardMenu/CardDragManager.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

// Drives the awaken page through the card menu and checks what it shows and sends. A test first
// puts records into the collection and the role's deck, because open() brings the page up with the
// deck's first card as main; it then picks a level, drops a card or taps the button, and reads
// heads, texts and request bodies. Role and collection outlive the page, so tests that loop pop
// the scene, remove their cards and clear the deck before the next pass. Expected texts are looked
// up by key through message(), not spelled out.
std::string message(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

std::string awakened(int slot, int awake) {
    std::string card =
        "<Card slot=\"" + std::to_string(slot) +
        "\" cardIndex=\"2001\" start=\"3\" level=\"10\" exp=\"0\" semiPentacle=\"0\" stamina=\"3\" "
        "awake=\"" +
        std::to_string(awake) + "\" gbAttend=\"0\"/>";
    std::string escaped;
    // The card travels as text inside cardR, not as a child element. Unescaped, its brackets would
    // be parsed as part of the answer's own markup.
    TiXmlBase::EncodeString(card, &escaped);
    return "<OnAwakeResult><result>0</result><cardR>" + escaped + "</cardR></OnAwakeResult>";
}

}  // namespace

class CardAwakePageTest : public CardMenuTest {
protected:
    // Null while the menu shows a different page, which open() uses to check that the switch
    // worked.
    CardAwakePage* page() const { return dynamic_cast<CardAwakePage*>(m_menu->getPageNode()); }
    // Awake comes before level in the arguments: card(2, 2001, 1, 0, 5) is a level 5 card that has
    // not been awakened. The record is shared with the collection, so setting m_awake afterwards
    // still reaches it.
    std::shared_ptr<CardData> card(int slot, int creature, int star, int awake = 0, int level = 1) {
        std::shared_ptr<CardData> added = addCard(slot, creature, star, level);
        added->m_awake = awake;
        return added;
    }
    // The menu opened on the awaken page, with the team's first card as main.
    void open() {
        openMenu();
        buildList();
        m_menu->onSwitchAwakePage();
        frames(1);
        ASSERT_TRUE(page());
    }
    void chooseLevel(int level) { page()->onSelectAwake(page()->getLevelItem(level)); }
    // Slot numbers by head: index 0 is the main card, the others are materials, and -1 marks a
    // head without a card.
    std::vector<int> heads() const {
        std::vector<int> slots;
        for (int i = 0; i < CardAwakePage::kHeads; ++i) slots.push_back(page()->getHead(i)->getCardIndex());
        return slots;
    }
};

TEST_F(CardAwakePageTest, TheMainCardsAwakeStateDecidesWhatMayBeSent) {
    const struct {
        const char* name;
        int awake;
        int level;
        // An empty key means that nothing stands in the way, and the button is then expected to be
        // enabled.
        const char* requirement;
        Color3B colour;
    } kCases[] = {
        {"awake 0, level 1", 0, 1, "", {255, 255, 255}},
        {"awake 0, level 2", 0, 2, "CardAwakeReq", {255, 50, 50}},
        {"awake 2, level 1", 2, 1, "CardAwakeDone", {50, 255, 50}},
        {"awake 3, level 1", 3, 1, "CardAwakeError2", {255, 50, 50}},
    };
    for (const auto& c : kCases) {
        putInTeam(0, card(1, 2001, 3, c.awake));
        // Slots 2 to 4 get creature 2001 and slots 5 to 7 creature 2016, both at stars 3, 1 and 2
        // (slot 2 gives 1 + 2 % 3 = 3). With such a stock on hand, a closed button points to the
        // awake state, not to missing materials.
        for (int slot = 2; slot <= 7; ++slot) card(slot, slot < 5 ? 2001 : 2016, 1 + slot % 3);
        open();
        chooseLevel(c.level);
        std::string expected = *c.requirement ? message(c.requirement) : "";
        EXPECT_EQ(page()->getRequirement()->getString(), expected) << c.name;
        EXPECT_EQ(page()->getRequirement()->getColor(), c.colour) << c.name;
        EXPECT_EQ(page()->getAwakeButton()->isEnabled(), !*c.requirement) << c.name;
        Director::getInstance()->popScene();
        frames(1);
        for (int slot = 1; slot <= 7; ++slot) logic()->GetCardManager()->MoveLocalCard(slot);
        m_role->m_deck.clear();
    }
}

TEST_F(CardAwakePageTest, AFullyAwakenedMainCardSaysSoInPureRed) {
    putInTeam(0, card(1, 2001, 3, 3));
    open();
    EXPECT_EQ(page()->getRequirement()->getString(), message("CardAwakeError2"));
    // No level has been chosen here. Opening the page gives this message in {255, 0, 0}; choosing
    // a level gives the same text in {255, 50, 50}, as in the table above.
    EXPECT_EQ(page()->getRequirement()->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(page()->getMainState()->getString(), message("CardAwake3"));
    EXPECT_FALSE(page()->getAwakeButton()->isEnabled());
}

TEST_F(CardAwakePageTest, MaterialsAreTwoDifferentFreeCardsNeverTheMainOrABusyOne) {
    // Level 3 of 2001 needs two 2016 of star 2 and one 2001 of star 3.
    putInTeam(0, card(1, 2001, 3, 2));
    std::shared_ptr<CardData> inTeam = card(2, 2016, 2);
    putInTeam(1, inTeam);
    card(3, 2016, 2);
    card(4, 2001, 3);
    open();
    EXPECT_EQ(heads(), (std::vector<int>{1, 3, -1, 4})) << "the team card is skipped; one 2016 is missing";
    // Head 2 needs the second 2016. Slot 2 is in the team and slot 3 is already on head 1, so it
    // turns red, and one missing material is enough to disable the button.
    EXPECT_EQ(page()->getHead(2)->getMask(), SmallHead::kMaskRed);
    EXPECT_EQ(page()->getHead(1)->getMask(), SmallHead::kMaskNone);
    EXPECT_FALSE(page()->getAwakeButton()->isEnabled());
    EXPECT_EQ(page()->getMaterialsText()->getString(),
              "Wolf Alpha() + Wolf Alpha() + Forest Wolf(" + message("CardConstruct0") + ")");
    EXPECT_EQ(page()->getName()->getString(), "Apex");

    // Drops: the placeholder takes a matching card not shown elsewhere.
    EXPECT_FALSE(page()->putCard(2, entry(0).m_card.get())) << "the main card";
    EXPECT_FALSE(page()->putCard(2, entry(2).m_card.get())) << "a card shown on another head";
    EXPECT_TRUE(page()->putCard(2, entry(1).m_card.get())) << "a player may still drop a team card";
    EXPECT_FALSE(page()->putCard(3, entry(1).m_card.get())) << "another creature";
}

TEST_F(CardAwakePageTest, RaisedMaterialsAreWarnedAboutPlainOnesAreNot) {
    const struct {
        const char* name;
        int level;
        bool warns;
    } kCases[] = {{"level 1", 1, false}, {"level 5", 5, true}};
    for (const auto& c : kCases) {
        // The request counts below must start from zero in each pass, since the second case
        // expects none before the warning is confirmed.
        freshWeb();
        putInTeam(0, card(1, 2001, 3, 0, 10));
        card(2, 2001, 1, 0, c.level);
        open();
        ASSERT_TRUE(page()->getAwakeButton()->isEnabled()) << c.name;
        tap(page()->getAwakeButton());
        MessageBox3* box = nullptr;
        for (MessageBox3* found : childrenOf<MessageBox3>(runningScene())) box = found;
        EXPECT_EQ(box != nullptr, c.warns) << c.name;
        EXPECT_EQ(bodiesOf("onAwake").size(), c.warns ? 0u : 1u) << c.name;
        if (box) {
            EXPECT_EQ(box->getMessageLabel()->getString(), message("AwakeWarrning"));
            tap(box->getOkButton());
            frames(1);
        }
        // Both cases end in the same request, directly or after OK. This level takes one material,
        // so the two unused places are sent as -1.
        EXPECT_EQ(bodiesOf("onAwake"),
                  std::vector<std::string>{"uid=10001&awakeSlot=1&subSlot1=2&subSlot2=-1&subSlot3=-1"})
            << c.name;
        Director::getInstance()->popScene();
        frames(1);
        for (int slot = 1; slot <= 2; ++slot) logic()->GetCardManager()->MoveLocalCard(slot);
        m_role->m_deck.clear();
    }
}

TEST_F(CardAwakePageTest, AnAwakeningTakesItsMaterialsAndShowsTheNextLevel) {
    // Scripted before the tap, because the tap sends the request.
    m_web->addAnswer(cardUrl("onAwake"), awakened(1, 1));
    putInTeam(0, card(1, 2001, 3, 0, 10));
    card(2, 2001, 1);
    card(3, 2001, 2);
    card(4, 2016, 1);
    open();
    tap(page()->getAwakeButton());
    frames(2);
    // The answer names only the main card, so removing the material is the client's own work.
    EXPECT_FALSE(logic()->GetCardManager()->FindLocalCard(2)) << "the material is gone";
    EXPECT_EQ(logic()->GetCardManager()->FindLocalCard(1)->m_awake, 1);
    EXPECT_EQ(page()->getMainState()->getString(), message("CardAwake1"));
    EXPECT_EQ(page()->getName()->getString(), "Twin Fangs");
    // Slots 3 and 4 were not needed for level 1; after the awakening the page moves on to level 2
    // and fills its heads with them.
    EXPECT_EQ(heads(), (std::vector<int>{1, 3, 4, -1}));
    EXPECT_TRUE(page()->getAwakeButton()->isEnabled());
}
