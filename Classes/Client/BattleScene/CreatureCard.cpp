/*
 * Drives one battle slot or list card: it binds layout nodes, fills them from a Creature or card
 * data, and plays attacks, hits, buffs and death. Load reads the layout, onNodeLoaded builds the
 * number labels and aim sprites, and initCreature puts a unit in the slot until clearCreature
 * empties it. An attack queues a damage record on the target, plays its animation, then calls the
 * target's beAttackCallBack and the host's endAttack. The target pops the record, and update
 * releases the resulting damage numbers one at a time. For heroes, several of these steps are also
 * passed to the host.
 */
#include "Client/BattleScene/CreatureCard.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>

#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Battle/SkillEffect.h"
#include "Client/BattleScene/BattleSound.h"
#include "Client/BattleScene/BuffView.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/HpBar.h"
#include "Client/BattleScene/IBattleWidgetHost.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CommonUI/StrokeLabel.h"
#include "Client/GameAnimationManager.h"
#include "Model/CardData.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/CallFuncN.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/FadeIn.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/MoveTo.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/RotateBy.h"
#include "platform/actions/ScaleTo.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/layout/MemberBinding.h"

using namespace engine;

namespace {
constexpr const char* kSource = "jni/Classes/Client/BattleScene/CreatureCard";
constexpr const char* kNumberFont = "font/number.png";
constexpr const char* kGameFont = "font/gameFont.fnt";
constexpr const char* kHealFont = "font/number_g.png";
constexpr const char* kDamageFont = "font/number_r.png";
constexpr int kAimZ = 3;
constexpr float kAimScale = 1.5f;
constexpr float kAimTurnSeconds = 1.25f;
constexpr float kFloatRise = 30;
constexpr float kAwakeGlowScale = 1.5f;
// The projectile that opens the casting circle.
constexpr int kCircleProjectile = 12019;
constexpr int kMeleeHit = 12061;
constexpr int kDeathEffect = 20007;
// Index: awake level - 1, so level 2 glows with 20009.
constexpr int kAwakeGlows[] = {20008, 20009, 20010};
constexpr float kProjectileGap = 40;
constexpr float kListRowY = 51;

// In this and the following name tables the position is the index of the member bound to that
// name: "eff3" goes to m_eff[2]. Reordering a table would swap nodes on the card.
constexpr const char* kBuffNames[CreatureCard::kBuffSlots] = {"eff1", "eff2", "eff3", "eff4"};
constexpr const char* kPentacleBackNames[CreatureCard::kPips] = {
    "sprCardPentacleBack1", "sprCardPentacleBack2", "sprCardPentacleBack3", "sprCardPentacleBack4",
    "sprCardPentacleBack5"};
constexpr const char* kPentacleNames[CreatureCard::kPips] = {
    "sprCardPentacle1", "sprCardPentacle2", "sprCardPentacle3", "sprCardPentacle4", "sprCardPentacle5"};
constexpr const char* kStaminaBackNames[CreatureCard::kPips] = {"sprCardStaminaBack1", "sprCardStaminaBack2",
                                                                "sprCardStaminaBack3", "sprCardStaminaBack4",
                                                                "sprCardStaminaBack5"};
constexpr const char* kStaminaNames[CreatureCard::kPips] = {
    "sprCardStamina1", "sprCardStamina2", "sprCardStamina3", "sprCardStamina4", "sprCardStamina5"};

struct ClassPictures {
    const char* race;
    const char* raceUp;
};
// Index: class - 1; any class outside 1-5 shows the first row.
const ClassPictures kClasses[] = {
    {"pai_huang.png", "taiyang.png"}, {"pai_hong.png", "huo.png"}, {"pai_lan.png", "shuidi.png"},
    {"pai_lv.png", "shuye.png"},      {"pai_zi.png", "kulou.png"},
};
constexpr const char* kCardBack = "huangdi.png";

struct RarityPictures {
    const char* kuang;
    const char* lvBar;
    const char* lvBarDi;
};
const RarityPictures kRarities[] = {
    {"baika.png", "n_Pz_hui.png", "n_Pz1_hui.png"},     {"lvka.png", "n_Pz_lve.png", "n_Pz1_lve.png"},
    {"lanka.png", "n_Pz_lan.png", "n_Pz1_lan.png"},     {"zika.png", "n_Pz_zi.png", "n_Pz1_zi.png"},
    {"chengka.png", "n_Pz_chen.png", "n_Pz1_chen.png"},
};
// Index: star rating - 1. updateRare prints the entry behind an X, so a rating of 3 reads X1.5.
const char* const kRareValues[] = {"1", "1.2", "1.5", "2", "3"};

// A picture that is not found leaves the sprite's present frame in place, and an unbound sprite is
// skipped, so callers need no null test.
void showFrame(Sprite* sprite, const std::string& picture) {
    if (!sprite) return;
    if (SpriteFrame* frame = findFrame(picture)) sprite->setDisplayFrame(frame);
}

void setShown(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

Action* call(std::function<void()> function) {
    return CallFunc::create(Selector<>(std::move(function)));
}

// Ends an action sequence by taking its node out of the scene.
Action* removeSelf() {
    return CallFuncN::create(Selector<Node*>(
        std::function<void(Node*)>([](Node* node) { node->removeFromParentAndCleanup(true); })));
}

// Measured in the node's own unscaled space, which is what children added to it use: a 100 by 140
// node gives (50, 70).
Point centreOf(const Node* node) {
    const Size size = node->getContentSize();
    return Point(size.width / 2, size.height / 2);
}
}  // namespace

CreatureCard* CreatureCard::create() {
    return engine::create<CreatureCard>();
}

// Builds a card from the layout "Card". The cast gives null when the layout cannot be read or its
// root is another type, so callers must test the result. create alone gives a card with none of
// its layout nodes bound.
CreatureCard* CreatureCard::Load() {
    LayoutReader* reader = LayoutReader::create();
    auto* card = dynamic_cast<CreatureCard*>(reader->readNodeGraphFromFile("Card"));
    if (card) card->setReader(reader);
    return card;
}

bool CreatureCard::init() {
    if (!ActiveSelection::init()) return false;
    // Turns on the per-frame update, which feeds out the queued damage numbers and drives the hp
    // bar's updateSubBar.
    scheduleUpdate();
    return true;
}

CreatureCard::~CreatureCard() {
    if (m_aimRing) m_aimRing->removeFromParentAndCleanup(true);
    if (m_aimArrow) m_aimArrow->removeFromParentAndCleanup(true);
    unscheduleUpdate();
}

void CreatureCard::setAnimationManager(AnimationManager* manager) {
    m_animationManager = manager;
}

void CreatureCard::setReader(LayoutReader* reader) {
    m_reader = reader;
}

// The names are those used in the layout and must match it exactly. A name that matches no binding
// ends in false, and the member concerned stays null, which reportMissingNodes later logs.
bool CreatureCard::assignMember(Ref*, const std::string& memberName, Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "kapaiDI", m_kapaiDI);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "kuang", m_kuang);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "pai", m_pai);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "role", m_role);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labHp", m_labHp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labAttack", m_labAttack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labLv", m_labLv);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "hpBar", m_hpBar);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "race", m_race);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "race_up", m_raceUp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "LvBar", m_lvBar);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "LvBarDi", m_lvBarDi);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "nameBar", m_nameBar);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "magicCast", m_magicCast);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "colorBoard", m_colorBoard);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "xueFrame", m_xueFrame);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "spHp", m_spHp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "spAttack", m_spAttack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMRare", m_labBMRare);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMRareNum", m_labBMRareNum);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMName", m_labBMName);
    for (int i = 0; i < kBuffSlots; ++i) {
        ENGINE_BIND_MEMBER(kSource, memberName, node, kBuffNames[i], m_eff[i]);
    }
    // Every other name of the card starts otherwise; most bindings skip the loop.
    if (memberName.compare(0, 7, "sprCard") != 0) return false;
    // Names shorter than seven letters also fail the prefix test above, since compare clamps its
    // count to the string's length. Only the pip names get this far, at up to four comparisons per
    // round.
    for (int i = 0; i < kPips; ++i) {
        ENGINE_BIND_MEMBER(kSource, memberName, node, kPentacleBackNames[i], m_pentacleBack[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, kPentacleNames[i], m_pentacle[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, kStaminaBackNames[i], m_staminaBack[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, kStaminaNames[i], m_stamina[i]);
    }
    return false;
}

// Logs the name of each unbound node and changes nothing; loading goes on, and most code using
// these members tests for null.
void CreatureCard::reportMissingNodes() const {
    // A plain const void* lets nodes of different classes share one table, as only null or not
    // null matters here.
    struct Named {
        const char* name;
        const void* bound;
    };
    const Named nodes[] = {
        {"kapaiDI", m_kapaiDI.get()},
        {"kuang", m_kuang.get()},
        {"pai", m_pai.get()},
        {"role", m_role.get()},
        {"labHp", m_labHp.get()},
        {"labAttack", m_labAttack.get()},
        {"labLv", m_labLv.get()},
        {"hpBar", m_hpBar.get()},
        {"race", m_race.get()},
        {"race_up", m_raceUp.get()},
        {"LvBar", m_lvBar.get()},
        {"LvBarDi", m_lvBarDi.get()},
        {"nameBar", m_nameBar.get()},
        {"magicCast", m_magicCast.get()},
        {"colorBoard", m_colorBoard.get()},
        {"xueFrame", m_xueFrame.get()},
        {"spHp", m_spHp.get()},
        {"spAttack", m_spAttack.get()},
        {"labBMRare", m_labBMRare.get()},
        {"labBMRareNum", m_labBMRareNum.get()},
        {"labBMName", m_labBMName.get()},
    };
    for (const Named& node : nodes) {
        if (!node.bound) log("%s function:%s line:%d", kSource, node.name, __LINE__);
    }
    for (int i = 0; i < kBuffSlots; ++i) {
        if (!m_eff[i]) log("%s function:%s line:%d", kSource, kBuffNames[i], __LINE__);
    }
    for (int i = 0; i < kPips; ++i) {
        const Named pips[] = {{kPentacleBackNames[i], m_pentacleBack[i].get()},
                              {kPentacleNames[i], m_pentacle[i].get()},
                              {kStaminaBackNames[i], m_staminaBack[i].get()},
                              {kStaminaNames[i], m_stamina[i].get()}};
        for (const Named& pip : pips) {
            if (!pip.bound) log("%s function:%s line:%d", kSource, pip.name, __LINE__);
        }
    }
}

void CreatureCard::onNodeLoaded(Node*, NodeLoader*) {
    reportMissingNodes();
    // Labels go under m_pai when it is bound, so hiding m_pai in clearCreature hides the numbers
    // and the name with it.
    Node* content = m_pai ? m_pai.get() : this;
    struct Number {
        // A reference to the member's own RefPtr, so the assignment in the loop below fills
        // m_hpNumber and its siblings and not a temporary.
        RefPtr<LabelAtlas>& label;
        Node* placeholder;
    };
    for (Number number : {Number{m_hpNumber, m_labHp.get()}, Number{m_attackNumber, m_labAttack.get()},
                          Number{m_levelNumber, m_labLv.get()}}) {
        // The layout node only marks a place: the digit label takes over its position and anchor,
        // and the marker is hidden. Without a marker the label stays at its default position.
        number.label = LabelAtlas::create("", kNumberFont, 22, 35, '0');
        if (number.placeholder) {
            number.label->setPosition(number.placeholder->getPosition());
            number.label->setAnchorPoint(number.placeholder->getAnchorPoint());
            number.placeholder->setVisible(false);
        }
        content->addChild(number.label.get());
    }
    m_nameLabel = StrokeLabel::create("", "SimHei", 18, 1, Color3B::black());
    m_nameLabel->setColor(Color3B::white());
    if (m_labBMName) {
        m_nameLabel->setPosition(m_labBMName->getPosition());
        m_labBMName->setVisible(false);
    }
    content->addChild(m_nameLabel.get());
    if (m_colorBoard) m_colorBoard->setPositionX(m_colorBoard->getPositionX() * getScaleX());
    // Pips start hidden; updatePentacle and updateStamina reveal the ones they need.
    for (int i = 0; i < kPips; ++i) {
        setShown(m_pentacleBack[i].get(), false);
        setShown(m_pentacle[i].get(), false);
        setShown(m_staminaBack[i].get(), false);
        setShown(m_stamina[i].get(), false);
    }
    if (m_labBMRare) {
        m_labBMRare->setString(GameRes::resGetUIMessage("Card1"));
        m_labBMRare->setVisible(false);
    }
    setShown(m_labBMRareNum.get(), false);
    // A missing frame still yields an empty sprite, so both pointers are set once this has run.
    // activeSelect and disactiveSelect use them without a null test and so depend on it. They are
    // children of the card and not of m_pai, which lets them show over an empty slot, where m_pai
    // is hidden.
    for (RefPtr<Sprite>* aim : {&m_aimRing, &m_aimArrow}) {
        SpriteFrame* frame = findFrame(aim == &m_aimRing ? "n_miaozhunquan.png" : "n_miaozhunjian.png");
        *aim = frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create();
        (*aim)->setVisible(false);
        (*aim)->setScale(kAimScale);
        addChild(aim->get(), kAimZ);
    }
}

// Gives null for an empty slot and for an ordinary unit, so callers use it as the test for "is a
// hero". The static cast relies on isRole being true for Role objects alone.
std::shared_ptr<Role> CreatureCard::heroOfCard() const {
    if (!m_creature || !m_creature->isRole()) return nullptr;
    return std::static_pointer_cast<Role>(m_creature);
}

void CreatureCard::initCreature(const std::shared_ptr<Creature>& creature, IBattleWidgetHost* host,
                                bool mirrored) {
    if (!creature) return;
    // A clear still pending from the slot's last death would empty the new unit.
    unschedule(&CreatureCard::onClearTimer);
    m_floatingTextCount = 0;
    // Host and creature are stored before the update calls at the end, since those read both
    // members; moving the calls up would draw the previous unit or nothing.
    m_battleScene = host;
    m_type = creature->isRole() ? SECETION_ROLE : SECETION_CREATURE;
    m_side = creature->m_side;
    // While a unit is present the index is its object id; clearCreature puts the slot number back.
    m_index = creature->m_objectId;
    m_creature = creature;
    m_mirrored = mirrored;
    setShown(m_pai.get(), true);
    // Hides the card's own sprite, which shows the empty slot picture; clearCreature sets it to
    // 255 again.
    setOpacity(0);
    if (m_role) m_role->updatyBody(creature->m_pic + ".png", mirrored);
    if (m_hpBar)
        m_hpBar->initHpBar("n_kapaixue.png", mirrored, mirrored, "n_kapaixuehong.png", "n_kapaixueqing.png");
    updateCreatureInfo();
    updateClass(creature->m_type);
    refreshBuff();
    SetKuang(creature->m_star);
    updateAwake();
}

// The slot is kept apart from m_index because initCreature overwrites the index, and clearCreature
// needs the slot number to restore it.
void CreatureCard::bindSelection(int side, int slot) {
    m_side = side;
    m_slot = slot;
    m_index = slot;
}

void CreatureCard::clearCreature() {
    // Also reached by direct calls, so a timer left by die is cancelled here and cannot clear the
    // slot a second time.
    unschedule(&CreatureCard::onClearTimer);
    m_type = SECETION_EMPTY_SLOT;
    m_creature.reset();
    setShown(m_pai.get(), false);
    m_index = m_slot;
    m_picName = "sommon";
    showFrame(this, "sommon.png");
    setOpacity(255);
    // Looping effects never end by themselves. Each was tagged in effAction, and the tags recorded
    // there are the way to find and remove them now.
    for (const auto& [id, tag] : m_effectAnimations) removeChildByTag(tag, true);
    m_effectAnimations.clear();
    if (m_role) GameAnimationManager::HideLightEffect(m_role.get());
}

// Redraws hp, attack, level and name from the creature's present values, so the model has to be
// changed before this is called. For a hero the host's panel is refreshed as well.
void CreatureCard::updateCreatureInfo() {
    if (!m_creature) return;
    if (std::shared_ptr<Role> hero = heroOfCard(); hero && m_battleScene) m_battleScene->updateRoleInfo(hero);
    const int hp = m_creature->getHp();
    const int maxHp = m_creature->getMaxHp();
    if (m_hpNumber) m_hpNumber->setString(std::to_string(hp));
    // No share of a maximum of 0 or less.
    if (m_hpBar) m_hpBar->setPercent(maxHp > 0 ? hp * 100.0f / maxHp : 0);
    if (m_attackNumber) m_attackNumber->setString(std::to_string(m_creature->getDamage(0, 1.0f)));
    if (m_levelNumber) m_levelNumber->setString(std::to_string(m_creature->getLevel()));
    // The summon level decides which of the two labels receives the name, but both end hidden.
    // updatePentacle is what shows labBMName, so calling this method after it hides the name
    // again.
    if (m_creature->m_summonLevel != 0) {
        if (m_labBMName) m_labBMName->setString(m_creature->m_name);
    } else if (m_nameLabel) {
        m_nameLabel->setString(m_creature->m_name);
    }
    setShown(m_labBMName.get(), false);
    setShown(m_nameLabel.get(), false);
}

void CreatureCard::updateClass(int type) {
    // Type 3 picks row 2, while 0 or 6 falls back to row 0. SetKuang differs: it ignores values
    // out of range and keeps the old frames.
    const ClassPictures& pictures = kClasses[type >= 1 && type <= 5 ? type - 1 : 0];
    showFrame(m_race.get(), pictures.race);
    showFrame(m_raceUp.get(), pictures.raceUp);
    showFrame(m_kapaiDI.get(), kCardBack);
}

void CreatureCard::SetKuang(int rarity) {
    // Leaves the frame of the previous unit in place for a rating outside 1-5, and keeps the table
    // index below within bounds.
    if (rarity < 1 || rarity > 5) return;
    const RarityPictures& pictures = kRarities[rarity - 1];
    showFrame(m_kuang.get(), pictures.kuang);
    showFrame(m_lvBar.get(), pictures.lvBar);
    showFrame(m_lvBarDi.get(), pictures.lvBarDi);
}

void CreatureCard::updateAwake() {
    if (!m_role) return;
    // The old glow goes first and unconditionally, so repeated calls do not stack glows and a unit
    // with awake level 0 loses the one left by its predecessor.
    GameAnimationManager::HideLightEffect(m_role.get());
    if (!m_creature || m_creature->m_awake < 1 || m_creature->m_awake > 3) return;
    GameAnimationManager::LightEffectOnBack(kAwakeGlows[m_creature->m_awake - 1], m_role.get(),
                                            kAwakeGlowScale, -1);
}

void CreatureCard::refreshBuff() {
    if (!m_creature) return;
    if (std::shared_ptr<Role> hero = heroOfCard(); hero && m_battleScene) m_battleScene->refreshBuff(hero);
    // Counts the effects given a slot, not those visited, so the row has no gaps. With three
    // effects of which the second has no picture, the first and third take slots 0 and 1, and
    // slots 2 and 3 are hidden. Effects beyond kBuffSlots are left out.
    int shown = 0;
    for (const auto& [id, effect] : m_creature->m_effects) {
        if (shown == kBuffSlots) break;
        if (!effect || effect->m_pic.empty()) continue;
        if (BuffView* view = m_eff[shown].get()) {
            view->setVisible(true);
            view->UpdateEffect(effect);
        }
        // Advances even if this slot's view is unbound; the effect then goes undrawn and does not
        // move to the next slot.
        ++shown;
    }
    for (int i = shown; i < kBuffSlots; ++i) setShown(m_eff[i].get(), false);
}

void CreatureCard::activeSelect() {
    // A hero's lock is drawn by the host, so the card's own ring and arrow stay untouched. An
    // empty slot gives no hero and takes the path below.
    if (std::shared_ptr<Role> hero = heroOfCard()) {
        if (m_battleScene) m_battleScene->roleActiveLock(hero);
        return;
    }
    const Point centre = centreOf(this);
    // Stopping earlier actions first keeps a second call from adding another rotation on top and
    // doubling the speed.
    m_aimRing->stopAllActions();
    m_aimRing->setPosition(centre);
    m_aimRing->setVisible(true);
    reorderChild(m_aimRing.get(), kAimZ);
    // 90 degrees in 1.25 s makes a full turn every 5 s. The arrow below turns at the same rate and
    // so stays in step with the ring.
    m_aimRing->runAction(RepeatForever::create(RotateBy::create(kAimTurnSeconds, 90)));
    m_aimArrow->stopAllActions();
    m_aimArrow->setPosition(centre);
    m_aimArrow->setVisible(true);
    reorderChild(m_aimArrow.get(), kAimZ);
    // One pulse lasts 1 s: 0.15 s up to scale 2, 0.15 s back to 1.5, then 0.7 s of rest. It runs
    // alongside the rotation as a separate action.
    m_aimArrow->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.15f, 2), ScaleTo::create(0.15f, kAimScale), DelayTime::create(0.7f))));
    m_aimArrow->runAction(RepeatForever::create(RotateBy::create(kAimTurnSeconds, 90)));
}

