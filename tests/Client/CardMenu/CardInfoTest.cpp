// The card detail popup as a host screen uses it: read from its layout,
// kept hidden on the screen and opened for card widgets of creatures and
// heroes, with or without an OK action.
#include <memory>
#include <string>
#include <vector>

#include "Battle/Actions/AddEffectAction.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/SkillEffect.h"
#include "CardMenuTest.h"
#include "Client/BattleScene/BuffView.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/StrokeLabel.h"
#include "Client/EquipmentScene/EquipmentGemEffect.h"
#include "Model/CardData.h"
#include "Model/Equipment.h"
#include "Model/GameRes.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"
#include "platform/textures/SpriteFrame.h"
#include "platform/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

// The host's OK action.
class OkTarget : public Node {
public:
    // The engine:: qualifier is needed here: a plain create would find this member itself, which
    // is no template.
    static OkTarget* create() { return engine::create<OkTarget>(); }
    void hit() { ++m_hits; }
    // Counts runs rather than noting that one happened, so a test can tell a second run from the
    // first.
    int m_hits = 0;
};

// Compares the sprite with the frame now registered under that name. A null sprite or a name
// without a frame gives false, so missing art fails the expectation instead of crashing the test.
bool shows(const Sprite* sprite, const std::string& picture) {
    SpriteFrame* frame = findFrame(picture);
    return sprite && frame && sprite->isFrameDisplayed(frame);
}

// Builds an effect as a creature holds it. With show type 2, isBuff 0 sends it to the gift lines
// as "[name]desc", 1 gives an icon with a green name and 2 an icon with a red one. The picture is
// the same for all, so tests tell effects apart by name and description.
std::shared_ptr<SkillEffect> effect(int isBuff, const std::string& name, const std::string& desc = "") {
    auto held = std::make_shared<SkillEffect>();
    held->m_isBuff = isBuff;
    held->m_name = name;
    held->m_desc = desc;
    held->m_pic = "buff/buff_2";
    return held;
}

}  // namespace

// One popup serves a whole test, and the cases of a table open it again without hiding it first.
// What one show leaves behind therefore meets the next, which is how the tables also check that
// old content is cleared.
class CardInfoTest : public CardMenuTest {
protected:
    // The base set-up comes first because the popup and the host are added to m_screen. If loading
    // fails, the ASSERT leaves SetUp with a fatal failure and the test body is not run on a null
    // popup.
    void SetUp() override {
        CardMenuTest::SetUp();
        m_popup = CardInfo::Load();
        ASSERT_TRUE(m_popup);
        m_screen->addChild(m_popup.get());
        m_popup->setPosition(480, 320);
        m_host = OkTarget::create();
        m_screen->addChild(m_host.get());
    }
    // The content rating is a static and would outlive the fixture: the 3 or 2 set by one test
    // would still hide or keep pictures in the next. The widgets and the popup are let go before
    // the base tears down.
    void TearDown() override {
        ClientLogic::s_HeXieCode = 0;
        EquipmentGemEffect::reset();
        m_cards.clear();
        m_popup = nullptr;
        CardMenuTest::TearDown();
    }

