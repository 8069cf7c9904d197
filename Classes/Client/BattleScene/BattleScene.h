/*
 * Turns the battle server's notices into what the player sees, one step after another. A notice
 * enters through an onEvent method as a bare pointer; a record that has to wait goes through
 * queue() as a shared pointer, and a run method taking the same record type plays it later, as
 * onEventAttack and runAttack do with EV_Attack. Widgets sit in arrays indexed by side and are
 * empty until they are bound. Work that outlasts one call, such as a delayed ending or a web
 * request, carries its state in members, because its second half is a separate method.
 */
#pragma once

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "Client/BattleScene/CBejeweledBoardC.h"
#include "Client/BattleScene/DamageText.h"
#include "Client/BattleScene/IBattleWidgetHost.h"
#include "Client/BattleScene/IBoardViewHost.h"
#include "Client/BattleScene/SelectControl.h"
#include "Client/LevelSelect/RewardViewNotify.h"
#include "Model/Events/Events.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

// Declarations are enough here because these types appear only as pointers, references or smart
// pointer arguments. Code that calls into a widget returned by a getter has to include that
// widget's own header.
class Battle;
class BuffView;
class CardBodyUI;
class CardInfo;
class Creature;
class CreatureCard;
class HpBar;
class MpBar;
class Role;
class Skill;
class SkillButton;
class SkillDesc;
class TiXmlElement;
class WebAnswer;

namespace engine {
class Scene;
}

