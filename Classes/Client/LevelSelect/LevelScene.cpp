/*
 * Runs the screen before a fight: the player's line-up on one side, the next enemy on the other.
 * Entering it draws the player's side and at once asks the server for the next step; the answer
 * fills the enemy's side and moves m_walkState from kFetchStep to kFight. From then on the go
 * button starts the battle, after first saving the line-up if heads were dragged to other places.
 * The heads in m_ownHeads are the working copy of the line-up, and the server gets them just
 * before the fight. Answers arrive later, so their handlers test isRunning() before they change
 * the screen.
 */
#include "Client/LevelSelect/LevelScene.h"

#include <tinyxml.h>

#include <cstdio>
#include <utility>

#include "Battle/Role.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/EquipCardAnswer.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/MainScene/MainScene.h"
#include "Client/ScreenScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/FadeIn.h"
#include "platform/actions/Sequence.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/director/TransitionCrossFade.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/LevelSelect/LevelScene";
constexpr const char* kService = "velmora.asmx";
// The one step type that userMoveResult() turns into an enemy on this screen.
constexpr int kBattleStep = 1;
// Sent to the server for a place without a head.
constexpr int kEmptySlot = -1;
// Above everything laid out, while a head follows the finger.
constexpr int kDragZ = 10;

// The big picture of the player's class 1 to 5.
const char* classPicture(int cls) {
    static const char* const kPictures[] = {"monster/datianshi_b.png", "monster/meimo_b.png",
                                            "monster/renyu_b.png", "monster/yaojing_b.png",
                                            "monster/youling_b.png"};
    // Class 3 reads index 2, "monster/renyu_b.png". The range is tested before the array is read,
    // so 0 or 6 gives an empty name.
    return cls >= 1 && cls <= 5 ? kPictures[cls - 1] : "";
}

std::shared_ptr<CardData> deckCard(const Role& role, int slot) {
    // find() and not operator[], which would add an entry for an empty place. Null means that the
    // slot holds no card.
    auto found = role.m_deck.find(slot);
    return found != role.m_deck.end() ? found->second : nullptr;
}

void setText(engine::LabelBMFont* label, int value) {
    if (label) label->setString(std::to_string(value));
}

}  // namespace

LevelScene* LevelScene::create() {
    return engine::create<LevelScene>();
}

// The loaders have to be registered before the layout is read, because the reader creates the
// nodes by these class names.
LevelScene* LevelScene::Load() {
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("LevelScene", LevelSceneLoader::loader());
    engine::registerClass<RewardView, engine::LayerLoader>("RewardView");
    engine::registerClass<CreatureCard, engine::NodeLoader>("Card",
                                                            engine::LoaderOption::HandAnimationManager);
    return engine::LayoutReader::read<LevelScene>("levelScene");
}

engine::Scene* LevelScene::scene() {
    return screenScene(Load());
}

bool LevelScene::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

// Shows the cost by difficulty, 6 for 1 and 2, 12 for 3 and blank for another value, beside the
// energy the player has. Without a role the energy reads 0.
void LevelScene::updateEngMsg() {
    std::shared_ptr<ClientLogic> logic = DC();
    const char* cost = "";
    if (logic && (logic->m_difficulty == 1 || logic->m_difficulty == 2)) cost = "6";
    if (logic && logic->m_difficulty == 3) cost = "12";
    if (m_labEngCost) m_labEngCost->setString(cost);
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (m_labEng) m_labEng->setString(std::to_string(role ? role->m_enegy : 0));
}

void LevelScene::onEnter() {
    engine::Layer::onEnter();
    // The state is reset before onGo() below, which would otherwise take the fight branch on a
    // second visit.
    m_walkState = kFetchStep;
    m_lineUpChanged = false;
    m_draggedSlot = -1;
    setLevelSceneRoleMsg();
    // The heads are rebuilt from the role's deck, so a swap that was never saved is gone after
    // leaving and returning.
    GetPlayerEquipCard();
    std::shared_ptr<ClientLogic> logic = DC();
    if (logic) logic->clearUnuseRes();
    // Called directly and not through onReadyToGo(), so the first step is fetched without a tap
    // and without the button sound.
    onGo();
    if (logic && logic->getEventMapId() == kEventMapId && m_onGoBtn) m_onGoBtn->setEnabled(false);
}

void LevelScene::onExit() {
    // Coming back has to fetch a step again before a fight can start.
    m_walkState = kFetchStep;
    engine::Layer::onExit();
}

void LevelScene::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

void LevelScene::setLevelSceneRoleMsg() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    // Without a role the left side keeps the texts of its layout.
    if (!role) return;
    if (m_labName1) m_labName1->setString(role->m_name);
    PopupSupport::showFrame(m_sprPic1.get(), classPicture(role->m_party));
    setText(m_bpL.get(), role->getBattlePoint());
    setText(m_lbbmAttack1.get(), role->getDamage(0, 1.0f));
    setText(m_lbbmHp1.get(), role->getHp());
}

