// The battle screen's structure and lifecycle: its layout, becoming active,
// the frame, leaving, touches, the sides and the heroes' voices.
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/WidgetClient.h"

#include <cstdio>

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Client/BattleScene/BattleSceneSupport.h"
#include "Client/BattleScene/BattleSound.h"
#include "Client/BattleScene/BuffView.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/BattleScene/HpBar.h"
#include "Client/BattleScene/MpBar.h"
#include "Client/BattleScene/SkillButton.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/Config.h"
#include "Client/CommonUI/ConfigScr.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/SkillDesc.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameApp.h"
#include "Model/EventCallback.h"
#include "Model/GameRes.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/FadeIn.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/RotateBy.h"
#include "platform/actions/Sequence.h"
#include "platform/director/Director.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/Touch.h"

using namespace engine;

namespace {
constexpr const char* kSource = "jni/Classes/Client/BattleScene";
// Index 0 is the left half of the screen and 1 the right; the same index is used in the per-side
// arrays of widgets.
constexpr const char* kPrefixes[BattleScene::kSides] = {"l_", "r_"};
constexpr int kPopupZ = 1;
constexpr int kSkipButtonZ = 99;
constexpr int kSkipCaptionZ = 100;
// The scripted first battle runs below this step.
constexpr int kDemoEndStep = 20;
// The settings button is shown from this tutorial step on.
constexpr int kConfigStep = 50;
constexpr float kDiscSeconds = 50;
constexpr float kAimScale = 1.5f;
constexpr const char* kAimRing = "n_miaozhunquan.png";
constexpr const char* kAimArrow = "n_miaozhunjian.png";
constexpr const char* kHeroBar = "n_xuelv.png";
constexpr const char* kHeroLoss = "n_xuetiaohong.png";
constexpr const char* kHeroGain = "n_xuetiaoqing.png";
constexpr const char* kHeroHalf = "n_xuehuang.png";
constexpr const char* kHeroQuarter = "n_xuehong.png";
constexpr int kHalf = 50;
constexpr int kQuarter = 25;
constexpr int kEventBossLevel = 103100;
constexpr int kTenthLevel = 10;

// By the hero's class: the party of a player's role is its type too.
std::string voice(const Role& role, const char* what) {
    // Type 3 with "shengli" gives "soundeff/roleeff/role3_shengli.mp3".
    char file[96];
    std::snprintf(file, sizeof file, "soundeff/roleeff/role%d_%s.mp3", role.m_type, what);
    return file;
}

// One member of a side's panel, named with its side's prefix.
template <class T>
bool bindNamed(const std::string& name, const std::string& wanted, Node* node, RefPtr<T>& slot) {
    // Takes a name put together at run time; the result tells assignMember whether the node has
    // found its place.
    return bindMember(name, wanted.c_str(), node, slot, kSource, "assignMember", __LINE__);
}
}  // namespace

BattleScene::BattleScene() = default;

BattleScene* BattleScene::create() {
    return engine::create<BattleScene>();
}

BattleScene* BattleScene::Load() {
    // The classes are registered before the layout is read, so that the reader can build nodes of
    // these names. SkillButton goes by the layout name "BattleSkill".
    registerClass<BattleScene, LayerLoader>("BattleScene");
    registerClass<MpBar, SpriteLoader>("MpBar");
    registerClass<SkillButton, SpriteLoader>("BattleSkill");
    registerClass<CardInfo, LayerLoader>("CardInfo");
    registerClass<ConfigScr, LayerLoader>("ConfigScr");
    return LayoutReader::read<BattleScene>("Battle");
}

Scene* BattleScene::scene() {
    Scene* scene = Scene::create();
    // A layout that fails to load still yields a scene, but an empty one. The tag lets others find
    // the layer in it.
    if (BattleScene* layer = Load()) scene->addChild(layer, 0, kSceneTag);
    return scene;
}

