// Skill casting on the battle screen: the skill popup, stolen skills,
// target requests with their hints, and the cast presentation.
#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Battle/Team.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/BattleSceneSupport.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/BattleScene/SkillButton.h"
#include "Client/BattleScene/WidgetClient.h"
#include "Client/CommonUI/SkillDesc.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameAnimationManager.h"
#include "Model/GameRes.h"
#include "platform/actions/FadeIn.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/ScaleBy.h"
#include "platform/actions/ScaleTo.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/base/Log.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/LayoutReader.h"
#include "platform/touch/Touch.h"

using namespace engine;
using battle_scene::removeNode;

namespace {
const Point kSkillDescPosition(480, 350);
constexpr float kNoticeRise = 50;
constexpr const char* kChooseTarget = "qingxuanzemubiao.png";
constexpr const char* kSlotsFull = "zhaohuangeyimanzi.png";
constexpr int kCastBackground = 12082;
constexpr const char* kGameFont = "font/gameFont.fnt";
constexpr float kSpellScale = 0.6f;
constexpr float kNameScale = 1.2f;
constexpr float kPortraitOffset = 100;
constexpr float kPortraitSlide = 160;
constexpr float kNameRise = 50;
// stealSkillTouch tries the enemy's button indexes 0 to 9; an index without a button is skipped.
constexpr int kStolenButtons = 10;
// What a target request may ask for: creatures, heroes, skills, gems and
// empty slots.
constexpr int kTargetTypes =
    SECETION_CREATURE | SECETION_ROLE | SECETION_SKILL | SECETION_STONE | SECETION_EMPTY_SLOT;

// The touch is converted relative to the widget's anchor, so the rectangle is shifted by the same
// amount. A widget of 100 by 40 with a centred anchor covers -50 to 50 across and -20 to 20 up.
bool contains(const Node& widget, const Touch* touch) {
    const Point local = widget.convertTouchToNodeSpaceAR(touch);
    const Size size = widget.getContentSize();
    const Point anchor = widget.getAnchorPoint();
    return Rect(-size.width * anchor.x, -size.height * anchor.y, size.width, size.height)
        .containsPoint(local);
}
}  // namespace

// ---- The popup ----

void BattleScene::createSkillDesc() {
    // One popup is made on first need and reused until it is closed. Loading can fail, so callers
    // test m_skillDesc again after this call.
    if (m_skillDesc) return;
    m_skillDesc = SkillDesc::Load();
    if (!m_skillDesc) return;
    addChild(m_skillDesc.get());
    m_skillDesc->setPosition(kSkillDescPosition);
}

void BattleScene::viewSkill(const std::shared_ptr<Skill>& skill, int side) {
    std::shared_ptr<Role> local = widget_client::localRole();
    if (!skill || !local || !local->m_battle) return;
    createSkillDesc();
    if (!m_skillDesc) return;
    // The popup is told whose skill it shows: the local hero on their own side, otherwise their
    // enemy. It is opened in view mode, so onDescOk merely closes it and sends nothing.
    std::shared_ptr<Role> second =
        side == local->m_side ? local : local->m_battle->getEnemyRole(local->m_objectId, 0);
    m_skillDesc->setSkill(skill->m_id, local, second, kSkillDescView);
}

