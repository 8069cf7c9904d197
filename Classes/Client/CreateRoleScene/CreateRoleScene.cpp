/*
 * Runs the class screen in one of two modes, read from the role's unlock digits: zero means
 * creating a first role, anything else means switching the class of an existing one. In creation a
 * mask and a chain of intro texts hold the buttons back, then the name field appears and the
 * creation is sent; two data events, in either order, must both arrive before the player is routed
 * on. In switching, one button either unlocks the selected class or transfers to it, each by a web
 * request whose answer updates the local role and then the screen.
 */
#include "Client/CreateRoleScene/CreateRoleScene.h"

#include <tinyxml.h>

#include <memory>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/LevelSelect/LevelScene.h"
#include "Client/MainScene/MainScene.h"
#include "Client/ScreenScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Client/skillScene/SkillScene.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/CallFuncND.h"
#include "platform/actions/FadeIn.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/ScaleTo.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/director/TransitionCrossFade.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr const char* kSource = "Classes/Client/CreateRoleScene/CreateRoleScene";

struct ClassLook {
    const char* portrait;
    const char* name;
};

// Indexed by class number less one, so the order must follow the class numbers used in the text
// keys and the unlock digits.
const ClassLook kLooks[CreateRoleScene::kClasses] = {
    {"monster/datianshi_b.png", "n_tianyouzhe_zi.png"}, {"monster/meimo_b.png", "n_shushi_zi.png"},
    {"monster/renyu_b.png", "n_fashi_zi.png"},          {"monster/yaojing_b.png", "n_deluyi_zi.png"},
    {"monster/youling_b.png", "n_wushi_zi.png"},
};

const engine::Color3B kFullColour{255, 255, 255};
const engine::Color3B kDimmed{100, 100, 100};

// Answers of unlockRole and transferToRole.
constexpr int kDone = 0;
constexpr int kRefused = 1;
// Acted on for an unlock only; a transfer answered with this value changes nothing.
constexpr int kNoDiamonds = 2;

std::string ui(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

void setText(const engine::RefPtr<engine::LabelBMFont>& label, const std::string& key) {
    if (label) label->setString(ui(key));
}

void setText(const engine::RefPtr<engine::LabelTTF>& label, const std::string& key) {
    if (label) label->setString(ui(key));
}

// Shown and enabled, or hidden and disabled.
void showButton(const engine::RefPtr<engine::ControlButton>& button, bool on) {
    if (!button) return;
    button->setVisible(on);
    button->setEnabled(on);
}

void playEffect(const std::string& file) {
    engine::Audio::getInstance()->playEffect(file);
}

std::shared_ptr<Role> localRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

// Without a role this is 0, which matches no class number from 1 to 5.
int currentClass() {
    std::shared_ptr<Role> role = localRole();
    return role ? role->m_party : 0;
}

// Without the client logic this is 0, which reads as creation mode with no class unlocked.
int unlockDigits() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getRoleUnlock() : 0;
}

}  // namespace

CreateRoleScene* CreateRoleScene::create() {
    return engine::create<CreateRoleScene>();
}

CreateRoleScene* CreateRoleScene::Load() {
    // Registered before the read, so that the reader can build this class where the layout names
    // it.
    engine::registerClass<CreateRoleScene, engine::LayerLoader>("CreateRoleScene");
    return engine::LayoutReader::read<CreateRoleScene>("CreateRole");
}

engine::Scene* CreateRoleScene::scene() {
    return screenScene(Load());
}

bool CreateRoleScene::init() {
    if (!Layer::init()) return false;
    m_road = TutorialRoad::create(this, false);
    // The tutorial methods at the end use m_road without a null check, so the screen must not come
    // up without it.
    if (!m_road) return false;
    setTouchEnabled(true);
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::RoleClass, true);
    return true;
}

CreateRoleScene::~CreateRoleScene() {
    // The callbacks point at this object and must not outlive it. onExit and checkDataDone may
    // have removed them already, so removal has to tolerate being repeated.
    bindDataEvents(false);
}

bool CreateRoleScene::isSwitchMode() {
    // The mode is not stored but read afresh at each call, so it follows the digits if they change
    // while the screen is up.
    return unlockDigits() != 0;
}