bool BattleScene::init() {
    if (!Layer::init()) return false;
    // onEnter, queue and the touch handlers use m_board without a null check, so the screen must
    // not come into being without it. It is also made before the handlers go in, as queue puts
    // records on it.
    m_board = CBejeweledBoardC::create();
    if (!m_board) return false;
    m_board->bindBattleScene(this);
    onInstall();
    setTouchPriority(kTouchPriority);
    return true;
}

// A screen destroyed before it entered, or without leaving, still holds
// its handlers: they go with it.
BattleScene::~BattleScene() {
    // Does nothing when onExit has already taken the handlers out, because bindRemoteEvents
    // compares the installed flag first.
    onUninstall();
    if (m_rebattleInstalled) {
        if (std::shared_ptr<ClientLogic> logic = DC())
            logic->uninstallLocalEventHandle(EventCallback(this, &BattleScene::onUpdateReBattleFin));
    }
    // The selection control lists its widgets by plain pointer, so it is cleared here, before the
    // members release the widgets.
    m_selectControl.clearUp();
    for (auto& side : m_creatures) {
        for (RefPtr<CreatureCard>& card : side) {
            if (card) card->setAnimationManager(nullptr);
        }
    }
}

// ---- Handlers ----

void BattleScene::onInstall() {
    // Runs from init, so events can reach the screen before it enters.
    bindRemoteEvents(true);
}

void BattleScene::onUninstall() {
    bindRemoteEvents(false);
}

void BattleScene::bindRemoteEvents(bool install) {
    // Makes repeated calls harmless: a second install would register each handler twice, and
    // onExit and the destructor both uninstall.
    if (install == m_installed) return;
    GameApp* app = GameApp::App();
    std::shared_ptr<ClientLogic> logic = DC();
    // Without the app or the logic nothing is registered and the flag keeps its value, so a later
    // call can still do the work.
    if (!app || !logic) return;
    m_installed = install;
    // One list serves both directions, so a handler added here is also removed. The callbacks are
    // built anew on each call from the same object and methods, and these have to identify the
    // earlier registration.
    const EventCallback remote[] = {
        EventCallback(this, &BattleScene::onEventS2CAnalysis),
        EventCallback(this, &BattleScene::onEventS2CManachange),
        EventCallback(this, &BattleScene::onEventS2CChangeTurn),
        EventCallback(this, &BattleScene::onEventAttack),
        EventCallback(this, &BattleScene::onEventCreatureDie),
        EventCallback(this, &BattleScene::onEventRoleDie),
        EventCallback(this, &BattleScene::onEventFriendBackup),
        EventCallback(this, &BattleScene::onEventSelectTarget),
        EventCallback(this, &BattleScene::onEventSommon),
        EventCallback(this, &BattleScene::onEventUseSkill),
        EventCallback(this, &BattleScene::onEventAddEffect),
        EventCallback(this, &BattleScene::onEventRemoveEffect),
        EventCallback(this, &BattleScene::onEventPropertyChange),
        EventCallback(this, &BattleScene::onEventSkillChange),
        EventCallback(this, &BattleScene::onEventBattleEnd),
        EventCallback(this, &BattleScene::onEventS2CEliminate),
        EventCallback(this, &BattleScene::onEventTrigerEffect),
        EventCallback(this, &BattleScene::onEventTrigerAwake),
    };
    // This one is a local event, so it goes through the client logic and not through the app.
    const EventCallback reset(this, &BattleScene::onEventResetSelectControl);
    for (const EventCallback& registration : remote) {
        if (install) {
            app->installRemoteEventHandle(registration);
        } else {
            app->uninstallRemoteEventHandle(registration);
        }
    }
    if (install) {
        logic->installLocalEventHandle(reset);
    } else {
        logic->uninstallLocalEventHandle(reset);
    }
}

// ---- Layout ----