// Mirrors activeSelect, including the hero branch, so the card must hold the same creature at both
// calls for the right lock to go away.
void CreatureCard::disactiveSelect() {
    if (std::shared_ptr<Role> hero = heroOfCard()) {
        if (m_battleScene) m_battleScene->roleHideLock(hero);
        return;
    }
    for (Sprite* aim : {m_aimRing.get(), m_aimArrow.get()}) {
        aim->setVisible(false);
        aim->stopAllActions();
    }
}

void CreatureCard::onView() {
    if (!m_battleScene || !m_creature) return;
    CardInfo::_onShow(m_battleScene->getHostNode(), m_battleScene->getCardInfo(), this, Selector<>(), "");
}

// Switches the card to its list look: stars from the card data, name bar shown, and the hp and
// attack icons and numbers moved to one row and shrunk.
void CreatureCard::updatePentacle() {
    // Everything is shown first because an earlier call may have hidden stars that are needed now;
    // the loop below hides the surplus again.
    for (int i = 0; i < kPips; ++i) {
        setShown(m_pentacleBack[i].get(), true);
        setShown(m_pentacle[i].get(), true);
    }
    // Stars are counted in halves. A value of 7 gives 7 / 2 = 3 full stars, a half star at index 3
    // because 7 is odd, and the fifth hidden. 10 or more fills all five.
    const int halves = m_cardData ? m_cardData->m_semiPentacle : 0;
    for (int i = 0; i < kPips; ++i) {
        Sprite* star = m_pentacle[i].get();
        if (!star) continue;
        if (m_cardData && i < halves / 2) {
            showFrame(star, "qt_pinzhixing.png");
        } else if (m_cardData && i == halves / 2 && halves % 2 == 1) {
            showFrame(star, "qt_pinzhixingban.png");
        } else {
            star->setVisible(false);
        }
    }
    setShown(m_nameBar.get(), true);
    setShown(m_labBMName.get(), true);
    setShown(m_xueFrame.get(), false);
    for (Node* icon : {m_spHp.get(), m_spAttack.get()}) {
        if (!icon) continue;
        icon->setPositionY(kListRowY);
        icon->setScale(0.8f);
    }
    for (Node* number : {static_cast<Node*>(m_hpNumber.get()), static_cast<Node*>(m_attackNumber.get())}) {
        if (!number) continue;
        number->setPositionY(kListRowY);
        number->setScale(0.9f);
    }
}