void BattleScene::preUseSkill(const std::shared_ptr<Skill>& skill) {
    if (!skill) return;
    createSkillDesc();
    if (!m_skillDesc) return;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> local = widget_client::localRole();
    std::shared_ptr<Battle> fight = battle();
    std::shared_ptr<Role> first = fight ? fight->m_team1->getRoleByIndex(0) : nullptr;
    std::shared_ptr<Role> second = fight ? fight->m_team2->getRoleByIndex(0) : nullptr;
    // With both heroes present, the local one must match one of them by object id, or there is no
    // owner and the popup is not filled. If either hero is missing, the local role stands as
    // owner.
    std::shared_ptr<Role> owner = local;
    if (first && second) {
        owner = nullptr;
        if (local && first->m_objectId == local->m_objectId)
            owner = first;
        else if (local && second->m_objectId == local->m_objectId)
            owner = second;
    }
    if (owner) m_skillDesc->setSkill(skill->m_id, local, owner, kSkillDescUse);
    // Mana is the battle's copy of the role's, which the server keeps up to date.
    std::shared_ptr<Role> caster = logic ? logic->getCurrentRole() : nullptr;
    // The hero whose turn it is decides whether the skill can be cast; the local role is only the
    // fallback.
    if (!caster) caster = local;
    bool castable = caster && skill->canCast(caster);
    // An uncastable skill can still be read: the button is disabled and the hint takes its place.
    // Both are set on each call because the popup may be reused from a castable skill.
    if (ControlButton* use = m_skillDesc->getOkButton()) use->setEnabled(castable);
    if (LabelBMFont* hint = m_skillDesc->getHint()) {
        if (!castable) hint->setString(GameRes::resGetUIMessage("DescLayer2", true));
        hint->setVisible(!castable);
    }
    onHideAutoArrowTips(1);
}

void BattleScene::onDescOk(int, int op) {
    if (op == kSkillDescView) {
        onDescClosed();
        return;
    }
    if (op != kSkillDescUse || !m_skillDesc) return;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> current = widget_client::currentRole();
    // Without a current role no request goes out, but the popup still closes. The skill id is read
    // from the popup, so the request must be filled before the popup is removed below.
    if (current) {
        auto use = REQ_UseSkill::create();
        use->roleId = current->m_objectId;
        use->skillId = m_skillDesc->getSkillId();
        logic->sentToServer(use);
    }
    // Unlike onDescClosed, this leaves the selection alone. runCastSpell resets it when the cast
    // of the locked button's skill comes in.
    m_skillDesc->removeFromParentAndCleanup(true);
    m_skillDesc = nullptr;
    if (Tutorial::getTutorialStep() == 38) Tutorial::onSetTutorial(this, 39);
}

// Closing without a cast also drops the selection. A second call finds no popup and changes
// nothing.
void BattleScene::onDescClosed() {
    if (!m_skillDesc) return;
    m_selectControl.reset();
    m_skillDesc->removeFromParentAndCleanup(true);
    m_skillDesc = nullptr;
}

// ---- Stolen skills ----

bool BattleScene::hasSteal(const Creature& role) const {
    return role.m_skillSteal >= 1;
}

// A player who may steal uses the enemy's buttons as their own.
bool BattleScene::stealSkillTouch(Touch* touch) {
    std::shared_ptr<Role> current = widget_client::currentRole();
    std::shared_ptr<Role> local = widget_client::localRole();
    std::shared_ptr<Battle> fight = battle();
    // Stealing needs the turn to belong to the local player and their hero to have the ability.
    // m_stealMode is worked out anew on each touch, so it falls back to false as soon as one
    // condition fails.
    if (!current || !hasSteal(*current) || !local || local->m_objectId != current->m_objectId || !fight) {
        m_stealMode = false;
        return false;
    }
    m_stealMode = true;
    std::shared_ptr<Role> enemy = fight->getEnemyRole(current->m_objectId, 0);
    // From here false means only that no button was hit; m_stealMode stays true, so the two
    // answers can differ.
    if (!enemy) return false;
    for (int index = 0; index < kStolenButtons; ++index) {
        auto* button =
            dynamic_cast<SkillButton*>(m_selectControl.findSelection(SECETION_SKILL, enemy->m_side, index));
        if (!button || !contains(*button, touch)) continue;
        // During the enemy's turn the button only shows the skill. Otherwise it opens the popup
        // from which the skill can be used.
        if (m_turnRoleId == enemy->m_objectId) {
            viewSkill(button->getSkill(), enemy->m_side);
        } else {
            preUseSkill(button->getSkill());
        }
        return true;
    }
    return false;
}

// ---- Target requests ----