bool BattleScene::assignMember(Ref*, const std::string& memberName, Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "roleLeft", m_roleCards[0]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "roleRight", m_roleCards[1]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "mp_left", m_mpBars[0]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "mp_right", m_mpBars[1]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sceneBG", m_sceneBG);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnHosting", m_btnHosting);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "roundTimeLB", m_roundTimeLB);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprBattleTutorialHint", m_tutorialHints[0]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprBattleTutorialHint2", m_tutorialHints[1]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnResume", m_btnResume);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnSkip", m_btnSkip);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMSkip", m_labBMSkip);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnConfig", m_btnConfig);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "qipanguang", m_qipanguang);
    // Builds each side's names from its prefix. Layout numbers start at 1 and array indexes at 0,
    // so "r_creature2" lands in m_creatures[1][1].
    for (int side = 0; side < kSides; ++side) {
        const std::string p = kPrefixes[side];
        if (bindNamed(memberName, p + "labHp", node, m_labHp[side]) ||
            bindNamed(memberName, p + "name", node, m_names[side]) ||
            bindNamed(memberName, p + "attack", node, m_attacks[side]) ||
            bindNamed(memberName, p + "lv", node, m_levels[side]) ||
            bindNamed(memberName, p + "roleHp", node, m_roleHp[side]) ||
            bindNamed(memberName, p + "roleHead", node, m_roleHeads[side]) ||
            bindNamed(memberName, p + "dipan", node, m_dipan[side]))
            return true;
        for (int slot = 0; slot < kSlots; ++slot) {
            if (bindNamed(memberName, p + "creature" + std::to_string(slot + 1), node,
                          m_creatures[side][slot]))
                return true;
        }
        for (int i = 0; i < kSkillButtons; ++i) {
            if (bindNamed(memberName, p + "skill" + std::to_string(i + 1), node, m_skills[side][i]) ||
                bindNamed(memberName, p + "buff" + std::to_string(i + 1), node, m_buffs[side][i]))
                return true;
        }
    }
    return false;
}

Selector<Ref*> BattleScene::resolveControlSelector(Ref*, const std::string& selectorName) {
    if (selectorName == "onHosting") return selector(this, &BattleScene::onHosting);
    if (selectorName == "onResume") return selector(this, &BattleScene::onResume);
    if (selectorName == "onSkip") return selector(this, &BattleScene::onSkip);
    if (selectorName == "onConfig") return selector(this, &BattleScene::onConfig);
    return {};
}

