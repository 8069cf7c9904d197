// Mana gains and status effects on the battle screen: each eliminated
// group's mana flight, the bars and buttons that follow the server's mana,
// and effects added, triggered and removed.
#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Battle/SkillEffect.h"
#include "Battle/Team.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/BattleSceneSupport.h"
#include "Client/BattleScene/BattleSound.h"
#include "Client/BattleScene/BuffView.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/BattleScene/MpBar.h"
#include "Client/BattleScene/SkillButton.h"
#include "Client/BattleScene/WidgetClient.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameAnimationManager.h"
#include "Model/GameRes.h"
#include "platform/actions/EaseBackIn.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/MoveTo.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/text/LabelAtlas.h"

using namespace engine;
using battle_scene::removeNode;

namespace {
constexpr int kGray = 0x10000;
constexpr int kNumberWidth = 44;
constexpr int kNumberHeight = 70;
constexpr int kFlightZ = 3;
constexpr int kEffectZ = 1;
// Groups above three stones give an extra move.
constexpr int kExtraMoveStones = 3;
constexpr const char* kExtraMove = "n_lianxvxingdongzi.png";
// checkManaTutorial acts at these two steps only and moves each on by one: 29 to 30 and 37 to 38.
constexpr int kFirstSkillStep = 29;
constexpr int kSecondSkillStep = 37;

struct ManaColour {
    int colour;
    const char* particles;
    const char* font;
    const char* hint;
};
// The keys are the colour values the events carry. Each is a different single bit, far too sparse
// for an array index, so colourOf searches the rows.
const ManaColour kColours[] = {
    {0x1000, "effect/MagicEng/Eng_G.plist", "font/number_g.png", "green.png"},
    {0x1000000, "effect/MagicEng/Eng_W.plist", "font/number_w.png", "yellow.png"},
    {0x10000000, "effect/MagicEng/Eng_BK.plist", "font/number_bk.png", "purple.png"},
    {0x1, "effect/MagicEng/Eng_R.plist", "font/number_r.png", "red.png"},
    {0x100, "effect/MagicEng/Eng_B.plist", "font/number_b.png", "blue.png"},
};
constexpr const char* kPlainFont = "font/number.png";

// The result points into the constant table, so it stays valid for the whole run. A colour without
// a row, kGray among them, gives null, and callers must check for it.
const ManaColour* colourOf(int colour) {
    for (const ManaColour& entry : kColours) {
        if (entry.colour == colour) return &entry;
    }
    return nullptr;
}

// Climbs 50 units in 0.5 seconds, then 30 more while fading for 0.3, and removes the node at the
// end, so nobody else has to clean it up.
Action* riseAndFade(Node* node) {
    return Sequence::create(MoveBy::create(0.5f, Point(0, 50)),
                            Spawn::create(MoveBy::create(0.3f, Point(0, 30)), FadeOut::create(0.3f)),
                            removeNode(node));
}
}  // namespace

// ---- Mana ----

void BattleScene::onEventS2CManachange(EV_ManaChange* ev) {
    std::shared_ptr<Battle> fight = battle();
    std::shared_ptr<Role> role = fight ? fight->findRole(ev->roleId) : nullptr;
    if (!role) return;
    // The event carries new totals, not differences: a colour at 3 that arrives as 5 becomes 5.
    // Colours the event leaves out keep their old amount.
    for (const auto& [colour, amount] : ev->mana) role->m_mana[colour] = amount;
    if (MpBar* bar = m_mpBars[sideIndex(*role)].get()) bar->updateMana(*role);
    std::shared_ptr<Role> current = widget_client::currentRole();
    if (current && current->m_objectId == role->m_objectId && hasSteal(*role)) markStealButtons(role);
    bool tipped = false;
    forSideButtons(role->m_side, [&](SkillButton& button) {
        button.updateMana(*role);
        // Buttons are asked in turn until one reports a tip, so one mana change yields at most
        // one. The buttons after it still get their mana and steal mark updated.
        if (!tipped) tipped = button.markTips(*role, false);
        button.markStealSkill(*role, false);
    });
    checkManaTutorial(*role);
}