    // A widget of a collection card of that creature.
    CreatureCard* creatureCard(int creatureId, int level = 1, int exp = 0) {
        // The record carries level and experience, from which the popup makes its "30/70". The
        // creature itself is reached through the widget's getCreature(), and tests change it there
        // before opening.
        auto card = std::make_shared<CardData>();
        card->m_slot = 7;
        card->m_cardIndex = creatureId;
        card->m_level = level;
        card->m_exp = exp;
        CreatureCard* widget = CardManager::CreateCreCardByData(card, false, false);
        // The popup does not keep its card alive, as the last part of
        // NoCardOpensNothingAndAWidgetThatGoesIsForgotten shows, so the fixture holds the widget
        // until TearDown.
        m_cards.emplace_back(widget);
        return widget;
    }
    // Sets the widget up by hand from a Role, without a collection record and without going
    // through CardManager as creatureCard does. A Role with a summon level makes the popup treat
    // it as a level boss instead of a hero.
    CreatureCard* heroCard(const std::shared_ptr<Role>& hero) {
        CreatureCard* widget = CreatureCard::Load();
        widget->initCreature(hero, nullptr, false);
        m_cards.emplace_back(widget);
        return widget;
    }
    // Opens the popup through the same static entry point a host screen calls. By default the
    // selector and the key are both empty, which gives a popup without an OK button; a test that
    // wants one must pass a key and true.
    void open(CreatureCard* card, const char* okKey = "", bool withAction = false) {
        Selector<> ok = withAction ? Selector<>(m_host.get(), &OkTarget::hit) : Selector<>();
        CardInfo::_onShow(m_screen, m_popup.get(), card, ok, okKey);
    }
    // Tells which stars are visible, not whether they are full or half: 7 half stars give three
    // full and one half, read here as four times true and one false. The pictures have to be
    // checked apart.
    std::vector<bool> starsShown() const {
        std::vector<bool> shown;
        for (int i = 0; i < CardInfo::kStars; ++i) shown.push_back(m_popup->getStar(i)->isVisible());
        return shown;
    }
    // Heights of the gift lines as they are now. A hero moves them down, so a test takes them
    // before the first show to have the laid-out values to compare with.
    std::vector<float> giftYs() const {
        std::vector<float> ys;
        for (int i = 0; i < CardInfo::kGiftLines; ++i) ys.push_back(m_popup->getGiftLine(i)->getPositionY());
        return ys;
    }

    // Loaded hidden and opened by open(). Its show type stays as last set, so a table that varies
    // it sets it in each case.
    RefPtr<CardInfo> m_popup;
    RefPtr<OkTarget> m_host;
    // Owns the widgets made by the two helpers; one that should die during a test must not be put
    // here.
    std::vector<RefPtr<CreatureCard>> m_cards;
};