// Completes what the layout cannot hold: the background, texts, starting visibility, health bars
// and aiming sprites. The heroes are not bound yet; that waits for onEnter.
void BattleScene::onNodeLoaded(Node*, NodeLoader*) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (m_sceneBG && logic) {
        char background[32];
        // Scene 3 looks for "scene/BJ3.jpg". If the picture is not found, the layout's own
        // background stays.
        std::snprintf(background, sizeof background, "scene/BJ%d.jpg", logic->m_scene);
        if (Texture2D* texture = findTexture2D(background)) m_sceneBG->setTexture(texture);
    }
    setKeypadEnabled(true);

    // The card details panel is created once, even if this callback runs again, and waits hidden
    // in the middle of the screen.
    if (!m_cardInfo) {
        m_cardInfo = CardInfo::Load();
        if (m_cardInfo) {
            addChild(m_cardInfo.get(), kPopupZ);
            const Size& size = getContentSize();
            m_cardInfo->setPosition(size.width / 2, size.height / 2);
            m_cardInfo->setVisible(false);
            m_cardInfo->SetShowType(2);
        }
    }

    if (m_labBMSkip) m_labBMSkip->setString(GameRes::resGetUIMessage("BattleSkip", true));
    if (m_roundTimeLB) m_roundTimeLB->setString("30");
    for (RefPtr<Sprite>& hint : m_tutorialHints) {
        if (hint) hint->setVisible(false);
    }
    if (m_btnResume) {
        m_btnResume->setVisible(false);
        m_btnResume->setEnabled(false);
        m_btnResume->setOpacity(0);
    }
    showSkipButton();
    if (m_btnConfig) {
        // The button is hidden and disabled together, so it cannot be used during the earlier
        // tutorial steps.
        bool shown = Tutorial::getTutorialStep() >= kConfigStep;
        m_btnConfig->setVisible(shown);
        m_btnConfig->setEnabled(shown);
    }

    for (int side = 0; side < kSides; ++side) {
        HpBar* bar = HpBar::create();
        if (!bar) continue;
        bool left = side == 0;
        // The two flags are opposite on the two sides, so the right bar is set up as the
        // counterpart of the left one.
        bar->initHpBar(kHeroBar, left, !left, kHeroLoss, kHeroGain);
        bar->addBarColor(kHalf, kHeroHalf);
        bar->addBarColor(kQuarter, kHeroQuarter);
        m_hpBars[side] = bar;
        if (m_roleHp[side]) {
            // The layout's sprite only marks the place: it becomes the bar's parent and is itself
            // made transparent.
            m_roleHp[side]->addChild(bar);
            m_roleHp[side]->setOpacity(0);
        }
    }

    // No button shows until bindSkillButtons gives it a skill.
    for (auto& side : m_skills) {
        for (RefPtr<SkillButton>& button : side) {
            if (button) button->setVisible(false);
        }
    }
    // The two discs turn in opposite directions, one full turn in 50 seconds.
    if (m_dipan[0]) m_dipan[0]->runAction(RepeatForever::create(RotateBy::create(kDiscSeconds, 360)));
    if (m_dipan[1]) m_dipan[1]->runAction(RepeatForever::create(RotateBy::create(kDiscSeconds, -360)));

    m_aimRing = battle_scene::spriteOf(kAimRing);
    m_aimArrow = battle_scene::spriteOf(kAimArrow);
    for (Sprite* aim : {m_aimRing.get(), m_aimArrow.get()}) {
        addChild(aim);
        aim->setVisible(false);
        aim->setScale(kAimScale);
    }
}

// In the scripted first battle the skip button comes in after a while.
void BattleScene::showSkipButton() {
    bool demo = Tutorial::getTutorialStep() < kDemoEndStep;
    if (m_btnSkip) {
        m_btnSkip->setVisible(demo);
        // Disabled even when visible. Only enableSkip, at the end of the sequence below, turns it
        // on, so a button that has not yet faded in cannot be pressed.
        m_btnSkip->setEnabled(false);
    }
    if (m_labBMSkip) m_labBMSkip->setVisible(demo);
    if (!demo) return;
    if (m_btnSkip) {
        m_btnSkip->setZOrder(kSkipButtonZ);
        m_btnSkip->setOpacity(0);
        m_btnSkip->runAction(Sequence::create(DelayTime::create(kSkipDelay), FadeIn::create(kSkipFade),
                                              CallFunc::create(this, &BattleScene::enableSkip)));
    }
    if (m_labBMSkip) {
        m_labBMSkip->setZOrder(kSkipCaptionZ);
        m_labBMSkip->setOpacity(0);
        // Uses the same delay and fade as the button, so the two appear together.
        m_labBMSkip->runAction(Sequence::create(DelayTime::create(kSkipDelay), FadeIn::create(kSkipFade)));
    }
}

void BattleScene::enableSkip() {
    if (m_btnSkip) m_btnSkip->setEnabled(true);
}

// ---- Lifecycle ----

