// The point editor: +1, -1 and the tier steps on the shown colour, their
// prices on the hero's own colour and off it, the caps, the buttons' states,
// the level digits and the tiers' shades; a tab change drops what is
// pending.
#include <string>
#include <vector>

#include "Battle/Role.h"
#include "Client/CommonUI/PopupSupport.h"
#include "SkillSceneTest.h"

using namespace engine;

namespace {

class SkillEditorTest : public SkillSceneTest {};

// Each row sets the learnt level and the points, opens the screen anew, taps its buttons and
// checks everything shown. In these rows a step costs 1 plus a tenth of the level it starts from,
// rounded down, and 1 more off the hero's own colour: from 10 that is 2 for red and 3 for white.
TEST_F(SkillEditorTest, TheEditorPricesCapsAndShowsEachStep) {
    struct Case {
        const char* name;
        int colour;
        int learnt;
        int points;
        std::vector<const char*> taps;
        int level;
        int pending;
        int pendingCost;
        const char* pointsShown;
        const char* cost;
        bool addable;
        bool removable;
        // The digits shown: 0 normal, 1 up (green), 2 down (red).
        int digits;
        // Tiers 1-4 (costs 0, 5, 10, 15): W reached, G reached by pending
        // levels, R not reached.
        const char* shades;
    };
    // Steps down give back what the same steps up cost. From 12 to 5 the refund is 2 + 2 for the
    // levels above 10 and 5 times 1 below, 9 in all. That tier step passes 10, the start of the
    // tier it is in, and stops at 5, the start of the one before. At 50 the add buttons stay
    // enabled, and it is the tap that changes nothing.
    const Case cases[] = {
        {"own colour: 9 to 10 costs 1", 2, 9, 10, {"btnAdd"}, 10, 1, 1, "9", "2", true, true, 1, "WWGR"},
        {"own colour: 10 to 11 costs 2",
         2,
         9,
         10,
         {"btnAdd", "btnAdd"},
         11,
         2,
         3,
         "7",
         "2",
         true,
         true,
         1,
         "WWGR"},
        {"white: 9 to 10 costs 2, 10 to 11 costs 3",
         1,
         9,
         10,
         {"btnAdd", "btnAdd"},
         11,
         2,
         5,
         "5",
         "3",
         true,
         true,
         1,
         "WWGR"},
        {"at 50 neither step adds",
         2,
         50,
         100,
         {"btnAdd", "btnAddEx"},
         50,
         0,
         0,
         "100",
         "6",
         true,
         true,
         0,
         "WWWW"},
        {"-1 below the learnt level gives the step back",
         2,
         9,
         10,
         {"btnSub"},
         8,
         -1,
         -1,
         "11",
         "1",
         true,
         true,
         2,
         "WWRR"},
        {"no points for the next step",
         2,
         9,
         1,
         {"btnAdd", "btnAdd"},
         10,
         1,
         1,
         "0",
         "2",
         false,
         true,
         1,
         "WWGR"},
        {"the tier step stops at the next tier",
         2,
         9,
         10,
         {"btnAddEx"},
         10,
         1,
         1,
         "9",
         "2",
         true,
         true,
         1,
         "WWGR"},
        {"the tier step stops when the points run out",
         2,
         0,
         3,
         {"btnAddEx"},
         3,
         3,
         3,
         "0",
         "1",
         false,
         true,
         1,
         "WRRR"},
        {"down a tier from 12 stops at 5",
         2,
         12,
         0,
         {"btnSubEx"},
         5,
         -7,
         -9,
         "9",
         "1",
         true,
         true,
         2,
         "WWRR"},
        {"down a tier from 7 goes to 0", 2, 7, 0, {"btnSubEx"}, 0, -7, -7, "7", "1", true, false, 2, "WRRR"},
        {"-1 at 0 does nothing", 2, 0, 0, {"btnSub"}, 0, 0, 0, "0", "1", false, false, 0, "WRRR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The colour not under test is set to 0, so levels from the row before cannot leak into
        // this one. The role is filled before open(), so that the screen starts from these values.
        m_role->m_mag_r = c.colour == 2 ? c.learnt : 0;
        m_role->m_mag_w = c.colour == 1 ? c.learnt : 0;
        m_role->m_skillPoint = c.points;
        open();
        // The screen opens on colour 2, so only the white row has to change the tab. The check
        // below ends the test if the wrong colour is shown, since the remaining values would mean
        // nothing.
        if (c.colour != 2) tapTab(c.colour);
        ASSERT_EQ(m_skills->getSelectedMagic(), c.colour);
        for (const char* button : c.taps) tapButton(button);

        EXPECT_EQ(m_skills->getMagicValue(0), c.level);
        EXPECT_EQ(m_skills->getPendingLevels(), c.pending);
        EXPECT_EQ(m_skills->getPendingCost(), c.pendingCost);
        EXPECT_EQ(m_skills->getLabel("labBMSkillPoint")->getString(), c.pointsShown);
        // The price shown is that of the step after the taps, not of the one just taken: after 9
        // to 10 it already reads 2.
        EXPECT_EQ(m_skills->getLabel("lbbmCost")->getString(), std::string("Next step costs:") + c.cost);
        EXPECT_EQ(m_skills->getButton("btnAdd")->isEnabled(), c.addable);
        EXPECT_EQ(m_skills->getButton("btnAddEx")->isEnabled(), c.addable);
        EXPECT_EQ(m_skills->getButton("btnSub")->isEnabled(), c.removable);
        EXPECT_EQ(m_skills->getButton("btnSubEx")->isEnabled(), c.removable);
        // Any difference from the learnt level counts as pending, including a lower one: the row
        // that goes from 9 to 8 has -1 pending and can be confirmed.
        EXPECT_EQ(m_skills->getButton("btnLearn")->isEnabled(), c.pending != 0);
        EXPECT_EQ(m_skills->isPending(), c.pending != 0);
        for (int style = 0; style < 3; ++style) {
            EXPECT_EQ(m_skills->getLevelDigits(style)->isVisible(), style == c.digits) << style;
            // All three labels carry the level, hidden ones too; the style is chosen by visibility
            // alone.
            EXPECT_EQ(m_skills->getLevelDigits(style)->getString(), std::to_string(c.level));
        }
        for (int tier = 1; tier <= 4; ++tier) {
            // Green is for a tier that the pending levels newly reach. Going from 9 to 10 turns
            // tier 3 green, while tiers 1 and 2, at 0 and 5, were reached before and stay white.
            char shade = c.shades[tier - 1];
            const Color3B& expected = shade == 'W'   ? SkillScene::kReachedColour
                                      : shade == 'G' ? SkillScene::kPendingColour
                                                     : SkillScene::kUnreachedColour;
            EXPECT_EQ(m_skills->getTierNeed(tier)->getColor(), expected) << "tier " << tier;
            EXPECT_EQ(m_skills->getTierTitle(tier)->getColor(), expected) << "tier " << tier;
        }
        EXPECT_TRUE(bodies("learnMagic").empty()) << "nothing is sent before learning";
    }
}

// The tap moves red from 9 to 10 without learning it, and the description already counts the
// pending level.
TEST_F(SkillEditorTest, PendingLevelsRaiseTheColoursDescription) {
    open();
    tapButton("btnAdd");
    EXPECT_EQ(m_skills->getColourDesc()->getString(), "Red magic raises power.\nPower+80\n");
}

TEST_F(SkillEditorTest, EachEditorButtonPlaysTheButtonSound) {
    open();
    // Discards the sounds of opening the screen, so that the four expected below come from the
    // four taps alone.
    takeEffects();
    for (const char* button : {"btnAdd", "btnAddEx", "btnSub", "btnSubEx"}) tapButton(button);
    EXPECT_EQ(takeEffects(), std::vector<std::string>(4, PopupSupport::kButtonSound));
}

// The two red steps cost 1 and 2 and would leave 7 points. The label reading 10 after the change
// shows that they were given back, and the empty request list shows that nothing was learnt on the
// way.
TEST_F(SkillEditorTest, ATabChangeDropsThePendingLevelsWithoutARequest) {
    m_role->m_mag_b = 4;
    open();
    tapButton("btnAdd");
    tapButton("btnAdd");
    // Clears the sounds of the two add taps, leaving the tab's own sound as the only one expected.
    takeEffects();
    tapTab(3);

    EXPECT_EQ(takeEffects(), std::vector<std::string>{SkillScene::kTabSound});
    EXPECT_EQ(m_skills->getSelectedMagic(), 3);
    EXPECT_EQ(m_skills->getPendingLevels(), 0);
    EXPECT_EQ(m_skills->getLabel("labBMSkillPoint")->getString(), "10");
    // Style 0 is the normal one: blue has its learnt 4 and nothing pending.
    EXPECT_EQ(m_skills->getLevelDigits(0)->getString(), "4");
    EXPECT_TRUE(shows(m_skills->getTheme(), "jn_choudailan.png"));
    EXPECT_EQ(m_skills->getLabel("lbbmTheme")->getString(), "Blue Magic");
    EXPECT_EQ(m_skills->getTierTitle(1)->getString(), "Frost Bolt");
    EXPECT_TRUE(m_skills->getTab(3)->isSelected());
    EXPECT_FALSE(m_skills->getTab(2)->isSelected());
    EXPECT_EQ(m_skills->getTabLabel(3)->getColor(), SkillScene::kTabSelectedColour);
    EXPECT_EQ(m_skills->getTabLabel(2)->getColor(), SkillScene::kTabColour);
    EXPECT_TRUE(m_web->sent().empty());

    // Going back shows the learnt 9 and not 11, so the pending levels were discarded and not
    // merely hidden with the tab.
    tapTab(2);
    EXPECT_EQ(m_skills->getMagicValue(0), 9) << "the red levels were dropped too";
}

}  // namespace