// The screen on which every battle is fought and watched, built from the
// layout "Battle". It owns the board view and, through it, the playback
// queue; it binds the hero panels, creature cards, skill buttons and mana
// bars of its layout; it hears the battle server's events on the
// application's remote bus, applies a few at once and queues the rest, and
// plays each queued record when the queue reaches it. The battle, its roles
// and creatures are the client logic's, looked up at every use.
//
// The left side is always the local player's. "Active" is onEnter, the
// start of the cross-fade that brings the screen in; "leaves" is onExit.
// Touches reach the target selection and the board only through the
// screen, a swallowing delegate at priority 10.
class BattleScene : public engine::Layer,
                    public engine::SelectorResolver,
                    public engine::MemberAssigner,
                    public engine::NodeLoadedListener,
                    public RewardViewNotify,
                    public IBoardViewHost,
                    public IBattleWidgetHost {
public:
    static constexpr int kTouchPriority = 10;
    static constexpr int kSceneTag = 101;
    // This and the three counts below size the widget arrays and so bound their indices: side 0 to
    // 1, slot 0 to 3, button and buff 0 to 5. Two sides of four slots make 8 creature cards, and
    // two of six make 12 skill buttons. Raising a count adds entries that stay null until
    // something is bound to them.
    static constexpr int kSides = 2;
    static constexpr int kSlots = 4;
    static constexpr int kSkillButtons = 6;
    static constexpr int kHeroBuffs = 6;
    static constexpr float kTurnSeconds = 60;
    // Idle seconds before the move hint, up to tutorial step 50 and after.
    static constexpr float kHintDelayEarly = 1;
    // Five times the early delay, so the same idle player sees a hint after 1 second early in the
    // tutorial and after 5 seconds later on.
    static constexpr float kHintDelayLate = 5;
    // Spacing of the damage texts on one side, in seconds. Each side has its own queue and timer,
    // so a burst of hits on the left does not hold back the right.
    static constexpr float kDamageTextInterval = 0.3f;
    static constexpr float kTurnBannerSeconds = 1;
    static constexpr float kSecondVoiceDelay = 2;
    static constexpr float kBattleEndDelay = 2.1f;
    static constexpr float kSkipDelay = 2;
    static constexpr float kSkipFade = 1;
    // Five ticks a second, which is coarser than the per-frame update().
    static constexpr float kTimeUpdateInterval = 0.2f;

    // Registers the screen's loaders and reads the layout "Battle".
    static BattleScene* Load();
    // A new scene with Load()'s layer under tag 101.
    static engine::Scene* scene();
    static BattleScene* create();
    bool init() override;
    ~BattleScene() override;

    // Structure and lifecycle.
    // 1 for a unit on the local player's side, 2 for the other, -1 for none.
    int getMySide(const std::shared_ptr<Creature>& creature) override;
    // The world position of a colour's counter on the acting side's mana
    // bar; (-10000, -10000) for a colour without one.
    engine::Point getManaIconPosition(int colour);
    // The data pointer is untyped, so the code that sets up the call-back and the body that casts
    // it must agree on the type; the compiler cannot check a change to either.
    void removeChildCallBack(engine::Node* node, void* data);
    void keyBackClicked() override;
    void onConfig(engine::Ref* sender);
    // Virtual, like the three methods after it, so a subclass can replace the response. Called
    // from this class's constructor, they would still run the versions of this class.
    virtual void onDescClosed();
    virtual void onDescOk(int skillId, int op);
    virtual void onInstall();
    virtual void onUninstall();
    void preLoadEnd(engine::Ref* sender);
    void TimeUpdate(float dt);
    void initLeftRole(const std::shared_ptr<Role>& role);
    void initRightRole(const std::shared_ptr<Role>& role);
    // Voices of the two masters: 0 opening, 1 team 1 won, 2 team 2 won, 3
    // neither.
    void roleSound(const std::shared_ptr<Role>& first, const std::shared_ptr<Role>& second, int kind);
    // Has the shape of a timer call-back and receives only elapsed time, so the file to play
    // cannot be an argument; m_pendingSound carries it. There is one such string, so a second
    // delayed voice set before the first has played would replace it.
    void playSound(float dt);

    // Event handling.
    void OnEventS2CInit(std::shared_ptr<CBBInit> board);
    // Overloads the method above on the argument type. Taking the address of either needs a target
    // type or a cast that picks one, or the expression is ambiguous. The board overload receives
    // shared ownership and this one a bare pointer.
    void OnEventS2CInit(NTF_BattleBegin* notice);
    void onEventS2CAnalysis(NTF_BBAnalysis* ev);
    void onEventS2CManachange(EV_ManaChange* ev);
    void onEventS2CChangeTurn(NTF_ChangeTurn* ev);
    void onEventAttack(EV_Attack* ev);
    void onEventCreatureDie(EV_CreatureDie* ev);
    void onEventRoleDie(EV_RoleDie* ev);
    void onEventFriendBackup(EV_FriendBackup* ev);
    void onEventSelectTarget(NTF_SelectTarget* ev);
    void onEventSommon(NTF_Sommon* ev);
    void onEventUseSkill(NTF_UseSkill* ev);
    void onEventAddEffect(NTF_AddEffect* ev);
    void onEventRemoveEffect(NTF_RemoveEffect* ev);
    void onEventPropertyChange(EV_PropertyChange* ev);
    void onEventSkillChange(EV_SkillChange* ev);
    void onEventBattleEnd(NTF_BattleEnd* ev);
    void onEventS2CEliminate(EV_Eliminate* ev);
    void onEventTrigerEffect(NTF_TrigerEffect* ev);
    void onEventTrigerAwake(NTF_TrigerAwake* ev);
    void onEventResetSelectControl(EV_ResetSelectControl* ev);
    void onUpdateReBattleFin(EV_UpdateReBattleFin* ev);

    // Turn flow.
    void runChangeTurn(int roleId, int round) override;
    void showChangeTurnTitle(bool ours);
    void endChangeTurn(float dt);
    void sideDark();
    void eliTips();
    void onHosting(engine::Ref* sender);
    void onSetAutoArrowTips(const engine::Point& point, int kind) override;
    void onHideAutoArrowTips(int kind);
    void setDemoBattleEff();

    // Skill casting and targets.
    void viewSkill(const std::shared_ptr<Skill>& skill, int side) override;
    void preUseSkill(const std::shared_ptr<Skill>& skill) override;
    bool checkSummonSlot() override;
    // Receives the queued notice by shared pointer, so a copy of that pointer can keep the record
    // alive through a cast that lasts many frames.
    void runCastSpell(const std::shared_ptr<NTF_UseSkill>& ev) override;
    void runBattleCastSpell(const std::shared_ptr<Creature>& creature, const std::shared_ptr<Skill>& skill,
                            bool mirrored);
    // The layout "spell2", played once; its end calls the call-back.
    engine::Node* LoadSpell(const engine::Selector<>& callback);
    // Gets no node, just as the call-back given to LoadSpell takes no arguments. With several
    // spells running, which one has ended can be told only from the screen's own state, the queue
    // in m_spells.
    void finishSpell();
    void endCastSpell() override;

    // Attacks, damage and deaths.
    void runAttack(const std::shared_ptr<EV_Attack>& ev) override;
    void endAttack() override;
    void roleBeAttack(const std::shared_ptr<Role>& role, int damage, int hitAnimation,
                      const std::string& hitSound) override;
    void startDamageTextEff(int side);
    // Uses the node and data call-back form too, so the meaning of data is an agreement with the
    // code that starts the text.
    void removeDamageTextEff(engine::Node* node, void* data);
    void roleAttack(const std::shared_ptr<Role>& role) override;
    void roleActiveLock(const std::shared_ptr<Role>& role) override;
    void roleHideLock(const std::shared_ptr<Role>& role) override;
    void updateRoleInfo(const std::shared_ptr<Role>& role) override;
    void roleDie(const std::shared_ptr<Creature>& creature) override;
    void runCreatureDie(const std::shared_ptr<EV_CreatureDie>& ev) override;
    // Not an override, unlike endAttack and endCastSpell: the screen ends this step itself, and it
    // is not offered through the host interfaces.
    void endDie();
    void runPropertyChange(const std::shared_ptr<EV_PropertyChange>& ev) override;
    void runSommon(const std::shared_ptr<NTF_Sommon>& ev) override;
    void runFriendBackup(const std::shared_ptr<EV_FriendBackup>& ev) override;

    // Battle end and outcome reporting.
    void runBattleEndWithDelay(int winner) override;
    void runBattleEndWithDelayEx(float dt);
    void runBattleEnd(int winner);
    // The answer comes back in updateBossHPResult, a separate call. Locals of this method are gone
    // by then, so whatever the answer needs must be in members or in the answer itself. The spire
    // and duel requests below are split the same way.
    void updateBossHP(Battle& battle);
    void updateBossHPResult(WebAnswer& answer);
    void spireFinish();
    void spireFinishResult(WebAnswer& answer);
    void onBattleEndPvPLeave();
    void onBattleEndPvPLeaveResult(WebAnswer& answer);
    void surrender();
    void onSurrenderCallBack();
    void onResume(engine::Ref* sender);
    void onSkip(engine::Ref* sender);
    void onRewardViewClosed(RewardView* view) override;

    // Mana gains and status effects.
    void runEliminate(const engine::Point& point) override;
    void showContinuousAction(const engine::Point& point, bool worldSpace);
    // Returns a result to its caller, unlike runRemoveEffect and runTrigerEffect, so a new early
    // exit here must choose its return value with care.
    bool runAddEffect(const std::shared_ptr<NTF_AddEffect>& ev) override;
    void endAddEffect();
    void runRemoveEffect(const std::shared_ptr<NTF_RemoveEffect>& ev) override;
    void runTrigerEffect(const std::shared_ptr<NTF_TrigerEffect>& ev) override;
    void runTrigerAwake(const std::shared_ptr<NTF_TrigerAwake>& ev) override;
    void effAction(const std::shared_ptr<Creature>& creature, int animation) override;
    void refreshBuff(const std::shared_ptr<Role>& role) override;
    void setTutorialHint2(int colour);

    // The widgets' host.
    engine::Node* getHostNode() override { return this; }
    // A borrowed pointer, null as long as no card popup has been stored. The screen keeps the
    // reference.
    CardInfo* getCardInfo() override { return m_cardInfo.get(); }

    // Layout bindings.
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    // Links a control to its handler by name as well, so handler names are part of the agreement
    // with the layout.
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // What the screen shows, for its callers and tests. Side index 0 is
    // the left, 1 the right.
    CBejeweledBoardC* getBoard() const { return m_board.get(); }
    // Unlike the other getters, gives out a mutable reference, so callers can change the selection
    // in place. It refers to a member and is valid only as long as the screen.
    SelectControl& getSelectControl() { return m_selectControl; }
    CreatureCard* getHeroCard(int side) const { return m_roleCards[side].get(); }
    CreatureCard* getCreatureCard(int side, int slot) const { return m_creatures[side][slot].get(); }
    SkillButton* getSkillButton(int side, int index) const { return m_skills[side][index].get(); }
    MpBar* getMpBar(int side) const { return m_mpBars[side].get(); }
    CardBodyUI* getRoleHead(int side) const { return m_roleHeads[side].get(); }
    BuffView* getHeroBuff(int side, int index) const { return m_buffs[side][index].get(); }
    HpBar* getHeroHpBar(int side) const { return m_hpBars[side].get(); }
    engine::LabelBMFont* getHpLabel(int side) const { return m_labHp[side].get(); }
    engine::LabelTTF* getNameLabel(int side) const { return m_names[side].get(); }
    engine::LabelBMFont* getAttackLabel(int side) const { return m_attacks[side].get(); }
    engine::LabelBMFont* getLevelLabel(int side) const { return m_levels[side].get(); }
    engine::Sprite* getFloorDisc(int side) const { return m_dipan[side].get(); }
    engine::Sprite* getBackground() const { return m_sceneBG.get(); }
    engine::Sprite* getBoardGlow() const { return m_qipanguang.get(); }
    engine::Sprite* getTutorialHint(int which) const { return m_tutorialHints[which].get(); }
    engine::ControlButton* getHostingButton() const { return m_btnHosting.get(); }
    engine::ControlButton* getResumeButton() const { return m_btnResume.get(); }
    engine::ControlButton* getSkipButton() const { return m_btnSkip.get(); }
    engine::ControlButton* getConfigButton() const { return m_btnConfig.get(); }
    engine::LabelBMFont* getSkipCaption() const { return m_labBMSkip.get(); }
    engine::LabelBMFont* getRoundTimeLabel() const { return m_roundTimeLB.get(); }
    SkillDesc* getSkillDesc() const { return m_skillDesc.get(); }
    engine::Sprite* getNoticeSprite() const { return m_noticeSprite.get(); }
    engine::Sprite* getRoundTitle() const { return m_roundTitle.get(); }
    engine::Sprite* getRoundDigit() const { return m_roundDigit.get(); }
    engine::Sprite* getRoundTens() const { return m_roundTens.get(); }
    engine::Sprite* getArrowTip() const { return m_arrowTip.get(); }
    engine::Sprite* getStealMark(int side) const { return m_stealMarks[side].get(); }
    engine::Sprite* getDemoEffect() const { return m_demoEffect.get(); }
    engine::Sprite* getAimRing() const { return m_aimRing.get(); }
    engine::Sprite* getAimArrow() const { return m_aimArrow.get(); }
    // A view of the live queue, not a copy. Adding or removing a spell while iterating over it
    // invalidates the iterators.
    const std::deque<engine::RefPtr<engine::Node>>& getSpells() const { return m_spells; }
    const std::list<std::shared_ptr<EV_Eliminate>>& getEliminates() const { return m_eliminates; }
    const std::deque<DamageText>& getDamageTexts(int side) const { return m_damageTexts[side]; }
    bool isBattleOver() const { return m_battleOver; }
    float getTurnTime() const { return m_turnTime; }
    int getHintState() const { return m_hintState; }
    int getTurnRoleId() const { return m_turnRoleId; }
    int getFirstTurnRoleId() const { return m_firstTurnRoleId; }
    int getTurnCount() const { return m_turnCount; }
    int getPendingWinner() const { return m_pendingWinner; }
    const std::string& getPendingSound() const { return m_pendingSound; }
    int getSpireCouponGain() const { return m_spireCouponGain; }
    int getSpireRank() const { return m_spireRank; }
    int getSpireRanking() const { return m_spireRanking; }
    int getSpireFriendCard() const { return m_spireFriendCard; }

    // The local player is using a stolen skill; the skill popup reads and
    // clears it.
    bool m_stealMode = false;

protected:
    // Protected so that outside code gets an instance from the static functions, while a subclass
    // can still build on it.
    BattleScene();

private:
    // Structure.
    void bindRemoteEvents(bool install);
    void bindSide(int index, const std::shared_ptr<Role>& role);
    void bindSkillButtons(int index, const Role& role);
    void addSelection(ActiveSelection* widget);
    void showSkipButton();
    void enableSkip();
    void updateHpBars(float dt);
    bool boardTakesTouches() const;
    // Left (0) or right (1) for a unit: the local player's side is left.
    int sideIndex(const Creature& unit) const;
    CreatureCard* cardOf(const std::shared_ptr<Creature>& creature);
    CreatureCard* heroCardOf(const Creature& role);
    CardBodyUI* bodyOf(const Creature& role);
    engine::Point bodyPosition(const Creature& role);
    // Returns shared ownership. Holding the result in a local keeps the battle alive for the whole
    // of a method, even if the client logic drops it meanwhile.
    std::shared_ptr<Battle> battle() const;
    // Pushes a queued record.
    void queue(const std::shared_ptr<CNventCache>& record);
    // The visitor gets a reference, which cannot stand for a missing button, so empty slots have
    // to be dealt with before the call.
    void forSideButtons(int side, const std::function<void(SkillButton&)>& visit);

    // Turn flow.
    bool isOurTurn(int roleId) const;
    void runTurnClock(float dt);
    void runHint(float dt);
    void runScriptedBattle();
    void pauseForTutorial();
    void showRoundTitle();
    // Takes the slot by reference so that it can store into it, which lets one helper serve both
    // m_roundDigit and m_roundTens. A call handles one digit: round 12 needs one for the 1 and one
    // for the 2, set apart by dx.
    engine::Sprite* roundDigitSprite(engine::RefPtr<engine::Sprite>& slot, int digit, float dx);
    void tintSide(int index, const engine::Color3B& colour);

    // Skill casting.
    void createSkillDesc();
    void showNotice(const char* picture);
    bool stealSkillTouch(engine::Touch* touch);
    bool hasSteal(const Creature& role) const;
    void markStealButtons(const std::shared_ptr<Role>& role);

    // Mana and effects.
    void showManaFlight(const EV_Eliminate& notice, const engine::Point& from);
    void checkManaTutorial(const Role& role);

    // Battle end.
    void showSpireStamina(bool won);
    // The element belongs to its XML document, so it must not be used after that document is
    // destroyed.
    void showLeaveRewards(TiXmlElement* root, bool won, int score, int glory, int scoreAdd);

    // Layout bindings.
    engine::RefPtr<CreatureCard> m_roleCards[kSides];
    // The fields from here to m_qipanguang are the ones bound from the layout; the group after
    // them is state kept by the code.
    engine::RefPtr<MpBar> m_mpBars[kSides];
    engine::RefPtr<engine::Sprite> m_sceneBG;
    engine::RefPtr<CreatureCard> m_creatures[kSides][kSlots];
    engine::RefPtr<SkillButton> m_skills[kSides][kSkillButtons];
    engine::RefPtr<engine::ControlButton> m_btnHosting;
    engine::RefPtr<engine::LabelBMFont> m_roundTimeLB;
    engine::RefPtr<engine::Sprite> m_tutorialHints[2];
    engine::RefPtr<engine::ControlButton> m_btnResume;
    engine::RefPtr<engine::ControlButton> m_btnSkip;
    engine::RefPtr<engine::LabelBMFont> m_labBMSkip;
    engine::RefPtr<engine::ControlButton> m_btnConfig;
    engine::RefPtr<engine::LabelBMFont> m_labHp[kSides];
    engine::RefPtr<engine::LabelTTF> m_names[kSides];
    engine::RefPtr<engine::LabelBMFont> m_attacks[kSides];
    engine::RefPtr<engine::LabelBMFont> m_levels[kSides];
    engine::RefPtr<engine::Sprite> m_roleHp[kSides];
    engine::RefPtr<CardBodyUI> m_roleHeads[kSides];
    engine::RefPtr<BuffView> m_buffs[kSides][kHeroBuffs];
    engine::RefPtr<engine::Sprite> m_dipan[kSides];
    engine::RefPtr<engine::Sprite> m_qipanguang;

    // State.
    engine::RefPtr<CBejeweledBoardC> m_board;
    // Held by value, so it exists from construction, before any layout is loaded, and its address
    // stays the same for the life of the screen.
    SelectControl m_selectControl;
    BSelected m_gemSelection;
    // Separate from m_battleEndHeard because hearing the end and playing it are different moments:
    // queued records may still have to run in between.
    bool m_battleOver = false;
    // A battle end was heard; a duel host's second one is ignored.
    bool m_battleEndHeard = false;
    bool m_installed = false;
    // Kept apart from m_installed, so either registration can be in place without the other.
    bool m_rebattleInstalled = false;
    // Starts at a full 60 seconds, so a reading taken before the first turn is not zero.
    float m_turnTime = kTurnSeconds;
    float m_idleTime = 0;
    int m_hintState = 0;
    // Turns are remembered by role id; no field here holds a Role or Creature, so the screen's
    // turn state does not keep a dead unit alive.
    int m_turnRoleId = 0;
    int m_firstTurnRoleId = 0;
    int m_turnCount = 0;
    engine::RefPtr<HpBar> m_hpBars[kSides];
    engine::RefPtr<SkillDesc> m_skillDesc;
    engine::RefPtr<CardInfo> m_cardInfo;
    engine::RefPtr<engine::Sprite> m_noticeSprite;
    engine::RefPtr<engine::Sprite> m_roundTitle;
    engine::RefPtr<engine::Sprite> m_roundDigit;
    engine::RefPtr<engine::Sprite> m_roundTens;
    engine::RefPtr<engine::Sprite> m_arrowTip;
    engine::RefPtr<engine::Sprite> m_stealMarks[kSides];
    engine::RefPtr<engine::Sprite> m_demoEffect;
    engine::RefPtr<engine::Sprite> m_aimRing;
    engine::RefPtr<engine::Sprite> m_aimArrow;
    std::deque<engine::RefPtr<engine::Node>> m_spells;
    // Shared pointers keep each notice alive after its event handler has returned, until the
    // board's matching elimination uses it.
    std::list<std::shared_ptr<EV_Eliminate>> m_eliminates;
    std::deque<DamageText> m_damageTexts[kSides];
    // The empty braces set both timers to zero.
    float m_damageTimer[kSides] = {};
    int m_pendingWinner = 0;
    std::string m_pendingSound;
    // This and the next three start at -1, so a zero received from the server can be told from no
    // value at all.
    int m_spireCouponGain = -1;
    int m_spireRank = -1;
    int m_spireRanking = -1;
    int m_spireFriendCard = -1;
};