// Each row changes the creature and reads the labels back. The multiplier follows the star, from
// X1 at 1 to X3 at 5. The cost follows the rank and does not simply rise with it: ranks 0 to 5
// cost 1, 1, 2, 4, 5 and 1. Half stars are paired, so 7 shows four stars, 13 stops at five and -3
// shows none. At star 1 the frame also depends on the rank: rank 0 gets the frame that star 5 has
// in this table.
TEST_F(CardInfoTest, ACreatureShowsItsNumbersRarityStarsCostAndExperience) {
    const struct {
        const char* name;
        int star;
        int rank;
        int semiPentacle;
        bool record;
        const char* rare;
        const char* frame;
        std::vector<bool> stars;
        const char* leader;
        const char* exp;
    } kCases[] = {
        {"half star at four",
         3,
         3,
         7,
         true,
         "X1.5",
         "n_Pz_lan.png",
         {true, true, true, true, false},
         "4",
         "30/70"},
        {"first star, ranked",
         1,
         1,
         2,
         true,
         "X1",
         "n_Pz_hui.png",
         {true, false, false, false, false},
         "1",
         "30/70"},
        {"first star, rank 0",
         1,
         0,
         0,
         true,
         "X1",
         "n_Pz_chen.png",
         {false, false, false, false, false},
         "1",
         "30/70"},
        {"rank 5 costs 1",
         5,
         5,
         10,
         true,
         "X3",
         "n_Pz_chen.png",
         {true, true, true, true, true},
         "1",
         "30/70"},
        {"rank 4 costs 5",
         4,
         4,
         1,
         true,
         "X2",
         "n_Pz_zi.png",
         {true, false, false, false, false},
         "5",
         "30/70"},
        {"half stars past ten",
         2,
         2,
         13,
         true,
         "X1.2",
         "n_Pz_lve.png",
         {true, true, true, true, true},
         "2",
         "30/70"},
        {"negative half stars",
         2,
         2,
         -3,
         true,
         "X1.2",
         "n_Pz_lve.png",
         {false, false, false, false, false},
         "2",
         "30/70"},
        {"no card record, no such star",
         6,
         3,
         0,
         false,
         "",
         "n_Pz_hui.png",
         {false, false, false, false, false},
         "4",
         "0/70"},
    };
    // The creature is changed after its widget was built, so the popup has to read the values when
    // it opens. Level 7 and experience 30 stay the same throughout, which fixes "7" and "30/70".
    for (const auto& c : kCases) {
        CreatureCard* card = creatureCard(2001, 7, 30);
        std::shared_ptr<Creature> creature = card->getCreature();
        creature->m_star = c.star;
        creature->m_rank = c.rank;
        creature->m_semiPentacle = c.semiPentacle;
        // Without a record the experience reads 0, while the 70 stays because the level is still 7
        // on the creature.
        if (!c.record) card->setCardData(nullptr);
        // A star outside 1-5 leaves the frame of the case before.
        if (c.star > 5) open(creatureCard(2001));
        // Opened over the case before, so stars, frame and labels must be overwritten or cleared,
        // not just added to.
        open(card);
        EXPECT_TRUE(m_popup->isVisible()) << c.name;
        EXPECT_EQ(m_popup->getRareLabel()->getString(), c.rare) << c.name;
        EXPECT_TRUE(shows(m_popup->getQualityFrame(), c.frame)) << c.name;
        EXPECT_EQ(starsShown(), c.stars) << c.name;
        EXPECT_EQ(m_popup->getLeaderLabel()->getString(), c.leader) << c.name;
        EXPECT_EQ(m_popup->getExpLabel()->getString(), c.exp) << c.name;
        EXPECT_EQ(m_popup->getNameLabel()->getString(), "Forest Wolf") << c.name;
        EXPECT_TRUE(m_popup->getNameLabel()->isVisible()) << c.name;
        EXPECT_FALSE(m_popup->getHeroName()->isVisible()) << c.name;
        EXPECT_EQ(m_popup->getLevelNumber()->getString(), "7") << c.name;
        // The expected number is asked of the creature with the same arguments, so the check
        // follows changes in the creature data and fails only if the popup shows something else.
        EXPECT_EQ(m_popup->getAttackNumber()->getString(), std::to_string(creature->getDamage(0, 1.0f)));
        EXPECT_EQ(m_popup->getHpNumber()->getString(), std::to_string(creature->getHp())) << c.name;
        // The gem set button and the equipment row belong to heroes and must stay hidden for a
        // creature.
        EXPECT_FALSE(m_popup->getBtnEffect()->isVisible()) << c.name;
        EXPECT_FALSE(m_popup->getEquipBack(0)->isVisible()) << c.name;
    }
    // Visibility cannot tell a half star from a full one, so the pictures are checked here: 7 is 3
    // * 2 + 1, which makes index 2 the last full star and index 3 the half one.
    CreatureCard* half = creatureCard(2001);
    half->getCreature()->m_semiPentacle = 7;
    open(half);
    EXPECT_TRUE(shows(m_popup->getStar(2), CardInfo::kFullStar));
    EXPECT_TRUE(shows(m_popup->getStar(3), CardInfo::kHalfStar));
    EXPECT_TRUE(shows(m_popup->getRaceBack(), CardInfo::kRaceBack));
    EXPECT_TRUE(shows(m_popup->getPicture(), "monster/lang_b.png"));
    EXPECT_FLOAT_EQ(m_popup->getPicture()->getScale(), CardInfo::kPictureScale);
}

