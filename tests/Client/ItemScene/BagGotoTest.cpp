// Going from an item to the campaign level that drops it.
#include <gtest/gtest.h>

#include "BagTest.h"
#include "Battle/Role.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"

using namespace engine;

namespace {

class BagGotoTest : public BagTest {
protected:
    SceneRecord& record() { return logic().getSceneRecord(); }
    // A bag whose only item drops at the map id, its panel open.
    ItemScene* selectDroppedAt(int mapId) {
        // The map id becomes the item's goto attribute, for example goto="10305". Item 60 is
        // defined again on each call, so a loop over cases depends on the latest target being
        // used.
        addItemRecord(
            R"(<item id="60" name="Lost Page" icon="item/item_5.png" star="1" intro="Torn." howtoget="Somewhere." goto=")" +
            std::to_string(mapId) + R"("/>)");
        // The new store makes the item the sole entry, so tile 1 is sure to be the one that is
        // tapped.
        hero().m_items = std::make_shared<ItemManager>();
        give(60, 1);
        ItemScene* bag = showBag();
        tapTile(bag, 1);
        return bag;
    }
};

// A map id is difficulty * 10000 + scene * 100 + level, so 10305 is difficulty 1, scene 3, level
// 5. The level must exist and lie no further than one step past the last one cleared.
TEST_F(BagGotoTest, TheLevelOpensUpToTheOneAfterTheLastCleared) {
    struct Case {
        const char* name;
        int target;
        int normal;
        bool allowed;
    };
    // A scene ends with its tenth level, so the step after 10210 is 10301 and not 10211. The last
    // three cases have 10810 cleared, so their refusal comes from the target not existing and not
    // from missing progress.
    const Case cases[] = {
        {"the next level", 10305, 10304, true},
        {"two levels ahead", 10305, 10303, false},
        {"a scene ahead", 10305, 10210, false},
        {"an earlier scene", 10305, 10401, true},
        {"the next scene's first after a tenth", 10301, 10210, true},
        {"the first level with none cleared", 10101, -1, true},
        {"the second level with none cleared", 10102, -1, false},
        {"no such difficulty", 40001, 10810, false},
        {"no such scene", 10901, 10810, false},
        {"no such level", 10111, 10810, false},
    };
    answerWith("userLeaveMap", answer("userLeaveMap.xml"), "velmora.asmx");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record().m_normalFinished = c.normal;
        ItemScene* bag = selectDroppedAt(c.target);
        size_t sent = bodiesOf("userLeaveMap", "velmora.asmx").size();
        tap(bag->getGotoButton());
        frames(1);
        EXPECT_EQ(bodiesOf("userLeaveMap", "velmora.asmx").size(), sent + (c.allowed ? 1 : 0));
        if (c.allowed) {
            EXPECT_EQ(running<ItemScene>(), nullptr);
            auto* levels = running<LevelSelectScene>();
            ASSERT_TRUE(levels);
            EXPECT_EQ(levels->getDifficulty(), c.target / 10000);
            EXPECT_EQ(levels->getScene(), c.target % 10000 / 100);
            EXPECT_EQ(logic().m_scene, c.target % 10000 / 100);
            EXPECT_EQ(logic().m_difficulty, c.target / 10000);
            // Going replaced the bag with the level screen, so an empty scene takes its place
            // before the next case. A refusal leaves the bag on top, and there it is popped
            // instead.
            Director::getInstance()->replaceScene(Scene::create());
        } else {
            EXPECT_EQ(running<ItemScene>(), bag);
            EXPECT_EQ(boxTexts(), (std::vector<std::string>{text("EnterMapError4")}));
            Director::getInstance()->popScene();
        }
        frames(2);
    }
}

TEST_F(BagGotoTest, AnAllowedGotoLeavesTheMapAndSelectsTheLevel) {
    record().m_normalFinished = 10110;
    // The target has difficulty 2, so the hard record decides: 20305 follows 20304, although the
    // normal record stands at 10110.
    record().m_hardFinished = 20304;
    ItemScene* bag = selectDroppedAt(20305);
    answerWith("userLeaveMap", answer("userLeaveMap.xml"), "velmora.asmx");
    tap(bag->getGotoButton());
    frames(1);
    EXPECT_EQ(bodiesOf("userLeaveMap", "velmora.asmx"), (std::vector<std::string>{"uid=u9"}));
    auto* levels = running<LevelSelectScene>();
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->getDifficulty(), 2);
    EXPECT_EQ(levels->getScene(), 3);
    EXPECT_EQ(levels->getSelectedLevel(), 5);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u) << "the bag was replaced";
    frames(1);
    EXPECT_FALSE(overlayOpen());
    EXPECT_FALSE(logic().isScreenOpen(ClientLogic::Screen::Item));
}

// The 21 entries are added once the bag is on screen, more than its 20 places hold. The goto then
// waits while the player is asked about the surplus.
TEST_F(BagGotoTest, ASurplusIsThrownAwayBeforeGoing) {
    record().m_normalFinished = 10304;
    ItemScene* bag = selectDroppedAt(10305);
    fillOrdinary(21);
    answerWith("ditchItem", answer("ditchItem.xml"));
    answerWith("userLeaveMap", answer("userLeaveMap.xml"), "velmora.asmx");
    tap(bag->getGotoButton());
    frames(1);
    // The wish to go is remembered, so after the confirmation and the ditchItem answer the map
    // request follows without a second tap on the button.
    EXPECT_TRUE(bag->isGotoPending());
    EXPECT_TRUE(bodiesOf("userLeaveMap", "velmora.asmx").empty());
    confirm();
    frames(1);
    EXPECT_EQ(bodiesOf("ditchItem").size(), 1u);
    EXPECT_EQ(bodiesOf("userLeaveMap", "velmora.asmx").size(), 1u);
    frames(1);
    EXPECT_TRUE(running<LevelSelectScene>());
}

}  // namespace
