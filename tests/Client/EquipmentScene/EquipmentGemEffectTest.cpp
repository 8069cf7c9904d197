// The gem-set effect list: one row per effect of the socketed gems with the
// level reached and the next level's amount, the list's geometry, the hero
// of a card detail's card, and the target card that outlives nothing.
#include <gtest/gtest.h>

#include <map>

#include "Battle/Role.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/EquipmentScene/EquipmentGemEffect.h"
#include "Client/EquipmentScene/EquipmentGemEffectSingle.h"
#include "Client/EquipmentScene/EquipmentGemEffectView.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Client/ScreenScene.h"
#include "EquipmentTest.h"
#include "Model/Equipment.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/nodes/Layer.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

// The map goes from effect id to amount. Index, GUID and count are the same for all gems made
// here, so two gems differ in their effects alone.
std::shared_ptr<Item> gem(const std::map<int, int>& effects) {
    auto item = std::make_shared<Item>();
    item->m_itemIndex = 1001;
    item->m_GUID = "g";
    item->m_count = 1;
    item->m_gemEffects = effects;
    return item;
}

// A copy of what one row's labels show, so that a test compares plain strings instead of nodes.
struct Row {
    std::string name;
    std::string desc;
    std::string progress;
    bool red;
};

// Reads the labels at the time of the call and dereferences the popup unchecked, so a test must
// have a popup before it calls this. A row counts as red when its description has the inactive
// colour.
std::vector<Row> rowsOf(EquipmentGemEffect* popup) {
    std::vector<Row> rows;
    for (const auto& row : popup->getView()->getRows()) {
        rows.push_back(Row{row->getNameLabel()->getString(), row->getDescLabel()->getString(),
                           row->getProgressLabel()->getString(),
                           row->getDescLabel()->getColor() == EquipmentGemEffectSingle::kInactiveColour});
    }
    return rows;
}

}  // namespace

class EquipmentGemEffectTest : public EquipmentTest {
protected:
    // Takes the player's way: menu item 4 first, then the effect button. The popup comes from the
    // screen's own reference, which can be null. The tests socket their gems before calling this,
    // so the list is built with them.
    EquipmentGemEffect* openFromScreen() {
        EquipmentScene* screen = showEquipment();
        tap(screen->getMenuItem(4));
        tap(screen->getButton("btnEffect"));
        return screen->getEffectPopup();
    }
};

TEST_F(EquipmentGemEffectTest, AHeroWithoutGemsGetsAnEmptyListOfTheShortHeight) {
    EquipmentGemEffect* popup = openFromScreen();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getPosition(), Point(480, 320));
    EXPECT_TRUE(popup->getView()->getRows().empty());
    // 385 is the height for up to four rows; a fifth row adds its pitch of 93 and makes 478.
    EXPECT_EQ(popup->getScrollView()->getContentSize().height, 385);
    EXPECT_EQ(popup->getScrollView()->getContentOffset().y, popup->getScrollView()->minContainerOffset().y);
    EXPECT_EQ(takeEffects().back(), EquipmentGemEffect::kOpenSound);
}

TEST_F(EquipmentGemEffectTest, EachEffectShowsTheLevelReachedAndTheNextAmount) {
    // Might 4 (below its first level 10), Vitality 10 + 25 (level II of 30,
    // next 60), Sorcery 70 (past the last level 60), all summed across
    // pieces and sockets.
    piece(0).insertGem(gem({{1, 4}, {2, 10}}), 1);
    piece(1).insertGem(gem({{2, 25}}), 6);
    piece(2).insertGem(gem({{3, 70}}), 3);
    EquipmentGemEffect* popup = openFromScreen();
    std::vector<Row> rows = rowsOf(popup);
    // Stops the test on a wrong count, since the loop below indexes the three expected entries by
    // row number.
    ASSERT_EQ(rows.size(), 3u);
    // Might has not reached level I, yet its row names that level, with an extra text after the
    // amount and the inactive colour. Vitality is past 30 and counts towards 60. Sorcery has no
    // further level, so MAX stands in place of a next amount.
    const Row expected[] = {
        {"Might I", "+10 attack" + GameRes::resGetUIMessage("EquipmentGemEffect1", true), "4/10", true},
        {"Vitality II", "+150 maximum health", "35/60", false},
        {"Sorcery III", "+45 power", "70/MAX", false},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(rows[i].desc, expected[i].desc);
        EXPECT_EQ(rows[i].progress, expected[i].progress);
        EXPECT_EQ(rows[i].red, expected[i].red);
    }
    const auto& views = popup->getView()->getRows();
    EXPECT_EQ(views[0]->getPosition(), Point(150, 290)) << "up to four rows start at 290";
    EXPECT_EQ(views[1]->getPosition(), Point(150, 197));
}