// Each class has one decimal digit, class 1 the rightmost, and any digit but 0 means unlocked.
// With digits 101, class 3 divides twice, 101 to 10 to 1, and is unlocked; class 2 divides once,
// to 10, whose last digit 0 means locked.
bool CreateRoleScene::isUnlocked(int digits, int cls) {
    if (cls < 1 || cls > kClasses) return false;
    for (int k = 1; k < cls; ++k) digits /= 10;
    return digits % 10 != 0;
}

bool CreateRoleScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "role", m_role);
    for (int k = 0; k < kClasses; ++k) {
        // Layout names count from 1 and the arrays from 0: "class3" goes to m_class[2].
        std::string number = std::to_string(k + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("class" + number).c_str(), m_class[k]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprClass" + number).c_str(), m_sprClass[k]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprLock" + number).c_str(), m_sprLock[k]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "name", m_name);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPartName", m_sprPartName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ClassSkillName", m_ClassSkillName);
    for (int line = 0; line < 3; ++line) {
        std::string name = "classDesc" + std::to_string(line + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, name.c_str(), m_classDesc[line]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnCreateRole", m_btnCreateRole);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCreateRole", m_lbbmCreateRole);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprCreateRoleMask", m_sprCreateRoleMask);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnExit", m_btnExit);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmExit", m_lbbmExit);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnCheckRole", m_btnCheckRole);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCheckRole", m_lbbmCheckRole);
    return false;
}

engine::Selector<engine::Ref*> CreateRoleScene::resolveMenuItemSelector(engine::Ref*,
                                                                        const std::string& selectorName) {
    if (selectorName == "onSelectClass") return engine::selector(this, &CreateRoleScene::onSelectClass);
    return {};
}

engine::Selector<engine::Ref*> CreateRoleScene::resolveControlSelector(engine::Ref*,
                                                                       const std::string& selectorName) {
    if (selectorName == "onCreate") return engine::selector(this, &CreateRoleScene::onCreate);
    // The layout's "onExit" is the leave button, handled by onLeave; the method onExit is the
    // node's own hook for going off stage.
    if (selectorName == "onExit") return engine::selector(this, &CreateRoleScene::onLeave);
    if (selectorName == "onCheckRole") return engine::selector(this, &CreateRoleScene::onCheckRole);
    return {};
}

// Sets the screen up once the layout's members are in place. The selected class is chosen first,
// because updateClassInfo draws from it, and that call also plays the class's sound as the screen
// opens.
void CreateRoleScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    m_roleDataArrived = false;
    m_sceneDataArrived = false;
    bool switching = isSwitchMode();
    if (switching) {
        // Switching starts on the class the player has; without a role the selection stays as it
        // was.
        if (localRole()) m_selectedClass = currentClass();
    } else {
        m_selectedClass = 1;
    }
    PopupSupport::show(m_sprCreateRoleMask, !switching);
    setText(m_lbbmCreateRole, "CreateRole1");
    setText(m_lbbmExit, "CreateRole2");
    setText(m_lbbmCheckRole, "CreateRole3");
    // Must come before setSceneType, which hides and disables the field when switching.
    addNameField();
    setSceneType();
    updateClassInfo();
    setKeypadEnabled(true);
    addDemoLabel();
}

void CreateRoleScene::addNameField() {
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(kNameFrame);
    // The edit box is given a background sprite, but a fully transparent one, so an empty sprite
    // does as well when the frame cannot be made.
    if (!frame) frame = engine::Scale9Sprite::create();
    frame->setOpacity(0);
    engine::EditBox* field = engine::EditBox::create(engine::Size(kNameWidth, kNameHeight), frame);
    if (!field) return;
    field->setPlaceHolder(ui("UserName"));
    field->setFont(kFont, kNameFontSize);
    field->setFontColor(engine::Color3B::white());
    field->setAnchorPoint(engine::Point(0.5f, 0.5f));
    field->setReturnType(engine::KeyboardReturnType::Done);
    field->setInputMode(engine::EditBoxInputMode::SingleLine);
    // m_name only marks the place. Its position is in its parent's coordinates, so it goes through
    // world space into this layer's, where the field is added.
    if (m_name && m_name->getParent())
        field->setPosition(
            convertToNodeSpace(m_name->getParent()->convertToWorldSpace(m_name->getPosition())));
    // Stays hidden behind the intro; demoFadein shows it after the last text.
    field->setVisible(false);
    addChild(field);
    m_nameField = field;
}

