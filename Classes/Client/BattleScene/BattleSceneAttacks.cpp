// Attacks, damage and deaths on the battle screen. Creatures are drawn by
// their cards; the heroes by the screen, which their cards call back for
// everything a hero shows.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/BattleSceneSupport.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/BattleScene/HpBar.h"
#include "Client/BattleScene/SkillButton.h"
#include "Client/BattleScene/WidgetClient.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameAnimationManager.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/FadeIn.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/RotateBy.h"
#include "platform/actions/ScaleTo.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/base/Log.h"
#include "platform/text/LabelAtlas.h"

using namespace engine;
using battle_scene::removeNode;

namespace {
// A negative damage is a heal and takes this strip. roleBeAttack gives positive and zero damage
// the other one.
constexpr const char* kHealFont = "font/number_g.png";
constexpr const char* kDamageFont = "font/number_r.png";
constexpr int kNumberWidth = 44;
constexpr int kNumberHeight = 70;
// Used by roleBeAttack when real damage arrives without a hit animation of its own.
constexpr int kMeleeHit = 12061;
constexpr int kDeathEffect = 20007;
constexpr int kStealMarkAnimation = 12057;
constexpr float kStealMarkScale = 0.8f;
constexpr float kStealMarkWait = 2;
constexpr float kAimTurnSeconds = 1.25f;
constexpr float kAimScale = 1.5f;
constexpr int kHitZ = 2;
constexpr int kMarkZ = 3;
const Color3B kFull{255, 255, 255};

// "+30" for a heal, "-12" for a hit; in 64 bits, so the heal of the
// smallest int still reads right.
std::string damageText(int damage) {
    long long amount = damage;
    // -30 becomes "+30" and 12 becomes "-12". Zero takes the second branch and reads "-0".
    return damage < 0 ? "+" + std::to_string(-amount) : "-" + std::to_string(amount);
}
}  // namespace

// ---- Attacks ----

void BattleScene::runAttack(const std::shared_ptr<EV_Attack>& ev) {
    // Every early way out calls endAttack, so an attack that cannot be shown does not stay in the
    // board's event cache. Only the path that hands the event to the attacker's card returns with
    // it still there.
    std::shared_ptr<Battle> fight = battle();
    if (!fight) {
        endAttack();
        return;
    }
    CreatureCard* attacker = nullptr;
    // Heroes and creatures have separate lookups, and a hero is tried first. An attacker found in
    // the battle but without a card leaves the pointer null and is still dealt with below; one
    // that is not found at all ends the event here.
    if (std::shared_ptr<Role> role = fight->findRole(ev->attackerId)) {
        attacker = heroCardOf(*role);
    } else if (std::shared_ptr<Creature> unit = fight->findCreature(ev->attackerId, true)) {
        attacker = dynamic_cast<CreatureCard*>(
            m_selectControl.findSelection(SECETION_CREATURE, unit->m_side, unit->m_objectId));
    } else {
        engine::log("runAttack creatureDie");
        endAttack();
        return;
    }
    std::shared_ptr<Creature> target = fight->findRole(ev->targetId);
    if (!target) target = fight->findCreature(ev->targetId, false);
    if (!target) {
        endAttack();
        return;
    }
    // The event carries the remaining HP and shield, not differences, so applying it twice gives
    // the same state. They are written before the card is looked up, which keeps the battle's copy
    // right even when there is no card to draw the hit.
    target->m_hp = ev->targetHp;
    target->m_addHp = ev->shieldLeft;
    CreatureCard* targetCard = cardOf(target);
    if (!targetCard) {
        endAttack();
        return;
    }
    // A card can exist without a creature in it, so both are checked before it is asked to attack.
    if (attacker && attacker->getCreature()) {
        attacker->attack(targetCard, *ev);
        return;
    }
    // With no attacker to animate, the target's card shows the damage alone, without a hit
    // animation number, and the event is finished at once.
    targetCard->beAttack(ev->damage, 0, "");
    endAttack();
}

// Takes the attack event off the board's cache. The tutorial moves on only from exactly step 21,
// so attacks at other steps leave it alone.
void BattleScene::endAttack() {
    m_board->popNventCache(CNventCache::NC_ATTACK, 0, nullptr);
    if (Tutorial::getTutorialStep() == 21) Tutorial::onSetTutorial(this, 22);
}

// A missing role or a hero without a body is skipped silently; there is nothing to play then.
void BattleScene::roleAttack(const std::shared_ptr<Role>& role) {
    if (!role) return;
    if (CardBodyUI* body = bodyOf(*role)) body->attackCallBack();
}

// ---- Heroes hit ----

