// Learning the pending levels ("learnMagic") and resetting every colour
// ("resetSkill"): the requests under their busy overlay, the answers'
// levels and points, refusals, malformed bodies, and the skills a lowered
// colour or a reset takes off.
#include <memory>
#include <string>
#include <vector>

#include "Battle/Actions/SkillAction.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Model/GameRes.h"
#include "SkillSceneTest.h"

using namespace engine;

namespace {

// Taps levels up and down, sends them to be learnt or resets the colours, and compares the role
// with what the screen then shows. Pending levels belong to the screen until a learn is accepted;
// the role then takes its levels and points from the answer and the pending ones are dropped. A
// refused, failed or malformed learn leaves both as they were. Answers are registered before the
// taps and arrive with frames(1), when the overlay closes too.
constexpr const char* kFailedText = "The connection failed. Try again?";

// What an equipped skill gives its holder for as long as it is equipped.
class PassiveBonus : public SkillActionKind<PassiveBonus> {
public:
    static constexpr const char* s_name = "TestPassiveBonus";
    static constexpr int kHp = 50;
    // Undo subtracts exactly what the first run added, so equipping the skill and taking it off
    // again brings m_maxHpAdd back to where it was.
    void exec(Creature* unit, SkillActionContex&, int, int, bool undo) override {
        unit->m_maxHpAdd += undo ? -kHp : kHp;
    }
    int import(const TiXmlElement*) override { return 1; }
};

class SkillLearnTest : public SkillSceneTest {
protected:
    // The request goes out during the last tap, but its answer is not in when this returns;
    // callers run frames(1) to get it.
    void learn(std::initializer_list<const char*> taps) {
        for (const char* button : taps) tapButton(button);
        tapButton("btnLearn");
    }
};

// The body carries changes, not resulting levels: two up from red 9 sends r=2, not 11, and one
// down sends r=-1.
TEST_F(SkillLearnTest, LearningSendsThePendingLevelsOfTheShownColourUnderTheOverlay) {
    const struct {
        const char* name;
        int colour;
        std::vector<const char*> taps;
        const char* body;
    } cases[] = {
        {"two up on red", 2, {"btnAdd", "btnAdd"}, "uid=10001&w=0&r=2&b=0&g=0&bk=0"},
        {"one below the learnt red level", 2, {"btnSub"}, "uid=10001&w=0&r=-1&b=0&g=0&bk=0"},
        {"dark", 5, {"btnAdd"}, "uid=10001&w=0&r=0&b=0&g=0&bk=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshWeb();
        // Answers are held back so that the overlay is still there to be seen; an answer would
        // close it.
        m_web->holdAnswers(true);
        open();
        if (c.colour != 2) tapTab(c.colour);
        for (const char* button : c.taps) tapButton(button);
        takeEffects();
        tapButton("btnLearn");
        EXPECT_EQ(bodies("learnMagic"), std::vector<std::string>{c.body});
        EXPECT_EQ(takeEffects(), std::vector<std::string>{PopupSupport::kButtonSound});
        EXPECT_TRUE(overlayOpen());
    }
}

TEST_F(SkillLearnTest, AnAcceptedLearnTakesTheAnswersLevelsAndDropsThePendingOnes) {
    answer("learnMagic", "learnMagic.xml");
    open();
    // Two pending levels on red 9 make 11, and the answer sets the learnt level to that same 11.
    // The pending count must then be 0, or the two levels would be counted again on top.
    learn({"btnAdd", "btnAdd"});
    frames(1);

    EXPECT_EQ(m_role->m_mag_r, 11);
    EXPECT_EQ(m_role->m_skillPoint, 7);
    EXPECT_EQ(m_skills->getPendingLevels(), 0);
    EXPECT_EQ(m_skills->getPendingCost(), 0);
    EXPECT_EQ(m_skills->getLevelDigits(0)->getString(), "11");
    EXPECT_TRUE(m_skills->getLevelDigits(0)->isVisible());
    EXPECT_EQ(m_skills->getTabLabel(2)->getString(), "11");
    EXPECT_EQ(m_skills->getLabel("labBMSkillPoint")->getString(), "7");
    // With nothing pending there is nothing to send, so Learn is off. Tier 3 needs red 10, which
    // 11 now reaches.
    EXPECT_FALSE(m_skills->getButton("btnLearn")->isEnabled());
    EXPECT_EQ(m_skills->getTierNeed(3)->getColor(), SkillScene::kReachedColour);
    EXPECT_FALSE(overlayOpen());
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(SkillLearnTest, ARefusedLearnShowsItsBoxAndKeepsThePendingLevels) {
    const struct {
        const char* file;
        const char* text;
    } cases[] = {
        {"learnMagic-refused.xml", "You do not have enough skill points."},
        {"learnMagic-internal-error.xml", "Something went wrong."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        freshWeb();
        answer("learnMagic", c.file);
        open();
        learn({"btnAdd"});
        frames(1);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{c.text});
        EXPECT_FALSE(overlayOpen());
        // The pending level survives the refusal, so the points shown stay at 10 - 1 = 9 while the
        // role keeps all 10.
        EXPECT_EQ(m_skills->getPendingLevels(), 1);
        EXPECT_EQ(m_skills->getLabel("labBMSkillPoint")->getString(), "9");
        EXPECT_EQ(m_role->m_mag_r, 9);
    }
}

// The first answer moves blue from 0 to 3 and leaves the other values as set below, though a red
// level was pending. In the second row red ends at 50 and green falls from 6 to 0.
TEST_F(SkillLearnTest, AnAnswerChangesOnlyTheLevelsAndPointsItCarries) {
    const struct {
        const char* file;
        int red;
        int green;
        int blue;
        int points;
    } cases[] = {
        {"learnMagic-partial.xml", 9, 6, 3, 10},
        {"learnMagic-out-of-range.xml", 50, 0, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The previous row's answer has changed the shared role, so the starting values are set
        // again.
        m_role->m_mag_r = 9;
        m_role->m_mag_b = 0;
        m_role->m_mag_g = 6;
        m_role->m_skillPoint = 10;
        freshWeb();
        answer("learnMagic", c.file);
        open();
        learn({"btnAdd"});
        frames(1);
        EXPECT_EQ(m_role->m_mag_r, c.red);
        EXPECT_EQ(m_role->m_mag_g, c.green);
        EXPECT_EQ(m_role->m_mag_b, c.blue);
        EXPECT_EQ(m_role->m_skillPoint, c.points);
        EXPECT_EQ(m_skills->getPendingLevels(), 0);
        EXPECT_EQ(m_skills->getTabLabel(2)->getString(), std::to_string(c.red));
    }
}

// The bad answers differ in what the player sees. A failed request or a body that is not XML shows
// the connection box, while XML that lacks the result shows none. The overlay closes either way,
// so the screen can be used again.
TEST_F(SkillLearnTest, FailedAndMalformedAnswersLeaveThePendingLevels) {
    const struct {
        const char* name;
        const char* file;
        bool failed;
        std::vector<std::string> boxes;
    } cases[] = {
        {"transport failure", nullptr, true, {kFailedText}},
        {"not XML", "html.txt", false, {kFailedText}},
        {"no learn result", "root-only.xml", false, {}},
        {"a learn result without its result", "learnMagic-no-result.xml", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshWeb();
        if (c.failed) {
            fail("learnMagic");
        } else {
            answer("learnMagic", c.file);
        }
        open();
        learn({"btnAdd"});
        frames(1);
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_FALSE(overlayOpen());
        EXPECT_EQ(m_skills->getPendingLevels(), 1);
        EXPECT_EQ(m_role->m_mag_r, 9);
        EXPECT_EQ(m_role->m_skillPoint, 10);
    }
}

TEST_F(SkillLearnTest, LearningBelowATierTakesItsSkillOffWithAReport) {
    // White 12 is above the 10 that 103 needs, and three levels down leave 9, below it. 101 is
    // still within reach and 201 is red, so neither may be taken off.
    m_role->m_mag_w = 12;
    equipNow(101, 1);
    equipNow(201, 2);
    equipNow(103, 3);
    answer("learnMagic", "learnMagic-white-9.xml");
    // Needed because the learn answer itself sets off an unequip request; if that were refused,
    // 103 would be put back.
    answer("unEuipSkill", "unEuipSkill.xml");
    open();
    tapTab(1);
    learn({"btnSub", "btnSub", "btnSub"});
    ASSERT_EQ(bodies("learnMagic"), std::vector<std::string>{"uid=10001&w=-3&r=0&b=0&g=0&bk=0"});
    // There are two round trips. This frame brings the learn answer and sends the unequip report;
    // the later one brings the report's answer.
    frames(1);

    EXPECT_EQ(m_role->m_mag_w, 9);
    EXPECT_EQ(slotIds(), (std::vector<int>{101, 201, 0, 0, 0, 0}))
        << "103 needs white 10; red's 201 is not the shown colour's";
    EXPECT_EQ(bodies("unEuipSkill"), std::vector<std::string>{"uid=10001&skillId=103"});
    EXPECT_TRUE(shows(m_skills->getSlotPicture(3), SkillScene::kEmptySlotPicture));
    frames(1);
    EXPECT_EQ(slotIds(), (std::vector<int>{101, 201, 0, 0, 0, 0})) << "the server agreed";
}

TEST_F(SkillLearnTest, AResetGivesThePointsBackEmptiesTheSlotsAndTakesTheirBonusesOff) {
    m_role->m_mag_w = 5;
    m_role->m_mag_b = 20;
    // Built by hand instead of with equipNow(), so that the bonus can be attached before the skill
    // is equipped and its actions run.
    auto skill = std::make_shared<Skill>();
    skill->import(GameRes::resFindSkillData(201));
    skill->m_equipActions.push_back(std::make_shared<PassiveBonus>());
    ASSERT_EQ(m_role->equipSkill(skill, 1), 1);
    equipNow(202, 4);
    // The bonus has to be in force before the reset, or the 0 checked later would prove nothing.
    ASSERT_EQ(m_role->m_maxHpAdd, PassiveBonus::kHp);
    answer("resetSkill", "resetSkill.xml");
    open();
    tapButton("btnAdd");
    takeEffects();
    tapButton("btnReset");
    EXPECT_EQ(bodies("resetSkill"), std::vector<std::string>{"uid=10001"});
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PopupSupport::kButtonSound});
    EXPECT_TRUE(overlayOpen());
    frames(1);

    EXPECT_EQ(m_role->m_skillPoint, 37);
    for (int colour = 1; colour <= 5; ++colour) {
        EXPECT_EQ(m_role->getAttributeLevel(colour), 0) << colour;
        EXPECT_EQ(m_skills->getTabLabel(colour)->getString(), "0") << colour;
    }
    EXPECT_EQ(slotIds(), std::vector<int>(6, 0));
    EXPECT_EQ(m_role->m_maxHpAdd, 0) << "the skill's bonus went with it";
    EXPECT_EQ(m_skills->getPendingLevels(), 0);
    EXPECT_EQ(m_skills->getLabel("labBMSkillPoint")->getString(), "37");
    EXPECT_EQ(m_skills->getLevelDigits(0)->getString(), "0");
    for (int slot = 1; slot <= SkillScene::kSlots; ++slot) {
        EXPECT_TRUE(shows(m_skills->getSlotPicture(slot), SkillScene::kEmptySlotPicture)) << slot;
        EXPECT_FALSE(m_skills->getSlotFrame(slot)->isVisible()) << slot;
    }
    EXPECT_FALSE(overlayOpen());
}

TEST_F(SkillLearnTest, AResetThatGivesNoPointsChangesNothing) {
    // Points of zero or a value that is not a number count as an error: the general box appears,
    // and the role's points, red level and slot 1 are kept.
    for (const char* file : {"resetSkill-zero.xml", "resetSkill-not-number.xml"}) {
        SCOPED_TRACE(file);
        freshWeb();
        answer("resetSkill", file);
        equipNow(201, 1);
        open();
        tapButton("btnReset");
        frames(1);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"Something went wrong."});
        EXPECT_EQ(m_role->m_skillPoint, 10);
        EXPECT_EQ(m_role->m_mag_r, 9);
        EXPECT_EQ(slotIds()[0], 201);
        EXPECT_FALSE(overlayOpen());
        m_role->uneuipAllSkill();
    }
}

TEST_F(SkillLearnTest, AFailedOrMalformedResetShowsTheConnectionBox) {
    // The cast gives the list a single element type, since a bare nullptr and a string literal
    // would not agree on one. The null entry stands for a failed request.
    for (const char* file : {static_cast<const char*>(nullptr), "html.txt"}) {
        SCOPED_TRACE(file ? file : "transport failure");
        freshWeb();
        if (file) {
            answer("resetSkill", file);
        } else {
            fail("resetSkill");
        }
        open();
        tapButton("btnReset");
        frames(1);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{kFailedText});
        EXPECT_FALSE(overlayOpen());
        EXPECT_EQ(m_role->m_skillPoint, 10);
    }
}

}  // namespace