void CreatureCard::updateStamina() {
    int stars = 0;
    int stamina = 0;
    // Card data takes precedence over a creature; with neither, the pips stay as they are.
    if (m_cardData) {
        stars = m_cardData->m_star;
        stamina = m_cardData->m_stamina;
    } else if (m_creature) {
        stars = m_creature->m_type;
        stamina = m_creature->m_stamina;
    } else {
        return;
    }
    // A stamina of -1 means no change here: the method leaves before touching any pip, so earlier
    // ones remain visible.
    if (stamina == -1) return;
    for (int i = 0; i < kPips; ++i) {
        setShown(m_staminaBack[i].get(), i < stars);
        setShown(m_stamina[i].get(), i < stamina);
    }
}

void CreatureCard::updateRare() {
    // The creature on the card wins over card data, the reverse of updateStamina. With neither,
    // rarity is 0 and the label reads a bare "X".
    const int rarity = m_creature ? m_creature->m_star : m_cardData ? m_cardData->m_star : 0;
    if (m_labBMRareNum) {
        m_labBMRareNum->setString(std::string("X") +
                                  (rarity >= 1 && rarity <= 5 ? kRareValues[rarity - 1] : ""));
        m_labBMRareNum->setVisible(true);
    }
    setShown(m_labBMRare.get(), true);
}