void BattleScene::onEnter() {
    // Binds the current battle to the screen: the board is attached, the heroes go to their sides,
    // the tutorial and music are chosen, then the opening records and voices run. The order
    // matters, as later steps use the cards and buttons that the side binding sets up.
    Layer::onEnter();
    // onExit removes all children, so the board may have to be attached again here. The reference
    // in m_board keeps it alive in between.
    if (!m_board->getParent()) {
        const Size& window = Director::getInstance()->getWinSize();
        m_board->setPosition(window.width / 2, window.height / 2);
        addChild(m_board.get());
    }
    setTouchEnabled(true);
    scheduleUpdate();
    m_battleOver = false;

    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Battle> fight = battle();
    // The role at index 0 of a team is its hero.
    std::shared_ptr<Role> first = fight ? fight->m_team1->getRoleByIndex(0) : nullptr;
    std::shared_ptr<Role> second = fight ? fight->m_team2->getRoleByIndex(0) : nullptr;
    if (fight) {
        // The player's own hero goes to the left whichever team it is in: if it leads team 2, the
        // second role is bound left and the first right.
        bool firstIsOurs = getMySide(first) == 1;
        initLeftRole(firstIsOurs ? first : second);
        initRightRole(firstIsOurs ? second : first);
    }

    int step = Tutorial::getTutorialStep();
    // These three steps move the tutorial on by one as soon as the battle screen appears.
    if (step == 20 || step == 28 || step == 36) {
        Tutorial::onSetTutorial(this, step + 1);
    } else if (step < 41 && logic) {
        int restore = step;
        // Steps inside these two ranges go back to the start of the range: 30 is restored as 29,
        // and 39 as 37. Other steps below 41 are restored as they are.
        if (step >= 29 && step <= 31) restore = 29;
        if (step >= 37 && step <= 40) restore = 37;
        logic->TutorialRestore(this, restore);
    }

    if (fight && logic) {
        std::shared_ptr<Role> own = logic->getOwnRole();
        // Any one of these conditions is enough for the second track.
        bool special = !logic->isInProcess() || logic->m_level == kTenthLevel || (own && own->m_demo) ||
                       logic->getMapId() == kEventBossLevel;
        logic->changeBGM(special ? "fight2" : "fight");
    }

    // Popped after both sides are bound, because cardOf finds creature cards through the
    // selections that bindSide registers.
    m_board->popNventCache(CNventCache::NC_INIT, 0, nullptr);
    if (fight) roleSound(first, second, 0);
    m_idleTime = 0;
    // In state -1 update() takes the arrow tip away, so that state is kept; any other starts again
    // from 0.
    if (logic && logic->getArrowTipState() != -1) logic->setArrowTipState(0);
    // Each button follows the mana of the master of its own side.
    for (auto& side : m_skills) {
        for (RefPtr<SkillButton>& button : side) {
            if (!button || !button->getSkill() || !fight) continue;
            // getSide() is the battle's side number stored by bindSkillButtons, not the left or
            // right index of the loop.
            if (std::shared_ptr<Team> team = fight->getTeam(button->getSide())) {
                if (std::shared_ptr<Role> master = team->getRoleByIndex(0)) button->updateMana(*master);
            }
        }
    }
    schedule(&BattleScene::TimeUpdate, kTimeUpdateInterval);
}

void BattleScene::onExit() {
    // Timers and actions stop before the children go, so no callback runs on a screen that is
    // already taken apart.
    unscheduleUpdate();
    unscheduleAllSelectors();
    stopAllActions();
    removeAllChildrenWithCleanup(true);
    std::shared_ptr<ClientLogic> logic = DC();
    if (logic && m_rebattleInstalled) {
        logic->uninstallLocalEventHandle(EventCallback(this, &BattleScene::onUpdateReBattleFin));
        // Cleared so that the destructor does not uninstall the same handler again.
        m_rebattleInstalled = false;
    }
    setTouchEnabled(false);
    // From here on battle() returns null, so the methods that check it do nothing more with the
    // finished fight.
    if (logic) logic->setBattle(nullptr);
    onUninstall();
    Layer::onExit();
}

