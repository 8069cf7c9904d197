/*
 * Follows a skill from its button through the popup and the choice of a target to the request
 * sent, and then checks the banner that a cast notice brings up. The tests deliver the mana,
 * target and cast events themselves and read the client's answers from m_requests. A frame is run
 * before requests are counted, since they are looked for there and not in the touch itself. Cases
 * within a test share one screen, so each has to close its popup, selection or banner before the
 * next begins.
 */
#include <gtest/gtest.h>

#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/BattleScene/SkillButton.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/SkillDesc.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Support/BattleScreenFixture.h"
#include "platform/text/LabelBMFont.h"

using namespace engine;

namespace {

constexpr int kWhite = 0x1000000;

class BattleScreenCastTest : public BattleScreenFixture {
protected:
    void SetUp() override {
        makeBattle();
        openScreen();
    }
    void giveMana(int roleId, int colour, int amount) {
        auto mana = EV_ManaChange::create();
        mana->roleId = roleId;
        mana->mana[colour] = amount;
        deliver(mana);
    }
    // Searches by skill id, so tests do not depend on the order of the buttons. Null when that
    // side has no button for the skill.
    SkillButton* buttonOf(int side, int skillId) const {
        for (int i = 0; i < BattleScene::kSkillButtons; ++i) {
            SkillButton* button = m_screen->getSkillButton(side, i);
            if (button && button->getSkill() && button->getSkill()->m_id == skillId) return button;
        }
        return nullptr;
    }
    // In these tests 2 as sides offers the enemy's side and 1 the player's own. The request is
    // always addressed to the player's hero.
    void requestTarget(int type, int sides) {
        auto request = NTF_SelectTarget::create();
        request->targetType = type;
        request->teamSelector = sides;
        request->mode = 1;
        request->roleId = kHeroId;
        deliver(request);
    }
    // False both when no notice is up and when it shows another picture.
    bool showsNotice(const std::string& picture) const {
        Sprite* notice = m_screen->getNoticeSprite();
        return notice && notice->isFrameDisplayed(findFrame(picture));
    }
};

TEST_F(BattleScreenCastTest, ConfirmingAViewedSkillOnlyClosesThePopup) {
    m_screen->viewSkill(hero()->findSkill(102, true), 1);
    ASSERT_TRUE(m_screen->getSkillDesc());
    EXPECT_EQ(m_screen->getSkillDesc()->getOp(), kSkillDescView);
    m_screen->onDescOk(102, kSkillDescView);
    EXPECT_FALSE(m_screen->getSkillDesc());
    // Needed for the zero below to mean anything: a request sent by mistake might otherwise not
    // have been recorded yet.
    frames(1);
    EXPECT_EQ(m_requests.count(REQ_UseSkill::s_eventId), 0u);
}

TEST_F(BattleScreenCastTest, ASkillIsCastFromItsButtonWhenTheBattlesManaCoversIt) {
    struct Case {
        int white;
        bool castable;
    };
    // The two amounts lie on either side of the skill's cost: 3 white mana must leave the confirm
    // button disabled and 4 must enable it. The popup opens in both cases.
    for (const Case& c : {Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE("white mana " + std::to_string(c.white));
        m_requests.clear();
        giveMana(kHeroId, kWhite, c.white);
        SkillButton* button = buttonOf(0, 102);
        ASSERT_TRUE(button);
        tap(button);
        SkillDesc* popup = m_screen->getSkillDesc();
        ASSERT_TRUE(popup) << "the button prepares the skill";
        EXPECT_EQ(popup->getOp(), kSkillDescUse);
        EXPECT_EQ(popup->getSkillId(), 102);
        EXPECT_EQ(popup->getOkButton()->isEnabled(), c.castable);
        EXPECT_EQ(popup->getHint()->isVisible(), !c.castable);
        if (!c.castable) {
            EXPECT_EQ(popup->getHint()->getString(), GameRes::resGetUIMessage("DescLayer2", true));
            // Closes the popup so that the next case gets one of its own.
            tap(popup->getCloseButton());
            EXPECT_FALSE(m_screen->getSkillDesc());
            continue;
        }
        tap(popup->getOkButton());
        EXPECT_FALSE(m_screen->getSkillDesc()) << "a confirmed cast closes the popup";
        frames(1);
        std::vector<ServerRequests::Seen> sent = m_requests.of(REQ_UseSkill::s_eventId);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].a, kHeroId);
        EXPECT_EQ(sent[0].b, 102);
    }
}

TEST_F(BattleScreenCastTest, ATargetIsTappedAndSent) {
    summon(kHeroId, 0, 5, "Ally");
    summon(kEnemyId, 0, 6, "Foe");
    requestTarget(SECETION_CREATURE, 2);
    EXPECT_TRUE(showsNotice("qingxuanzemubiao.png"));
    // The player's own creature is tapped first. With the enemy's side asked for, that tap must
    // neither send anything nor end the selection.
    tap(m_screen->getCreatureCard(0, 0));
    EXPECT_TRUE(m_screen->getSelectControl().isSelecting()) << "the player's own creature is not offered";
    tap(m_screen->getCreatureCard(1, 0));
    EXPECT_FALSE(m_screen->getSelectControl().isSelecting());
    frames(1);
    std::vector<ServerRequests::Seen> sent = m_requests.of(REQ_SelectTargetOk::s_eventId);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].a, 6);
    EXPECT_EQ(sent[0].b, SECETION_CREATURE);
    EXPECT_EQ(sent[0].c, 2);
}