// The show type picks the source. Type 1 reads the effect ids added by the creature's abilities
// and ignores held effects; type 2 reads the held effects and the awakening and ignores the
// abilities; type 3 fills nothing. Surplus entries are dropped: of five buffs the fifth gets no
// icon, and of four gifts the fourth gets no line. An unknown id uses up no place, so after 9999
// Haste still lands on the first icon.
TEST_F(CardInfoTest, EffectsFillUpToFourIconsAndThreeGiftLinesByShowType) {
    const struct {
        const char* name;
        int showType;
        std::vector<std::shared_ptr<SkillEffect>> held;
        std::vector<int> added;
        int awake;
        std::vector<std::string> icons;
        std::vector<std::string> gifts;
    } kCases[] = {
        {"abilities' effects", 1, {}, {108, 11}, 0, {"Riposte", "Guard"}, {"", "", ""}},
        {"five buffs",
         1,
         {},
         {2, 5, 10, 11, 12},
         0,
         {"Haste", "Trample", "Holy Shield", "Guard"},
         {"", "", ""}},
        {"an unknown effect id", 1, {}, {9999, 2}, 0, {"Haste"}, {"", "", ""}},
        {"held, none", 2, {}, {2}, 0, {}, {"", "", ""}},
        {"held, a gift and the awakening",
         2,
         {effect(0, "Bound", "Cannot act.")},
         {},
         1,
         {},
         {"[Bound]Cannot act.", "[Alpha Howl]Critical hits are more likely.", ""}},
        {"three gifts leave no room to awaken",
         2,
         {effect(0, "A", "a"), effect(0, "B", "b"), effect(0, "C", "c"), effect(0, "D", "d")},
         {},
         1,
         {},
         {"[A]a", "[B]b", "[C]c"}},
        {"an awakening without a record", 2, {}, {}, 9, {}, {"", "", ""}},
        {"another show type", 3, {effect(1, "Haste")}, {2}, 0, {}, {"", "", ""}},
    };
    for (const auto& c : kCases) {
        // Set before open, since the icons and lines are filled while the popup is being shown.
        m_popup->SetShowType(c.showType);
        CreatureCard* card = creatureCard(2001);
        std::shared_ptr<Creature> creature = card->getCreature();
        creature->m_awake = c.awake;
        // The keys start at 1 and follow the order of the row, so the expected gift order is the
        // order written in the table.
        for (size_t i = 0; i < c.held.size(); ++i) creature->m_effects[static_cast<int>(i) + 1] = c.held[i];
        for (int id : c.added) {
            auto adding = std::make_shared<AddEffectAction>();
            adding->m_effectId = id;
            // One ability action per id; the icons are expected in the order in which these are
            // added.
            creature->m_ability.push_back(adding);
        }
        open(card);
        // Runs over the unused places too. The case with the unknown id follows one that filled
        // four icons, so three of them must now be hidden and their names emptied.
        for (int i = 0; i < CardInfo::kEffects; ++i) {
            bool used = static_cast<size_t>(i) < c.icons.size();
            EXPECT_EQ(m_popup->getEffectIcon(i)->isVisible(), used) << c.name << ", icon " << i;
            EXPECT_EQ(m_popup->getEffectName(i)->getString(), used ? c.icons[i] : "")
                << c.name << ", icon " << i;
        }
        // The caption goes with the icons alone: a creature that has nothing but gifts shows its
        // lines with the caption hidden.
        EXPECT_EQ(m_popup->getEffectsCaption()->isVisible(), !c.icons.empty()) << c.name;
        for (int i = 0; i < CardInfo::kGiftLines; ++i)
            EXPECT_EQ(m_popup->getGiftLine(i)->getString(), c.gifts[i]) << c.name << ", gift " << i;
    }
}