TEST_F(EquipmentGemEffectTest, FiveRowsMakeTheListLongerFromTheTop) {
    // Six effects go in and five rows come out: 99 is the id without a table entry. It must
    // neither leave a gap nor add to the height.
    piece(0).insertGem(gem({{1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {99, 10}}), 1);
    EquipmentGemEffect* popup = openFromScreen();
    const auto& rows = popup->getView()->getRows();
    ASSERT_EQ(rows.size(), 5u) << "an effect without a table entry gets no row";
    EXPECT_EQ(popup->getScrollView()->getContentSize().height, 478);
    EXPECT_EQ(popup->getView()->getContentSize().height, 478);
    // The rows stand at 383, 290, 197, 104 and 11. The lowest is where the fourth row of a short
    // list stands (290 - 3 x 93), so the growth is all at the top.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->getPosition(), Point(150, 383 - 93 * static_cast<float>(i))) << i;
}

TEST_F(EquipmentGemEffectTest, ACardsHeroIsListedOnceAndThenTheLocalRoleAgain) {
    EquipmentScene* screen = showEquipment();
    // A second hero whose only gem is this one. The local role has no gems yet, so a single
    // Precision row can come only from the card.
    auto other = std::make_shared<Role>();
    other->import(GameRes::resFindRoleData(1));
    auto worn = std::make_shared<Equipment>();
    worn->m_part = 2;
    worn->insertGem(gem({{4, 30}}), 2);
    other->changeEquipment(worn);
    CreatureCard* card = CreatureCard::Load();
    ASSERT_TRUE(card);
    // The card is never added to a parent, so this reference keeps it alive to the end of the
    // test. The target found empty after the close was therefore cleared by the close, not by the
    // card's destruction.
    RefPtr<CreatureCard> keep(card);
    card->initCreature(other, nullptr, false);

    // The card detail's way: the card first, then the popup on the detail.
    Layer* detail = Layer::create();
    screen->addChild(detail);
    EquipmentGemEffect::setTargetCard(card);
    EquipmentGemEffect* popup = EquipmentGemEffect::Load();
    detail->addChild(popup);
    ASSERT_EQ(rowsOf(popup).size(), 1u);
    EXPECT_EQ(rowsOf(popup)[0].name, "Precision II");
    tap(popup->getCloseButton());
    EXPECT_FALSE(popup->getParent());
    EXPECT_FALSE(EquipmentGemEffect::getTargetCard());

    // The local role gets its gem only now. A target card left over from the first popup would
    // list Precision II here instead of Might I.
    piece(0).insertGem(gem({{1, 12}}), 1);
    tap(screen->getMenuItem(4));
    screen->onShowEffect();
    std::vector<Row> rows = rowsOf(screen->getEffectPopup());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Might I") << "the local role again";
    tap(screen->getEffectPopup()->getCloseButton());
    EXPECT_FALSE(screen->getEffectPopup()) << "closing drops the screen's reference";
}

TEST_F(EquipmentGemEffectTest, ACardOfANonHeroListsNothingAndAGoneCardIsForgotten) {
    showEquipment();
    CreatureCard* card = CreatureCard::Load();
    ASSERT_TRUE(card);
    // A plain retain instead of a RefPtr, because the test itself gives the reference up halfway
    // through.
    card->retain();
    // A bare Creature, not a Role: it has no worn pieces to list, and the popup must load all the
    // same.
    auto monster = std::make_shared<Creature>();
    card->initCreature(monster, nullptr, false);
    EquipmentGemEffect::setTargetCard(card);
    RefPtr<EquipmentGemEffect> popup = EquipmentGemEffect::Load();
    // The rows are read without adding the popup to a parent, so the list is already settled when
    // Load returns.
    EXPECT_TRUE(popup->getView()->getRows().empty());

    piece(0).insertGem(gem({{1, 12}}), 1);
    // Set again so that the card is the target at the moment it is destroyed.
    EquipmentGemEffect::setTargetCard(card);
    // The detail's scene goes first, and its card with it.
    card->release();
    // The release above drops the test's own reference; draining the pool drops what it still
    // holds, and the card goes. The first popup survives the drain through its RefPtr.
    AutoreleasePool::getInstance()->drain();
    RefPtr<EquipmentGemEffect> next = EquipmentGemEffect::Load();
    EXPECT_FALSE(EquipmentGemEffect::getTargetCard());
    ASSERT_EQ(next->getView()->getRows().size(), 1u) << "the local role";
}

TEST_F(EquipmentGemEffectTest, AShownPopupLeavingTheStageClearsTheTargetCard) {
    EquipmentScene* screen = showEquipment();
    CreatureCard* card = CreatureCard::Load();
    // Holds the card past the scene change, so an empty target at the end is the work of the popup
    // leaving.
    RefPtr<CreatureCard> keep(card);
    card->initCreature(std::make_shared<Role>(), nullptr, false);
    EquipmentGemEffect::setTargetCard(card);
    EquipmentGemEffect* popup = EquipmentGemEffect::Load();
    screen->addChild(popup);
    // The popup is not closed by its button here; it goes with the scene it stands in. The frame
    // that follows carries out the replacement.
    Director::getInstance()->replaceScene(screenScene(Layer::create()));
    frames(1);
    EXPECT_FALSE(EquipmentGemEffect::getTargetCard());
}