TEST_F(BattleScreenCastTest, ASummonWithEveryOwnSlotTakenIsCancelled) {
    // Fills slots 0 to 2 and leaves slot 3 free for the first case. The second case adds to this
    // same board, so the order of the cases matters.
    for (int slot = 0; slot < 3; ++slot) summon(kHeroId, slot, 10 + slot);
    struct Case {
        const char* name;
        bool full;
    };
    for (const Case& c : {Case{"one slot free", false}, Case{"all four taken", true}}) {
        SCOPED_TRACE(c.name);
        if (c.full) summon(kHeroId, 3, 13);
        m_requests.clear();
        giveMana(kHeroId, kWhite, 10);
        tap(buttonOf(0, 102));
        ASSERT_TRUE(m_screen->getSelectControl().getLocked()) << "the button is locked for casting";
        // Confirms directly, without the popup's button, so the case goes straight to the request
        // for an empty slot.
        m_screen->onDescOk(102, kSkillDescUse);
        requestTarget(SECETION_EMPTY_SLOT, 1);
        // True means that no slot is free and the cast is given up, not that a slot was found.
        EXPECT_EQ(m_screen->checkSummonSlot(), c.full);
        EXPECT_EQ(m_screen->getSelectControl().isSelecting(), !c.full);
        EXPECT_TRUE(showsNotice(c.full ? "zhaohuangeyimanzi.png" : "qingxuanzemubiao.png"));
        frames(1);
        EXPECT_EQ(m_requests.count(REQ_CancleSkill::s_eventId), c.full ? 1u : 0u);
        // Ends the selection still open in the first case, so that the second starts without it.
        m_screen->getSelectControl().reset();
    }
}

TEST_F(BattleScreenCastTest, TargetRequestsAreIgnoredUnderAutomaticPlay) {
    // Under automatic play neither a selection nor a notice may appear, even though the request
    // itself is a valid one.
    logic().getLocalRole()->m_autoPlay = true;
    requestTarget(SECETION_CREATURE, 2);
    EXPECT_FALSE(m_screen->getSelectControl().isSelecting());
    EXPECT_FALSE(m_screen->getNoticeSprite());
}

TEST_F(BattleScreenCastTest, AStealerUsesTheEnemysButtons) {
    hero()->m_skillSteal = 1;
    struct Case {
        const char* name;
        int actor;
        SkillDescOp op;
    };
    // The same stolen button is tapped in both cases. Whose turn it is decides whether the popup
    // offers the skill for use or just shows it.
    for (const Case& c : {Case{"on the enemy's turn", kEnemyId, kSkillDescView},
                          Case{"on its own turn", kHeroId, kSkillDescUse}}) {
        SCOPED_TRACE(c.name);
        playTurn(c.actor);
        SkillButton* stolen = buttonOf(1, 201);
        ASSERT_TRUE(stolen);
        tap(stolen);
        ASSERT_TRUE(m_screen->getSkillDesc());
        EXPECT_EQ(m_screen->getSkillDesc()->getSkillId(), 201);
        EXPECT_EQ(m_screen->getSkillDesc()->getOp(), c.op);
        m_screen->onDescClosed();
    }
}

TEST_F(BattleScreenCastTest, TheCastBannerSlidesTheHerosPortraitAway) {
    // The summon case needs skill 401, which is equipped here before the notice names it.
    hero()->equipSkillById(401, 4);
    const Size& size = m_screen->getContentSize();
    struct Case {
        const char* name;
        int caster;
        int skill;
        float dir;
        bool spell;
    };
    // dir is 1 for the left side and -1 for the right, and mirrors the expected positions. The
    // summon shows a portrait too, but no spell.
    const Case cases[] = {
        {"the left hero", kHeroId, 102, 1, true},
        {"the right hero", kEnemyId, 201, -1, true},
        {"a summon", kHeroId, 401, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cast = NTF_UseSkill::create();
        cast->casterId = c.caster;
        cast->skillId = c.skill;
        deliver(cast);
        const std::string picture = battle()->findRole(c.caster)->m_pic + "_skill.png";
        Sprite* portrait = nullptr;
        // The portrait is found by its picture among the screen's children. The first and third
        // cases share a hero, so a portrait left over from the first could be mistaken for the
        // third's.
        for (Node* child : m_screen->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            if (sprite && sprite->isFrameDisplayed(findFrame(picture))) portrait = sprite;
        }
        ASSERT_TRUE(portrait);
        // On a screen 960 wide the left hero's portrait starts at 480 - 100 = 380 and the right
        // hero's, flipped, at 580.
        EXPECT_EQ(portrait->getPosition(), Point(size.width / 2 - 100 * c.dir, size.height / 4));
        EXPECT_EQ(portrait->isFlipX(), c.dir < 0);
        EXPECT_EQ(m_screen->getSpells().size(), c.spell ? 1u : 0u);
        // Held so that position and parent can still be read after the screen has removed the
        // portrait.
        RefPtr<Sprite> kept(portrait);
        seconds(0.4f);
        // It slides 160 further towards its own side: from 380 to 220 on the left, from 580 to 740
        // on the right. The tolerance of 2 allows for time passing in whole frames.
        EXPECT_NEAR(kept->getPositionX(), size.width / 2 - 100 * c.dir - 160 * c.dir, 2);
        settle();
        seconds(1.2f);
        EXPECT_TRUE(m_screen->getSpells().empty()) << "the spell ends with its timeline";
        EXPECT_FALSE(kept->getParent()) << "the portrait is removed";
        EXPECT_TRUE(m_screen->getBoard()->getNventCache().empty()) << "the card's cast released the record";
    }
}

}  // namespace