void BattleScene::update(float dt) {
    runHint(dt);
    std::shared_ptr<ClientLogic> logic = DC();
    // The state can be set to -1 elsewhere, so the tip is checked on each frame and removed once;
    // clearing the pointer stops a second removal.
    if (logic && logic->getArrowTipState() == -1 && m_arrowTip) {
        m_arrowTip->removeFromParentAndCleanup(true);
        m_arrowTip = nullptr;
    }
    for (int side = 0; side < kSides; ++side) {
        // Each side has its own timer, so damage texts on one side do not hold up those on the
        // other. side + 1 is the numbering of getMySide: 1 for the left and 2 for the right.
        m_damageTimer[side] += dt;
        if (m_damageTimer[side] > kDamageTextInterval) {
            startDamageTextEff(side + 1);
            m_damageTimer[side] = 0;
        }
    }
    runTurnClock(dt);
    updateHpBars(dt);
}

void BattleScene::updateHpBars(float dt) {
    for (RefPtr<HpBar>& bar : m_hpBars) {
        if (bar) bar->updateSubBar(dt);
    }
}

void BattleScene::TimeUpdate(float) {}

// ---- Touches and keys ----

bool BattleScene::onTouchBegan(Touch* touch) {
    // After the battle a touch is claimed and ignored, so it starts nothing on the board or the
    // widgets.
    if (m_battleOver) return true;
    if (stealSkillTouch(touch)) return true;
    // Read before the selection control handles the touch, so the checks below judge the selection
    // that was waiting when the finger came down.
    int typeMask = m_selectControl.getTypeMask();
    // An exact comparison, unlike the bit test below: the touch goes to a gem just when a gem is
    // the sole kind wanted.
    bool wantsGem = typeMask == SECETION_STONE;
    if (!m_selectControl.onTouchBegan(touch)) {
        // Reminds the player to choose a target while a unit or an empty slot is wanted. A mask of
        // 3, creature or role, shows it; 32, a gem, does not.
        if (typeMask & (SECETION_CREATURE | SECETION_ROLE | SECETION_EMPTY_SLOT))
            showNotice("qingxuanzemubiao.png");
        return false;
    }
    if (!widget_client::currentRole()) return false;
    // The marker is passed while a gem is wanted as a target; null means an ordinary touch. On the
    // other side's turn the board gets nothing, yet the touch is still claimed.
    if (boardTakesTouches()) m_board->onTouchBegan(touch, wantsGem ? &m_gemSelection : nullptr);
    return true;
}

void BattleScene::onTouchMoved(Touch* touch) {
    // The turn is checked again here and at the end of the touch, since it may pass to the other
    // side during a drag.
    if (boardTakesTouches()) m_board->onTouchMoved(touch, nullptr);
}

void BattleScene::onTouchEnded(Touch* touch) {
    if (boardTakesTouches()) m_board->onTouchEnded(touch, nullptr);
}

// While the battle goes on, on the turn of the side of this client's role.
bool BattleScene::boardTakesTouches() const {
    std::shared_ptr<Role> role = widget_client::currentRole();
    std::shared_ptr<Battle> fight = battle();
    return !m_battleOver && role && fight && fight->m_currentSide == role->m_side;
}

void BattleScene::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

void BattleScene::onConfig(Ref*) {
    Config* config = Config::Load();
    if (!config) return;
    addChild(config);
    config->setConfig();
    config->setZOrder(kPopupZ);
    const Size& size = getContentSize();
    config->setPosition(size.width / 2, size.height / 2);
}

void BattleScene::preLoadEnd(Ref*) {
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->BattleFinishPreLoad();
}

void BattleScene::removeChildCallBack(Node*, void* data) {
    // The node to remove comes in through data and not as the first argument, so a callback run by
    // one node can remove another.
    if (data) static_cast<Node*>(data)->removeFromParentAndCleanup(true);
}

// ---- Sides ----

std::shared_ptr<Battle> BattleScene::battle() const {
    std::shared_ptr<ClientLogic> logic = DC();
    // Null without the client logic or a current battle, so callers have to check it.
    return logic ? logic->getBattle() : nullptr;
}

int BattleScene::getMySide(const std::shared_ptr<Creature>& creature) {
    // Gives the screen side counted from 1: 1 for the player's own side, 2 for the other, -1 for
    // no creature. It is not the unit's m_side.
    return creature ? sideIndex(*creature) + 1 : -1;
}

