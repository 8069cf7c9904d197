// The evolve page through the card menu: a target chosen from the list, the
// materials and numbers of its next half star, the evolve request and its
// answers, and the tutorial's steps.
#include <memory>
#include <string>
#include <vector>

#include "Battle/Role.h"
#include "CardMenuTest.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardEvolveMaterials.h"
#include "Client/CardMenu/CardEvolvePage.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Tutorial.h"
#include "Model/CardData.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// Builds a successful answer to evolveCard with the gold total fixed at 500. The card travels as a
// document inside the cardR element, so its markup is encoded first; unencoded, it would be parsed
// as a child element instead of text. Creature 2001, star 1 and level 5 are fixed, so a test that
// uses this must own a matching card in the given slot.
std::string evolved(int slot, int halfStars) {
    std::string card = "<Card slot=\"" + std::to_string(slot) +
                       "\" cardIndex=\"2001\" start=\"1\" level=\"5\" exp=\"0\" semiPentacle=\"" +
                       std::to_string(halfStars) + "\" stamina=\"1\" awake=\"0\" gbAttend=\"0\"/>";
    std::string escaped;
    TiXmlBase::EncodeString(card, &escaped);
    return "<EvolveCardResult><result>0</result><gold>500</gold><cardR>" + escaped +
           "</cardR></EvolveCardResult>";
}

}  // namespace

// Drives the evolve page through real taps on the menu. A test scripts its web answers and adds
// its cards first, then open() builds the list over them, and choose() makes one card the target;
// the page's getters are read after that. The bag is replaced in SetUp, so item counts set by one
// test do not reach the next.
class CardEvolvePageTest : public CardMenuTest {
protected:
    void SetUp() override {
        CardMenuTest::SetUp();
        m_role->m_items = std::make_shared<ItemManager>();
    }
    // Gives null when the menu shows another page. The tests use the result unchecked, so it is
    // called only after open().
    CardEvolvePage* page() const { return dynamic_cast<CardEvolvePage*>(m_menu->getPageNode()); }
    // The half stars are set on the shared object after it joined the collection, so the
    // collection sees them too. The default creature matches the one in evolved().
    std::shared_ptr<CardData> card(int slot, int halfStars, int creature = 2001) {
        std::shared_ptr<CardData> added = addCard(slot, creature, 1, 5);
        added->m_semiPentacle = halfStars;
        return added;
    }
    void open() {
        openMenu(CardMenuScene::kEvolvePage);
        buildList();
    }
    // Looks the card up by its slot, so tests do not depend on the order of the list. Entries
    // without a widget are passed over. When nothing matches, the failure is recorded and 0 is
    // returned, so the caller goes on with the first entry.
    size_t positionOf(int cardSlot) const {
        for (size_t i = 0; i < m_menu->getCards().size(); ++i) {
            if (entry(i).m_card && entry(i).m_card->getCardData()->m_slot == cardSlot) return i;
        }
        ADD_FAILURE() << "no entry of card " << cardSlot;
        return 0;
    }
    // Tapping a card opens its info popup, and the popup's OK button makes it the page's target.
    // The ASSERT leaves only this helper when the button is hidden; the calling test still runs
    // on.
    void choose(int cardSlot) {
        TouchDispatcher::getInstance()->tap(cardPoint(positionOf(cardSlot)));
        ASSERT_TRUE(m_menu->getCardInfo()->getBtnOk()->isVisible()) << cardSlot;
        tap(m_menu->getCardInfo()->getBtnOk());
        frames(1);
    }
    // The one-button boxes anywhere in the running scene.
    std::vector<std::string> boxes() const {
        std::vector<std::string> texts;
        collect(runningScene(), texts);
        return texts;
    }
    // Depth first, and it also descends into a box's own children, so a nested box is found as
    // well. The texts come in tree order, which counts because callers compare whole vectors.
    static void collect(Node* node, std::vector<std::string>& texts) {
        for (Node* child : node->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox2*>(child))
                texts.push_back(box->getMessageLabel()->getString());
            collect(child, texts);
        }
    }
};