void BattleScene::showNotice(const char* picture) {
    // The sprite is made once, placed a little above the middle and left invisible between
    // notices. Later calls only swap its picture and replay the effect.
    if (!m_noticeSprite) {
        m_noticeSprite = battle_scene::spriteOf(picture);
        addChild(m_noticeSprite.get());
        m_noticeSprite->setOpacity(0);
        const Size& size = getContentSize();
        m_noticeSprite->setPosition(size.width / 2, size.height / 2 + kNoticeRise);
    }
    battle_scene::showPicture(m_noticeSprite.get(), picture);
    // A notice that comes while another is running takes over at once; otherwise the old fade
    // would work against the new one.
    m_noticeSprite->stopAllActions();
    m_noticeSprite->runAction(
        Sequence::create(Spawn::create(FadeIn::create(0.2f), ScaleTo::create(0.2f, 1.2f)),
                         ScaleTo::create(0.2f, 1.0f), FadeOut::create(0.4f)));
}

void BattleScene::onEventSelectTarget(NTF_SelectTarget* ev) {
    std::shared_ptr<Role> local = widget_client::localRole();
    // Under automatic play the player is not asked, so neither the selection nor the notice
    // changes.
    if (local && local->m_autoPlay) return;
    // The type is a mask. A mix of known kinds passes, but zero or a single bit outside
    // kTargetTypes rejects the whole request.
    if (ev->targetType == 0 || (ev->targetType & ~kTargetTypes)) {
        engine::log("target request of type %d dropped: no such target", ev->targetType);
        return;
    }
    // The comparison is exact: only a request for an empty slot and nothing else is refused when
    // the side is full. A mask that also allows creatures goes on to the normal selection.
    if (ev->targetType == SECETION_EMPTY_SLOT && checkSummonSlot()) {
        // The locked item is released before the reset, while the control can still say which one
        // it is.
        if (ActiveSelection* locked = m_selectControl.getLocked()) locked->cancleLock();
        m_selectControl.reset();
        showNotice(kSlotsFull);
        return;
    }
    m_selectControl.setSelectControl(ev->targetType, ev->teamSelector, ev->mode);
    showNotice(kChooseTarget);
}

// True means that no slot is free, so the caller treats it as a refusal. A missing card does not
// count as free, and without a local role the side at index 0 is examined.
bool BattleScene::checkSummonSlot() {
    std::shared_ptr<Role> local = widget_client::localRole();
    int index = local ? sideIndex(*local) : 0;
    for (RefPtr<CreatureCard>& card : m_creatures[index]) {
        if (card && card->getSelectionType() == SECETION_EMPTY_SLOT) return false;
    }
    return true;
}

// ---- The cast ----

void BattleScene::runCastSpell(const std::shared_ptr<NTF_UseSkill>& ev) {
    auto* locked = dynamic_cast<SkillButton*>(m_selectControl.getLocked());
    // Only a lock on the skill now being cast is cleared; a lock on another button or on a card
    // stays.
    if (locked && locked->getSkill() && locked->getSkill()->m_id == ev->skillId) m_selectControl.reset();
    std::shared_ptr<Battle> fight = battle();
    std::shared_ptr<Creature> caster = fight ? fight->findCreature(ev->casterId, false) : nullptr;
    auto* card = caster ? dynamic_cast<CreatureCard*>(m_selectControl.findSelection(
                              SECETION_CREATURE | SECETION_ROLE, caster->m_side, caster->m_objectId))
                        : nullptr;
    // Without a card the cast cannot be shown, so its event is taken off the cache at once instead
    // of waiting.
    if (!card || !card->getCreature()) {
        endCastSpell();
        return;
    }
    std::shared_ptr<Creature> unit = card->getCreature();
    card->spellBeforeAttack(*ev);
    // The skill lookup may find nothing; runBattleCastSpell then returns without drawing.
    runBattleCastSpell(unit, unit->findSkill(ev->skillId, false), sideIndex(*unit) == 1);
}