// Also follows a description from the tap on its icon to the touch that closes it.
TEST_F(CardInfoTest, BuffNamesAreGreenAndDebuffNamesRedWithTheirDescriptionsOnTheIcons) {
    // The effects below are put straight into m_effects, and of the types tested, type 2 is the
    // one that reads them.
    m_popup->SetShowType(2);
    CreatureCard* card = creatureCard(2001);
    card->getCreature()->m_effects[1] = effect(1, "Haste", "Acts first.");
    card->getCreature()->m_effects[2] = effect(2, "Poison", "Loses health.");
    open(card);
    EXPECT_EQ(m_popup->getEffectName(0)->getColor(), (Color3B{0, 255, 0}));
    EXPECT_EQ(m_popup->getEffectName(1)->getColor(), (Color3B{255, 0, 0}));
    // The second icon is taken on purpose: its text differs from the first one's, so a popup that
    // showed the wrong effect's description would be caught.
    BuffView* icon = m_popup->getEffectIcon(1);
    EXPECT_EQ(icon->getParent(), m_popup.get());
    ASSERT_TRUE(icon->getDescButton()->isVisible()) << "inside the popup the icon tells its effect";

    tap(icon->getDescButton());
    EXPECT_EQ(m_popup->getEffDesc()->getString(), "Loses health.");
    EXPECT_TRUE(m_popup->getEffDesc()->isVisible());
    EXPECT_TRUE(m_popup->getEffDescBack()->isVisible());
    // A point away from the tapped icon. The touch takes away the description and its back but
    // must leave the popup itself open.
    tapAt(100, 600);
    EXPECT_FALSE(m_popup->getEffDesc()->isVisible()) << "any touch on the popup closes the description";
    EXPECT_FALSE(m_popup->getEffDescBack()->isVisible());
    EXPECT_TRUE(m_popup->isVisible());
}

// Four rows cover the pair: with both parts the button is visible, enabled and labelled, and with
// either one missing it is hidden, disabled and the action is not kept.
TEST_F(CardInfoTest, TheOkButtonNeedsBothAnActionAndAText) {
    const struct {
        const char* name;
        const char* key;
        bool action;
        bool shown;
        const char* caption;
    } kCases[] = {
        {"equip", "Equip", true, true, "Equip"},
        {"a key the table lacks names itself", "NoSuchKey", true, true, "NoSuchKey"},
        {"empty key", "", true, false, nullptr},
        {"no action", "UnEquip", false, false, nullptr},
    };
    CreatureCard* card = creatureCard(2001);
    for (const auto& c : kCases) {
        // A show with a button first: the next must clear it.
        open(card, "Select", true);
        // The key is looked up as a UI text. One that the table lacks comes back as itself, so it
        // is not empty and the button still appears with "NoSuchKey" on it.
        open(card, c.key, c.action);
        EXPECT_TRUE(m_popup->isVisible()) << c.name;
        EXPECT_EQ(m_popup->getBtnOk()->isVisible(), c.shown) << c.name;
        EXPECT_EQ(m_popup->getBtnOk()->isEnabled(), c.shown) << c.name;
        EXPECT_EQ(m_popup->getOkLabel()->isVisible(), c.shown) << c.name;
        EXPECT_EQ(m_popup->getOKAction() != nullptr, c.shown) << c.name;
        // The text of a hidden label is not checked; it may still be that of the earlier show.
        if (c.caption) {
            EXPECT_EQ(m_popup->getOkLabel()->getString(), c.caption) << c.name;
        }
    }
}

// OK and close both hide the popup, but OK alone runs the host's action, and the action is dropped
// afterwards so that it cannot run twice.
TEST_F(CardInfoTest, OkRunsTheHostsActionOnceAndHidesCloseOnlyHides) {
    CreatureCard* card = creatureCard(2001);
    open(card, "Equip", true);
    // Throws away the sounds recorded so far, among them the one for opening, so that the next
    // call returns just what the tap on OK played.
    takeEffects();
    tap(m_popup->getBtnOk());
    frames(2);
    EXPECT_EQ(m_host->m_hits, 1);
    EXPECT_FALSE(m_popup->isVisible());
    EXPECT_FALSE(m_popup->getOKAction());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{CardInfo::kButtonSound});
    // The button is now hidden. The count must stay at 1, and the sound list read after the next
    // open holds the opening sound alone, so this tap was silent too.
    tap(m_popup->getBtnOk());
    frames(2);
    EXPECT_EQ(m_host->m_hits, 1) << "a hidden popup runs nothing";

    open(card, "Equip", true);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{CardInfo::kOpenSound});
    // The popup was opened with an action this time as well, so a close button that ran it would
    // raise the count to 2.
    tap(m_popup->getBtnClose());
    frames(2);
    EXPECT_FALSE(m_popup->isVisible());
    EXPECT_EQ(m_host->m_hits, 1);
}