// The tutorial steps that wait for the mana of the class's first and
// second skill.
void BattleScene::checkManaTutorial(const Role& role) {
    int step = Tutorial::getTutorialStep();
    if (role.m_summonLevel != 0 || (step != kFirstSkillStep && step != kSecondSkillStep)) return;
    // Skill ids are the class times 100 plus the skill's number. Class 3 looks for 301 at step 29
    // and 302 at step 37; a type outside 1 to 5 counts as class 0 and looks for 1 or 2.
    int cls = role.m_type >= 1 && role.m_type <= 5 ? role.m_type : 0;
    std::shared_ptr<Skill> skill = role.findSkill(cls * 100 + (step == kFirstSkillStep ? 1 : 2), true);
    if (!skill) return;
    for (const auto& [colour, amount] : skill->m_costs) {
        auto held = role.m_mana.find(colour);
        if (held != role.m_mana.end() && held->second >= amount) {
            Tutorial::onSetTutorial(this, step + 1);
            return;
        }
    }
}

void BattleScene::runEliminate(const Point& point) {
    // State 1 means runHint has a hint on show. The elimination takes it down and returns to state
    // 2 with the idle time at zero, so the full delay must pass before the next hint.
    if (m_hintState == 1) {
        m_board->endEliminateTip();
        m_hintState = 2;
        m_idleTime = 0;
    }
    const Point world = m_board->convertToWorldSpace(point);
    // The hint is handled above in any case; without a waiting notice there is simply no mana to
    // show.
    if (m_eliminates.empty()) return;
    std::shared_ptr<EV_Eliminate> notice = m_eliminates.front();
    m_eliminates.pop_front();
    // Tested before the gray check, so a gray group of 4 still shows the extra move text although
    // it has no mana flight. A group of 3 does not.
    if (notice->count > kExtraMoveStones) showContinuousAction(world, true);
    if (notice->colour == kGray) return;
    showManaFlight(*notice, world);
}

void BattleScene::showManaFlight(const EV_Eliminate& notice, const Point& world) {
    const Point from = convertToNodeSpace(world);
    const ManaColour* colour = colourOf(notice.colour);
    const Point target = getManaIconPosition(notice.colour);
    // An x below -1000 counts as having no icon to fly to. The particles are then left out, but
    // the number still rises from the eliminated group.
    if (colour && target.x >= -1000) {
        if (ParticleSystem* particles = ParticleSystem::create(colour->particles)) {
            particles->setPosition(from);
            addChild(particles, kFlightZ);
            particles->runAction(
                Sequence::create(EaseBackIn::create(MoveTo::create(0.5f, convertToNodeSpace(target))),
                                 FadeOut::create(0.3f), removeNode(particles)));
        }
    }
    // The font picture is cut into cells of 44 by 70 starting at '0'. A colour without a row falls
    // back to the plain font.
    LabelAtlas* number = LabelAtlas::create(std::to_string(notice.mana), colour ? colour->font : kPlainFont,
                                            kNumberWidth, kNumberHeight, '0');
    if (!number) return;
    number->setPosition(from);
    addChild(number, kFlightZ);
    number->runAction(riseAndFade(number));
}

void BattleScene::showContinuousAction(const Point& point, bool worldSpace) {
    // With worldSpace false the point is in the board's coordinates. Both cases go through world
    // space, because the text is added to this scene and not to the board.
    const Point world = worldSpace ? point : m_board->convertToWorldSpace(point);
    Sprite* text = battle_scene::spriteOf(kExtraMove);
    text->setPosition(convertToNodeSpace(world) + Point(0, 50));
    addChild(text, kFlightZ);
    text->runAction(riseAndFade(text));
}

// ---- Effects ----

bool BattleScene::runAddEffect(const std::shared_ptr<NTF_AddEffect>& ev) {
    std::shared_ptr<Battle> fight = battle();
    std::shared_ptr<Creature> target = fight ? fight->findCreature(ev->targetId, false) : nullptr;
    if (!target) return false;
    // Effect data is read only when the target does not hold the effect yet. A repeat of the same
    // id keeps the existing object and just gets the new stack count below.
    if (!target->findEffect(ev->effectId)) {
        TiXmlElement* data = GameRes::resFindEffectData(ev->effectId);
        if (!data) return false;
        auto effect = std::make_shared<SkillEffect>();
        effect->import(data);
        target->m_effects[ev->effectId] = effect;
    }
    target->setEffectMutiple(ev->effectId, ev->stacks);
    std::shared_ptr<SkillEffect> effect = target->findEffect(ev->effectId);
    if (CreatureCard* card = cardOf(target)) {
        card->refreshBuff();
        if (card->getCreature() && card->getCreature()->findEffect(ev->effectId))
            card->effAction(effect->m_addAnimation);
    }
    if (!effect->m_addsoundeff.empty()) playBattleEffect(effect->m_addsoundeff);
    endAddEffect();
    return true;
}