// Writes to the same two labels as updateRare, so whichever of them ran last decides the number
// shown. The caption set here is not reset by updateRare.
void CreatureCard::updateForce() {
    if (!m_cardData) return;
    if (m_labBMRareNum) {
        m_labBMRareNum->setString(std::to_string(m_cardData->getBattlePoint()));
        m_labBMRareNum->setVisible(true);
    }
    if (m_labBMRare) {
        m_labBMRare->setString(GameRes::resGetUIMessage("CardInfo14"));
        m_labBMRare->setVisible(true);
    }
}

// Starts two timelines at once: "spell" on the casting circle and "sommon" on the card. Either is
// skipped if its node or manager is missing.
void CreatureCard::onSommon() {
    if (m_magicCast) {
        m_magicCast->setVisible(true);
        if (AnimationManager* spell = AnimationManager::ofNode(m_magicCast.get()))
            spell->runAnimationsForSequenceNamed("spell");
    }
    if (m_animationManager) m_animationManager->runAnimationsForSequenceNamed("sommon");
}

void CreatureCard::showFloatingText(const std::string& text) {
    LabelBMFont* label = LabelBMFont::create(text, kGameFont);
    label->setColor(Color3B::white());
    const Point centre = centreOf(this);
    label->setPosition(Point(centre.x, centre.y + kFloatRise));
    addChild(label);
    // Texts queue up by waiting longer: the first starts at once, the third waits two intervals.
    // The zero-length FadeOut hides a label during its wait, and FadeIn brings it back when its
    // turn comes.
    const float wait = kFloatingTextInterval * m_floatingTextCount;
    ++m_floatingTextCount;
    label->runAction(
        Sequence::create(FadeOut::create(0), DelayTime::create(wait), FadeIn::create(0),
                         Spawn::create(MoveBy::create(0.15f, Point(0, 3)), ScaleTo::create(0.15f, 1.44f)),
                         Spawn::create(MoveBy::create(0.85f, Point(0, 17)), ScaleTo::create(0.15f, 1.2f)),
                         CallFuncN::create(this, &CreatureCard::onFloatingTextDone)));
}