int BattleScene::sideIndex(const Creature& unit) const {
    // Turns a battle side into a screen index. If the player's role has m_side 2, a unit with
    // m_side 2 gives 0, the left, and one with m_side 1 gives 1.
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> own = logic ? logic->getOwnRole() : nullptr;
    // The local role is used when there is no own role. With neither, every unit counts as being
    // on the right.
    if (!own && logic) own = logic->getLocalRole();
    return own && unit.m_side == own->m_side ? 0 : 1;
}

Point BattleScene::getManaIconPosition(int colour) {
    // Returned when there is no battle or no bar to ask, so callers must test for kNoPosition
    // before using the point. If the acting team has no hero, side 1 is taken to be on the left.
    const Point none(MpBar::kNoPosition, MpBar::kNoPosition);
    std::shared_ptr<Battle> fight = battle();
    if (!fight) return none;
    std::shared_ptr<Team> acting = fight->getCurrentTeam();
    std::shared_ptr<Role> master = acting ? acting->getRoleByIndex(0) : nullptr;
    // The acting side's own bar, whichever side of the screen it is on.
    int index = master ? sideIndex(*master) : (fight->m_currentSide == 1 ? 0 : 1);
    return m_mpBars[index] ? m_mpBars[index]->getManaIconPosition(colour) : none;
}

void BattleScene::addSelection(ActiveSelection* widget) {
    if (!widget) return;
    const std::vector<ActiveSelection*>& known = m_selectControl.getSelections();
    // bindSide may run again for the same widgets, and a widget listed twice would be offered and
    // searched twice.
    if (std::find(known.begin(), known.end(), widget) == known.end()) m_selectControl.addSelection(widget);
}

void BattleScene::initLeftRole(const std::shared_ptr<Role>& role) {
    if (role) bindSide(0, role);
}

void BattleScene::initRightRole(const std::shared_ptr<Role>& role) {
    if (role) bindSide(1, role);
}

void BattleScene::bindSide(int index, const std::shared_ptr<Role>& role) {
    // Ties one half of the screen to a hero. The index chooses the widgets on the screen, while
    // role->m_side is the battle's side number that the slots and buttons carry for later lookups.
    bool right = index == 1;
    if (CreatureCard* hero = m_roleCards[index].get()) {
        hero->initCreature(role, this, right);
        addSelection(hero);
        hero->setZOrder(1);
        // The hero's card is hidden but stays registered, so it can still be found by heroCardOf;
        // the body below shows the hero's picture.
        hero->setVisible(false);
    }
    if (CardBodyUI* body = m_roleHeads[index].get()) body->updatyBody(role->m_pic + "_t.png", right);
    if (m_mpBars[index]) m_mpBars[index]->updateMana(*role);
    bindSkillButtons(index, *role);
    for (int slot = 0; slot < kSlots; ++slot) {
        CreatureCard* card = m_creatures[index][slot].get();
        if (!card) continue;
        // Anything left from an earlier creature is cleared first; the card then stands for an
        // empty slot of this side until a creature arrives.
        card->clearCreature();
        card->bindSelection(role->m_side, slot);
        if (Node* parent = card->getParent()) parent->setZOrder(1);
        addSelection(card);
    }
}

// The skills in slot order on the buttons 1 to 6; an empty slot leaves its
// button out.
void BattleScene::bindSkillButtons(int index, const Role& role) {
    if (index == 0) {
        for (RefPtr<SkillButton>& button : m_skills[0]) {
            if (button) button->setVisible(false);
        }
    }
    // Counts empty entries too, so a gap keeps its place: a skill, an empty entry and a skill use
    // the buttons at 0 and 2.
    int walked = 0;
    for (const auto& [slot, skill] : role.m_skills) {
        // Skills beyond the last button are not shown.
        if (walked >= kSkillButtons) break;
        SkillButton* button = m_skills[index][walked++].get();
        if (!skill || !button) continue;
        button->setVisible(true);
        // walked has already moved on, so walked - 1 is the position of this button.
        button->initSkill(skill, role.m_side, walked - 1, this);
        addSelection(button);
    }
    if (index == 1) {
        // Hides the buttons past the last entry; the left side has hidden all of its buttons
        // beforehand.
        for (int i = walked; i < kSkillButtons; ++i) {
            if (m_skills[1][i]) m_skills[1][i]->setVisible(false);
        }
    }
}