void CreateRoleScene::addDemoLabel() {
    engine::LabelTTF* label =
        engine::LabelTTF::create("", kFont, kDemoFontSize, engine::Size(kDemoWidth, kDemoHeight),
                                 engine::TextAlignment::Center, engine::VerticalTextAlignment::Center);
    if (!label) return;
    label->setColor(engine::Color3B::white());
    label->setAnchorPoint(engine::Point(0.5f, 0.5f));
    const engine::Size& window = engine::Director::getInstance()->getWinSize();
    // The window's centre is a world point, while a child's position is in this layer's
    // coordinates.
    label->setPosition(convertToNodeSpace(engine::Point(window.width / 2, window.height / 2)));
    addChild(label);
    m_demoLabel = label;
}

// Sets what depends on the mode and the unlock digits. It puts plain frames on unlocked classes,
// whichever is selected, so callers follow it with updateClassInfo to bring the selection's frame
// back.
void CreateRoleScene::setSceneType() {
    bool switching = isSwitchMode();
    // When switching, every class first becomes dimmed and locked; the second loop then lifts that
    // for the unlocked ones. Starting from the locked state lets the method run again after an
    // unlock.
    for (int k = 0; k < kClasses; ++k) {
        if (m_class[k]) m_class[k]->setColor(switching ? kDimmed : kFullColour);
        PopupSupport::show(m_sprLock[k], switching);
    }
    showButton(m_btnExit, switching);
    showButton(m_btnCheckRole, switching);
    PopupSupport::show(m_lbbmExit, switching);
    PopupSupport::show(m_lbbmCheckRole, switching);
    PopupSupport::show(m_name, !switching);
    showButton(m_btnCreateRole, !switching);
    PopupSupport::show(m_lbbmCreateRole, !switching);
    if (!switching) return;
    if (m_nameField) {
        m_nameField->setVisible(false);
        m_nameField->setEnabled(false);
    }
    int digits = unlockDigits();
    for (int k = 0; k < kClasses; ++k) {
        if (!isUnlocked(digits, k + 1)) continue;
        PopupSupport::showFrame(m_sprClass[k].get(), kFrameUnlocked);
        if (m_class[k]) m_class[k]->setColor(kFullColour);
        PopupSupport::show(m_sprLock[k], false);
    }
}

void CreateRoleScene::updateClassInfo() {
    int cls = m_selectedClass;
    // The number may come from a menu item's tag or the role record, so it is checked before it is
    // used as an index. Class 3 takes kLooks[2] and the texts Class3Desc1, Class3Desc2,
    // ClassSkillDesc3 and ClassSkillName3; the third description line holds the skill's text.
    if (cls >= 1 && cls <= kClasses) {
        const ClassLook& look = kLooks[cls - 1];
        PopupSupport::showFrame(m_role.get(), look.portrait);
        PopupSupport::showFrame(m_sprPartName.get(), look.name);
        std::string number = std::to_string(cls);
        setText(m_classDesc[0], "Class" + number + "Desc1");
        setText(m_classDesc[1], "Class" + number + "Desc2");
        setText(m_classDesc[2], "ClassSkillDesc" + number);
        setText(m_ClassSkillName, "ClassSkillName" + number);
    }
    setClassFrame();
    // Above 1 the portrait is hidden for whichever class is selected, while its name and texts
    // stay.
    if (ClientLogic::s_HeXieCode > 1) PopupSupport::show(m_role, false);
    playEffect("soundeff/roleeff/role" + std::to_string(cls) + "_kaichang.mp3");
}