TEST_F(CardEvolvePageTest, ItemMaterialsShowWhatTheBagHoldsAndShadeWhatIsShort) {
    card(1, 0);
    m_role->m_items->SetItemNum(5, 3);
    open();
    choose(1);
    // With no half stars the evolve asks for five of item 5. The bag holds three, hence "3/5", the
    // red colour and the shade.
    CardEvolveMaterials* iron = page()->getMaterial(0);
    EXPECT_EQ(iron->getType(), CardEvolveMaterials::kItem);
    EXPECT_EQ(iron->getCount()->getString(), "3/5");
    EXPECT_EQ(iron->getCount()->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(iron->getShade()->getOpacity(), CardEvolveMaterials::kShortShade);
    EXPECT_FALSE(page()->getMaterial(1)->getCount()->isVisible()) << "one material only";
    EXPECT_EQ(page()->getCostLabel()->getString(), "1000");
    // The two labels are the level limits before and after the step. The limits checked in these
    // tests fit 10 plus 5 for each half star: 10 at none, 15 at one, 20 at two, held at 50.
    EXPECT_EQ(page()->getLevelLabel()->getString(), "10");
    EXPECT_EQ(page()->getLevelToLabel()->getString(), "15");
    // Five star pictures stand for ten half stars, so a single half star already shows the first
    // picture.
    EXPECT_TRUE(page()->getStar(0)->isVisible()) << "one half star after";
    EXPECT_FALSE(page()->getStar(1)->isVisible());

    m_role->m_items->SetItemNum(5, 5);
    // The event makes the page redo its preview. The pointer taken before it is read again below,
    // so the material nodes have to be refreshed in place and not rebuilt.
    logic()->notify(EV_UpdateDiamend::create());
    EXPECT_EQ(iron->getCount()->getString(), "5/5");
    EXPECT_EQ(iron->getCount()->getColor(), (Color3B{255, 204, 102}));
    EXPECT_EQ(iron->getShade()->getOpacity(), 0);
}

TEST_F(CardEvolvePageTest, ACardMaterialIsNeitherTheTargetNorATeamCard) {
    // At one half star the second material is another card of the same creature. The target and
    // team cards never count towards it, so only a spare outside the team gives "1/1".
    const struct {
        const char* name;
        bool spareInTeam;
        bool spareOwned;
        const char* count;
    } kCases[] = {
        {"only the target itself", false, false, "0/1"},
        {"the other one in the team", true, true, "0/1"},
        {"another one outside the team", false, true, "1/1"},
    };
    for (const auto& c : kCases) {
        card(1, 1);
        if (c.spareOwned) {
            std::shared_ptr<CardData> spare = card(2, 0);
            if (c.spareInTeam) putInTeam(0, spare);
        }
        open();
        choose(1);
        CardEvolveMaterials* material = page()->getMaterial(1);
        EXPECT_EQ(material->getType(), CardEvolveMaterials::kCard) << c.name;
        EXPECT_EQ(material->getCount()->getString(), c.count) << c.name;
        // The count is wrapped in a std::string because comparing two char pointers would compare
        // addresses, not text. Cards that are not usable must stay out of the material list as
        // well as out of the count.
        EXPECT_EQ(page()->getMaterialCards().size(), std::string(c.count) == "1/1" ? 1u : 0u) << c.name;
        // The scene goes first, so no open menu still shows the cards while they are removed. The
        // deck is cleared too, because a spare put in the team would otherwise still be there in
        // the next round.
        Director::getInstance()->popScene();
        frames(1);
        logic()->GetCardManager()->MoveLocalCard(1);
        logic()->GetCardManager()->MoveLocalCard(2);
        m_role->m_deck.clear();
    }
}

TEST_F(CardEvolvePageTest, ASuccessfulEvolveTakesTheMaterialsOfTheLastPreviewAndShowsTheNextHalfStar) {
    m_web->addAnswer(cardUrl("evolveCard"), evolved(1, 2));
    card(1, 1);
    card(2, 0);
    card(3, 1);
    open();
    // Card 3 is previewed first so that a stale material list would be noticed. Its material is
    // card 1, although card 2 has fewer half stars.
    choose(3);
    ASSERT_EQ(page()->getMaterialCards().size(), 1u);
    EXPECT_EQ(page()->getMaterialCards().front()->m_slot, 1) << "A's material";
    // Card 1 was the material a moment ago and now becomes the target. The list has to be made
    // anew, because evolving with the old one would use up the target itself.
    choose(1);
    EXPECT_EQ(page()->getTarget()->getCardData()->m_slot, 1) << "A, then B";
    ASSERT_EQ(page()->getMaterialCards().size(), 1u);
    EXPECT_EQ(page()->getMaterialCards().front()->m_slot, 2) << "B's own preview";
    // The second tap comes before the answer has been handled and must send nothing: exactly one
    // request body is expected.
    tap(page()->getEvolveButton());
    tap(page()->getEvolveButton());
    EXPECT_EQ(bodiesOf("evolveCard"), std::vector<std::string>{"uid=10001&cardSlot=1"});
    frames(2);
    EXPECT_FALSE(logic()->GetCardManager()->FindLocalCard(2)) << "the material is gone";
    EXPECT_TRUE(logic()->GetCardManager()->FindLocalCard(3)) << "A stays";
    EXPECT_EQ(logic()->GetCardManager()->FindLocalCard(1)->m_semiPentacle, 2);
    EXPECT_EQ(m_role->m_money, 500);
    EXPECT_EQ(m_menu->getGoldLabel()->getString(), "500");
    // The many frames give the page time to finish the evolve before the target is looked at
    // again. The card now has two half stars, so its limit reads 20.
    frames(120);
    ASSERT_TRUE(page()->getTarget()) << "below ten half stars the card stays";
    EXPECT_EQ(page()->getTarget()->getCardData()->m_slot, 1);
    EXPECT_EQ(page()->getLevelLabel()->getString(), "20");
    EXPECT_TRUE(selected(1));
}

TEST_F(CardEvolvePageTest, NineHalfStarsReachTheCapAndTheEvolvedCardLeaves) {
    // The answer brings the tenth half star, where the page lets go of its target instead of
    // offering another step.
    m_web->addAnswer(cardUrl("evolveCard"), evolved(1, 10));
    card(1, 9);
    open();
    choose(1);
    // Both limits are already 50 at nine half stars, so the step adds a half star but no levels.
    EXPECT_EQ(page()->getLevelLabel()->getString(), "50");
    EXPECT_EQ(page()->getLevelToLabel()->getString(), "50");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(page()->getStar(i)->isVisible()) << i;
    EXPECT_EQ(page()->getCostLabel()->getString(), "0") << "no evolve record: no cost";
    tap(page()->getEvolveButton());
    frames(120);
    EXPECT_FALSE(page()->getTarget());
    EXPECT_FALSE(page()->getLevelLabel()->isVisible());
}

TEST_F(CardEvolvePageTest, RefusalsShowTheirBoxesAndOtherResultsAreSilent) {
    const struct {
        int result;
        std::vector<std::string> boxes;
    } kCases[] = {
        {1, {GameRes::resGetUIMessage("CardEvolveError1")}},
        {2, {GameRes::resGetUIMessage("CardEvolveError2")}},
        {3, {GameRes::resGetUIMessage("CardEvolveError3")}},
        {7, {}},
    };
    // Each round gets a fresh web, so an answer or request of the round before cannot be mistaken
    // for its own.
    for (const auto& c : kCases) {
        freshWeb();
        m_web->addAnswer(cardUrl("evolveCard"), "<EvolveCardResult><result>" + std::to_string(c.result) +
                                                    "</result></EvolveCardResult>");
        card(1, 0);
        open();
        choose(1);
        tap(page()->getEvolveButton());
        frames(2);
        // The whole vector is compared, so a second box would fail as well as a missing one, and
        // result 7 must leave none.
        EXPECT_EQ(boxes(), c.boxes) << c.result;
        ASSERT_TRUE(page()->getTarget()) << c.result << ": the target stays";
        EXPECT_EQ(logic()->GetCardManager()->FindLocalCard(1)->m_semiPentacle, 0) << c.result;
        // boxes() searches the running scene, so the menu with its box has to go before the next
        // round opens its own.
        Director::getInstance()->popScene();
        frames(1);
        logic()->GetCardManager()->MoveLocalCard(1);
    }
}

TEST_F(CardEvolvePageTest, ADiamondUpdateRedoesTheTargetsPreviewNotThePopupsCard) {
    card(1, 0);
    card(2, 1);
    open();
    choose(1);
    // The popup now shows card 2, but without OK the target remains card 1. The limit tells them
    // apart: redone for card 1 it reads 15, while card 2 with its one half star would give 20.
    TouchDispatcher::getInstance()->tap(cardPoint(positionOf(2)));
    m_menu->getCardInfo()->_onHide();
    logic()->notify(EV_UpdateDiamend::create());
    ASSERT_TRUE(page()->getTarget());
    EXPECT_EQ(page()->getTarget()->getCardData()->m_slot, 1);
    EXPECT_EQ(page()->getLevelToLabel()->getString(), "15");
}

TEST_F(CardEvolvePageTest, AnItemTooltipOpenedFromAMaterialClosesOnEvolve) {
    // Result 7 opens no box, so the answer adds nothing of its own to the scene.
    m_web->addAnswer(cardUrl("evolveCard"), "<EvolveCardResult><result>7</result></EvolveCardResult>");
    card(1, 0);
    open();
    choose(1);
    tap(page()->getMaterial(0));
    ASSERT_TRUE(m_menu->getItemTips());
    EXPECT_EQ(m_menu->getItemTips()->getItemId(), 5);
    // The reference keeps the tooltip alive after the menu drops it, so its parent can still be
    // read below.
    RefPtr<ItemTips> tips = m_menu->getItemTips();
    page()->onCardEvolve(nullptr);
    EXPECT_FALSE(m_menu->getItemTips());
    EXPECT_FALSE(tips->getParent());
}

TEST_F(CardEvolvePageTest, TheTutorialMovesWithThePreviewAndTheEvolve) {
    m_web->addAnswer(cardUrl("evolveCard"), evolved(1, 1));
    card(1, 0);
    open();
    // The step is set after the menu is open, so opening cannot move it. The page's handlers are
    // then called directly: confirming the touched card moves 58 to 59, and the answered evolve
    // moves 59 to 60.
    Tutorial::setTutorialStep(58, true);
    page()->cardBeTouched(entry(0).m_card.get());
    page()->cardBeTouchedOk();
    EXPECT_EQ(Tutorial::getTutorialStep(), 59);
    page()->onCardEvolve(nullptr);
    frames(2);
    EXPECT_EQ(Tutorial::getTutorialStep(), 60);
}
