/*
 * Lets the player pick one of three difficulties and hands the choice to the client logic and the
 * hub. Loading binds the buttons and enables them by the player's progress. A press then runs
 * through onChangeDifficulty, which stores the number, has the hub redraw and asks it to release
 * the chooser. The hub is held weakly, so each use checks that it still exists.
 */
#include "Client/CommonUI/DiffcultyChose.h"

#include <memory>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/MainScene/MainScene.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/touch/Touch.h"

namespace {
constexpr const char* kSource = "Classes/Client/CommonUI/DiffcultyChose";
constexpr int kNormal = 1;
constexpr int kHard = 2;
constexpr int kElit = 3;
constexpr const char* kToggleButton = "btnDiffView";
}  // namespace

DiffcultyChose* DiffcultyChose::create() {
    return engine::create<DiffcultyChose>();
}

DiffcultyChose* DiffcultyChose::Load() {
    return engine::LayoutReader::read<DiffcultyChose>("DiffcultChose");
}

bool DiffcultyChose::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

bool DiffcultyChose::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnNormal", m_btnNormal);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnHard", m_btnHard);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnElit", m_btnElit);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDifficultChose1", m_labDifficultChose1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDifficultChose2", m_labDifficultChose2);
    return false;
}

engine::Selector<engine::Ref*> DiffcultyChose::resolveControlSelector(engine::Ref*,
                                                                      const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &DiffcultyChose::onClose);
    if (selectorName == "onNormal") return engine::selector(this, &DiffcultyChose::onNormal);
    if (selectorName == "onHard") return engine::selector(this, &DiffcultyChose::onHard);
    if (selectorName == "onElit") return engine::selector(this, &DiffcultyChose::onElit);
    return {};
}

void DiffcultyChose::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_labDifficultChose1)
        m_labDifficultChose1->setString(GameRes::resGetUIMessage("DiffcultChose1", true));
    if (m_labDifficultChose2)
        m_labDifficultChose2->setString(GameRes::resGetUIMessage("DiffcultChose2", true));
    // The buttons get priority 0 against the chooser's own 1, so that they are offered a touch
    // before the chooser claims it.
    for (const auto& button : {m_btnClose, m_btnNormal, m_btnHard, m_btnElit})
        if (button) button->setTouchPriority(kButtonPriority);
    updateButton();
}

// Runs once on loading; call it again if the progress changes while the chooser is open.
void DiffcultyChose::updateButton() {
    std::shared_ptr<ClientLogic> logic = DC();
    // Only the last four digits count: 20305 gives 305, which opens hard (210) but not elite
    // (310). Without the client logic the progress is 0 and only normal is open.
    int progress = logic ? logic->getSceneRecord().m_normalFinished % 10000 : 0;
    if (m_btnHard) m_btnHard->setEnabled(progress >= kHardOpens);
    if (m_btnElit) m_btnElit->setEnabled(progress >= kElitOpens);
    if (m_btnNormal) m_btnNormal->setEnabled(true);
}

// Takes the number as given; whether a difficulty is open is settled beforehand by which buttons
// are enabled.
void DiffcultyChose::onChangeDifficulty(int difficulty) {
    // Closing through the hub can release the last reference, so the chooser is kept alive until
    // the method returns.
    engine::RefPtr<DiffcultyChose> keep(this);
    engine::Audio::getInstance()->playEffect(kChoiceSound);
    // Stored before the hub is refreshed, so that the refresh already finds the new difficulty.
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->m_difficulty = difficulty;
    if (MainScene* hub = getOwner()) hub->updateSceneInfo();
    closeByHub();
}

void DiffcultyChose::onClose(engine::Ref*) {
    engine::RefPtr<DiffcultyChose> keep(this);
    PopupSupport::playButtonSound();
    closeByHub();
}

void DiffcultyChose::onNormal(engine::Ref*) {
    onChangeDifficulty(kNormal);
}

void DiffcultyChose::onHard(engine::Ref*) {
    onChangeDifficulty(kHard);
}

void DiffcultyChose::onElit(engine::Ref*) {
    onChangeDifficulty(kElit);
}

void DiffcultyChose::closeByHub() {
    // With no hub set, or after it has been destroyed, nothing happens and the chooser stays where
    // it is.
    if (MainScene* hub = getOwner()) hub->ReleaseDiffcultyChose();
}

// The hub's difficulty button below stays live: its second tap closes the
// chooser.
bool DiffcultyChose::onTouchBegan(engine::Touch* touch) {
    MainScene* hub = getOwner();
    engine::ControlButton* toggle = hub ? hub->getButton(kToggleButton) : nullptr;
    // Without a visible, attached toggle there is nothing to let through, so the touch is claimed.
    if (!toggle || !toggle->isVisible() || !toggle->getParent()) return true;
    // The bounding box is measured in the space of the toggle's parent, so the touch is converted
    // to that space and not to the chooser's.
    engine::Point at = toggle->getParent()->convertToNodeSpace(touch->getLocation());
    // False, on the toggle, lets the touch travel on to it; true anywhere else keeps it from the
    // hub.
    return !toggle->getBoundingBox().containsPoint(at);
}

void DiffcultyChose::setOwner(MainScene* hub) {
    m_owner.reset(hub);
}

MainScene* DiffcultyChose::getOwner() const {
    return m_owner.get();
}