void CreatureCard::onFloatingTextDone(Node* label) {
    label->removeFromParentAndCleanup(true);
    // initCreature resets the count to 0 while old labels may still be running; the test stops
    // their endings from taking it below zero.
    if (m_floatingTextCount > 0) --m_floatingTextCount;
}

// The card owns the returned sprite as a child. Whoever calls this must also arrange its removal,
// as an action or a tag does in the methods below.
Sprite* CreatureCard::addEffectSprite(int z, bool flipped) {
    Sprite* sprite = Sprite::create();
    sprite->setPosition(centreOf(this));
    sprite->setFlipX(flipped);
    addChild(sprite, z);
    return sprite;
}

void CreatureCard::playOnceAndRemove(Sprite* sprite, int animationId) {
    Action* animation = GameAnimationManager::getInstance().getAnimation(
        animationId, m_animationManager.get(), sprite, nullptr);
    sprite->runAction(Sequence::create(animation, removeSelf()));
}

void CreatureCard::spellBeforeAttack(const NTF_UseSkill& use) {
    Sprite* sprite = addEffectSprite(1, m_mirrored);
    std::shared_ptr<Skill> skill = m_creature ? m_creature->findSkill(use.skillId, false) : nullptr;
    // A zero delay stands in when there is no skill or no opening animation, so the sequence below
    // still runs and the host still receives endCastSpell.
    Action* animation = DelayTime::create(0);
    if (skill) {
        if (skill->m_beginAnimation > 0)
            animation = GameAnimationManager::getInstance().getAnimation(
                skill->m_beginAnimation, m_animationManager.get(), sprite, nullptr);
        if (!skill->m_beginsoundeff.empty()) playBattleEffect(skill->m_beginsoundeff);
        if (!m_creature->isRole()) showFloatingText(skill->m_name);
    }
    IBattleWidgetHost* host = m_battleScene;
    // Keeps the sprite alive while the callback, run by the sprite's own action, takes it out of
    // the scene.
    RefPtr<Sprite> held(sprite);
    sprite->runAction(Sequence::create(animation, call([held, host] {
                                           held->removeFromParentAndCleanup(true);
                                           if (host) host->endCastSpell();
                                       })));
}