void BattleScene::roleBeAttack(const std::shared_ptr<Role>& role, int damage, int hitAnimation,
                               const std::string&) {
    // The body reaction and the hit sprite need a body, but the number is queued either way.
    // Nothing is drawn as text here: startDamageTextEff takes the numbers from the queue later.
    if (!role) return;
    int side = sideIndex(*role);
    CardBodyUI* body = m_roleHeads[side].get();
    const char* font = damage < 0 ? kHealFont : kDamageFont;
    if (damage > 0 && body) body->beAttackCallBack();
    if (body) {
        // The event's own animation wins whatever the damage. Without one, damage 5 plays
        // kMeleeHit, while a heal of -30 or a damage of 0 gives animation 0 and no sprite is made.
        int animation = hitAnimation >= 1 ? hitAnimation : (damage >= 1 ? kMeleeHit : 0);
        if (animation > 0) {
            Sprite* hit = Sprite::create();
            hit->setPosition(bodyPosition(*role));
            // A hit of its own faces the left hero's way; the standard hit the other.
            hit->setFlipX(hitAnimation >= 1 ? side == 0 : side == 1);
            addChild(hit, kHitZ);
            ActionInterval* play =
                GameAnimationManager::getInstance().getAnimation(animation, nullptr, hit, nullptr);
            // The sprite removes itself once the animation has played, so no member has to keep
            // track of it.
            hit->runAction(Sequence::create(play, removeNode(hit)));
        }
    }
    // Queued per side in order of arrival, so several quick hits keep a number each instead of
    // overwriting one another.
    m_damageTexts[side].push_back(DamageText{font, damageText(damage)});
}

// The side counts from 1 here, while sideIndex and the arrays count from 0, hence the subtraction.
// Passing 0 would index before the arrays. One call shows at most one number.
void BattleScene::startDamageTextEff(int side) {
    std::deque<DamageText>& texts = m_damageTexts[side - 1];
    if (texts.empty()) return;
    // Copied before the pop, which destroys the queue's entry. The entry is gone even if the
    // checks below fail, so a number whose hero has no body on the screen is dropped and does not
    // block later ones.
    DamageText next = texts.front();
    texts.pop_front();
    CardBodyUI* body = m_roleHeads[side - 1].get();
    if (!body || !body->getParent()) return;
    LabelAtlas* number = LabelAtlas::create(next.text, next.font, kNumberWidth, kNumberHeight, '0');
    if (!number) return;
    number->setAnchorPoint(side == 1 ? Point(0, 0.5f) : Point(1, 0.5f));
    // The body sits under another parent, so its position goes through world space to become one
    // of the screen's own coordinates.
    Point at = convertToNodeSpace(body->getParent()->convertToWorldSpace(body->getPosition()));
    // On side 1 the number starts half a body width left of the body's position and grows to the
    // right: x 100 with width 80 gives 60. On side 2 it ends at the body's position and grows to
    // the left.
    if (side == 1) at.x -= body->getContentSize().width / 2;
    number->setPosition(at);
    number->setOpacity(0);
    addChild(number, 3);
    // The steps add up to 1.22 seconds: a short wait while invisible, a pop to double size and
    // back, a rest, then a rise of 50 and of 30 more while fading. Removal comes last, so the
    // label needs no other owner.
    number->runAction(Sequence::create(
        DelayTime::create(0.05f), FadeIn::create(0.02f), ScaleTo::create(0.15f, 2.0f),
        ScaleTo::create(0.3f, 1.0f), DelayTime::create(0.3f), MoveBy::create(0.2f, Point(0, 50)),
        Spawn::create(MoveBy::create(0.2f, Point(0, 30)), FadeOut::create(0.2f)), removeNode(number)));
}

void BattleScene::removeDamageTextEff(Node* node, void* data) {
    // The cast is unchecked, so the caller must pass a Node or null. The other argument is only
    // tested for null and is never itself removed.
    auto* child = static_cast<Node*>(data);
    if (!child) return;
    if (child->getParent()) {
        child->removeFromParentAndCleanup(true);
    } else if (node) {
        removeChild(child, true);
    }
}

// ---- Aim markers ----

