/*
 * These tests drive one skill button through binding, mana changes, locking, requests and hint
 * arrows. The fixture reads the button from its layout and adds it to the widget test's screen;
 * bind() then gives it a skill, after which a test edits the mana of a role and calls the button
 * with it. Results are read from the pictures shown, from the calls and arrow points the host
 * recorded, from the requests sent and from the list of played sounds. A changed mana map has no
 * effect until a button method receives the role.
 */
#include <gtest/gtest.h>

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/BattleScene/SkillButton.h"
#include "Client/ClientLogic.h"
#include "Model/Events/Events.h"
#include "WidgetFixture.h"
#include "platform/audio/Audio.h"
#include "platform/layout/LayoutReader.h"

using namespace engine;

namespace {

constexpr const char* kReadySound = "soundeff/soundeff_0020.mp3";

class SkillButtonTest : public LaunchedWidgetTest {
protected:
    SkillButtonTest() {
        m_button = readSkillButton();
        // The summon tip test expects its arrow at this same point.
        m_button->setPosition(Point(300, 100));
        m_screen->addChild(m_button);
    }

    // Makes a skill and binds it to the one shared button, always at index 2. Tests call it
    // repeatedly, so it also exercises replacing an earlier skill.
    std::shared_ptr<Skill> bind(int id, std::map<int, int> costs, int side = 1) {
        auto skill = std::make_shared<Skill>();
        skill->m_id = id;
        skill->m_pic = "skill/skill_" + std::to_string(id);
        skill->m_costs = std::move(costs);
        m_button->initSkill(skill, side, 2, &m_host);
        return skill;
    }

    int readySounds() const {
        // The list covers the sounds played so far and is not cleared between steps, so the tests
        // compare running totals.
        const auto& played = Audio::getInstance()->getPlayedEffects();
        return static_cast<int>(std::count(played.begin(), played.end(), kReadySound));
    }

    SkillButton* m_button = nullptr;
};

}  // namespace

TEST_F(SkillButtonTest, BindingShowsTheDarkIconAndTheFirstThreeCosts) {
    // Four costs are given but the button has room for three, so white gets neither a stone nor a
    // label.
    bind(203, {{Role::s_red, 2}, {Role::s_blue, 3}, {Role::s_green, 4}, {Role::s_white, 5}});
    EXPECT_EQ(m_button->getSide(), 1);
    EXPECT_EQ(m_button->getIndex(), 2);
    EXPECT_EQ(m_button->getPicName(), "skill/skill_203");
    EXPECT_TRUE(showsPicture(m_button->getSkillIcon(), "skill/skill_203_an.png"));
    EXPECT_FALSE(m_button->getLight()->isVisible());
    // Costs in colour-bit order: red, blue, green; white is a fourth.
    const char* stones[] = {"huo_an.png", "shuidi_an.png", "shuye_an.png"};
    const char* amounts[] = {"2", "3", "4"};
    for (int i = 0; i < SkillButton::kShownCosts; ++i) {
        EXPECT_TRUE(m_button->getCostStone(i)->isVisible()) << i;
        EXPECT_TRUE(showsPicture(m_button->getCostStone(i), stones[i])) << i;
        EXPECT_TRUE(m_button->getCostLabel(i)->isVisible()) << i;
        EXPECT_EQ(m_button->getCostLabel(i)->getString(), amounts[i]) << i;
        EXPECT_EQ(m_button->getCostLabel(i)->getScale(), 0.8f);
    }
    // White is missing from this mana, yet the answer is true: the check follows the three costs
    // that are shown.
    m_hero->m_mana = {{Role::s_red, 2}, {Role::s_blue, 3}, {Role::s_green, 4}};
    EXPECT_TRUE(m_button->isManaEnough(*m_hero));

    // Binding a skill with a single cost must hide the second and third places left over from the
    // previous skill.
    bind(101, {{Role::s_white, 3}});
    EXPECT_TRUE(m_button->getCostStone(0)->isVisible());
    EXPECT_FALSE(m_button->getCostStone(1)->isVisible());
    EXPECT_FALSE(m_button->getCostLabel(2)->isVisible());
}

TEST_F(SkillButtonTest, TwoCostsCoveredAndOneNot) {
    bind(203, {{Role::s_red, 2}, {Role::s_blue, 3}, {Role::s_green, 4}});
    m_hero->m_mana = {{Role::s_red, 2}, {Role::s_blue, 5}, {Role::s_green, 1}};
    // The call also repaints the stones. They were dark after binding, and no updateMana comes
    // before the pictures are checked. Red 2 of 2 and blue 5 of 3 light up, while green 1 of 4
    // stays dark and makes the whole answer false.
    EXPECT_FALSE(m_button->isManaEnough(*m_hero));
    EXPECT_TRUE(showsPicture(m_button->getCostStone(0), "huo.png"));
    EXPECT_TRUE(showsPicture(m_button->getCostStone(1), "shuidi.png"));
    EXPECT_TRUE(showsPicture(m_button->getCostStone(2), "shuye_an.png"));

    // A skill without costs counts as covered whatever mana the role holds.
    bind(110, {});
    EXPECT_TRUE(m_button->isManaEnough(*m_hero));
}