void BattleScene::endAddEffect() {
    m_board->popNventCache(CNventCache::NC_ADDEFFECT, 0, nullptr);
}

// The server has run the effect's removal; the copy only forgets it.
void BattleScene::runRemoveEffect(const std::shared_ptr<NTF_RemoveEffect>& ev) {
    std::shared_ptr<Battle> fight = battle();
    std::shared_ptr<Creature> unit = fight ? fight->findCreature(ev->creatureId, true) : nullptr;
    if (!unit) return;
    int animation = 0;
    if (std::shared_ptr<SkillEffect> effect = unit->findEffect(ev->effectId)) {
        effect->m_stacks = ev->stacks;
        // Read before the erase below, since the effect object may go away with the map entry
        // while its animation id is still needed to find the sprites.
        animation = effect->m_addAnimation;
    }
    // Stacks in the event are what remains: 2 keeps the effect with a count of 2, while 0 drops it
    // from the unit.
    if (ev->stacks <= 0) unit->m_effects.erase(ev->effectId);
    if (CreatureCard* card = cardOf(unit)) {
        if (animation > 0) card->removeChildByTag(animation);
        card->refreshBuff();
    }
    // effAction puts a hero's looping sprite directly on the scene with the animation id as its
    // tag, and that tag is how it is found here.
    if (unit->isRole() && animation > 0) removeChildByTag(animation);
}

void BattleScene::runTrigerEffect(const std::shared_ptr<NTF_TrigerEffect>& ev) {
    std::shared_ptr<Battle> fight = battle();
    std::shared_ptr<Creature> unit = fight ? fight->findCreature(ev->creatureId, false) : nullptr;
    CreatureCard* card = cardOf(unit);
    if (card && card->getCreature()) card->effTriger(ev->effectId);
}

void BattleScene::runTrigerAwake(const std::shared_ptr<NTF_TrigerAwake>& ev) {
    std::shared_ptr<Battle> fight = battle();
    std::shared_ptr<Creature> unit = fight ? fight->findCreature(ev->creatureId, false) : nullptr;
    CreatureCard* card = cardOf(unit);
    if (card && card->getCreature()) card->awakeTriger(ev->creatureId, unit->m_awake);
}

// Plays an effect animation on a hero's body; other creatures are turned away. A one-shot sprite
// removes itself after playing, while a looping one gets a tag and stays until runRemoveEffect
// takes it off.
void BattleScene::effAction(const std::shared_ptr<Creature>& creature, int animation) {
    if (!creature || !creature->isRole() || animation <= 0) return;
    const Point at = bodyPosition(*creature);
    Sprite* sprite = Sprite::create();
    sprite->setPosition(at);
    sprite->setFlipX(sideIndex(*creature) == 1);
    bool loop = false;
    ActionInterval* play =
        GameAnimationManager::getInstance().getAnimation(animation, nullptr, sprite, &loop);
    if (!loop) {
        addChild(sprite, kEffectZ);
        sprite->runAction(Sequence::create(play, removeNode(sprite)));
        return;
    }
    // A looping effect already shown on this hero keeps its one sprite.
    for (Node* child : getChildren()) {
        // The position is compared as well as the tag, because both heroes can carry the same
        // looping effect at the same time.
        if (child->getTag() == animation && child->getPosition() == at) return;
    }
    addChild(sprite, kEffectZ, animation);
    sprite->runAction(RepeatForever::create(play));
}

void BattleScene::refreshBuff(const std::shared_ptr<Role>& role) {
    if (!role) return;
    int side = sideIndex(*role);
    int shown = 0;
    for (const auto& [id, effect] : role->m_effects) {
        // Only effects with a nonzero m_isBuff take a slot, in the order of m_effects, and those
        // beyond kHeroBuffs are left out. With two such effects, slots 0 and 1 are filled and the
        // loop below hides the rest.
        if (!effect || effect->m_isBuff == 0 || shown >= kHeroBuffs) continue;
        if (BuffView* view = m_buffs[side][shown].get()) {
            view->setVisible(true);
            view->UpdateEffect(effect);
        }
        ++shown;
    }
    for (int i = shown; i < kHeroBuffs; ++i) {
        if (m_buffs[side][i]) m_buffs[side][i]->setVisible(false);
    }
}

void BattleScene::setTutorialHint2(int colour) {
    const ManaColour* entry = colourOf(colour);
    if (entry && m_tutorialHints[1]) battle_scene::showPicture(m_tutorialHints[1].get(), entry->hint);
}