// Draws the selection in two passes: first all classes in the mode's default frames, then, when
// switching, the unlocked ones again. With digits 101, class 3 selected and a role of class 1,
// class 1 gets the unlocked frame, class 2 the locked one and class 3 the unlocked selected one;
// the button reads CreateRole4 and is enabled.
void CreateRoleScene::setClassFrame() {
    bool switching = isSwitchMode();
    const char* plain = switching ? kFrameLocked : kFrameUnlocked;
    const char* selected = switching ? kFrameLockedSelected : kFrameUnlockedSelected;
    for (int k = 0; k < kClasses; ++k)
        PopupSupport::showFrame(m_sprClass[k].get(), k + 1 == m_selectedClass ? selected : plain);
    if (!switching) return;
    setText(m_lbbmCheckRole, "CreateRole3");
    int digits = unlockDigits();
    for (int k = 0; k < kClasses; ++k) {
        if (!isUnlocked(digits, k + 1)) continue;
        bool chosen = k + 1 == m_selectedClass;
        PopupSupport::showFrame(m_sprClass[k].get(), chosen ? kFrameUnlockedSelected : kFrameUnlocked);
        if (chosen) setText(m_lbbmCheckRole, "CreateRole4");
    }
    // There is nothing to unlock or transfer to when the selected class is the role's own.
    if (m_btnCheckRole) m_btnCheckRole->setEnabled(m_selectedClass != currentClass());
}

void CreateRoleScene::onEnter() {
    Layer::onEnter();
    bindDataEvents(true);
    // The count keeps the intro from starting over if the layer enters the stage again.
    if (masked() && m_demoCount == 0) createDemoContent();
}

void CreateRoleScene::onExit() {
    bindDataEvents(false);
    if (std::shared_ptr<ClientLogic> logic = DC())
        logic->setScreenOpen(ClientLogic::Screen::RoleClass, false);
    Layer::onExit();
}

// Every touch is claimed and none swallowed: the screen's own controls
// still take theirs.
void CreateRoleScene::registerWithTouchDispatcher() {
    engine::TouchDispatcher::getInstance()->addTargetedDelegate(this, kTouchPriority, false);
}

bool CreateRoleScene::onTouchBegan(engine::Touch*) {
    return true;
}

void CreateRoleScene::bindDataEvents(bool install) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    // The callbacks are built anew on each call, so removal cannot rely on having kept the
    // installed objects.
    for (const EventCallback& callback : {EventCallback(this, &CreateRoleScene::onGetUserData),
                                          EventCallback(this, &CreateRoleScene::onGetSceneData)}) {
        if (install) {
            logic->installLocalEventHandle(callback);
        } else {
            logic->uninstallLocalEventHandle(callback);
        }
    }
}

// True in creation until the intro ends. The handlers for selecting, creating, checking and
// leaving all ask this first and do nothing while it holds.
bool CreateRoleScene::masked() const {
    return m_sprCreateRoleMask && m_sprCreateRoleMask->isVisible();
}

void CreateRoleScene::createDemoContent() {
    if (!masked() || !m_demoLabel) return;
    // Raised before the text is looked up, so the keys start at DemoContent1.
    ++m_demoCount;
    m_demoLabel->setString(ui("DemoContent" + std::to_string(m_demoCount)));
    m_demoLabel->setOpacity(0);
    // The text fades in while growing, fades out, and shrinks back to normal size while invisible,
    // so the next one grows from the same size. The last action calls demoFadein, which starts the
    // next text or ends the intro.
    m_demoLabel->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeIn::create(kDemoFadeInSeconds),
                              engine::ScaleTo::create(kDemoFadeInSeconds, kDemoGrowScale)),
        engine::FadeOut::create(kDemoFadeOutSeconds), engine::ScaleTo::create(kDemoShrinkSeconds, 1.0f),
        engine::CallFuncND::create(this, &CreateRoleScene::demoFadein, nullptr)));
}

void CreateRoleScene::demoFadein(engine::Node* node, void*) {
    if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) m_demoLabel = label;
    // The count already includes the text that has just faded, so exactly kDemoTexts texts are
    // shown.
    if (m_demoCount < kDemoTexts) {
        createDemoContent();
        return;
    }
    if (m_demoLabel) m_demoLabel->removeFromParentAndCleanup(true);
    m_demoLabel = nullptr;
    // Hiding the mask is what makes the buttons respond, since their handlers ask masked().
    PopupSupport::show(m_sprCreateRoleMask, false);
    PopupSupport::show(m_nameField, true);
}

void CreateRoleScene::onSelectClass(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (masked() || !item) return;
    playEffect(kSelectSound);
    // The item's tag is taken as the class number, from 1; updateClassInfo checks its range before
    // indexing with it.
    m_selectedClass = item->getTag();
    updateClassInfo();
}