// Fills the right side and shows its picture, name and numbers, which are known once a step has
// come. The numbers come from the same calls as the player's, so the two sides can be compared.
void LevelScene::setLevelSceneEnemyMsg(const std::shared_ptr<Role>& enemy) {
    if (!enemy) return;
    if (m_labName2) {
        m_labName2->setString(enemy->m_name);
        m_labName2->setVisible(true);
    }
    if (m_sprPic2) {
        PopupSupport::showFrame(m_sprPic2.get(), enemy->m_pic + "_b.png");
        m_sprPic2->setVisible(true);
        fadeIn(m_sprPic2.get());
    }
    setText(m_bpR.get(), enemy->getBattlePoint());
    setText(m_lbbmAttack2.get(), enemy->getDamage(0, 1.0f));
    setText(m_lbbmHp2.get(), enemy->getHp());
    PopupSupport::show(m_bpR, true);
    PopupSupport::show(m_lbbmAttack2, true);
    PopupSupport::show(m_lbbmHp2, true);
}

void LevelScene::fadeIn(engine::Node* node) {
    // Made transparent first, or the node would be seen at full strength during the delay that
    // comes before the fade.
    node->setOpacity(0);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(kEnemyFadeDelay),
                                             engine::FadeIn::create(kEnemyFadeSeconds)));
}

void LevelScene::GetPlayerEquipCard() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    for (int slot = 0; slot < kSlots; ++slot) {
        // The old head goes first, also when there is no role, so the places then end up empty.
        UnLoadCard(slot, false);
        if (!role) continue;
        m_ownHeads[slot] = CardManager::CreateSmallHeadByData(deckCard(*role, slot), false);
        PosOnBack(m_ownBacks[slot].get(), m_ownHeads[slot].get());
    }
}

void LevelScene::UnLoadCard(int slot, bool enemy) {
    // A reference to the array entry, so that the assignment below clears the slot itself and not
    // a local copy.
    engine::RefPtr<SmallHead>& head = enemy ? m_enemyHeads[slot] : m_ownHeads[slot];
    if (head) head->removeFromParentAndCleanup(true);
    head = nullptr;
}

// Puts a head in the middle of a place, one unit up and to the right: on a back of 100 by 100 it
// lands at 51, 51. The head must have no parent when it gets here, so callers that move an
// existing head detach it first. A null back or head is skipped.
void LevelScene::PosOnBack(engine::Sprite* back, SmallHead* head) {
    if (!back || !head) return;
    back->addChild(head, kHeadZ);
    head->setScale(kHeadScale);
    head->setAnchorPoint(engine::Point(0.5f, 0.5f));
    const engine::Size& size = back->getContentSize();
    head->setPosition(size.width / 2 + 1, size.height / 2 + 1);
}

void LevelScene::onReadyToGo(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    onGo();
}

// One button does two jobs, chosen by m_walkState: fetch the next step, or fight the enemy already
// shown.
void LevelScene::onGo() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    if (m_walkState == kFight) {
        if (m_lineUpChanged) {
            // The battle is not started here; onUpdateEquipCardRecord() starts it once the server
            // has taken the new line-up.
            onGoChangeEquipCard();
        } else {
            logic->startBattleEnegy();
        }
        return;
    }
    WebRequest(WebRequest::Host::Game, kService, "userMove")
        .field("uid", logic->getUserId())
        .overlay(this)
        .send(this, &LevelScene::userMoveResult);
}