void BattleScene::roleActiveLock(const std::shared_ptr<Role>& role) {
    // Both markers are moved and shown together; if either was not created, neither is touched.
    if (!role || !m_aimRing || !m_aimArrow) return;
    const Point at = bodyPosition(*role);
    // Repeating actions add up on a sprite, so without this stop a second lock would turn the ring
    // twice as fast.
    m_aimRing->stopAllActions();
    m_aimRing->setPosition(at);
    m_aimRing->setVisible(true);
    reorderChild(m_aimRing.get(), kMarkZ);
    // A quarter turn every 1.25 seconds, so a full turn takes 5.
    m_aimRing->runAction(RepeatForever::create(RotateBy::create(kAimTurnSeconds, 90)));
    m_aimArrow->stopAllActions();
    m_aimArrow->setPosition(at);
    m_aimArrow->setVisible(true);
    reorderChild(m_aimArrow.get(), kMarkZ);
    // One pulse lasts a second: 0.15 up to double size, 0.15 down to kAimScale, then 0.7 of rest.
    // It is a separate action from the rotation below because the two have different periods.
    m_aimArrow->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.15f, 2.0f), ScaleTo::create(0.15f, kAimScale), DelayTime::create(0.7f))));
    m_aimArrow->runAction(RepeatForever::create(RotateBy::create(kAimTurnSeconds, 90)));
}

// The role is ignored because one pair of markers serves the whole screen: hiding it clears the
// lock of whichever hero has it. The actions are stopped as well, so hidden sprites do no work.
void BattleScene::roleHideLock(const std::shared_ptr<Role>&) {
    for (Sprite* aim : {m_aimRing.get(), m_aimArrow.get()}) {
        if (!aim) continue;
        aim->setVisible(false);
        aim->stopAllActions();
    }
}

// ---- Hero panels ----

void BattleScene::updateRoleInfo(const std::shared_ptr<Role>& role) {
    if (!role) return;
    int side = sideIndex(*role);
    const int maxHp = role->getMaxHp();
    // Two ints of up to 11 characters each, the slash and the terminator need 24 bytes, so 48
    // leaves room to spare.
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d", role->m_hp, maxHp);
    if (m_labHp[side]) m_labHp[side]->setString(text);
    if (m_names[side]) m_names[side]->setString(role->m_name);
    if (m_attacks[side]) m_attacks[side]->setString(std::to_string(role->getDamage(0, 1.0f)));
    if (m_levels[side]) m_levels[side]->setString(std::to_string(role->getLevel()));
    // A hero without maximum HP shows an empty bar.
    float share = maxHp > 0 ? static_cast<float>(static_cast<double>(role->getHp()) / maxHp * 100) : 0;
    // The share is a percentage: 15 of 60 HP gives 25. It is computed in double because an integer
    // division would give 0 for any hero below full HP.
    if (m_hpBars[side]) m_hpBars[side]->setPercent(share);
}

void BattleScene::roleDie(const std::shared_ptr<Creature>& creature) {
    if (!creature) return;
    CardBodyUI* body = bodyOf(*creature);
    Sprite* picture = body ? body->GetBody() : nullptr;
    if (!picture) return;
    // Clears any tint first, so the death starts from the picture's plain colours.
    picture->setColor(kFull);
    body->dieCallBack();
    GameAnimationManager::PlayEffectOnce(body, kDeathEffect, 0, 0, 1.0f);
    // The picture is gone from sight after 1.1 seconds but stays in the body at zero opacity; it
    // is not removed here.
    picture->runAction(Sequence::create(DelayTime::create(0.9f), FadeOut::create(0.2f)));
}

// ---- Deaths, properties, summons, backups ----

void BattleScene::runCreatureDie(const std::shared_ptr<EV_CreatureDie>& ev) {
    std::shared_ptr<Battle> fight = battle();
    std::shared_ptr<Creature> unit = fight ? fight->findCreature(ev->creatureId, true) : nullptr;
    if (!unit) return;
    // The mask covers both kinds of card because a dying unit may be a creature or a hero.
    auto* card = dynamic_cast<CreatureCard*>(
        m_selectControl.findSelection(SECETION_CREATURE | SECETION_ROLE, unit->m_side, unit->m_objectId));
    if (card) card->die();
}

void BattleScene::endDie() {
    m_board->popNventCache(CNventCache::NC_CREATUREDIE, 0, nullptr);
}