void CreateRoleScene::onCreate(engine::Ref*) {
    if (masked()) return;
    playEffect(kButtonSound);
    // The name goes out as typed, or empty without a field. No handler is passed here: the outcome
    // is taken up by the two data events that checkDataDone waits for.
    if (std::shared_ptr<ClientLogic> logic = DC())
        logic->createRole(m_nameField ? m_nameField->getText() : std::string(), m_selectedClass);
}

void CreateRoleScene::onCheckRole(engine::Ref*) {
    if (masked()) return;
    playEffect(kButtonSound);
    // One button serves both purposes: an unlocked class is transferred to, unless it is already
    // the role's, and a locked one is offered for its price.
    if (isUnlocked(unlockDigits(), m_selectedClass)) {
        if (m_selectedClass != currentClass()) onTransferToRole();
        return;
    }
    std::string text = ui("CreateRole5") + std::to_string(kUnlockPrice) + ui("CreateRole6");
    // Nothing is sent yet; the unlock request goes out from the box's callback.
    MessageBox3::onSetMessage(text, this, true,
                              engine::CallFunc::create(this, &CreateRoleScene::onUnlockRole), "", false);
}

void CreateRoleScene::onUnlockRole() {
    sendClassRequest("unlockRole", &CreateRoleScene::onUnlockRoleResult);
}

// Shared by unlocking and transferring, which differ only in the service method and the answer's
// handler. The class sent is the one selected at the moment of sending.
void CreateRoleScene::sendClassRequest(const char* method, void (CreateRoleScene::*handler)(WebAnswer&)) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kGameService, method)
        .field("uid", logic->getUserId())
        .field("classID", m_selectedClass)
        .overlay(this)
        .send(this, handler);
}

// An answer without a document closes its overlay as failed; one without
// "result", or for a screen that has gone, changes nothing.
bool CreateRoleScene::readResult(WebAnswer& answer, int& result) {
    if (!answer.readable()) return false;
    answer.closeOverlay(true);
    // Callers start with result 0, which equals kDone, so they must test the returned bool before
    // looking at result. A true answer also assures them that DC() is there, which they use
    // without a check.
    return DC() && isRunning() && WebAnswer::childInt(answer.root(), "result", result);
}

// Only the values the answer carries change the records.
void CreateRoleScene::onUnlockRoleResult(WebAnswer& answer) {
    int result = 0;
    if (!readResult(answer, result)) return;
    std::shared_ptr<ClientLogic> logic = DC();
    const TiXmlElement* root = answer.root();
    switch (result) {
        case kDone: {
            std::shared_ptr<Role> role = logic->getLocalRole();
            if (role) WebAnswer::childInt(root, "diamond", role->m_diamond);
            int digits = 0;
            // Stored before the redraw, because setSceneType and updateClassInfo both read the
            // digits back. If they go from 1 to 101 with class 3 selected, its lock disappears and
            // the button's text changes to CreateRole4.
            if (WebAnswer::childInt(root, "roleUnlock", digits)) logic->setRoleUnlock(digits);
            setSceneType();
            updateClassInfo();
            break;
        }
        case kRefused:
            MessageBox2::onSetMessage(ui("UnlockRoleError1"), this, true, "", nullptr);
            break;
        case kNoDiamonds:
            MessageBox3::onSetMessage(ui("DiamendNotEnough"), this, true,
                                      engine::CallFunc::create(this, &CreateRoleScene::onMessageGotoDiamond),
                                      "", false);
            break;
        default:
            break;
    }
}

void CreateRoleScene::onMessageGotoDiamond() {
    engine::Director::getInstance()->replaceScene(ShopScene::scene());
}

void CreateRoleScene::onTransferToRole() {
    sendClassRequest("transferToRole", &CreateRoleScene::onTransferToRoleResult);
}