void LevelScene::userMoveResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.result("StepEvent");
    if (!root) return;
    std::shared_ptr<ClientLogic> logic = DC();
    SceneRecord& record = logic->getSceneRecord();
    StepEvent& step = record.m_stepEvent;
    step.fromXml(root);
    // The record is updated before the checks below, so it stays in line with the server even if
    // the step is no battle or the screen has been left.
    record.m_step = step.m_currentStep;
    const TiXmlElement* data = GameRes::resFindRoleData(step.m_id);
    // Returning here leaves the state at kFetchStep, so the next tap on the button asks for
    // another step.
    if (step.m_type != kBattleStep || !data || !isRunning()) return;

    auto enemy = std::make_shared<Role>();
    enemy->import(data);
    // Set after import(), so that the level and power of this step are the ones that stand.
    enemy->m_level = step.m_level;
    enemy->m_summonLevel = step.m_power;
    enemy->recover(-1);
    setLevelSceneEnemyMsg(enemy);
    bool hasCards = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        // Runs before the test for a card, so a place the new enemy leaves empty loses the head of
        // the previous one.
        UnLoadCard(slot, true);
        std::shared_ptr<CardData> card = deckCard(*enemy, slot);
        if (!card) continue;
        hasCards = true;
        // The card grows before its head is made, so that the head is built from the grown values.
        card->UpGrowWithPower(step.m_power);
        SmallHead* head = CardManager::CreateSmallHeadByData(card, true);
        m_enemyHeads[slot] = head;
        if (!head) continue;
        PosOnBack(m_enemyBacks[slot].get(), head);
        // The frame and labels fade in with the picture.
        head->setCascadeOpacityEnabled(true);
        fadeIn(head);
    }
    // The tutorial moves on here when the enemy has no card in its slots.
    if (Tutorial::getTutorialStep() == kTutorialEnemyStep && !hasCards)
        Tutorial::onSetTutorial(this, kTutorialEnemyNextStep);
    // Set once the enemy is complete. From here a tap on the button fights, and its caption
    // changes to match.
    m_walkState = kFight;
    if (m_labBMOnGoBtn) m_labBMOnGoBtn->setString(GameRes::resGetUIMessage("ButtonFight", true));
}

// Sends the line-up as the heads stand on the screen, not as the role's deck has it. With heads in
// slots 0 and 2, cardSlot1 and cardSlot3 carry card indexes and the other fields -1.
// m_lineUpChanged stays set until the next onEnter(), so another tap sends the line-up again.
void LevelScene::onGoChangeEquipCard() {
    std::shared_ptr<ClientLogic> logic = DC();
    WebRequest request(WebRequest::Host::Game, "CardService.asmx", "equipCard");
    request.field("uid", logic->getUserId());
    for (int slot = 0; slot < kSlots; ++slot) {
        SmallHead* head = m_ownHeads[slot].get();
        request.field("cardSlot" + std::to_string(slot + 1), head ? head->getCardIndex() : kEmptySlot);
    }
    request.overlay(this, nullptr, false).send(this, &LevelScene::onUpdateEquipCardRecord);
}

void LevelScene::onUpdateEquipCardRecord(WebAnswer& answer) {
    if (!answer.readable()) return;
    answer.closeOverlay(true);
    // The deck has to be read from the answer before the battle starts; if that fails, there is no
    // battle.
    if (!EquipCardAnswer::readDeck(answer.root())) return;
    if (isRunning()) DC()->startBattleEnegy();
}

void LevelScene::onExitMap(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    onExitMapEx();
}

void LevelScene::onExitMapEx() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kService, "userLeaveMap")
        .field("uid", logic->getUserId())
        .overlay(this)
        .send(this, &LevelScene::userLeaveMapResult);
}

void LevelScene::userLeaveMapResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    // The screen is left when the server confirms with the text "true"; otherwise the player stays
    // here.
    if (answer.rootText() != "true" || !isRunning()) return;
    engine::Director::getInstance()->replaceScene(
        engine::TransitionCrossFade::create(kLeaveFadeSeconds, MainScene::scene()));
}

// Finds the player's place under a point, or -1. The skip argument leaves one slot out of the
// search, and -1 leaves out none. If places overlap, the lowest slot wins.
int LevelScene::ownSlotAt(const engine::Point& location, int skip) const {
    for (int slot = 0; slot < kSlots; ++slot) {
        engine::Sprite* back = m_ownBacks[slot].get();
        if (slot == skip || !back || !back->getParent()) continue;
        // A bounding box is in the coordinates of the parent, so the point is converted to the
        // parent's space and not to that of the back.
        if (back->getBoundingBox().containsPoint(back->getParent()->convertToNodeSpace(location)))
            return slot;
    }
    return -1;
}

// One head at a time: a second finger does not take another.
bool LevelScene::onTouchBegan(engine::Touch* touch) {
    if (m_draggedSlot != -1) return false;
    int slot = ownSlotAt(touch->getLocation(), -1);
    if (slot < 0) return false;
    SmallHead* head = m_ownHeads[slot].get();
    // An empty place refuses the touch, so no drag starts.
    if (!head) return false;
    m_draggedSlot = slot;
    // Detached without cleanup because it is used again. The reference in m_ownHeads keeps it
    // alive while it has no parent.
    head->removeFromParentAndCleanup(false);
    addChild(head, kDragZ);
    head->setPosition(convertTouchToNodeSpace(touch));
    // Turned off for the drag; both ways of ending it, the swap and dropBack(), turn it on again.
    head->setLv(false);
    return true;
}

void LevelScene::onTouchMoved(engine::Touch* touch) {
    if (m_draggedSlot < 0) return;
    if (SmallHead* head = m_ownHeads[m_draggedSlot].get()) head->setPosition(convertTouchToNodeSpace(touch));
}

