/*
 * Checks the popup that describes a skill: its cost stones, effect rows, learning requirement and
 * the OK button. setSkill looks the skill up in the GameRes tables and fills the popup, and the
 * screen below it decides with the operation what OK may do. Taps on OK and close are passed on to
 * that screen, a battle or a skill screen, which then removes the popup itself. The fixture puts
 * its own skills, 9001 to 9003, beside the sample table so that costs and effects are known.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/SkillDesc.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/Support/StandInLog.h"
#include "Client/skillScene/SkillScene.h"
#include "Model/GameRes.h"
#include "WidgetTest.h"
#include "platform/files/FileUtils.h"
#include "platform/touch/Touch.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// A battle screen that records the popup's two call-backs.
class RecordingBattleScene : public BattleScene {
public:
    static RecordingBattleScene* create() { return engine::create<RecordingBattleScene>(); }
    // Writes the id and the operation as plain numbers, so a test can look for one exact line such
    // as "onDescOk 203 3".
    void onDescOk(int skillId, int op) override {
        StandInLog::record("BattleScene::onDescOk " + std::to_string(skillId) + " " + std::to_string(op));
    }
    void onDescClosed() override { StandInLog::record("BattleScene::onDescClosed"); }
};

// Skills of the test's own beside the sample table.
const char* kSkills = R"(<skills>
  <skill id="9001" m_name="Ember" m_pic="skill/ember" desc="Burns." showDesc="0">
    <Costs><Cost type="red" value="3"/><Cost type="black" value="2"/></Costs>
  </skill>
  <skill id="9002" m_name="Prism" m_pic="skill/prism" showDesc="0">
    <Costs><Cost type="white" value="1"/><Cost type="green" value="4"/><Cost type="red" value="2"/>
           <Cost type="blue" value="3"/></Costs>
  </skill>
  <skill id="9003" m_name="Mend" m_pic="skill/mend" showDesc="1">
    <Active><Heal value="10"/><Heal value="20"/><Heal value="30"/></Active>
  </skill>
</skills>)";

class SkillDescTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_skills.Parse(kSkills);
        for (TiXmlElement* skill = m_skills.RootElement()->FirstChildElement(); skill;
             skill = skill->NextSiblingElement()) {
            // The table takes raw pointers to elements owned by m_skills, so the entries are good
            // only as long as that document lives.
            GameRes::s_skillRes[std::atoi(skill->Attribute("id"))] = skill;
        }
        for (const char* stone :
             {"red_l.png", "blue_l.png", "green_l.png", "yellow_l.png", "purple_l.png", "skill/ember.png"})
            writePicture(stone, 40, 40);
        m_role = std::make_shared<Role>();
        DC()->setOwnRole(m_role);
    }
    void TearDown() override {
        // The tutorial step is set through a static call and would otherwise decide in the next
        // test whether the mana tips show.
        Tutorial::retTutorialStep();
        WidgetTest::TearDown();
    }
    // The screen goes live first, so the popup enters a running scene when it is added. The fixed
    // position matters to the touch test, whose limits are worked out from (480, 320).
    SkillDesc* openOn(Layer* screen) {
        showScreen(screen);
        SkillDesc* popup = SkillDesc::Load();
        EXPECT_TRUE(popup);
        popup->setPosition(480, 320);
        screen->addChild(popup);
        return popup;
    }
    // Stones are compared by texture, looked up under the full path, because the picture name is
    // not kept in the sprite.
    bool showsStone(SkillDesc* popup, int slot, const char* stone) {
        return popup->getStone(slot)->getTexture() ==
               findTexture2D(FileUtils::getInstance()->fullPathForFilename(stone));
    }

    // Owns the elements that GameRes::s_skillRes points to for the skills of this fixture.
    TiXmlDocument m_skills;
    std::shared_ptr<Role> m_role;
};

// The costs red 3 and black 2 fill slots 0 and 1, black with the purple stone. The unused third
// slot must hide both its stone and its number.
TEST_F(SkillDescTest, ShowsTheSkillWithItsCostStones) {
    SkillDesc* popup = openOn(SkillScene::create());
    popup->setSkill(9001, m_role, m_role, kSkillDescEquip);
    EXPECT_EQ(popup->getNameLabel()->getString(), "Ember");
    EXPECT_EQ(popup->getDescription()->getString(), "Burns.");
    EXPECT_EQ(popup->getDescription()->getDimensions(), Size(252, 110));
    EXPECT_EQ(popup->getIcon()->getTexture(),
              findTexture2D(FileUtils::getInstance()->fullPathForFilename("skill/ember.png")));
    EXPECT_TRUE(showsStone(popup, 0, "red_l.png"));
    EXPECT_EQ(popup->getManaNumber(0)->getString(), "3");
    EXPECT_TRUE(showsStone(popup, 1, "purple_l.png"));
    EXPECT_EQ(popup->getManaNumber(1)->getString(), "2");
    EXPECT_FALSE(popup->getStone(2)->isVisible());
    EXPECT_FALSE(popup->getManaNumber(2)->isVisible());
    EXPECT_EQ(popup->getManaNumber(0)->getCharMapFile(), "font/number.png");
}

// The table lists white, green, red, blue, but the slots follow the fixed colour order: red 2,
// blue 3, green 4. White comes fourth and finds no slot.
TEST_F(SkillDescTest, OnlyTheFirstThreeCostsByColourBitAreShown) {
    SkillDesc* popup = openOn(SkillScene::create());
    popup->setSkill(9002, m_role, m_role, kSkillDescEquip);
    EXPECT_TRUE(showsStone(popup, 0, "red_l.png"));
    EXPECT_EQ(popup->getManaNumber(0)->getString(), "2");
    EXPECT_TRUE(showsStone(popup, 1, "blue_l.png"));
    EXPECT_EQ(popup->getManaNumber(1)->getString(), "3");
    EXPECT_TRUE(showsStone(popup, 2, "green_l.png"));
    EXPECT_EQ(popup->getManaNumber(2)->getString(), "4");
}

// Two colours break the pattern of their names: white uses the yellow stone and dark the purple
// one. Colour 0 falls back to purple as well, while grey has no stone and gives an empty path.
TEST_F(SkillDescTest, StonePicturesByColour) {
    struct Case {
        int colour;
        const char* large;
        const char* small;
    };
    const Case cases[] = {
        {Role::s_red, "red_l.png", "red.png"},        {Role::s_blue, "blue_l.png", "blue.png"},
        {Role::s_green, "green_l.png", "green.png"},  {Role::s_white, "yellow_l.png", "yellow.png"},
        {Role::s_dark, "purple_l.png", "purple.png"}, {0, "purple_l.png", "purple.png"}};
    FileUtils* files = FileUtils::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.large);
        EXPECT_EQ(SkillDesc::getStonePic(c.colour, true), files->fullPathForFilename(c.large));
        EXPECT_EQ(SkillDesc::getStonePic(c.colour, false), files->fullPathForFilename(c.small));
    }
    EXPECT_EQ(SkillDesc::getStonePic(Role::s_gray, true), "");
}

// Skill 9003 heals three times, with 10, 20 and 30, and the rows fill in order until they run out.
// The same popup then gets a skill with showDesc 0, which must hide the rows left from before.
TEST_F(SkillDescTest, TwoEffectRowsAtMost) {
    SkillDesc* popup = openOn(SkillScene::create());
    popup->setSkill(9003, m_role, m_role, kSkillDescEquip);
    for (int row = 0; row < SkillDesc::kEffectRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(popup->getEffectName(row)->isVisible());
        EXPECT_EQ(popup->getEffectName(row)->getString(), GameRes::resGetUIMessage("SkillEffHeal"));
        EXPECT_TRUE(popup->getEffectValue(row)->isVisible());
    }
    EXPECT_EQ(popup->getEffectValue(0)->getString(), "10");
    EXPECT_EQ(popup->getEffectValue(1)->getString(), "20") << "the third action's row is dropped";

    popup->setSkill(9001, m_role, m_role, kSkillDescEquip);
    EXPECT_FALSE(popup->getEffectName(0)->isVisible()) << "showDesc 0: no rows";
}

// The sample table asks 10 of attribute 2 for skill 203, so the line is that attribute's title
// followed by "10". Skill 9001 has no learn entry and must clear the line again.
TEST_F(SkillDescTest, LearnRequirementFromTheSkillLearnTable) {
    SkillDesc* popup = openOn(SkillScene::create());
    popup->setSkill(203, m_role, m_role, kSkillDescEquip);
    EXPECT_TRUE(popup->getRequirement()->isVisible());
    EXPECT_EQ(popup->getRequirement()->getString(), m_role->getAttributeTitle(2) + "10");
    popup->setSkill(9001, m_role, m_role, kSkillDescEquip);
    EXPECT_FALSE(popup->getRequirement()->isVisible());
}

TEST_F(SkillDescTest, OperationOfTheOkButton) {
    struct Case {
        const char* name;
        bool onBattle;
        SkillDescOp op;
        bool stealMode;
        bool ownSkill;
        const char* caption;
        bool okVisible;
        bool okEnabled;
        bool hint;
    };
    // Viewing hides the button on the skill screen but leaves it visible and disabled in battle.
    // The hint comes only when viewing in battle, for an own skill or in steal mode. The other
    // operations enable the button whoever owns the skill.
    const Case cases[] = {
        {"view on the skill screen", false, kSkillDescView, false, true, "Use", false, false, false},
        {"view in battle", true, kSkillDescView, false, false, "Use", true, false, false},
        {"own skill in battle", true, kSkillDescView, false, true, "Use", true, false, true},
        {"stolen skill in battle", true, kSkillDescView, true, false, "Use", true, false, true},
        {"equip", false, kSkillDescEquip, false, true, "Equip", true, true, false},
        {"unequip", false, kSkillDescUnEquip, false, true, "UnEquip", true, true, false},
        {"use in battle", true, kSkillDescUse, true, true, "Use", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleScene* battle = c.onBattle ? BattleScene::create() : nullptr;
        if (battle) battle->m_stealMode = c.stealMode;
        SkillDesc* popup = openOn(battle ? static_cast<Layer*>(battle) : SkillScene::create());
        // A freshly made role as the owner is what makes the skill a foreign one; ownership is a
        // matter of the two roles being the same.
        popup->setSkill(203, m_role, c.ownSkill ? m_role : std::make_shared<Role>(), c.op);
        EXPECT_EQ(popup->getOkCaption()->getString(), GameRes::resGetUIMessage(c.caption));
        EXPECT_EQ(popup->getOkButton()->isVisible(), c.okVisible);
        EXPECT_EQ(popup->getOkCaption()->isVisible(), c.okVisible);
        EXPECT_EQ(popup->getOkButton()->isEnabled(), c.okEnabled);
        EXPECT_EQ(popup->getHint()->isVisible(), c.hint);
        if (c.hint) {
            EXPECT_EQ(popup->getHint()->getString(), GameRes::resGetUIMessage("DescLayer3"));
        }
        // Only the stolen-skill case starts with the mode on, so that is where this check bites.
        // The "use in battle" case also starts with it on but is left out, as it shows no hint.
        if (battle && c.op == kSkillDescView) {
            EXPECT_FALSE(battle->m_stealMode) << "showing the hint ends the stolen-skill mode";
        }
    }
}

// In battle the popup only reports: OK passes on the skill id and the operation, and close has a
// call of its own. The popup is still on the screen after both taps.
TEST_F(SkillDescTest, OkAndCloseGoToTheBattleScreen) {
    StandInLog::reset();
    SkillDesc* popup = openOn(RecordingBattleScene::create());
    popup->setSkill(203, m_role, m_role, kSkillDescUse);
    // Empties the sound list, so the comparison below sees just the two button taps.
    takeEffects();
    tap(popup->getOkButton());
    EXPECT_TRUE(StandInLog::contains("BattleScene::onDescOk 203 3"));
    tap(popup->getCloseButton());
    EXPECT_TRUE(StandInLog::contains("BattleScene::onDescClosed"));
    EXPECT_EQ(takeEffects(),
              (std::vector<std::string>{PopupSupport::kButtonSound, PopupSupport::kButtonSound}));
    EXPECT_EQ(popup->getParent(), m_screen) << "the popup leaves it to the screen to remove it";
}

TEST_F(SkillDescTest, OkAndCloseGoToTheSkillScreen) {
    // Red 10 is what skill 203 asks for. With less, the popup would open for viewing only and OK
    // could not equip.
    m_role->m_mag_r = 10;
    SkillScene* skills = SkillScene::create();
    showScreen(skills);
    skills->selectSkill(203);
    // The screen removes the popup while handling the tap, so the reference is needed to ask for
    // its parent afterwards.
    engine::RefPtr<SkillDesc> popup(skills->getDesc());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getOp(), kSkillDescEquip);
    takeEffects();
    tap(popup->getOkButton());
    EXPECT_TRUE(m_role->findSkill(203, true)) << "the screen equips";
    EXPECT_FALSE(popup->getParent()) << "and removes the popup";

    // Selecting again opens a new popup for the skill that is now equipped. Closing must remove it
    // and also make the screen forget it, so getDesc() gives null.
    skills->selectSkill(203);
    popup = skills->getDesc();
    ASSERT_TRUE(popup);
    tap(popup->getCloseButton());
    EXPECT_FALSE(popup->getParent());
    EXPECT_FALSE(skills->getDesc());
    EXPECT_EQ(takeEffects(),
              (std::vector<std::string>{PopupSupport::kButtonSound, PopupSupport::kButtonSound}));
}

// The rules apply in order: another's role may only view, a learnt skill can be unequipped, one
// whose cost the role's attribute reaches can be equipped, and the rest is view only. With red 10,
// 203 at cost 10 passes and 204 at cost 15 does not.
TEST_F(SkillDescTest, OperationStateForARole) {
    auto learnt = std::make_shared<Skill>();
    learnt->m_id = 202;
    m_role->m_skills[1] = learnt;
    m_role->m_mag_r = 10;
    EXPECT_EQ(SkillDesc::getSkillDescOpState(202, std::make_shared<Role>()), kSkillDescView)
        << "another's role";
    EXPECT_EQ(SkillDesc::getSkillDescOpState(202, m_role), kSkillDescUnEquip);
    EXPECT_EQ(SkillDesc::getSkillDescOpState(203, m_role), kSkillDescEquip) << "red 10 reaches 203's cost";
    EXPECT_EQ(SkillDesc::getSkillDescOpState(204, m_role), kSkillDescView) << "204 costs 15";

    // The last learn entry costs nothing: a skill without an entry still
    // cannot be learnt.
    GameRes::resFindSkillLearn(5, 3)->SetAttribute("cost", "0");
    // Starting from -1 shows that findSkillLearnInfo really writes its results: 0 as the attribute
    // means that no entry was found, which is different from an untouched variable.
    int attribute = -1;
    int cost = -1;
    SkillDesc::findSkillLearnInfo(9001, attribute, cost);
    EXPECT_EQ(attribute, 0);
    EXPECT_EQ(SkillDesc::getSkillDescOpState(9001, m_role), kSkillDescView);
    SkillDesc::findSkillLearnInfo(302, attribute, cost);
    EXPECT_EQ(attribute, 3);
    EXPECT_EQ(cost, 5);
}

// Half of 340 x 440 plus 100 on each side gives x from 210 to 750 and y from 0 to 640. So x 215 is
// claimed and 205 is not, and y 5 and 635 are claimed while -5 is not.
TEST_F(SkillDescTest, ClaimsTouchesWithinAHundredPointsOfItself) {
    SkillDesc* popup = openOn(SkillScene::create());
    EXPECT_EQ(TouchDispatcher::getInstance()->getPriority(popup), SkillDesc::kTouchPriority);
    EXPECT_EQ(popup->getOkButton()->getTouchPriority(), SkillDesc::kButtonPriority);
    // The popup is 340 x 440 around (480, 320).
    struct Case {
        Point at;
        bool claimed;
    };
    const Case cases[] = {{{480, 320}, true}, {{215, 320}, true}, {{205, 320}, false},
                          {{480, 635}, true}, {{480, 5}, true},   {{480, -5}, false}};
    for (const Case& c : cases) {
        // Packs the point into one number for the trace: (215, 320) reads as 215320.
        SCOPED_TRACE(c.at.x * 1000 + c.at.y);
        Touch touch(0, c.at);
        EXPECT_EQ(popup->onTouchBegan(&touch), c.claimed);
    }
}

TEST_F(SkillDescTest, ManaTipsPulseOnlyAtTheirTutorialSteps) {
    struct Case {
        int step;
        bool shown;
    };
    for (const Case& c : {Case{30, true}, Case{38, true}, Case{31, false}, Case{0, false}}) {
        SCOPED_TRACE(c.step);
        // The step is set before the popup is created, since showing the tips is decided as it
        // opens; each case therefore gets a new popup.
        Tutorial::setTutorialStep(c.step, true);
        SkillDesc* popup = openOn(SkillScene::create());
        EXPECT_EQ(popup->getManaTips()->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(popup->getManaTips()->getOpacity(), 75);
            // The pulse starts at opacity 75 and has reached its peak of 255 after 30 frames.
            frames(30);
            EXPECT_EQ(popup->getManaTips()->getOpacity(), 255);
        }
    }
}

// The id and the ownership are taken over before the lookup, the operation and the texts only
// after it succeeds. So 77777 changes the first two, while the name stays "Ember" and the
// operation stays equip. A null viewing role counts as not owning the skill.
TEST_F(SkillDescTest, UnknownSkillKeepsWhatWasShown) {
    SkillDesc* popup = openOn(SkillScene::create());
    popup->setSkill(9001, nullptr, m_role, kSkillDescEquip);
    EXPECT_FALSE(popup->isOwnSkill());
    popup->setSkill(77777, m_role, m_role, kSkillDescUnEquip);
    EXPECT_EQ(popup->getSkillId(), 77777);
    EXPECT_TRUE(popup->isOwnSkill());
    EXPECT_EQ(popup->getNameLabel()->getString(), "Ember");
    EXPECT_EQ(popup->getOp(), kSkillDescEquip);
}

}  // namespace