TEST_F(SkillButtonTest, StonePictures) {
    struct Case {
        int colour;
        const char* enough;
        const char* short_;
    };
    const Case cases[] = {
        {Role::s_red, "huo.png", "huo_an.png"},
        {Role::s_blue, "shuidi.png", "shuidi_an.png"},
        {Role::s_green, "shuye.png", "shuye_an.png"},
        {Role::s_white, "taiyang.png", "taiyang_an.png"},
        {Role::s_dark, "kulou.png", "kulou_an.png"},
        {Role::s_gray, "", ""},
        {0x11001101, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SkillButton::getStonePic(c.colour, true), c.enough) << c.colour;
        EXPECT_EQ(SkillButton::getStonePic(c.colour, false), c.short_) << c.colour;
    }
}

TEST_F(SkillButtonTest, ReadySoundPlaysOnceWhenManaFirstCovers) {
    bind(201, {{Role::s_red, 3}});
    m_hero->m_mana = {{Role::s_red, 3}};
    // The first update changes the button from not ready to ready and plays the sound. The second
    // finds it ready already and stays silent.
    m_button->updateMana(*m_hero);
    m_button->updateMana(*m_hero);
    EXPECT_EQ(readySounds(), 1);
    EXPECT_TRUE(m_button->isReady());
    EXPECT_TRUE(showsPicture(m_button->getSkillIcon(), "skill/skill_201.png"));
    EXPECT_TRUE(showsPicture(m_button->getFrameSprite(), "n_jinengkuangh.png"));

    // Falling below the cost resets the readiness, so covering it again later counts as a new
    // change and plays the sound a second time.
    m_hero->m_mana = {{Role::s_red, 1}};
    m_button->updateMana(*m_hero);
    EXPECT_FALSE(m_button->isReady());
    EXPECT_TRUE(showsPicture(m_button->getSkillIcon(), "skill/skill_201_an.png"));
    EXPECT_TRUE(showsPicture(m_button->getFrameSprite(), "n_jinengkuang2.png"));
    m_hero->m_mana = {{Role::s_red, 4}};
    m_button->updateMana(*m_hero);
    EXPECT_EQ(readySounds(), 2);

    // The enemy's buttons light up silently.
    SkillButton* theirs =
        dynamic_cast<SkillButton*>(LayoutReader::create()->readNodeGraphFromFile("BattleSkill"));
    auto skill = std::make_shared<Skill>();
    skill->m_pic = "skill/skill_201";
    // Side 2 is what keeps this button silent. Its skill has no costs, so it becomes ready at the
    // first update.
    theirs->initSkill(skill, 2, 0, &m_host);
    m_enemy->m_mana = {{Role::s_red, 9}};
    theirs->updateMana(*m_enemy);
    EXPECT_TRUE(theirs->isReady());
    EXPECT_EQ(readySounds(), 2);
}

TEST_F(SkillButtonTest, LockHighlightsAndItsEndFollowsReadiness) {
    bind(201, {{Role::s_red, 3}});
    m_button->activeLock();
    EXPECT_TRUE(showsPicture(m_button->getSkillIcon(), "skill/skill_201_l.png"));
    EXPECT_TRUE(m_button->getLight()->isVisible());
    // Ending the lock does not restore the picture from before it but chooses one by readiness:
    // dark here, and the lit icon further down once the mana covers the cost.
    m_button->disactiveLock();
    EXPECT_TRUE(showsPicture(m_button->getSkillIcon(), "skill/skill_201_an.png"));
    EXPECT_FALSE(m_button->getLight()->isVisible());
    m_hero->m_mana = {{Role::s_red, 3}};
    m_button->updateMana(*m_hero);
    m_button->activeLock();
    m_button->disactiveLock();
    EXPECT_TRUE(showsPicture(m_button->getSkillIcon(), "skill/skill_201.png"));
}

TEST_F(SkillButtonTest, RequestsNameTheBattleRoleAndTheSkill) {
    bind(201, {});
    // Using and cancelling go out as requests that carry role id 1 and skill id 201, in the order
    // of the calls.
    m_button->useSkill();
    m_button->cancleLock();
    const std::vector<std::string> sent = {"REQ_UseSkill 1 201", "REQ_CancleSkill 1 201"};
    EXPECT_EQ(m_requests, sent);
    // Touching and viewing go to the host instead and add nothing to the requests, which were
    // compared just before.
    EXPECT_TRUE(m_button->onToucheBegin());
    m_button->onView();
    const std::vector<std::string> expected = {"preUseSkill 201", "viewSkill 201 1"};
    EXPECT_EQ(m_host.m_calls, expected);
}