CreatureCard* BattleScene::heroCardOf(const Creature& role) {
    return m_roleCards[sideIndex(role)].get();
}

CardBodyUI* BattleScene::bodyOf(const Creature& role) {
    return m_roleHeads[sideIndex(role)].get();
}

// The body's position in the screen's space.
Point BattleScene::bodyPosition(const Creature& role) {
    CardBodyUI* body = bodyOf(role);
    if (!body || !body->getParent()) return Point();
    // The body's position is relative to its parent, so it goes through world space to reach the
    // screen's own. Without a body or a parent the default point is returned.
    return convertToNodeSpace(body->getParent()->convertToWorldSpace(body->getPosition()));
}

CreatureCard* BattleScene::cardOf(const std::shared_ptr<Creature>& creature) {
    if (!creature) return nullptr;
    // A hero is found by its side alone. Any other creature is searched for among the registered
    // widgets by battle side and object id, and the result is null when no card carries it.
    if (creature->isRole()) return heroCardOf(*creature);
    return dynamic_cast<CreatureCard*>(
        m_selectControl.findSelection(SECETION_CREATURE, creature->m_side, creature->m_objectId));
}

void BattleScene::forSideButtons(int side, const std::function<void(SkillButton&)>& visit) {
    // Both halves are searched, because the battle's side number does not say which half of the
    // screen the side is on.
    for (auto& buttons : m_skills) {
        for (RefPtr<SkillButton>& button : buttons) {
            if (button && button->getSkill() && button->getSide() == side) visit(*button);
        }
    }
}

void BattleScene::queue(const std::shared_ptr<CNventCache>& record) {
    m_board->pushNventCache(record);
}

// ---- Voices ----

void BattleScene::roleSound(const std::shared_ptr<Role>& first, const std::shared_ptr<Role>& second,
                            int kind) {
    // A missing role gives an empty name, which is skipped when the voices are played.
    auto of = [](const std::shared_ptr<Role>& role, const char* what) {
        return role ? voice(*role, what) : std::string();
    };
    std::string now;
    std::string later;
    // Kind 0 is the opening, 1 a win for the first role, 2 a win for the second, and anything else
    // a defeat for both. After a win the winner speaks first and the loser follows.
    switch (kind) {
        case 0:
            now = of(first, "kaichang");
            later = of(second, "kaichang");
            break;
        case 1:
            now = of(first, "shengli");
            later = of(second, "shibai");
            break;
        case 2:
            now = of(second, "shengli");
            later = of(first, "shibai");
            break;
        default:
            now = of(first, "shibai");
            later = of(second, "shibai");
            break;
    }
    // A computer opponent from the role table has no voice.
    if (second && second->m_summonLevel != 0) {
        // With kind 2 the silent second role would have spoken first, so the first role's defeat
        // line moves up to play at once. In the other kinds the first role is already the one
        // speaking now.
        if (kind == 2) now = of(first, "shibai");
        later.clear();
    }
    if (!now.empty()) playBattleEffect(now);
    // Replaces a second voice that has not played yet, so at most one is waiting.
    m_pendingSound = later;
    if (!later.empty()) scheduleOnce(&BattleScene::playSound, kSecondVoiceDelay);
}

void BattleScene::playSound(float) {
    if (!m_pendingSound.empty()) playBattleEffect(m_pendingSound);
    // Cleared after playing, so a further timer call finds nothing to repeat.
    m_pendingSound.clear();
}
