// Equipping and unequipping: tiers dragged onto slots, equipped skills
// dragged off them, the description popup's button, the sixth slot's lock,
// and the reports to the game server, whose failure or refusal takes the
// change back.
#include <memory>
#include <string>
#include <vector>

#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/SkillDesc.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/ShopScene/ShopVipPage.h"
#include "SkillSceneTest.h"
#include "platform/director/Director.h"
#include "platform/menus/Menu.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// Drives the skill screen by touch, then compares the role's slots, the pictures drawn and the
// form bodies sent. A test puts skills on the role and registers answers first, then opens the
// screen and makes its gesture. The slots change at once, while the answer arrives with the next
// frames(1). Checks before that call therefore see the change made ahead of the server, and checks
// after it see whether the change stood.
constexpr const char* kFailedText = "The connection failed. Try again?";
constexpr const char* kLockText = "The sixth skill slot opens at VIP 2. Visit the shop?";

class SkillEquipTest : public SkillSceneTest {
protected:
    void SetUp() override {
        SkillSceneTest::SetUp();
        answer("euipSkill", "euipSkill.xml");
        answer("unEuipSkill", "unEuipSkill.xml");
    }
    // Slot n takes ids[n - 1], so count may be at most 6. With 5, skill 402 is left out and slot 6
    // stays empty. No red skill is used, which leaves the red tiers free to equip.
    void fillSlots(int count) {
        const int ids[] = {101, 102, 301, 302, 401, 402};
        for (int slot = 1; slot <= count; ++slot) equipNow(ids[slot - 1], slot);
    }
    Point middleOf(Node* node) {
        const Size& size = node->getContentSize();
        return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
    }
};