void CreatureCard::attack(CreatureCard* target, const EV_Attack& ev) {
    if (!m_battleScene) {
        log("CardAttack no m_battleScene");
        return;
    }
    if (!m_creature || !target) {
        log("CardAttack no m_creature");
        // The host still hears that the attack is over, although nothing was played and no damage
        // was queued. Without a host, above, there is nobody to tell.
        m_battleScene->endAttack();
        return;
    }
    // Direction of flight along x: 1 towards the right, -1 towards the left, chosen by the
    // target's side.
    const int dir = m_battleScene->getMySide(target->getCreature()) == 1 ? -1 : 1;
    Node* parent = getParent() ? getParent() : this;
    Node* projectile = Node::create();
    // The projectile is a sibling of the card, so it starts at the card's position in their shared
    // parent. If the card has no parent it becomes a child of the card and starts at the origin.
    projectile->setPosition(parent == this ? Point() : getPosition());
    parent->addChild(projectile, 1);
    // The inner sprite plays the flight animation while the outer node moves and turns.
    // attackWithSkill takes it as the first child, so it must be added before anything else.
    projectile->addChild(Sprite::create());
    if (ev.source == 1) {
        attackWithSkill(target, ev, projectile, dir);
    } else if (ev.source == 2) {
        attackWithEffect(target, ev, projectile);
    } else {
        attackInMelee(target, ev, projectile);
    }
}

// Common end of skill and effect attacks. The target must already have its record queued, or
// beAttackCallBack finds nothing and shows no hit. The projectile goes last and is detached here,
// so callers must not use it afterwards.
void CreatureCard::finishAttack(CreatureCard* target, Node* projectile) {
    target->beAttackCallBack();
    if (m_battleScene) m_battleScene->endAttack();
    projectile->removeFromParentAndCleanup(true);
}

