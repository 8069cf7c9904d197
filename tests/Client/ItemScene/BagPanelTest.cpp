// The detail panel of a tapped item: its picture, name, price line and
// texts, and which operations it offers.
#include <gtest/gtest.h>

#include "BagTest.h"
#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/ItemScene/ItemScene.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

// Opens the detail panel for one item after another and compares every part of it with a table of
// expectations. Ordinary items are put into the bag and their tile is tapped, while gems have no
// tile and are selected directly. Both ways end in the same selection of index, GUID and count,
// from which the price line, the texts and the offered operations follow. Expected names and texts
// are mostly read from the item table, so they follow its contents. Loops over several items pop
// the bag after each one, so that the next bag is built from the new contents.
class BagPanelTest : public BagTest {
protected:
    // Gems are in the bag but not on its pages: their panel is opened as a
    // tile would open it.
    static void selectGem(ItemScene* bag, int index, const std::string& guid, int count) {
        // Builds the selection from the table record together with the entry's own GUID and count.
        // An empty GUID stands for the stackable entry, which the panel treats differently.
        bag->selectItemSingle(
            ItemScene::Selection::fromTable(GameRes::resFindItemData(index), index, guid, count));
    }
};

TEST_F(BagPanelTest, TheOperationsFollowTheItem) {
    // One row is one item with everything its panel must show. An empty sum means that the total
    // stays hidden, and a null resetCaption means that the caption's text is not compared.
    struct Case {
        const char* name;
        int index;
        const char* guid;
        int count;
        // Price line, sale caption and total ("" when hidden).
        std::string price;
        std::string sum;
        bool sell, open, extract, go, use, reset;
        const char* resetCaption;
    };
    // The price line shows unit price and count, and the total is their product: 30x3 gives 90,
    // 10x9 gives 90. Items that are not for sale show a sentence there instead and no total. For
    // gems the GUID decides both the sentence and the caption of the reset button. The operations
    // are independent of each other: item 7 offers three at once, a box only one.
    const Case cases[] = {
        {"for sale, star 2", 6, "", 3, text("Item13") + "30x3", "90", true, false, false, true, false, false,
         nullptr},
        {"for sale, star 3", 13, "", 1, text("Item13") + "200x1", "200", true, false, false, true, false,
         false, nullptr},
        {"not for sale, usable", 3, "", 2, text("SellItemError1"), "", false, false, false, false, true,
         false, nullptr},
        {"a box", 10, "", 1, text("SellItemError1"), "", false, true, false, false, false, false, nullptr},
        {"item 7 is extracted, opened and used", 7, "", 4, text("SellItemError1"), "", false, true, true,
         false, true, false, nullptr},
        {"for sale with a level that drops it", 5, "", 9, text("Item13") + "10x9", "90", true, false, false,
         true, false, false, nullptr},
        {"an energy potion", 1, "", 2, text("Item13") + "50x2", "100", true, false, false, false, true, false,
         nullptr},
        {"an identified gem", 1002, "gem-a", 1, text("Item11"), "", false, false, false, false, false, true,
         "Item8"},
        {"a gem not identified yet", 1001, "", 3, text("Item12"), "", false, false, false, false, false, true,
         "Item10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new item list for each row, so that the item under test is the only entry and sits on
        // tile 1.
        hero().m_items = std::make_shared<ItemManager>();
        // Looks at the first character, so an empty GUID takes the other branch. The gem without a
        // GUID is therefore added as a plain stack, with no effects.
        if (*c.guid) {
            giveGem(c.index, c.guid, {{1, 12}, {2, 7}});
        } else {
            give(c.index, c.count);
        }
        ItemScene* bag = showBag();
        // Only a tapped tile makes the tap sound and gets the mark, so both are checked on the
        // other branch alone.
        if (Item::isGem(c.index)) {
            selectGem(bag, c.index, c.guid, c.count);
        } else {
            tapTile(bag, 1);
            EXPECT_EQ(takeEffects(), (std::vector<std::string>{ItemSingle::kTapSound}));
            EXPECT_TRUE(bag->getTile(1)->isMarked());
        }
        const ItemScene::Selection& selected = bag->getSelection();
        EXPECT_EQ(selected.index, c.index);
        EXPECT_EQ(selected.guid, c.guid);
        EXPECT_EQ(selected.count, c.count);
        EXPECT_TRUE(bag->getItemName()->isVisible());
        EXPECT_TRUE(bag->getItemIcon()->isVisible());
        EXPECT_EQ(bag->getPriceLine()->getString(), c.price);
        EXPECT_EQ(bag->getSum()->isVisible(), !c.sum.empty());
        if (!c.sum.empty()) {
            EXPECT_EQ(bag->getSum()->getString(), c.sum);
            EXPECT_EQ(bag->getSumCaption()->getString(), text("SellItemPrice"));
        }
        // Caption and icon of the total are compared with sell, not with sum. In each row the two
        // agree: what can be sold has a total, and nothing else does.
        EXPECT_EQ(bag->getSumCaption()->isVisible(), c.sell);
        EXPECT_EQ(bag->getSumIcon()->isVisible(), c.sell);
        EXPECT_EQ(bag->getSellButton()->isVisible(), c.sell);
        EXPECT_EQ(bag->getOpenButton()->isVisible(), c.open);
        EXPECT_EQ(bag->getExtractButton()->isVisible(), c.extract);
        EXPECT_EQ(bag->getGotoButton()->isVisible(), c.go);
        EXPECT_EQ(bag->getUseButton()->isVisible(), c.use);
        EXPECT_EQ(bag->getResetButton()->isVisible(), c.reset);
        EXPECT_EQ(bag->getResetCaption()->isVisible(), c.reset);
        if (c.resetCaption) {
            EXPECT_EQ(bag->getResetCaption()->getString(), text(c.resetCaption));
        }
        Director::getInstance()->popScene();
        frames(1);
    }
}

TEST_F(BagPanelTest, PictureNameColourGlowAndTexts) {
    struct Case {
        int index;
        Color3B colour;
        bool glow;
    };
    // Items 1, 6 and 13 have one, two and three stars. The star sets the colour of the name, and
    // the glow begins at two stars.
    const Case cases[] = {{1, {255, 255, 255}, false}, {6, {0, 255, 0}, true}, {13, {28, 134, 238}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        hero().m_items = std::make_shared<ItemManager>();
        give(c.index, 1);
        ItemScene* bag = showBag();
        tapTile(bag, 1);
        // Name, icon and texts are taken from the same record that the panel reads, so editing the
        // table does not break this test. Colour and glow are spelled out above.
        const TiXmlElement* item = GameRes::resFindItemData(c.index);
        EXPECT_EQ(bag->getItemName()->getString(), item->Attribute("name"));
        EXPECT_EQ(bag->getItemName()->getColor(), c.colour);
        EXPECT_EQ(bag->getItemGlow()->isVisible(), c.glow);
        EXPECT_EQ(bag->getItemIcon()->getTexture(), findTexture2D(item->Attribute("icon")));
        EXPECT_EQ(bag->getIntro()->getString(), item->Attribute("intro"));
        EXPECT_EQ(bag->getHowToGet()->getString(), item->Attribute("howtoget"));
        Director::getInstance()->popScene();
        frames(1);
    }
}

TEST_F(BagPanelTest, AGemsIntroListsItsEffects) {
    // The effects go in as 2, then 1, and come out as 1, then 2, so the list follows the effect
    // number and not the order of adding. The pair {1, 12} becomes "Might+12", and each effect
    // ends its own line, the last one too.
    giveGem(1002, "gem-a", {{2, 7}, {1, 12}});
    ItemScene* bag = showBag();
    EXPECT_EQ(bag->getTile(1)->getItemSingleId(), 0) << "gems are not listed";
    selectGem(bag, 1002, "gem-a", 1);
    EXPECT_EQ(bag->getIntro()->getString(), "Might+12\r\nVitality+7\r\n");
    // The same gem without a GUID falls back on the intro of the table.
    selectGem(bag, 1002, "", 1);
    EXPECT_EQ(bag->getIntro()->getString(), GameRes::resFindItemData(1002)->Attribute("intro"))
        << "the stackable entry has no effects";
}

TEST_F(BagPanelTest, ATapOnAnotherItemMovesTheMarkAndASecondPanelReplacesTheFirst) {
    // The item with a glow is tapped first and the one without it second. In the opposite order a
    // glow left over from the first panel would go unnoticed.
    give(6, 1);
    give(1, 2);
    ItemScene* bag = showBag();
    tapTile(bag, 1);
    tapTile(bag, 2);
    EXPECT_FALSE(bag->getTile(1)->isMarked());
    EXPECT_TRUE(bag->getTile(2)->isMarked());
    EXPECT_EQ(bag->getSelection().index, 1);
    EXPECT_FALSE(bag->getItemGlow()->isVisible()) << "star 1 has no glow";
}

TEST_F(BagPanelTest, AnItemWithoutTextsOrTableEntryOpensNoPanel) {
    // Two ways to end up without a panel: item 40 has a record with an empty intro, and item 41
    // has no record at all.
    addItemRecord(R"(<item id="40" name="Mystery" icon="item/item_1.png" intro="" howtoget="Nowhere."/>)");
    give(40, 1);
    give(41, 1);
    ItemScene* bag = showBag();
    for (int tile : {1, 2}) {
        SCOPED_TRACE(tile);
        tapTile(bag, tile);
        EXPECT_EQ(takeEffects(), (std::vector<std::string>{ItemSingle::kTapSound}));
        // Index 0 means that nothing is selected. The sound comes with any of these taps, before
        // it matters whether the item has something to show.
        EXPECT_EQ(bag->getSelection().index, 0);
        EXPECT_FALSE(bag->getItemName()->isVisible());
    }
    // The mark tells the two cases apart: it needs a record in the table but not a panel.
    EXPECT_TRUE(bag->getTile(1)->isMarked()) << "the tile of a known entry is marked";
    EXPECT_FALSE(bag->getTile(2)->isMarked());
}

}  // namespace