TEST_F(SkillEquipTest, ALearntTierDroppedOnASlotIsEquippedAndReported) {
    open();
    takeEffects();
    // The screen opens on red, whose tier 2 is skill 202. Slots count from 1 here and in the
    // request, but slotIds() is a vector, so slot 1 is its index 0.
    dragTierToSlot(2, 1);

    EXPECT_EQ(slotIds(), (std::vector<int>{202, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bodies("euipSkill"), std::vector<std::string>{"uid=10001&skillId=202&slot=1"});
    EXPECT_TRUE(shows(m_skills->getSlotPicture(1), "skill/skill_202.png"));
    EXPECT_TRUE(m_skills->getSlotFrame(1)->isVisible());
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{SkillScene::kDragSound, SkillScene::kDragSound}))
        << "picked up, dropped on the slot";
    EXPECT_FALSE(m_skills->getDragSprite());
    frames(1);
    EXPECT_EQ(slotIds()[0], 202) << "the server agreed";
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(SkillEquipTest, TheDraggedPictureFollowsTheFingerFromFifteenPointsOn) {
    open();
    Sprite* tile = m_skills->getTierTile(1);
    Point start = middleOf(tile);
    TouchDispatcher* touches = TouchDispatcher::getInstance();
    // The touches are sent one by one because the picture has to be looked at between the moves.
    // Distance counts from where the touch began: 15 points leaves it a tap, 16 starts the drag.
    touches->touchBegan(0, start);
    touches->touchMoved(0, start + Point(15, 0));
    EXPECT_FALSE(m_skills->getDragSprite()) << "15 points is still a tap";
    touches->touchMoved(0, start + Point(16, 0));
    ASSERT_TRUE(m_skills->getDragSprite());
    EXPECT_EQ(m_skills->getDragSprite()->getTexture(), tile->getTexture());
    EXPECT_EQ(m_skills->getDragSprite()->getPosition(), start + Point(16, 0));
    touches->touchMoved(0, Point(300, 300));
    EXPECT_EQ(m_skills->getDragSprite()->getPosition(), Point(300, 300));
    // Cancelling is not a drop: the picture goes, but no slot changes and nothing is sent.
    touches->touchCancelled(0, Point(300, 300));
    EXPECT_FALSE(m_skills->getDragSprite()) << "a cancelled touch drops the picture";
    EXPECT_EQ(slotIds(), std::vector<int>(6, 0));
    EXPECT_TRUE(m_web->sent().empty());
}

TEST_F(SkillEquipTest, ADropOnAnOccupiedSlotReplacesItsSkill) {
    equipNow(201, 3);
    open();
    dragTierToSlot(2, 3);
    EXPECT_EQ(slotIds(), (std::vector<int>{0, 0, 202, 0, 0, 0}));
    EXPECT_EQ(bodies("euipSkill"), std::vector<std::string>{"uid=10001&skillId=202&slot=3"});
}

TEST_F(SkillEquipTest, ADropOfASkillAlreadyEquippedDoesNothing) {
    equipNow(202, 1);
    open();
    // 202 is already in slot 1, so dropping it on the empty slot 2 neither moves nor copies it.
    dragTierToSlot(2, 2);
    EXPECT_EQ(slotIds(), (std::vector<int>{202, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(m_web->sent().empty());
}

// In each row three signs must agree: a picture under the finger, slot 1 filled, and one equip
// request sent. A tier that can't be dragged must show none of them.
TEST_F(SkillEquipTest, OnlyATierLearntAndLeftReachedCanBeDragged) {
    const struct {
        const char* name;
        std::vector<const char*> taps;
        int tier;
        bool draggable;
    } cases[] = {
        {"learnt", {}, 2, true},
        {"reached only by pending levels", {"btnAdd"}, 3, false},
        {"not reached", {}, 4, false},
        {"learnt but below the pending removals", {"btnSubEx"}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one role. Without this, 202 from the first row would still be in slot 1
        // and the later rows would find it filled.
        m_role->uneuipAllSkill();
        freshWeb();
        answer("euipSkill", "euipSkill.xml");
        open();
        for (const char* button : c.taps) tapButton(button);
        Point start = middleOf(m_skills->getTierTile(c.tier));
        TouchDispatcher::getInstance()->touchBegan(0, start);
        // Moving 40 points passes the 15-point limit, so a draggable tier shows its picture now.
        // Cancelling afterwards keeps this probe from equipping anything; the full drag below
        // tests the drop.
        TouchDispatcher::getInstance()->touchMoved(0, start + Point(0, -40));
        EXPECT_EQ(m_skills->getDragSprite() != nullptr, c.draggable);
        TouchDispatcher::getInstance()->touchCancelled(0, start);
        dragTierToSlot(c.tier, 1);
        EXPECT_EQ(slotIds()[0] != 0, c.draggable);
        EXPECT_EQ(bodies("euipSkill").size(), c.draggable ? 1u : 0u);
    }
}

TEST_F(SkillEquipTest, ATappedTierOpensItsDescriptionEvenWhenOnlyPendingLevelsReachIt) {
    open();
    // Red is learnt to 9 and tier 3 needs 10, so one pending level reaches the tier without its
    // being learnt. Its description then opens for viewing, not for equipping.
    tapButton("btnAdd");
    takeEffects();
    tapTier(3);
    SkillDesc* desc = m_skills->getDesc();
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->getSkillId(), 203);
    EXPECT_EQ(desc->getOp(), kSkillDescView) << "203 needs a learnt red 10";
    EXPECT_EQ(desc->getParent(), m_skills);
    EXPECT_EQ(desc->getPosition(), SkillScene::kDescPosition);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PopupSupport::kButtonSound});

    tapTier(1);
    EXPECT_EQ(m_skills->getDesc(), desc) << "one popup at a time";
    tap(desc->getCloseButton());
    EXPECT_FALSE(m_skills->getDesc());
    EXPECT_FALSE(desc->getParent());
}

TEST_F(SkillEquipTest, TheDescriptionsButtonEquipsIntoTheFirstEmptySlot) {
    equipNow(101, 1);
    open();
    tapTier(1);
    ASSERT_TRUE(m_skills->getDesc());
    EXPECT_EQ(m_skills->getDesc()->getOp(), kSkillDescEquip);
    tapDescOk();
    EXPECT_FALSE(m_skills->getDesc());
    EXPECT_EQ(slotIds(), (std::vector<int>{101, 201, 0, 0, 0, 0}));
    EXPECT_EQ(bodies("euipSkill"), std::vector<std::string>{"uid=10001&skillId=201&slot=2"});
}

TEST_F(SkillEquipTest, WithEverySlotTakenThePopupsEquipSendsSlotZero) {
    // Opens slot 6, so that this test is about full slots and not about the lock.
    ShopVipPage::setVipRecord(500);
    fillSlots(6);
    open();
    tapTier(1);
    // Slots count from 1, so 0 names none of them. With no empty slot to find, the request still
    // goes out and the six equipped skills stay as they were.
    tapDescOk();
    EXPECT_EQ(slotIds(), (std::vector<int>{101, 102, 301, 302, 401, 402}));
    EXPECT_EQ(bodies("euipSkill"), std::vector<std::string>{"uid=10001&skillId=201&slot=0"});
}

TEST_F(SkillEquipTest, AnEquippedSkillTappedOrPickedByItsItemOpensToBeUnequipped) {
    equipNow(201, 2);
    open();
    takeEffects();
    tapSlot(2);
    ASSERT_TRUE(m_skills->getDesc());
    EXPECT_EQ(m_skills->getDesc()->getSkillId(), 201);
    EXPECT_EQ(m_skills->getDesc()->getOp(), kSkillDescUnEquip);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PopupSupport::kButtonSound});
    tap(m_skills->getDesc()->getCloseButton());

    // The slot's details item, under it in the slots' menu.
    Node* details = nullptr;
    for (Node* child : m_skills->getChildren()) {
        if (!dynamic_cast<Menu*>(child)) continue;
        for (Node* entry : child->getChildren()) {
            // The tag gives the slot number, and the matching x ties the entry to slot 2's picture
            // in case another menu has an entry with the same tag.
            if (entry->getTag() == 2 && entry->getPositionX() == m_skills->getSlotPicture(2)->getPositionX())
                details = entry;
        }
    }
    ASSERT_TRUE(details);
    tap(details);
    ASSERT_TRUE(m_skills->getDesc());
    EXPECT_EQ(m_skills->getDesc()->getSkillId(), 201);
    tapDescOk();
    EXPECT_EQ(slotIds(), std::vector<int>(6, 0));
    EXPECT_EQ(bodies("unEuipSkill"), std::vector<std::string>{"uid=10001&skillId=201"});
}