void CreatureCard::attackWithSkill(CreatureCard* target, const EV_Attack& ev, Node* projectile, int dir) {
    DamageRecord record{ev.damage, 0, ""};
    std::shared_ptr<Skill> skill = m_creature->findSkill(ev.skillIndex, false);
    if (skill) {
        if (!skill->m_hitsoundeff.empty()) record.hitSound = skill->m_hitsoundeff;
        record.hitAnimation = skill->m_hitAnimation;
    }
    // Queued before any branch, since both the immediate and the delayed ending pop it from the
    // target. An unknown skill still deals its damage, with no hit animation or sound of its own.
    target->m_attackQueue.push_back(record);
    // Without a skill or a projectile there is nothing to fly: the hit lands now.
    if (!skill || skill->m_fireAnimation <= 0) {
        finishAttack(target, projectile);
        return;
    }
    if (skill->m_fireAnimation == kCircleProjectile && m_magicCast) {
        m_magicCast->setVisible(true);
        if (AnimationManager* spell = AnimationManager::ofNode(m_magicCast.get()))
            spell->runAnimationsForSequenceNamed("spell");
    }
    auto* sprite = static_cast<Sprite*>(projectile->getChildren().front());
    sprite->setFlipX(m_mirrored);
    Action* flight = GameAnimationManager::getInstance().getAnimation(
        skill->m_fireAnimation, m_animationManager.get(), sprite, nullptr);
    // Only an interval action can be repeated. It loops until the projectile is removed, whatever
    // its own length, so it never runs out before the flight ends.
    if (auto* interval = dynamic_cast<ActionInterval*>(flight))
        sprite->runAction(RepeatForever::create(interval));

    const Size size = target->getContentSize();
    Point aim = target->getPosition();
    // Stops short of the target by half its scaled width plus 40. With width 100, scale 1 and the
    // target at x 300, flight to the right ends at 210 and flight to the left at 390.
    aim.x -= dir * (target->getScaleX() * size.width * 0.5f + kProjectileGap);
    // The cards may have different parents, so the point goes through world space into the space
    // the projectile moves in.
    if (Node* targetParent = target->getParent()) aim = targetParent->convertToWorldSpace(aim);
    if (Node* projectileParent = projectile->getParent()) aim = projectileParent->convertToNodeSpace(aim);
    const Point from = projectile->getPosition();
    const float degrees = std::atan2(aim.y - from.y, aim.x - from.x) * 180 / static_cast<float>(M_PI);
    // atan2 counts anticlockwise and setRotation clockwise, hence the negation. For flight to the
    // left the sprite is measured from the opposite axis: 150 degrees becomes 30, and -150 becomes
    // -30.
    projectile->setRotation(dir == 1 ? -degrees : (degrees > 0 ? 180 : -180) - degrees);
    if (!skill->m_firesoundeff.empty()) playBattleEffect(skill->m_firesoundeff);

    // These references keep both cards and the projectile alive until the callback has run, even
    // if one is taken out of the scene during the flight.
    RefPtr<CreatureCard> self(this);
    RefPtr<CreatureCard> hit(target);
    RefPtr<Node> held(projectile);
    projectile->runAction(Sequence::create(MoveTo::create(kProjectileSeconds, aim), call([self, hit, held] {
                                               self->finishAttack(hit.get(), held.get());
                                           })));
}

// Nothing flies here: the effect plays on the attacker, and the hit lands in the same call without
// waiting for that animation.
void CreatureCard::attackWithEffect(CreatureCard* target, const EV_Attack& ev, Node* projectile) {
    target->m_attackQueue.push_back(DamageRecord{ev.damage, 0, ""});
    if (std::shared_ptr<SkillEffect> effect = m_creature->findEffect(ev.skillIndex)) {
        effAction(effect->m_triggerAnimation);
        if (!effect->m_triggersoundeff.empty()) playBattleEffect(effect->m_triggersoundeff);
    }
    finishAttack(target, projectile);
}

void CreatureCard::attackInMelee(CreatureCard* target, const EV_Attack& ev, Node* projectile) {
    target->m_attackQueue.push_back(DamageRecord{ev.damage, 0, ""});
    // A melee blow needs no projectile, so the node made by attack is dropped at once;
    // finishAttack is not used for the same reason, and its other two steps are repeated at the
    // end below.
    projectile->removeFromParentAndCleanup(true);
    if (ev.damage > 0) {
        Sprite* blow = target->addEffectSprite(0, m_mirrored);
        RefPtr<Sprite> held(blow);
        Action* strike = GameAnimationManager::getInstance().getAnimation(kMeleeHit, m_animationManager.get(),
                                                                          blow, nullptr);
        // Waits as long as the attacker's sequence below, so the blow appears as the target takes
        // the hit.
        blow->runAction(Sequence::create(DelayTime::create(kMeleeSeconds), strike,
                                         call([held] { held->removeFromParentAndCleanup(true); })));
    }
    RefPtr<CreatureCard> self(this);
    RefPtr<CreatureCard> hit(target);
    const bool strikes = ev.damage > 0;
    // Without damage the attacker makes no move, yet the wait, the target's callback and endAttack
    // still follow. The sequence runs on the attacker, so stopping its actions midway would drop
    // the hit and leave the host without endAttack.
    runAction(Sequence::create(call([self, strikes] {
                                   if (strikes) self->attackCallBack();
                               }),
                               DelayTime::create(kMeleeSeconds), call([self, hit] {
                                   hit->beAttackCallBack();
                                   if (self->m_battleScene) self->m_battleScene->endAttack();
                               })));
}

void CreatureCard::attackCallBack() {
    if (std::shared_ptr<Role> hero = heroOfCard(); hero && m_battleScene) m_battleScene->roleAttack(hero);
    if (m_role) m_role->attackCallBack();
}

// Takes the oldest record, one per call, so records are shown in the order they were queued. With
// an empty queue nothing happens.
void CreatureCard::beAttackCallBack() {
    if (m_attackQueue.empty()) return;
    DamageRecord record = m_attackQueue.front();
    m_attackQueue.pop_front();
    beAttack(record.damage, record.hitAnimation, record.hitSound);
}