void LevelScene::onTouchEnded(engine::Touch* touch) {
    if (m_draggedSlot < 0) return;
    // The starting slot is left out, so a head let go over its own place counts as not moved and
    // returns there without marking a change.
    int target = ownSlotAt(touch->getLocation(), m_draggedSlot);
    if (target < 0) {
        dropBack();
        return;
    }
    engine::RefPtr<SmallHead> dragged = m_ownHeads[m_draggedSlot];
    engine::RefPtr<SmallHead> other = m_ownHeads[target];
    // Both heads are detached before either is placed, because a node can have one parent at a
    // time.
    if (dragged) dragged->removeFromParentAndCleanup(false);
    if (other) other->removeFromParentAndCleanup(false);
    PosOnBack(m_ownBacks[target].get(), dragged.get());
    PosOnBack(m_ownBacks[m_draggedSlot].get(), other.get());
    // The array has to follow the picture, as it is what gets sent to the server. Dragging from
    // slot 0 to an empty slot 3 leaves null in 0 and the head in 3.
    std::swap(m_ownHeads[m_draggedSlot], m_ownHeads[target]);
    if (dragged) dragged->setLv(true);
    m_lineUpChanged = true;
    m_draggedSlot = -1;
}

void LevelScene::onTouchCancelled(engine::Touch*) {
    if (m_draggedSlot >= 0) dropBack();
}

// Returns the dragged head to its place and ends the drag. Callers must have tested m_draggedSlot,
// which is used as an index here.
void LevelScene::dropBack() {
    if (SmallHead* head = m_ownHeads[m_draggedSlot].get()) {
        head->removeFromParentAndCleanup(false);
        PosOnBack(m_ownBacks[m_draggedSlot].get(), head);
        head->setLv(true);
    }
    m_draggedSlot = -1;
}

bool LevelScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    for (int slot = 0; slot < kSlots; ++slot) {
        // Layout names count from 1: slot 0 is bound to SmallBK_L1 for the player and SmallBK_R1
        // for the enemy.
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("SmallBK_L" + std::to_string(slot + 1)).c_str(),
                           m_ownBacks[slot]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("SmallBK_R" + std::to_string(slot + 1)).c_str(),
                           m_enemyBacks[slot]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sceneBG", m_sceneBG);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bpL", m_bpL);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bpR", m_bpR);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "onGoBtn", m_onGoBtn);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMOnGoBtn", m_labBMOnGoBtn);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnLevelScene1", m_btnLevelScene1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnLevelScene1", m_labBMBtnLevelScene1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labName1", m_labName1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labName2", m_labName2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic1", m_sprPic1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic2", m_sprPic2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmAttack1", m_lbbmAttack1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmAttack2", m_lbbmAttack2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmHp1", m_lbbmHp1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmHp2", m_lbbmHp2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmEngCost", m_lbbmEngCost);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labEngCost", m_labEngCost);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmEng", m_lbbmEng);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labEng", m_labEng);
    return false;
}

engine::Selector<engine::Ref*> LevelScene::resolveControlSelector(engine::Ref*,
                                                                  const std::string& selectorName) {
    // The layout's names are not those of the methods: "onGo" leads to onReadyToGo(), and "onExit"
    // to onExitMap(), not to the onExit() that runs when the scene is left.
    if (selectorName == "onGo") return engine::selector(this, &LevelScene::onReadyToGo);
    if (selectorName == "onExit") return engine::selector(this, &LevelScene::onExitMap);
    return {};
}

void LevelScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // The exit button stays off up to and including kLastLockedTutorialStep. The tutorial step is
    // read once, when the layout loads.
    if (Tutorial::getTutorialStep() <= kLastLockedTutorialStep && m_btnLevelScene1)
        m_btnLevelScene1->setEnabled(false);
    auto caption = [](engine::LabelBMFont* label, const char* key) {
        if (label) label->setString(GameRes::resGetUIMessage(key, true));
    };
    caption(m_labBMOnGoBtn.get(), "LevelScene2");
    caption(m_labBMBtnLevelScene1.get(), "LevelScene3");
    caption(m_lbbmEngCost.get(), "SelectLevel7");
    caption(m_lbbmEng.get(), "SelectLevel8");
    std::shared_ptr<ClientLogic> logic = DC();
    if (m_sceneBG && logic) {
        char name[64];
        std::snprintf(name, sizeof name, "scene/BJ%d.jpg", logic->m_scene);
        // Scene 3 looks for "scene/BJ3.jpg"; if there is no such texture, the background from the
        // layout stays.
        if (engine::Texture2D* texture = findTexture2D(name)) m_sceneBG->setTexture(texture);
    }
    updateEngMsg();
    // Needed for keyBackClicked() to be called.
    setKeypadEnabled(true);
}