void BattleScene::runBattleCastSpell(const std::shared_ptr<Creature>& creature,
                                     const std::shared_ptr<Skill>& skill, bool mirrored) {
    // The full presentation is for heroes. A creature's cast ends here, after its card has already
    // reacted in runCastSpell.
    if (!creature || !creature->isRole() || !skill) return;
    // Multiplies each horizontal offset, so one set of numbers serves both sides of the screen.
    const float dir = mirrored ? -1 : 1;
    const Size& size = getContentSize();
    const Point base(size.width / 2, size.height / 4);

    Sprite* back = Sprite::create();
    back->setAnchorPoint(Point(0.5f, 0));
    back->setPosition(base);
    back->setOpacity(0);
    addChild(back, 1);
    ActionInterval* glow =
        GameAnimationManager::getInstance().getAnimation(kCastBackground, nullptr, back, nullptr);
    // Background, portrait and name are each removed by their own sequence, so they may overlap
    // with those of another cast.
    back->runAction(Sequence::create(FadeIn::create(0.1f), glow, removeNode(back)));

    Sprite* portrait = battle_scene::spriteOf(creature->m_pic + "_skill.png");
    portrait->setAnchorPoint(Point(0.5f, 0));
    // On a screen 960 wide the left hero's portrait starts at x 380, slides to 220 and drifts to
    // 218. Mirrored, it goes from 580 to 740 and 742.
    portrait->setPosition(base + Point(-kPortraitOffset * dir, 0));
    portrait->setFlipX(mirrored);
    portrait->setOpacity(0);
    addChild(portrait, 1);
    portrait->runAction(Sequence::create(FadeIn::create(0.1f),
                                         MoveBy::create(0.3f, Point(-kPortraitSlide * dir, 0)),
                                         MoveBy::create(0.7f, Point(-2 * dir, 0)), removeNode(portrait)));

    LabelBMFont* name = LabelBMFont::create(skill->m_name, kGameFont);
    name->setColor(Color3B{255, 255, 255});
    name->setPosition(base + Point(0, kNameRise));
    name->setScale(kNameScale);
    name->setOpacity(0);
    addChild(name, 1);
    // ScaleBy multiplies while ScaleTo sets: the name grows from 1.2 to 1.68 and then settles at
    // 1.3.
    name->runAction(Sequence::create(FadeIn::create(0.1f), ScaleBy::create(0.3f, 1.4f),
                                     ScaleTo::create(0.7f, 1.3f), removeNode(name)));

    // A skill aimed at an empty slot gets no spell animation at the caster.
    if (skill->m_targetKind != SECETION_EMPTY_SLOT) {
        if (Node* spell = LoadSpell(Selector<>(this, &BattleScene::finishSpell))) {
            spell->setPosition(bodyPosition(*creature));
            addChild(spell, 1);
        }
    }
    // The pause comes last, when the sprites and their actions are already in place.
    if (Tutorial::getTutorialStep() == 0) {
        Tutorial::onSetTutorial(this, 1);
        pauseForTutorial();
    }
}

// Returns a node that is not on the screen yet; the caller places and adds it. It is also noted in
// m_spells, because the callback does not say which spell has finished.
Node* BattleScene::LoadSpell(const Selector<>& callback) {
    LayoutReader* reader = LayoutReader::create();
    Node* spell = reader->readNodeGraphFromFile("spell2");
    if (!spell) return nullptr;
    spell->setScale(kSpellScale);
    if (AnimationManager* timelines = AnimationManager::ofNode(spell))
        timelines->setAnimationCompletedCallback(callback);
    m_spells.push_back(spell);
    return spell;
}

void BattleScene::finishSpell() {
    if (m_spells.empty()) return;
    // Each spell is loaded from the same layout, so the one started first is taken to be the one
    // that has finished. The local reference keeps the node alive after the pop until it has been
    // removed.
    RefPtr<Node> oldest = m_spells.front();
    m_spells.pop_front();
    if (AnimationManager* timelines = AnimationManager::ofNode(oldest.get()))
        timelines->clearAnimationCompletedCallback();
    oldest->removeFromParentAndCleanup(true);
}

// Takes the cast event off the board's cache, and moves the tutorial on only from step 30.
void BattleScene::endCastSpell() {
    m_board->popNventCache(CNventCache::NC_USESKILL, 0, nullptr);
    if (Tutorial::getTutorialStep() == 30) Tutorial::onSetTutorial(this, 31);
}