TEST_F(SkillButtonTest, SummonSkillShowsNoTipWhileTheSlotsAreFull) {
    struct Case {
        int skillId;
        bool slotsFull;
        bool shown;
    };
    // Skills 102 and 212 lose their tip while the slots are full; 103 keeps its tip even then.
    const Case cases[] = {{102, true, false}, {102, false, true}, {103, true, true}, {212, true, false}};
    for (const Case& c : cases) {
        // The host is shared by the cases, so its records are emptied before each one.
        m_host.m_calls.clear();
        m_host.m_arrowTips.clear();
        m_host.m_slotsFull = c.slotsFull;
        bind(c.skillId, {{Role::s_white, 1}});
        m_hero->m_mana = {{Role::s_white, 1}};
        // No updateMana comes before this call: with true as the second argument, the mana of the
        // given role is enough to earn the tip.
        EXPECT_EQ(m_button->markTips(*m_hero, true), c.shown) << c.skillId << " " << c.slotsFull;
        ASSERT_EQ(m_host.m_arrowTips.size(), c.shown ? 1u : 0u);
        if (c.shown) EXPECT_EQ(m_host.m_arrowTips[0], Point(300, 100));
    }
}

TEST_F(SkillButtonTest, TipsNeedReadinessAndOurSide) {
    bind(103, {{Role::s_white, 1}});
    m_hero->m_mana = {{Role::s_white, 1}};
    // With false, the button's stored readiness counts. It is not ready straight after binding,
    // although the role already holds the mana, and updateMana changes that.
    EXPECT_FALSE(m_button->markTips(*m_hero, false));
    m_button->updateMana(*m_hero);
    EXPECT_TRUE(m_button->markTips(*m_hero, false));
    // The same skill and mana on side 2 make the button ready but earn no tip.
    bind(103, {{Role::s_white, 1}}, 2);
    m_button->updateMana(*m_hero);
    EXPECT_FALSE(m_button->markTips(*m_hero, false));
    m_hero->m_mana.clear();
    EXPECT_FALSE(m_button->markTips(*m_hero, true));
}

TEST_F(SkillButtonTest, StealArrowTellsHeroesOfOneNameApart) {
    bind(501, {{Role::s_dark, 2}}, 2);
    ASSERT_NE(m_button->getStealArrow(), nullptr);
    EXPECT_FALSE(m_button->getStealArrow()->isVisible());
    EXPECT_EQ(m_button->getStealArrow()->getPosition(), Point(40 - 75, 40));
    // With equal names the two roles can be told apart only by something other than the name,
    // which the later calls depend on.
    m_enemy->m_name = m_hero->m_name;

    m_hero->m_skillSteal = 0;
    // Asking for the arrow is not enough while the hero's m_skillSteal is 0 and does not match
    // skill 501.
    m_button->setStealSkillArrowVisible(true);
    m_button->markStealSkill(*m_hero, true);
    EXPECT_FALSE(m_button->getStealArrow()->isVisible());

    m_hero->m_skillSteal = 501;
    m_hero->m_mana = {{Role::s_dark, 2}};
    m_button->markStealSkill(*m_hero, true);
    EXPECT_TRUE(m_button->getStealArrow()->isVisible());
    // Unmarking with the enemy must leave the arrow that the hero set; the same call with the hero
    // removes it.
    m_button->markStealSkill(*m_enemy, false);
    EXPECT_TRUE(m_button->getStealArrow()->isVisible());
    m_button->markStealSkill(*m_hero, false);
    EXPECT_FALSE(m_button->getStealArrow()->isVisible());
    // The matching skill id alone does not bring the arrow back, because the cost of 2 dark is no
    // longer covered.
    m_hero->m_mana.clear();
    m_button->markStealSkill(*m_hero, true);
    EXPECT_FALSE(m_button->getStealArrow()->isVisible());
}

TEST_F(SkillButtonTest, RefusedIconNameShowsNothing) {
    bind(201, {});
    auto skill = std::make_shared<Skill>();
    skill->m_id = 9;
    // This name climbs out of the picture folders. The icon must end up without a texture, so the
    // picture of skill 201 is not left standing either.
    skill->m_pic = "../../secret";
    m_button->initSkill(skill, 1, 0, &m_host);
    EXPECT_EQ(m_button->getSkillIcon()->getTexture(), nullptr);
}
