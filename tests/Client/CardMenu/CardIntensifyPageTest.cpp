// The level-up page through the card menu: a target and food chosen by
// tapping slots and list cards and confirming in the detail popup, the
// preview, quick select, the checks before feeding, fildCard and its
// answers, and the tutorial's steps.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "CardMenuTest.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CardMenu/CardIntensifyPage.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/Tutorial.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// The name is appended directly to the folder, so VELMORA_ANSWERS has to end with a separator. A
// file that cannot be opened gives an empty string and no failure at this point.
std::string answerFile(const std::string& name) {
    std::ifstream in(std::string(VELMORA_ANSWERS) + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Expected texts are looked up by key, so a change of wording in the string table does not break
// the tests.
std::string message(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// Walks the tree depth first and adds the text of both kinds of box, so a box is found however
// deep it hangs. The texts come in tree order, which the comparisons with whole lists depend on.
void collect(Node* node, std::vector<std::string>& texts) {
    for (Node* child : node->getChildren()) {
        if (auto* box = dynamic_cast<MessageBox2*>(child))
            texts.push_back(box->getMessageLabel()->getString());
        if (auto* box = dynamic_cast<MessageBox3*>(child))
            texts.push_back(box->getMessageLabel()->getString());
        collect(child, texts);
    }
}

}  // namespace

// Tests name cards by their slot number. The helpers turn it into a list position, a touch point
// or an entry of foods(), so a test reads as the player's taps: open, choose the target, choose
// the food, press the button.
class CardIntensifyPageTest : public CardMenuTest {
protected:
    // Gives null when the menu is on another page, so it is meant for use after open().
    CardIntensifyPage* page() const { return dynamic_cast<CardIntensifyPage*>(m_menu->getPageNode()); }
    // Adds the card to the player's collection with its experience and half stars, and returns the
    // shared record so that a test can see what an answer changes in it.
    std::shared_ptr<CardData> card(int slot, int creature, int star, int level, int exp = 0,
                                   int halfStars = 0) {
        std::shared_ptr<CardData> added = addCard(slot, creature, star, level);
        added->m_exp = exp;
        added->m_semiPentacle = halfStars;
        return added;
    }
    // The list is built here because positionOf and choose look for their cards among its entries.
    void open() {
        openMenu(CardMenuScene::kLevelUpPage);
        buildList();
    }
    // Slot number and place in the list are different things. Entries without a widget are
    // skipped. A failure is added by hand because ASSERT cannot be used in a function that returns
    // a value; the 0 merely lets the test go on.
    size_t positionOf(int cardSlot) const {
        for (size_t i = 0; i < m_menu->getCards().size(); ++i) {
            if (entry(i).m_card && entry(i).m_card->getCardData()->m_slot == cardSlot) return i;
        }
        ADD_FAILURE() << "no entry of card " << cardSlot;
        return 0;
    }
    // Takes kTargetSlot for the target and otherwise a food index from 0. The touch goes through
    // the dispatcher at the slot's world position, so anything lying over the slot would catch it.
    void tapSlot(int slot) {
        Sprite* node =
            slot == CardIntensifyPage::kTargetSlot ? page()->getTargetSlot() : page()->getFoodSlot(slot);
        TouchDispatcher::getInstance()->tap(node->getParent()->convertToWorldSpace(node->getPosition()));
    }
    // A list card tapped and chosen in the popup.
    void choose(int cardSlot) {
        TouchDispatcher::getInstance()->tap(cardPoint(positionOf(cardSlot)));
        // A card that cannot be picked opens the popup without OK and fails here. The ASSERT
        // leaves this helper alone; the calling test carries on.
        ASSERT_TRUE(m_menu->getCardInfo()->getBtnOk()->isVisible()) << cardSlot;
        tap(m_menu->getCardInfo()->getBtnOk());
        frames(1);
    }
    // Searches the whole running scene, so it does not matter whether the page or another node
    // holds the box.
    std::vector<std::string> boxes() const {
        std::vector<std::string> texts;
        collect(runningScene(), texts);
        return texts;
    }
    // Lists the card slot in each food place, with -1 for a free one, the same mark the request
    // uses for an empty place.
    std::vector<int> foods() const {
        std::vector<int> slots;
        for (int i = 0; i < CardIntensifyPage::kFoodSlots; ++i) {
            CreatureCard* food = page()->getFood(i);
            slots.push_back(food ? food->getCardData()->m_slot : -1);
        }
        return slots;
    }
};

// Level n takes 10 * n experience, and each point costs n gold. For 123 points: 10 + 20 + 30 + 40
// reach level 5 with 23 left, hence "23/50", at 10 * 1 + 20 * 2 + 30 * 3 + 40 * 4 + 23 * 5 = 415
// gold. At the cap the rest of the food is neither counted nor paid: levels 1 to 9 cost 2850. In
// the last row the food raises the cap to 20, and levels 1 to 19 cost 24700.
TEST_F(CardIntensifyPageTest, ThePreviewFeedsTheFoodLevelByLevelUpToTheCap) {
    const struct {
        const char* name;
        int foodCreature;
        int foodStar;
        int foodLevel;
        int foodExp;
        int foodHalfStars;
        const char* levelTo;
        const char* exp;
        const char* cost;
    } kCases[] = {
        {"10 experience: one level", 2002, 1, 1, 0, 0, "2/10", "0/20", "10"},
        {"123 experience", 2002, 2, 5, 3, 0, "5/10", "23/50", "415"},
        {"stops at the cap of 10", 2002, 1, 20, 0, 0, "10/10", "0/100", "2850"},
        {"a food of the same creature with 2 half stars: cap 20", 2001, 1, 20, 0, 2, "20/20", "0/200",
         "24700"},
    };
    for (const auto& c : kCases) {
        card(1, 2001, 1, 1);
        card(2, c.foodCreature, c.foodStar, c.foodLevel, c.foodExp, c.foodHalfStars);
        m_role->m_money = 100000;
        open();
        // A fresh page waits for the target. After that choice the selection moves on by itself,
        // which is why two calls of choose fill first the target and then food slot 0.
        EXPECT_EQ(page()->GetNowSelectCard(), CardIntensifyPage::kTargetSlot) << c.name;
        EXPECT_FALSE(page()->getLevelToLabel()->isVisible()) << c.name << ": no preview without a target";
        choose(1);
        EXPECT_EQ(page()->GetNowSelectCard(), 0) << c.name << ": the first food slot next";
        EXPECT_EQ(page()->getLevelToLabel()->getString(), "1/10") << c.name;
        choose(2);
        EXPECT_EQ(foods(), (std::vector<int>{2, -1, -1, -1, -1, -1})) << c.name;
        EXPECT_EQ(page()->getLevelLabel()->getString(), message("CardIntensify3") + "1") << c.name;
        EXPECT_EQ(page()->getLevelToLabel()->getString(), c.levelTo) << c.name;
        EXPECT_EQ(page()->getExpLabel()->getString(), c.exp) << c.name;
        EXPECT_EQ(page()->getCostLabel()->getString(), c.cost) << c.name;
        EXPECT_TRUE(page()->getLevelToLabel()->isVisible()) << c.name;
        // The next case uses slots 1 and 2 again, so the menu is closed and both cards are taken
        // out of the collection first.
        Director::getInstance()->popScene();
        frames(1);
        logic()->GetCardManager()->MoveLocalCard(1);
        logic()->GetCardManager()->MoveLocalCard(2);
    }
}

TEST_F(CardIntensifyPageTest, TheSelectedOccupiedSlotOffersUnequipAndTeamCardsAreNoFood) {
    card(1, 2001, 1, 1);
    std::shared_ptr<CardData> inTeam = card(2, 2002, 1, 1);
    card(3, 2002, 1, 1);
    putInTeam(0, inTeam);
    open();
    choose(1);
    // Tapped directly, since choose insists on an OK button and a team card must come without one.
    TouchDispatcher::getInstance()->tap(cardPoint(positionOf(2)));
    CardInfo* popup = m_menu->getCardInfo();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FALSE(popup->getBtnOk()->isVisible()) << "a team card is no food";
    // A shown popup swallows touches, so it has to be hidden before the next card is tapped.
    popup->_onHide();

    choose(3);
    // Choosing the food moved the selection on, so this tap brings it back to slot 0, and the next
    // one, on a slot that is both selected and filled, opens the popup with "UnEquip".
    tapSlot(0);
    EXPECT_FALSE(popup->isVisible()) << "the first tap selects";
    tapSlot(0);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->getOkLabel()->getString(), message("UnEquip"));
    tap(popup->getBtnOk());
    frames(1);
    EXPECT_EQ(foods(), (std::vector<int>{-1, -1, -1, -1, -1, -1}));
    EXPECT_FALSE(selected(3));
    // The emptied slot stays selected, ready for another card.
    EXPECT_EQ(page()->GetNowSelectCard(), 0);
}

TEST_F(CardIntensifyPageTest, QuickSelectFillsTheFreeFoodSlotsWithPlainCards) {
    card(1, 2001, 1, 1);
    // These four are placed by hand and have star 3 and level 5, so quick select would not have
    // picked them itself. They leave two of the six food slots free.
    for (int slot = 2; slot <= 5; ++slot) card(slot, 2002, 3, 5);
    // Candidates: star 1 or 2 at level 1; training and fate cards are skipped.
    for (int slot = 6; slot <= 15; ++slot) card(slot, 2004, 1 + slot % 2, 1);
    // Star 1 but level 2, so it is no candidate. With 6 on a fate and 7 in training, the first two
    // left are 8 and 9, and the cards from 10 on find no free slot.
    card(16, 2004, 1, 2);
    putOnFate(1, logic()->GetCardManager()->FindLocalCard(6));
    train({7});
    open();
    choose(1);
    for (int slot = 2; slot <= 5; ++slot) choose(slot);
    tap(page()->getSelectButton());
    EXPECT_EQ(foods(), (std::vector<int>{2, 3, 4, 5, 8, 9}));
    EXPECT_TRUE(selected(8));
}

// None of the rows may send a request. The two level limits have messages of their own, 5 gold is
// short of the 10 the meal costs, and pressing the button without food is ignored without a box.
TEST_F(CardIntensifyPageTest, LevelUpChecksTheCapTheGoldAndTheFoodBeforeSending) {
    const struct {
        const char* name;
        int level;
        int halfStars;
        bool food;
        int gold;
        std::vector<std::string> boxes;
    } kCases[] = {
        {"at its own cap", 10, 0, true, 100000, {message("CardIntensify10")}},
        {"at level 50", 50, 8, true, 100000, {message("CardIntensify11")}},
        {"short of gold", 1, 0, true, 5, {message("EquipmentUpdateError2")}},
        {"no food", 1, 0, false, 100000, {}},
    };
    for (const auto& c : kCases) {
        card(1, 2001, 1, c.level, 0, c.halfStars);
        card(2, 2002, 1, 1);
        m_role->m_money = c.gold;
        open();
        choose(1);
        if (c.food) choose(2);
        tap(page()->getIntensifyButton());
        frames(1);
        EXPECT_EQ(boxes(), c.boxes) << c.name;
        // Checked after a frame has passed, so a request sent with a short delay would be seen as
        // well.
        EXPECT_TRUE(bodiesOf("fildCard").empty()) << c.name;
        Director::getInstance()->popScene();
        frames(1);
        logic()->GetCardManager()->MoveLocalCard(1);
        logic()->GetCardManager()->MoveLocalCard(2);
    }
}

// The food has star 3 and is otherwise like the star 1 food that the next test feeds without a
// question. Nothing is sent until the box is confirmed.
TEST_F(CardIntensifyPageTest, StrongFoodIsAskedAboutFirst) {
    card(1, 2001, 1, 1);
    card(2, 2002, 3, 1);
    m_role->m_money = 100000;
    open();
    choose(1);
    choose(2);
    tap(page()->getIntensifyButton());
    EXPECT_EQ(boxes(), std::vector<std::string>{message("CardIntensify12")});
    EXPECT_TRUE(bodiesOf("fildCard").empty());
    tap(childrenOf<MessageBox3>(page()).at(0)->getOkButton());
    frames(1);
    EXPECT_EQ(bodiesOf("fildCard").size(), 1u);
}

// The answer column has three meanings: null takes the recorded answer file, an empty string makes
// the connection fail, and other text is the answer itself. In the failing rows the level, the
// gold and the food must stay as they were.
TEST_F(CardIntensifyPageTest, TheFeedSendsTargetAndFoodAndTheAnswerDecides) {
    const struct {
        const char* name;
        const char* answer;
        std::vector<std::string> boxes;
        bool fed;
    } kCases[] = {
        {"fed", nullptr, {}, true},
        {"short of gold",
         "<FildCardResult><result>2</result></FildCardResult>",
         {"EquipmentUpdateError2"},
         false},
        {"another result", "<FildCardResult><result>9</result></FildCardResult>", {"TaskDoneError-1"}, false},
        {"no answer", "", {"TransferringError1"}, false},
    };
    for (const auto& c : kCases) {
        // Begins without the requests of the case before, so the list of bodies below can be
        // compared as a whole.
        freshWeb();
        if (!c.answer) {
            m_web->addAnswer(cardUrl("fildCard"), answerFile("fildCard.xml"));
        } else if (*c.answer) {
            m_web->addAnswer(cardUrl("fildCard"), c.answer);
        } else {
            m_web->addFailure(cardUrl("fildCard"), "connection refused");
        }
        std::shared_ptr<CardData> target = card(1, 2001, 1, 1);
        card(2, 2002, 1, 1);
        m_role->m_money = 1200;
        open();
        choose(1);
        choose(2);
        tap(page()->getIntensifyButton());
        // Pressed again before a frame has passed, while the first request is still waiting for
        // its answer. It must not send another.
        tap(page()->getIntensifyButton());
        EXPECT_EQ(
            bodiesOf("fildCard"),
            std::vector<std::string>{"uid=10001&to=1&from1=2&from2=-1&from3=-1&from4=-1&from5=-1&from6=-1"})
            << c.name << ": one request at a time";
        // Lets the answer arrive; the results below are not expected before that.
        frames(2);
        std::vector<std::string> expected;
        for (const std::string& key : c.boxes) expected.push_back(message(key.c_str()));
        EXPECT_EQ(boxes(), expected) << c.name << ": one box";
        EXPECT_EQ(target->m_level, c.fed ? 2 : 1) << c.name;
        // The star 1, level 1 food is worth 10 experience, which takes the target from level 1 to
        // 2 for 10 gold: 1200 becomes 1190.
        EXPECT_EQ(m_role->m_money, c.fed ? 1190 : 1200) << c.name;
        EXPECT_EQ(logic()->GetCardManager()->FindLocalCard(2) == nullptr, c.fed) << c.name;
        // After a refusal or a lost connection the food stays in its slot, so the player can try
        // again without choosing anew.
        EXPECT_EQ(foods()[0], c.fed ? -1 : 2) << c.name;
        if (c.fed) {
            // The page's own creature is checked besides the record, because the widget would
            // otherwise still show the old level.
            EXPECT_EQ(page()->getTarget()->getCreature()->m_level, 2);
            EXPECT_EQ(m_menu->getGoldLabel()->getString(), "1190");
            EXPECT_TRUE(selected(1)) << "the target keeps its mark";
        }
        Director::getInstance()->popScene();
        frames(1);
        logic()->GetCardManager()->MoveLocalCard(1);
        logic()->GetCardManager()->MoveLocalCard(2);
    }
}

// The step goes from 54 to 55 with the target, to 56 with the food and to 57 after the feed is
// answered. The page's methods are called directly here, so neither the list touches nor the popup
// takes part.
TEST_F(CardIntensifyPageTest, TheTutorialMovesWithTheTargetTheFoodAndTheFeed) {
    m_web->addAnswer(cardUrl("fildCard"), answerFile("fildCard.xml"));
    card(1, 2001, 1, 1);
    card(2, 2002, 1, 1);
    open();
    Tutorial::setTutorialStep(54, true);
    // The order counts: the first card touched and confirmed becomes the target, the second the
    // food.
    page()->CardBeTouched(entry(0).m_card.get());
    page()->CardBeTouchedOk();
    EXPECT_EQ(Tutorial::getTutorialStep(), 55);
    page()->CardBeTouched(entry(1).m_card.get());
    page()->CardBeTouchedOk();
    EXPECT_EQ(Tutorial::getTutorialStep(), 56);
    page()->updateIntensify();
    // The last step is read after the frames in which the answer comes in, not right after the
    // request.
    frames(2);
    EXPECT_EQ(Tutorial::getTutorialStep(), 57);
}

TEST_F(CardIntensifyPageTest, TheDrawnPreviewShowsTheCurrentBarOverThePredictedOne) {
    // Level 2 with 5 of 20 (a quarter), fed 10: 15 of 20 (three quarters).
    card(1, 2001, 1, 2, 5);
    card(2, 2002, 1, 1);
    open();
    choose(1);
    choose(2);
    // The shares probed below rest on these numbers, so the test stops here if the preview is
    // different.
    ASSERT_EQ(page()->getExpLabel()->getString(), "15/20");
    Director* director = Director::getInstance();
    director->setDrawsFrames(true);
    frames(1);
    ASSERT_TRUE(director->snapshot(m_launched->writable() + "levelup.png"));
    Canvas* frame = director->getLastFrame();
    ProgressTimer* current = page()->getBar();
    // Takes a share of the bar's width and gives the drawn pixel there. The point is in the bar's
    // own space, so the bar converts it, not its parent.
    auto pixelAt = [&](float share) {
        const Size& size = current->getContentSize();
        // Near the edge, clear of the placeholder art's printed name.
        Point at = current->convertToWorldSpace(Point(size.width * share, 3));
        return frame->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    // One probe for each stretch: 0.1 lies below the current quarter, 0.6 between it and the
    // predicted three quarters, and 0.9 beyond both. If the predicted bar were drawn on top, the
    // first probe would show its colour.
    Color4B low = pixelAt(0.1f);
    Color4B middle = pixelAt(0.6f);
    Color4B high = pixelAt(0.9f);
    EXPECT_EQ((std::vector<int>{low.r, low.g, low.b}), (std::vector<int>{0x40, 0xc0, 0x40}))
        << "the current bar";
    EXPECT_EQ((std::vector<int>{middle.r, middle.g, middle.b}), (std::vector<int>{0xd0, 0xd0, 0x40}))
        << "the predicted bar beyond it";
    EXPECT_FALSE(high.r == 0xd0 && high.g == 0xd0) << "nothing past three quarters";
    director->setDrawsFrames(false);
}