void BattleScene::runPropertyChange(const std::shared_ptr<EV_PropertyChange>& ev) {
    std::shared_ptr<Battle> fight = battle();
    if (!fight) return;
    std::shared_ptr<Role> role = fight->findRole(ev->objId);
    if (!role) {
        std::shared_ptr<Creature> unit = fight->findCreature(ev->objId, false);
        if (!unit) return;
        // Creatures need only the new value and a redraw. The skill stealing handled further down
        // belongs to heroes, so this branch leaves early.
        unit->setProperty(ev->name, ev->value);
        if (CreatureCard* card = cardOf(unit)) card->updateCreatureInfo();
        return;
    }
    role->setProperty(ev->name, ev->value);
    if (CreatureCard* card = heroCardOf(*role)) card->updateCreatureInfo();
    if (ev->name != "m_skillSteal") return;

    // The slot belongs to the hero who may steal, although the mark is drawn on the enemy's skill
    // button. The old mark goes before anything else is decided, so repeated changes do not pile
    // up sprites, and a value of "0" just clears it.
    RefPtr<Sprite>& mark = m_stealMarks[role->m_side == 1 ? 0 : 1];
    if (mark) mark->removeFromParentAndCleanup(true);
    mark = nullptr;
    if (ev->value == "0") return;
    std::shared_ptr<Role> enemy = fight->getEnemyRole(role->m_objectId, 0);
    ActiveSelection* button =
        enemy ? m_selectControl.findSelection(SECETION_SKILL, enemy->m_side, 0) : nullptr;
    // An enemy whose skill entries are all empty gets no mark, since there is nothing to steal.
    bool skilled = enemy && std::any_of(enemy->m_skills.begin(), enemy->m_skills.end(),
                                        [](const auto& entry) { return entry.second != nullptr; });
    if (skilled && button && button->getParent()) {
        mark = Sprite::create();
        mark->setPosition(
            convertToNodeSpace(button->getParent()->convertToWorldSpace(button->getPosition())));
        mark->setScale(kStealMarkScale);
        addChild(mark.get(), kMarkZ);
        ActionInterval* play = GameAnimationManager::getInstance().getAnimation(kStealMarkAnimation, nullptr,
                                                                                mark.get(), nullptr);
        // The wait comes before the animation, so the mark first plays after two seconds and then
        // rests as long between plays.
        mark->runAction(RepeatForever::create(Sequence::create(DelayTime::create(kStealMarkWait), play)));
    }
    // Buttons are marked only during the stealing hero's own turn. hasSteal reads the role, so
    // this has to come after setProperty above.
    std::shared_ptr<Role> current = widget_client::currentRole();
    if (current && current->m_objectId == role->m_objectId && hasSteal(*role)) markStealButtons(role);
}

// The enemy's buttons show which of the skills the role may steal.
void BattleScene::markStealButtons(const std::shared_ptr<Role>& role) {
    bool tipped = false;
    forSideButtons(role->m_side == 1 ? 2 : 1, [&](SkillButton& button) {
        // markTips is called on the buttons in turn until one returns true, so at most one
        // succeeds. markStealSkill still runs for each button.
        if (!tipped) tipped = button.markTips(*role, true);
        button.markStealSkill(*role, true);
    });
}

// The summoned creature is placed as the server placed it; the copy runs no
// summon rules of its own.
void BattleScene::runSommon(const std::shared_ptr<NTF_Sommon>& ev) {
    std::shared_ptr<Battle> fight = battle();
    std::shared_ptr<Role> role = fight ? fight->findRole(ev->roleId) : nullptr;
    std::shared_ptr<Team> team = role ? fight->getTeam(role->m_side) : nullptr;
    const std::shared_ptr<Creature>& creature = ev->creature;
    // The slot indexes both the team's creatures and the screen's cards, so it must lie from 0 to
    // kSlots - 1 before either is touched. A missing battle, role or team ends here as well, since
    // each lookup passes null on.
    if (!team || !creature || ev->slot < 0 || ev->slot >= kSlots) {
        engine::log("summon of role %d into slot %d dropped", ev->roleId, ev->slot);
        return;
    }
    // A plain pointer: the creature does not keep the battle alive.
    creature->m_battle = fight.get();
    creature->m_side = team->m_side;
    creature->m_slot = ev->slot;
    team->m_creatures[ev->slot] = creature;
    if (Tutorial::getTutorialStep() == 39) Tutorial::onSetTutorial(this, 40);
    int side = sideIndex(*role);
    if (CreatureCard* card = m_creatures[side][ev->slot].get()) {
        // The card gets its creature before it plays the summon, and the team is filled before
        // both, so the card and the battle agree from the start.
        card->initCreature(creature, this, side == 1);
        card->onSommon();
    }
}

void BattleScene::runFriendBackup(const std::shared_ptr<EV_FriendBackup>&) {
    std::shared_ptr<Battle> fight = battle();
    std::shared_ptr<ClientLogic> logic = DC();
    if (!fight || !logic) return;
    std::vector<std::shared_ptr<Role>>& roles = fight->m_team1->m_roles;
    // Dropping the first role moves the next one to index 0, where other code looks for the
    // fighting hero. A team of one is left as it is, so it never becomes empty here.
    if (roles.size() > 1) roles.erase(roles.begin());
    initLeftRole(logic->getLocalRole());
}