TEST_F(SkillEquipTest, AnEquippedSkillDraggedAnywhereIsUnequippedNotMoved) {
    equipNow(201, 2);
    open();
    // Slot 4 is empty, so a move would be possible. The drop there still counts as taking 201 off:
    // one unequip report and no equip report.
    dragSlotTo(2, m_skills->getSlotPicture(4));
    EXPECT_EQ(slotIds(), std::vector<int>(6, 0));
    EXPECT_EQ(bodies("unEuipSkill"), std::vector<std::string>{"uid=10001&skillId=201"});
    EXPECT_TRUE(bodies("euipSkill").empty());
    EXPECT_TRUE(shows(m_skills->getSlotPicture(2), SkillScene::kEmptySlotPicture));
}

TEST_F(SkillEquipTest, BelowVipTwoTheSixthSlotOffersTheShop) {
    // Five skills leave slot 6 as the one empty slot, so the popup's equip picks it and meets the
    // lock.
    fillSlots(5);
    open();
    tapTier(1);
    tapDescOk();
    EXPECT_EQ(slotIds(), (std::vector<int>{101, 102, 301, 302, 401, 0})) << "nothing equipped";
    EXPECT_TRUE(m_web->sent().empty());
    ASSERT_EQ(confirmBoxes().size(), 1u);
    EXPECT_EQ(confirmBoxes()[0]->getMessageLabel()->getString(), kLockText);

    tap(confirmBoxes()[0]->getOkButton());
    frames(1);
    EXPECT_TRUE(dynamic_cast<ShopScene*>(runningLayer()));
}

TEST_F(SkillEquipTest, TheLockedSixthSlotAsksAtTheTouchEvenWhenEmpty) {
    open();
    // The box is checked before the finger lifts, because the lock answers the touch itself.
    // Lifting must not open a description as well.
    TouchDispatcher::getInstance()->touchBegan(0, middleOf(m_skills->getSlotPicture(6)));
    EXPECT_EQ(confirmBoxes().size(), 1u);
    TouchDispatcher::getInstance()->touchEnded(0, middleOf(m_skills->getSlotPicture(6)));
    EXPECT_FALSE(m_skills->getDesc());

    // The first box is put away so that the count after the drop is the drop's own.
    for (MessageBox3* box : confirmBoxes()) tap(box->getCancelButton());
    dragTierToSlot(1, 6);
    EXPECT_EQ(slotIds(), std::vector<int>(6, 0)) << "a drop there asks too";
    EXPECT_EQ(confirmBoxes().size(), 1u);
    EXPECT_TRUE(m_web->sent().empty());
}