// The same point is tapped twice, so the only difference between the two taps is whether the popup
// is shown.
TEST_F(CardInfoTest, AShownPopupSwallowsTouchesAHiddenOneLetsThemThrough) {
    int presses = 0;
    // The button counts into the local variable, which therefore has to live as long as the button
    // is tapped.
    addCountingButton(60, 40, presses);
    open(creatureCard(2001));
    tapAt(60, 40);
    EXPECT_EQ(presses, 0);
    m_popup->_onHide();
    tapAt(60, 40);
    EXPECT_EQ(presses, 1);
}

// Follows one popup through hero, same hero again, hero of another class and creature, because
// what matters is what a show leaves for the next one.
TEST_F(CardInfoTest, AHeroShowsItsEquipmentAndClassSkillThenACreatureRestoresTheGiftLines) {
    // Taken before the first show, while the lines are still where the layout put them.
    std::vector<float> laidOut = giftYs();
    auto hero = std::make_shared<Role>();
    hero->m_name = "Aldric";
    hero->m_party = 3;
    const struct {
        int part;
        int level;
        int power;
    } kPieces[] = {{0, 5, 3}, {2, 2, 1}};
    // The map key and m_part agree for each piece. Part 1 is left out to check that an empty place
    // keeps its blank level text.
    for (const auto& piece : kPieces) {
        auto equipment = std::make_shared<Equipment>();
        equipment->m_part = piece.part;
        equipment->m_level = piece.level;
        equipment->m_power = piece.power;
        hero->m_equipment[piece.part] = equipment;
    }
    CreatureCard* card = heroCard(hero);
    open(card);
    EXPECT_TRUE(m_popup->isVisible());
    EXPECT_FALSE(m_popup->getBtnOk()->isVisible());
    EXPECT_TRUE(m_popup->getBtnEffect()->isVisible());
    EXPECT_TRUE(m_popup->getBtnEffect()->isEnabled());
    EXPECT_EQ(m_popup->getHeroName()->getString(), "Aldric");
    EXPECT_TRUE(m_popup->getHeroName()->isVisible());
    EXPECT_FALSE(m_popup->getNameLabel()->isVisible());
    EXPECT_FALSE(m_popup->getLeaderLabel()->isVisible());
    // A hero changes caption 8 from the CardInfo8 text to the CardInfo13 text; the creature at the
    // end of the test must bring the first one back.
    EXPECT_EQ(m_popup->getCaption(8)->getString(), GameRes::resGetUIMessage("CardInfo13"));
    EXPECT_EQ(m_popup->getRoleInfo()->getString(), GameRes::resGetUIMessage("ClassSkillDesc3"));
    EXPECT_TRUE(shows(m_popup->getEquipIcon(0), "equipment/eq_103.png"));
    EXPECT_EQ(m_popup->getEquipLevel(0)->getString(), "+5");
    EXPECT_EQ(m_popup->getEquipLevel(0)->getColor(), (Color3B{28, 134, 238}));
    EXPECT_TRUE(shows(m_popup->getEquipGlow(0), "n_daojukuang3_guang.png"));
    EXPECT_EQ(m_popup->getEquipLevel(2)->getString(), "+2");
    EXPECT_FALSE(m_popup->getEquipGlow(2)->isVisible()) << "power 1 has no glow";
    EXPECT_EQ(m_popup->getEquipLevel(1)->getString(), "") << "a part without equipment stays as it was";
    for (int i = 0; i < CardInfo::kGiftLines; ++i)
        EXPECT_FLOAT_EQ(giftYs()[i], laidOut[i] - CardInfo::kHeroGiftShift) << "gift " << i;
    // Showing a second hero must not shift the lines from where they already are, or they would
    // sink further with every show.
    open(card);
    EXPECT_FLOAT_EQ(giftYs()[0], laidOut[0] - CardInfo::kHeroGiftShift) << "moved down once";

    // The class picks the skill text by number, 3 giving ClassSkillDesc3. For 6 the text is not
    // replaced, so the one from the show before remains.
    hero->m_party = 6;
    open(card);
    EXPECT_EQ(m_popup->getRoleInfo()->getString(), GameRes::resGetUIMessage("ClassSkillDesc3"))
        << "class 6 keeps the text";

    open(creatureCard(2001), "Equip", true);
    // Compared exactly, not nearly: the lines must return to the very heights they had before the
    // hero.
    EXPECT_EQ(giftYs(), laidOut);
    EXPECT_TRUE(m_popup->getBtnOk()->isVisible());
    EXPECT_FALSE(m_popup->getBtnEffect()->isVisible());
    EXPECT_FALSE(m_popup->getEquipBack(0)->isVisible());
    EXPECT_FALSE(m_popup->getRoleInfo()->isVisible());
    EXPECT_EQ(m_popup->getCaption(8)->getString(), GameRes::resGetUIMessage("CardInfo8"));
}