// Shows a hit but subtracts nothing: hp is redrawn from the creature as it stands. Negative damage
// is healing, so -50 reads "+50" in the heal font, while 0 reads "-0" with no flinch and no
// default sound.
void CreatureCard::beAttack(int damage, int hitAnimation, const std::string& hitSound) {
    if (std::shared_ptr<Role> hero = heroOfCard(); hero && m_battleScene)
        m_battleScene->roleBeAttack(hero, damage, hitAnimation, hitSound);
    updateCreatureInfo();
    // Ample for a sign, ten digits and the terminator, the longest text an int can produce.
    char text[32];
    std::string font;
    if (damage < 0) {
        // In 64 bits: the smallest int has no int negation.
        std::snprintf(text, sizeof text, "+%lld", -static_cast<long long>(damage));
        font = kHealFont;
    } else {
        std::snprintf(text, sizeof text, "-%d", damage);
        font = kDamageFont;
        if (damage > 0 && m_role) m_role->beAttackCallBack();
    }
    if (hitAnimation > 0) playOnceAndRemove(addEffectSprite(1, !m_mirrored), hitAnimation);
    if (!hitSound.empty()) {
        playBattleEffect(hitSound);
    } else if (damage > 0) {
        playBattleEffect("soundeff/soundeff_0014_" + std::to_string(Random::next() % 5 + 1) + ".mp3");
    }
    // Only queued here; update decides when it appears, so several hits in one frame do not cover
    // each other.
    m_damageTexts.push_back(DamageText{font, text});
}

void CreatureCard::update(float dt) {
    m_damageTextTimer += dt;
    // Frames of 1/60 s add up with rounding; 18 of them are 0.3 s.
    if (m_damageTextTimer > kDamageTextInterval - 1e-4f && !m_damageTexts.empty()) {
        startDamageText();
        // Restarts the interval only when a number was shown. After an idle spell the timer is
        // already past the limit, and the next number appears at the following update.
        m_damageTextTimer = 0;
    }
    if (m_hpBar) m_hpBar->updateSubBar(dt);
}

void CreatureCard::startDamageText() {
    DamageText next = m_damageTexts.front();
    m_damageTexts.pop_front();
    LabelAtlas* number = LabelAtlas::create(next.text, next.font, 44, 70, '0');
    const float scale = getScale();
    // The anchor drifts from the middle with the card's scale: at scale 1 it is (0.6, 0.4).
    number->setAnchorPoint(Point(0.5f + 0.1f * scale, 0.5f - 0.1f * scale));
    const Size size = getContentSize();
    number->setPosition(Point(size.width * 0.5f * getScaleX(), size.height * 0.4f * getScaleY()));
    addChild(number, 3);
    // Lasts 1.25 s in all: 0.45 s of scaling, 0.5 s rising 50, then 0.3 s rising 30 more while
    // fading. That exceeds the interval in update, so several numbers can be visible together.
    number->runAction(Sequence::create(
        Sequence::create(ScaleTo::create(0.15f, 2), ScaleTo::create(0.3f, 1)),
        MoveBy::create(0.5f, Point(0, 50)),
        Spawn::create(MoveBy::create(0.3f, Point(0, 30)), FadeOut::create(0.3f)), removeSelf()));
}

void CreatureCard::effAction(int animationId) {
    // The host is told before any check of the id, so it also receives ids below 1 and loops that
    // are already running on this card.
    if (m_battleScene && m_creature) m_battleScene->effAction(m_creature, animationId);
    if (animationId < 1) return;
    // A looping effect already on the card keeps its one sprite.
    if (m_effectAnimations.count(animationId)) return;
    Sprite* sprite = addEffectSprite(1, m_mirrored);
    bool loop = false;
    Action* animation = GameAnimationManager::getInstance().getAnimation(
        animationId, m_animationManager.get(), sprite, &loop);
    auto* interval = dynamic_cast<ActionInterval*>(animation);
    if (loop && interval) {
        // Tag and map entry are both the animation id: the map blocks a second copy, and
        // clearCreature uses the tag to remove the sprite.
        sprite->setTag(animationId);
        m_effectAnimations[animationId] = animationId;
        sprite->runAction(RepeatForever::create(interval));
        return;
    }
    sprite->runAction(Sequence::create(animation, removeSelf()));
}

// An id without a data row does nothing. The name floats up even on an empty slot, while the
// animation and sound need a creature.
void CreatureCard::effTriger(int effectId) {
    TiXmlElement* row = GameRes::resFindEffectData(effectId);
    if (!row) return;
    SkillEffect effect;
    effect.import(row);
    showFloatingText(effect.m_name);
    if (!m_creature) return;
    effAction(effect.m_triggerAnimation);
    if (!effect.m_triggersoundeff.empty()) playBattleEffect(effect.m_triggersoundeff);
}

// Announces the awakening by name only; the glow comes from updateAwake.
void CreatureCard::awakeTriger(int creatureId, int awakeLevel) {
    TiXmlElement* row = GameRes::resFindAwake(creatureId, awakeLevel);
    if (!row) return;
    const char* name = row->Attribute("name");
    if (name && *name) showFloatingText(name);
}

void CreatureCard::die() {
    if (m_creature) {
        // Forces hp to 0 before the host is told, so roleDie sees a dead creature.
        if (m_creature->m_hp > 0) m_creature->m_hp = 0;
        if (m_creature->isRole() && m_battleScene) m_battleScene->roleDie(m_creature);
    }
    if (m_animationManager) m_animationManager->runAnimationsForSequenceNamed("die");
    if (m_role) m_role->dieCallBack();
    GameAnimationManager::PlayEffectOnce(this, kDeathEffect, 0, 0, 0);
    // The slot is emptied after a delay so that the death animations have time to play; until then
    // the card still holds the creature. Placing a new unit through initCreature cancels the
    // timer.
    scheduleOnce(&CreatureCard::onClearTimer, kClearDelay);
}

void CreatureCard::onClearTimer(float) {
    clearCreature();
}
