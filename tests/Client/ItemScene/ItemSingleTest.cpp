// The item tile on its own: what it shows for an item or a place, and what
// a tap does outside the bag.
#include <gtest/gtest.h>

#include "BagTest.h"
#include "Client/CTexture2DCache.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/ItemScene/ItemSingle.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/ScreenScene.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/nodes/Layer.h"

using namespace engine;

namespace {

// Puts a single tile on a screen of the test's choosing. The default screen is created anew for
// each call, so no two tiles share a parent by accident.
class ItemSingleTest : public BagTest {
protected:
    // A tile read from its layout, on a screen that is not the bag.
    ItemSingle* tileOnScreen(Layer* screen = Layer::create()) {
        // Registered before the read, because the layout finds its class through this library and
        // no bag has been opened here.
        NodeLoaderLibrary::getInstance()->registerNodeLoader("ItemSingle", ItemSingleLoader::loader());
        ItemSingle* tile = LayoutReader::read<ItemSingle>("ItemSingle");
        EXPECT_TRUE(tile);
        if (!tile) return nullptr;
        tile->setPosition(300, 300);
        screen->addChild(tile);
        Director::getInstance()->replaceScene(screenScene(screen));
        frames(1);
        // Drops whatever was played up to now, so the tap tests can compare the full list of
        // effects.
        takeEffects();
        return tile;
    }
};

TEST_F(ItemSingleTest, AFreshTileShowsNeitherItemNorLock) {
    ItemSingle* tile = tileOnScreen();
    EXPECT_FALSE(tile->getIcon()->isVisible());
    EXPECT_FALSE(tile->getGlow()->isVisible());
    EXPECT_FALSE(tile->getCountLabel()->isVisible());
    EXPECT_FALSE(tile->isLocked());
    EXPECT_EQ(tile->getItemSingleId(), 0);
    EXPECT_EQ(tile->getContentSize(), Size(96, 96));
}

// A fresh tile takes an item at once, but a reset one is locked and must be unlocked first. Item 1
// is therefore offered twice: refused while place 5 is locked, taken once it is open. The place
// number is kept even while locked.
TEST_F(ItemSingleTest, ALockedTileIgnoresAnItemUntilItIsUnlocked) {
    ItemSingle* tile = tileOnScreen();
    tile->setItemSingle(6, 2, "");
    tile->resetItemSingle();
    EXPECT_EQ(tile->getItemSingleId(), 0);
    EXPECT_FALSE(tile->getIcon()->isVisible());
    EXPECT_TRUE(tile->isLocked());
    tile->setlockItemSingleSlot(5, true);
    tile->setItemSingle(1, 3, "");
    EXPECT_EQ(tile->getItemSingleId(), 0);
    EXPECT_FALSE(tile->getIcon()->isVisible());
    EXPECT_EQ(tile->getSlotIndex(), 5);

    tile->setlockItemSingleSlot(5, false);
    tile->setItemSingle(1, 3, "");
    EXPECT_EQ(tile->getItemSingleId(), 1);
    EXPECT_TRUE(tile->getIcon()->isVisible());
    EXPECT_EQ(tile->getIcon()->getTexture(), findTexture2D("item/item_1.png"));
}

// The label's text is set even where the label stays hidden, as with one item, which reads 1
// unseen. An empty GUID on a gem gives the question mark whatever the count, while the same kind
// of item with a GUID counts normally.
TEST_F(ItemSingleTest, TheCountShowsUnlessItIsOneAndAGemNotIdentifiedShowsAQuestionMark) {
    struct Case {
        const char* name;
        int index;
        int count;
        const char* guid;
        bool shown;
        const char* text;
        bool glow;
    };
    const Case cases[] = {
        {"one item", 1, 1, "", false, "1", false},
        {"several", 6, 4, "", true, "4", true},
        {"a gem not identified, one", 1003, 1, "", true, "?", true},
        {"a gem not identified, several", 1001, 5, "", true, "?", false},
        {"an identified gem", 1002, 1, "gem-a", false, "1", true},
    };
    ItemSingle* tile = tileOnScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset clears the last case's item but also locks the tile, so the unlocking has to
        // come before the next item or it would be ignored.
        tile->resetItemSingle();
        tile->setlockItemSingleSlot(1, false);
        tile->setItemSingle(c.index, c.count, c.guid);
        EXPECT_EQ(tile->getCountLabel()->isVisible(), c.shown);
        EXPECT_EQ(tile->getCountLabel()->getString(), c.text);
        EXPECT_EQ(tile->getGlow()->isVisible(), c.glow);
        EXPECT_EQ(tile->getGUID(), c.guid);
    }
}

TEST_F(ItemSingleTest, AnItemWithoutPictureShowsNoneRatherThanTheLastOne) {
    ItemSingle* tile = tileOnScreen();
    // Item 6 comes first so that there is a picture to be left over. On a fresh tile the icon is
    // hidden anyway and the check would prove nothing.
    tile->setItemSingle(6, 1, "");
    tile->setItemSingle(77, 1, "");
    EXPECT_EQ(tile->getItemSingleId(), 77);
    EXPECT_FALSE(tile->getIcon()->isVisible());
}

TEST_F(ItemSingleTest, ATapOutsideTheBagOnlyPlaysTheSound) {
    struct Case {
        const char* name;
        // A plain function pointer, so each screen is made only when its case runs. The lambda for
        // the result view needs its cast, because its return type must be exactly a Layer pointer.
        Layer* (*screen)();
    };
    const Case cases[] = {
        {"a plain screen", [] { return Layer::create(); }},
        {"the battle result view", [] { return static_cast<Layer*>(RewardView::create()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemSingle* tile = tileOnScreen(c.screen());
        tile->setItemSingle(6, 2, "");
        tap(tile);
        // Taking the effects here also empties the list for the two silent taps that follow.
        EXPECT_EQ(takeEffects(), (std::vector<std::string>{ItemSingle::kTapSound}));
        EXPECT_FALSE(tile->isMarked());
        EXPECT_TRUE(boxTexts().empty());

        tile->resetItemSingle();
        tile->setlockItemSingleSlot(30, true);
        tap(tile);
        EXPECT_TRUE(takeEffects().empty()) << "an empty place has no sound";

        tile->setlockItemSingleSlot(30, false);
        // The tile holds an item again before it is hidden, so the silence can only come from the
        // hiding and not from an empty place.
        tile->setItemSingle(6, 2, "");
        tile->setVisible(false);
        tap(tile);
        EXPECT_TRUE(takeEffects().empty()) << "a hidden tile takes no tap";
    }
}

TEST_F(ItemSingleTest, TheMarkedBackgroundComesAndGoes) {
    ItemSingle* tile = tileOnScreen();
    EXPECT_FALSE(tile->isMarked());
    tile->setItemSingleLockSelected(true);
    EXPECT_TRUE(tile->isMarked());
    EXPECT_TRUE(tile->getBack()->isFrameDisplayed(findFrame(ItemSingle::kMarkedBackFrame)));
    // Resetting is enough to clear the mark; no separate call with false is needed.
    tile->resetItemSingle();
    EXPECT_FALSE(tile->isMarked());
}

}  // namespace