// The colour of the level text and the glow both follow the power. Power 1 is white and has no
// glow, which the table marks with a null name; from 2 to 5 the glow picture carries the power in
// its name.
TEST_F(CardInfoTest, EachEquipmentPowerHasItsColourAndGlow) {
    const struct {
        int power;
        Color3B colour;
        const char* glow;
    } kCases[] = {
        {1, {255, 255, 255}, nullptr},
        {2, {0, 255, 0}, "n_daojukuang2_guang.png"},
        {3, {28, 134, 238}, "n_daojukuang3_guang.png"},
        {4, {164, 0, 200}, "n_daojukuang4_guang.png"},
        {5, {255, 127, 0}, "n_daojukuang5_guang.png"},
    };
    for (const auto& c : kCases) {
        auto hero = std::make_shared<Role>();
        auto equipment = std::make_shared<Equipment>();
        equipment->m_part = 1;
        equipment->m_power = c.power;
        // Placed at part 1, so the checks below read index 1 of the level texts and glows.
        hero->m_equipment[1] = equipment;
        open(heroCard(hero));
        EXPECT_EQ(m_popup->getEquipLevel(1)->getColor(), c.colour) << c.power;
        EXPECT_EQ(m_popup->getEquipGlow(1)->isVisible(), c.glow != nullptr) << c.power;
        if (c.glow) {
            EXPECT_TRUE(shows(m_popup->getEquipGlow(1), c.glow)) << c.power;
        }
    }
}

// The summon level is what sets this Role apart from a hero: the equipment, the class skill text
// and the gem set button all stay hidden, while the name is still shown in the hero's label.
TEST_F(CardInfoTest, ALevelBossShowsOnlyItsNameAndPicture) {
    auto boss = std::make_shared<Role>();
    boss->m_name = "Goblin King";
    boss->m_summonLevel = 12;
    open(heroCard(boss));
    EXPECT_TRUE(m_popup->isVisible());
    EXPECT_TRUE(m_popup->getHeroName()->isVisible());
    EXPECT_FALSE(m_popup->getBtnEffect()->isVisible());
    EXPECT_FALSE(m_popup->getEquipBack(0)->isVisible());
    EXPECT_FALSE(m_popup->getCaption(8)->isVisible());
    EXPECT_FALSE(m_popup->getRoleInfo()->isVisible());
    EXPECT_TRUE(m_popup->getGiftLine(0)->isVisible());
}

// A second press must not stack a second gem set popup on the first.
TEST_F(CardInfoTest, EachGemSetPressReplacesTheGemSetPopup) {
    auto hero = std::make_shared<Role>();
    CreatureCard* card = heroCard(hero);
    open(card);
    tap(m_popup->getBtnEffect());
    // The reference keeps the first popup alive after its removal. Without it the second could be
    // given the same address and the comparison below would mean nothing, and asking for its
    // parent would touch freed memory.
    RefPtr<EquipmentGemEffect> first = m_popup->getGemEffect();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getParent(), m_popup.get());
    m_popup->onShowEffect(nullptr);
    EXPECT_NE(m_popup->getGemEffect(), first.get());
    EXPECT_FALSE(first->getParent()) << "the first one is gone";
    EXPECT_EQ(childrenOf<EquipmentGemEffect>(m_popup.get()).size(), 1u);
}