// The new hub waits under the skill screen: popping the skill screen shows
// it, and this screen leaves once, in the next frame.
void CreateRoleScene::onTransferToRoleResult(WebAnswer& answer) {
    int result = 0;
    if (!readResult(answer, result)) return;
    std::shared_ptr<ClientLogic> logic = DC();
    const TiXmlElement* root = answer.root();
    if (result == kRefused) {
        MessageBox2::onSetMessage(ui("UnlockRoleError2"), this, true, "", nullptr);
        return;
    }
    if (result != kDone) return;
    if (std::shared_ptr<Role> role = logic->getLocalRole()) {
        WebAnswer::childInt(root, "skillPoint", role->m_skillPoint);
        // Only the skill points and the class are read from the answer. The m_mag_ values and the
        // skills belong to the old class and are emptied here, so the local record does not carry
        // them into the new one.
        role->m_mag_w = 0;
        role->m_mag_r = 0;
        role->m_mag_b = 0;
        role->m_mag_g = 0;
        role->m_mag_bk = 0;
        role->m_skills.clear();
        WebAnswer::childInt(root, "party", role->m_party);
    }
    logic->updateRole();
    engine::Director* director = engine::Director::getInstance();
    // The order matters: replacing puts the hub in this screen's place on the scene stack, and
    // pushing then lays the skill screen over it. The other way round, the hub would replace the
    // skill screen.
    director->replaceScene(MainScene::scene());
    director->pushScene(SkillScene::scene());
}

void CreateRoleScene::onLeave(engine::Ref*) {
    if (masked()) return;
    playEffect(kButtonSound);
    engine::Director* director = engine::Director::getInstance();
    // Switching expects to have been pushed over another screen and goes back to it; creation has
    // the hub take its place instead.
    if (isSwitchMode()) {
        director->popScene();
    } else {
        director->replaceScene(MainScene::scene());
    }
}

// Unlike the buttons, the back key also works during the intro.
void CreateRoleScene::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

// The event's content is not used here; only its arrival counts.
void CreateRoleScene::onGetUserData(EV_ReceiveRoleData*) {
    m_roleDataArrived = true;
    checkDataDone();
}

void CreateRoleScene::onGetSceneData(EV_ReceiveSceneData*) {
    m_sceneDataArrived = true;
    checkDataDone();
}

// The creation's overlay waits for the routing: a screen it leads to
// closes it, the road closes it with its first step's answer.
void CreateRoleScene::checkDataDone() {
    // Either event may come first, and the one that completes the pair does the routing.
    if (!m_roleDataArrived || !m_sceneDataArrived) return;
    // Removed before routing, so that further data events do not route the player a second time.
    bindDataEvents(false);
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    int mapId = logic->getSceneRecord().m_mapId;
    // No map and the tutorial at kRoadStep leads onto the tutorial road; any other case without a
    // map leads to the hub, and a recorded map leads to its level.
    if (mapId == 0 && Tutorial::getTutorialStep() == kRoadStep) {
        onTutorialCreateRoleToLevel();
        return;
    }
    Transferring::onTransferringClosed(true, logic->getLoadingTicket());
    if (mapId != 0) {
        toLevel(mapId);
    } else {
        TutorialRoad::toHub(TutorialRoad::kFadeToScreen);
    }
}

void CreateRoleScene::toLevel(int mapId) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    // The map id packs difficulty, scene and level, the last two in two decimal digits each: 10102
    // gives difficulty 1, scene 1 and level 2. They are stored before the level screen is built.
    logic->m_difficulty = mapId / 10000;
    logic->m_scene = mapId / 100 % 100;
    logic->m_level = mapId % 100;
    engine::Director::getInstance()->replaceScene(
        engine::TransitionCrossFade::create(TutorialRoad::kFadeToScreen, LevelScene::scene()));
}

void CreateRoleScene::onTutorialCreateRoleToLevel() {
    // The road gets the creation's overlay ticket before its first request, because this path
    // skips the closing in checkDataDone.
    if (std::shared_ptr<ClientLogic> logic = DC()) m_road->setTicket(logic->getLoadingTicket());
    m_road->userEnterMap(kFirstLevel);
}

// The road's second request, the move, which follows the entering of the map begun in
// onTutorialCreateRoleToLevel.
void CreateRoleScene::onTutorialLevelToGo() {
    m_road->userMove();
}

// The road's last stage, passed on to it like the two before; this screen keeps no battle state of
// its own.
void CreateRoleScene::onBattleBegin() {
    m_road->startBattle();
}
