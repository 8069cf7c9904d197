/*
 * Declares the scene node that shows one unit, from its layout to its battle presentations. The
 * layout bases bring named nodes in through assignMember and report the finished tree through
 * onNodeLoaded; the update and refresh methods have those nodes to work on and m_creature as the
 * unit shown. A presentation can outlast the call that starts it, so pending hits and damage
 * numbers are kept in two member deques. The card shares ownership of its model objects and layout
 * nodes but only borrows the battle host.
 */
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "Client/BattleScene/ActiveSelection.h"
#include "Client/BattleScene/DamageText.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/text/LabelAtlas.h"
#include "platform/text/LabelBMFont.h"

class BuffView;
class CardBodyUI;
class CardData;
class Creature;
class EV_Attack;
class HpBar;
class IBattleWidgetHost;
class NTF_UseSkill;
class Role;
class StrokeLabel;

// The card of one creature or hero: in the battle screen's creature slots
// and hero panels, and in card lists, reward presentations and detail
// views. In battle it is a pickable target and plays its unit's
// presentations (summon, cast, attack with projectile, hit with damage
// numbers, effects, death); a hero's card hands its presentations to the
// screen, which draws the heroes itself.
class CreatureCard : public ActiveSelection,
                     public engine::SelectorResolver,
                     public engine::MemberAssigner,
                     public engine::NodeLoadedListener {
public:
    // One hit waiting for this card's hit presentation.
    struct DamageRecord {
        // These are the three arguments of beAttack, in the same order. The sound name is held by
        // value, so a waiting record does not depend on the caller's string.
        int damage = 0;
        int hitAnimation = 0;
        std::string hitSound;
    };

    // Sizes m_eff, so getBuff accepts 0 to 3; the index is not checked.
    static constexpr int kBuffSlots = 4;
    // Sizes all four pip arrays, so the pentacle and stamina getters accept 0 to 4, also
    // unchecked.
    static constexpr int kPips = 5;
    static constexpr float kDamageTextInterval = 0.3f;
    static constexpr float kFloatingTextInterval = 0.5f;
    static constexpr float kClearDelay = 1.5f;
    static constexpr float kProjectileSeconds = 0.6f;
    static constexpr float kMeleeSeconds = 0.4f;

    static CreatureCard* create();
    // The layout "Card" read through the shared loader library.
    static CreatureCard* Load();
    // The constructor does no more than apply the member initialisers, so set-up that can fail
    // belongs here, where false can report it.
    bool init() override;
    // Defined outside the header because several RefPtr members hold types that are only forward
    // declared here, and files including this header need not know them in full.
    ~CreatureCard() override;

    // The creature is shared with the model, while the host is a plain pointer that must stay
    // valid as long as the card may call it.
    void initCreature(const std::shared_ptr<Creature>& creature, IBattleWidgetHost* host, bool mirrored);
    void bindSelection(int side, int slot);
    void clearCreature();
    void updateCreatureInfo();
    void updateClass(int type);
    void SetKuang(int rarity);
    void updateAwake();
    void refreshBuff();
    void updatePentacle();
    void updateStamina();
    void updateRare();
    void updateForce();

    void onSommon();
    // A cast holds its own playback record, which the host releases through endCastSpell;
    // endAttack is for attacks.
    void spellBeforeAttack(const NTF_UseSkill& use);
    // The event is borrowed for this call, whereas the projectile's flight and the hit come in
    // later frames, so a later step needs its own copy of the values it uses. The playback queue
    // stays held until the host's endAttack, so each way through an attack has to arrive there.
    void attack(CreatureCard* target, const EV_Attack& ev);
    // The host's roleBeAttack takes the same three values after the hero, so a hero's hit can be
    // passed on unchanged.
    void beAttack(int damage, int hitAnimation, const std::string& hitSound);
    void beAttackCallBack();
    void attackCallBack();
    void effAction(int animationId);
    void effTriger(int effectId);
    void awakeTriger(int creatureId, int awakeLevel);
    void die();

    void activeSelect() override;
    void disactiveSelect() override;
    void onView() override;

    // Like the other node getters, this lends the pointer its RefPtr holds: the card keeps its
    // reference, and the result is null while nothing has been bound.
    CardBodyUI* GetBody() const { return m_role.get(); }
    void setAnimationManager(engine::AnimationManager* manager);
    void setReader(engine::LayoutReader* reader);
    engine::AnimationManager* getAnimationManager() const { return m_animationManager.get(); }

    // Returns a reference to the member itself, so it follows later changes of the card's unit;
    // copy the shared_ptr to hold on to the present one.
    const std::shared_ptr<Creature>& getCreature() const { return m_creature; }
    // Set by card lists; empty in battle.
    void setCardData(const std::shared_ptr<CardData>& card) { m_cardData = card; }
    const std::shared_ptr<CardData>& getCardData() const { return m_cardData; }
    IBattleWidgetHost* getBattleScene() const { return m_battleScene; }
    int getBoundSlot() const { return m_slot; }
    bool isMirrored() const { return m_mirrored; }
    // The queue getters expose the live containers, whose contents change as presentations run. Do
    // not keep iterators or element references from one frame to the next.
    const std::deque<DamageRecord>& getAttackQueue() const { return m_attackQueue; }
    const std::deque<DamageText>& getDamageTexts() const { return m_damageTexts; }
    // Being a map, it holds an animation id at most once, and the id doubles as the tag by which
    // the child sprite can be found.
    const std::map<int, int>& getEffectAnimations() const { return m_effectAnimations; }
    int getFloatingTextCount() const { return m_floatingTextCount; }

    // Layout nodes other screens and tests look at.
    engine::Node* getPai() const { return m_pai.get(); }
    engine::Sprite* getColorBoard() const { return m_colorBoard.get(); }
    HpBar* getHpBar() const { return m_hpBar.get(); }
    BuffView* getBuff(int i) const { return m_eff[i].get(); }
    engine::Sprite* getRace() const { return m_race.get(); }
    engine::Sprite* getRaceUp() const { return m_raceUp.get(); }
    engine::Sprite* getCardBack() const { return m_kapaiDI.get(); }
    engine::Sprite* getKuang() const { return m_kuang.get(); }
    engine::Sprite* getLvBar() const { return m_lvBar.get(); }
    engine::Sprite* getLvBarDi() const { return m_lvBarDi.get(); }
    engine::Sprite* getMagicCast() const { return m_magicCast.get(); }
    engine::Sprite* getPentacle(int i) const { return m_pentacle[i].get(); }
    engine::Sprite* getPentacleBack(int i) const { return m_pentacleBack[i].get(); }
    engine::Sprite* getStamina(int i) const { return m_stamina[i].get(); }
    engine::Sprite* getStaminaBack(int i) const { return m_staminaBack[i].get(); }
    engine::LabelBMFont* getRareLabel() const { return m_labBMRare.get(); }
    engine::LabelBMFont* getRareNumLabel() const { return m_labBMRareNum.get(); }
    engine::LabelBMFont* getBMName() const { return m_labBMName.get(); }
    StrokeLabel* getNameLabel() const { return m_nameLabel.get(); }
    engine::LabelAtlas* getHpLabel() const { return m_hpNumber.get(); }
    engine::LabelAtlas* getAttackLabel() const { return m_attackNumber.get(); }
    engine::LabelAtlas* getLevelLabel() const { return m_levelNumber.get(); }
    engine::Sprite* getAimRing() const { return m_aimRing.get(); }
    engine::Sprite* getAimArrow() const { return m_aimArrow.get(); }

    // Receives nodes under the names given in the layout, so renaming one there without changing
    // the matching name in the code leaves its field null.
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    // HpBar does not advance by itself: its gain and loss bars move only when an owner passes the
    // frame time to updateSubBar.
    void update(float dt) override;

protected:
    // Protected, so outside code gets its cards from create or Load and cannot place one on the
    // stack.
    CreatureCard() = default;

private:
    // The host's hero calls take a Role, while the card stores a Creature. The result is returned
    // by value and so keeps the hero alive while the caller uses it.
    std::shared_ptr<Role> heroOfCard() const;
    void reportMissingNodes() const;
    void showFloatingText(const std::string& text);
    void onFloatingTextDone(engine::Node* label);
    void startDamageText();
    // An effect sprite at the card's centre playing one animation.
    engine::Sprite* addEffectSprite(int z, bool flipped);
    void playOnceAndRemove(engine::Sprite* sprite, int animationId);
    void attackWithSkill(CreatureCard* target, const EV_Attack& ev, engine::Node* projectile, int dir);
    void attackWithEffect(CreatureCard* target, const EV_Attack& ev, engine::Node* projectile);
    void attackInMelee(CreatureCard* target, const EV_Attack& ev, engine::Node* projectile);
    // The hit on the target, the end of the attack, and the projectile gone.
    void finishAttack(CreatureCard* target, engine::Node* projectile);
    void onClearTimer(float);

    // Empty until a unit is given, so a card can exist before it shows anything.
    std::shared_ptr<Creature> m_creature;
    std::shared_ptr<CardData> m_cardData;
    IBattleWidgetHost* m_battleScene = nullptr;
    // -1 means not bound, which keeps an unbound card distinct from one in slot 0.
    int m_slot = -1;

    // These strong references keep a bound node alive even after it has been taken off its parent.
    engine::RefPtr<engine::Sprite> m_kapaiDI;
    engine::RefPtr<engine::Sprite> m_kuang;
    engine::RefPtr<engine::Node> m_pai;
    engine::RefPtr<CardBodyUI> m_role;
    engine::RefPtr<engine::Node> m_labHp;
    engine::RefPtr<engine::Node> m_labAttack;
    engine::RefPtr<engine::Node> m_labLv;
    engine::RefPtr<HpBar> m_hpBar;
    engine::RefPtr<engine::Sprite> m_race;
    engine::RefPtr<engine::Sprite> m_raceUp;
    engine::RefPtr<engine::Sprite> m_lvBar;
    engine::RefPtr<engine::Sprite> m_lvBarDi;
    engine::RefPtr<engine::Node> m_nameBar;
    engine::RefPtr<engine::Sprite> m_magicCast;
    engine::RefPtr<engine::Sprite> m_colorBoard;
    engine::RefPtr<engine::Node> m_xueFrame;
    engine::RefPtr<engine::Node> m_spHp;
    engine::RefPtr<engine::Node> m_spAttack;
    engine::RefPtr<BuffView> m_eff[kBuffSlots];
    // Backs and fronts are parallel arrays: index i of each pair belongs to the same pip.
    engine::RefPtr<engine::Sprite> m_pentacleBack[kPips];
    engine::RefPtr<engine::Sprite> m_pentacle[kPips];
    engine::RefPtr<engine::Sprite> m_staminaBack[kPips];
    engine::RefPtr<engine::Sprite> m_stamina[kPips];
    engine::RefPtr<engine::LabelBMFont> m_labBMRare;
    engine::RefPtr<engine::LabelBMFont> m_labBMRareNum;
    engine::RefPtr<engine::LabelBMFont> m_labBMName;

    // These typed labels are held apart from the plain nodes m_labHp, m_labAttack and m_labLv,
    // because setting text needs the LabelAtlas type.
    engine::RefPtr<engine::LabelAtlas> m_hpNumber;
    engine::RefPtr<engine::LabelAtlas> m_attackNumber;
    engine::RefPtr<engine::LabelAtlas> m_levelNumber;
    engine::RefPtr<StrokeLabel> m_nameLabel;
    engine::RefPtr<engine::Sprite> m_aimRing;
    engine::RefPtr<engine::Sprite> m_aimArrow;
    // Looping effect animations on the card: id -> child tag (the id).
    std::map<int, int> m_effectAnimations;
    bool m_mirrored = false;
    engine::RefPtr<engine::AnimationManager> m_animationManager;
    std::deque<DamageRecord> m_attackQueue;
    engine::RefPtr<engine::LayoutReader> m_reader;
    // Each entry carries its own font picture, so numbers of different looks can wait in one
    // queue.
    std::deque<DamageText> m_damageTexts;
    float m_damageTextTimer = 0;
    int m_floatingTextCount = 0;
};