TEST_F(SkillEquipTest, AtVipTwoTheSixthSlotTakesDrops) {
    ShopVipPage::setVipRecord(500);
    open();
    dragTierToSlot(1, 6);
    EXPECT_EQ(slotIds(), (std::vector<int>{0, 0, 0, 0, 0, 201}));
    EXPECT_EQ(bodies("euipSkill"), std::vector<std::string>{"uid=10001&skillId=201&slot=6"});
    EXPECT_TRUE(confirmBoxes().empty());
}

// Slot 3 holds 201 beforehand, so taking the change back has to restore the replaced skill, not
// just empty the slot. A failed request or a body that is not XML brings the connection text; the
// other two rows bring a text of their own.
TEST_F(SkillEquipTest, AnEquipTheServerDoesNotMakeIsTakenBack) {
    const struct {
        const char* name;
        const char* file;
        std::vector<std::string> boxes;
    } cases[] = {
        {"transport failure", nullptr, {kFailedText}},
        {"not XML", "html.txt", {kFailedText}},
        {"refused", "euipSkill-refused.xml", {"You do not have enough skill points."}},
        {"server error", "euipSkill-internal-error.xml", {"Something went wrong."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_role->uneuipAllSkill();
        equipNow(201, 3);
        freshWeb();
        if (c.file) {
            answer("euipSkill", c.file);
        } else {
            fail("euipSkill");
        }
        open();
        dragTierToSlot(2, 3);
        // Confirms that the drop took effect before the answer came. Otherwise finding 201 after
        // the frame would prove nothing.
        ASSERT_EQ(slotIds()[2], 202);
        frames(1);
        EXPECT_EQ(slotIds(), (std::vector<int>{0, 0, 201, 0, 0, 0})) << "the replaced skill is back";
        EXPECT_TRUE(shows(m_skills->getSlotPicture(3), "skill/skill_201.png"));
        EXPECT_EQ(boxTexts(), c.boxes);
    }
}

TEST_F(SkillEquipTest, AnUnequipTheServerDoesNotMakeIsTakenBack) {
    equipNow(201, 2);
    freshWeb();
    answer("unEuipSkill", "unEuipSkill-refused.xml");
    open();
    dragSlotTo(2, m_skills->getTierTile(1));
    // The slot is empty while the answer is outstanding; the refusal then puts 201 back into the
    // same slot.
    ASSERT_EQ(slotIds()[1], 0);
    frames(1);
    EXPECT_EQ(slotIds(), (std::vector<int>{0, 201, 0, 0, 0, 0}));
    EXPECT_TRUE(shows(m_skills->getSlotPicture(2), "skill/skill_201.png"));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"You do not have enough skill points."});
}

TEST_F(SkillEquipTest, AnEquipAnswerKeepsThePendingLevelsAndOnlyActsOnItsLearnResult) {
    for (const char* file : {"euipSkill.xml", "euipSkill-plain.xml"}) {
        SCOPED_TRACE(file);
        m_role->uneuipAllSkill();
        freshWeb();
        answer("euipSkill", file);
        open();
        // One pending level takes the shown points from 10 to 9 while the learnt red stays 9. The
        // equip answer must leave both alone, whichever of the two bodies it has.
        tapButton("btnAdd");
        dragTierToSlot(1, 1);
        frames(1);
        EXPECT_EQ(slotIds()[0], 201);
        EXPECT_EQ(m_skills->getPendingLevels(), 1);
        EXPECT_EQ(m_skills->getLabel("labBMSkillPoint")->getString(), "9");
        EXPECT_EQ(m_role->m_mag_r, 9);
        EXPECT_TRUE(boxTexts().empty());
    }
}

TEST_F(SkillEquipTest, ATabTapWhileThePopupIsOpenOnlyClosesIt) {
    open();
    tapTier(1);
    ASSERT_TRUE(m_skills->getDesc());
    // Drops the sounds made so far, so that the last check hears the tab tap alone. The popup uses
    // up that tap, and the screen stays on red, colour 2.
    takeEffects();
    tapTab(3);
    EXPECT_FALSE(m_skills->getDesc());
    EXPECT_EQ(m_skills->getSelectedMagic(), 2);
    EXPECT_TRUE(takeEffects().empty());
}

}  // namespace