// The limit lies between 2 and 3. The order matters: the second show at 2 proves that opening
// hides the picture but does not turn it back on, so a popup that once hid it keeps it hidden.
TEST_F(CardInfoTest, AContentRatingAboveTwoHidesTheBigPicture) {
    ClientLogic::s_HeXieCode = 3;
    open(creatureCard(2001));
    EXPECT_FALSE(m_popup->getPicture()->isVisible());
    ClientLogic::s_HeXieCode = 2;
    open(creatureCard(2001));
    EXPECT_FALSE(m_popup->getPicture()->isVisible()) << "not shown again here";
}

TEST_F(CardInfoTest, NoCardOpensNothingAndAWidgetThatGoesIsForgotten) {
    open(nullptr);
    EXPECT_FALSE(m_popup->isVisible());
    // Held by this local reference and not through heroCard, because m_cards would keep the widget
    // alive and it could not go away below.
    RefPtr<CreatureCard> card(CreatureCard::Load());
    card->initCreature(creatureCard(2001)->getCreature(), nullptr, false);
    open(card.get());
    EXPECT_EQ(m_popup->getCard(), card.get());
    card = nullptr;
    // Dropping the reference is not enough while the autorelease pool may still hold one; draining
    // it lets the widget die, after which the popup must answer null instead of a dangling
    // pointer.
    AutoreleasePool::getInstance()->drain();
    EXPECT_FALSE(m_popup->getCard());
}

// Checks the drawn pixels, where the other star tests ask the sprites which frame they have.
TEST_F(CardInfoTest, TheDrawnPopupShowsAHalfStarAfterThreeFullOnes) {
    // The art's stars told apart by colour: full green, half blue.
    const struct {
        const char* frame;
        const char* file;
        Color4B colour;
    } kStarArt[] = {{CardInfo::kFullStar, "test_full_star.png", {0, 200, 0, 255}},
                    {CardInfo::kHalfStar, "test_half_star.png", {0, 0, 200, 255}}};
    // Plain squares are registered under the names of the two star frames. This has to happen
    // before open, which looks the frames up by name.
    for (const auto& art : kStarArt) {
        Canvas picture(18, 18);
        picture.clear(art.colour);
        picture.writePng(m_launched->writable() + art.file);
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(art.file, Rect(0, 0, 18, 18)),
                                                        art.frame);
    }
    CreatureCard* card = creatureCard(2001);
    card->getCreature()->m_semiPentacle = 7;
    open(card);
    Director* director = Director::getInstance();
    // Drawing is switched on just for this test, as the pixels below need a rendered frame, and is
    // switched off again at the end.
    director->setDrawsFrames(true);
    frames(1);
    ASSERT_TRUE(director->snapshot(m_launched->writable() + "cardinfo.png"));
    Canvas* frame = director->getLastFrame();
    auto pixelOf = [&](int star) {
        Sprite* sprite = m_popup->getStar(star);
        // The position is given in the parent's space, so it is the parent that converts it to the
        // world point used as the pixel to read.
        Point middle = sprite->getParent()->convertToWorldSpace(sprite->getPosition());
        return frame->pixel(static_cast<int>(middle.x), static_cast<int>(middle.y));
    };
    // 7 half stars make three full ones, so indexes 0 to 2 must be pure green, index 3 pure blue
    // and index 4 neither.
    for (int star = 0; star < 3; ++star) {
        EXPECT_EQ(pixelOf(star).g, 200) << "star " << star << " is full";
        EXPECT_EQ(pixelOf(star).b, 0) << "star " << star;
    }
    EXPECT_EQ(pixelOf(3).b, 200) << "the fourth star is a half one";
    EXPECT_EQ(pixelOf(3).g, 0);
    EXPECT_NE(pixelOf(4).g, 200) << "the fifth shows its back only";
    EXPECT_NE(pixelOf(4).b, 200);
    director->setDrawsFrames(false);
}
