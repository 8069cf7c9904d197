/*
 * Ties this device to another account by sending a typed code to the entry service and logging in
 * again with the code that comes back. Reading the layout binds the labels, then onNodeLoaded
 * fills in their texts and builds the edit box on the running scene. Confirming sends the code;
 * the answer handler stores the reply, starts the login and removes the popup. The edit box is not
 * a child of the popup, so leaving the scene and destruction both have to take it away.
 */
#include "Client/CommonUI/DataRecall.h"

#include "Client/ClientLogic.h"
#include "Client/ClientSettings.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/DataRecall";
constexpr const char* kEntryService = "velmora_entrance.asmx";

// The login screen centres the popup in the 960 x 640 design area once it
// is read: the field is placed where its label will then stand.
const engine::Point kCentre(480, 320);

void setText(const engine::RefPtr<engine::LabelBMFont>& label, const char* key) {
    if (label) label->setString(GameRes::resGetUIMessage(key, true));
}

}  // namespace

DataRecall* DataRecall::create() {
    return engine::create<DataRecall>();
}

DataRecall* DataRecall::Load() {
    // The class has to be known by name before the reader meets it in the layout.
    engine::registerClass<DataRecall, engine::SpriteLoader>("DataRecall");
    return engine::LayoutReader::read<DataRecall>("DataRecall");
}

DataRecall::~DataRecall() {
    // Covers a popup destroyed without onExit having run, which would leave the field behind on
    // the scene. After onExit, m_field is already null and this does nothing.
    removeCodeField();
}

bool DataRecall::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labTitle", m_labTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDataCode", m_labDataCode);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDataText", m_labDataText);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDataRecall2", m_labDataRecall2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnOnPresent", m_labBMBtnOnPresent);
    return false;
}

engine::Selector<engine::Ref*> DataRecall::resolveControlSelector(engine::Ref*,
                                                                  const std::string& selectorName) {
    if (selectorName == "onDataRecall") return engine::selector(this, &DataRecall::onDataRecall);
    if (selectorName == "onClose") return engine::selector(this, &DataRecall::onBack);
    return {};
}

void DataRecall::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    setText(m_labTitle, "DataRecallTitle");
    setText(m_labDataCode, "DataRecallCode");
    if (m_labDataRecall2) m_labDataRecall2->setString(GameRes::resGetUIMessage("DataRecall2", true));
    setText(m_labBMBtnOnPresent, "DataRecallTitle");
    // The label serves only as a marker for the field's position, so its own text is emptied.
    if (m_labDataText) m_labDataText->setString("");
    // Has to follow the binding of the labels, because the field takes its position from
    // m_labDataText.
    addCodeField();
}

void DataRecall::addCodeField() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return;
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(kFieldFrame);
    if (!frame) frame = engine::Scale9Sprite::create();
    // At opacity 0 neither the frame picture nor the empty fallback shows; the frame is there
    // because the edit box is created with one.
    frame->setOpacity(0);
    engine::EditBox* field = engine::EditBox::create(engine::Size(kFieldWidth, kFieldHeight), frame);
    if (!field) return;
    field->setFont(kFieldFont, kFieldFontSize);
    field->setFontColor(engine::Color3B::white());
    // Anchored at the middle of its left edge, the field starts at the label's position and runs
    // 210 units to the right.
    field->setAnchorPoint(engine::Point(0, 0.5f));
    field->setInputMode(engine::EditBoxInputMode::SingleLine);
    field->setReturnType(engine::KeyboardReturnType::Done);
    field->setTouchPriority(kFieldPriority);
    // A label that now converts to (-60, 20) puts the field at (420, 340). Without a label that
    // has a parent, the field starts at the centre itself, (480, 320).
    engine::Point place = kCentre;
    if (m_labDataText && m_labDataText->getParent())
        place = m_labDataText->getParent()->convertToWorldSpace(m_labDataText->getPosition()) + kCentre;
    field->setPosition(place);
    if (std::shared_ptr<ClientLogic> logic = DC()) field->setText(logic->getBoundAccount());
    running->addChild(field, kFieldZOrder);
    m_field = field;
}

void DataRecall::removeCodeField() {
    if (!m_field) return;
    // The scene may have dropped the field already, in which case only the reference is left to
    // release.
    if (m_field->getParent()) m_field->removeFromParentAndCleanup(true);
    m_field = nullptr;
}

void DataRecall::onExit() {
    removeCodeField();
    Sprite::onExit();
}

void DataRecall::showError() {
    MessageBox2::onSetMessage(GameRes::resGetUIMessage("DataRecallError1", true), this, false, "", nullptr);
}

void DataRecall::onDataRecall(engine::Ref*) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    // A missing field counts as an empty code, so it ends in the error box and no request is sent.
    std::string code = m_field ? m_field->getText() : "";
    if (code.empty()) {
        showError();
        return;
    }
    engine::Audio::getInstance()->playEffect(kButtonSound);
    WebRequest(WebRequest::Host::Entry, kEntryService, "bindSid")
        .field("uid", logic->getUDID())
        .field("sid", code)
        .overlay(this, nullptr, false)
        .send(this, &DataRecall::onDataRecallResult);
}

// A failed exchange has closed the overlay as failed, with its box; the
// popup stays for another try.
void DataRecall::onDataRecallResult(WebAnswer& answer) {
    if (answer.failed()) return;
    answer.closeOverlay(true);
    std::shared_ptr<ClientLogic> logic = DC();
    TiXmlElement* root = answer.root();
    if (!logic || !root) {
        showError();
        return;
    }
    // The code in the reply, not the one typed, is what gets bound and saved.
    std::string code = WebAnswer::text(root);
    logic->setBoundAccount(code);
    if (code.empty()) {
        showError();
        return;
    }
    ClientSettings::setString(ClientSettings::kBindSid, code);
    // The account id is emptied before the login starts, so the old account's id is no longer set
    // when it runs.
    logic->setAccountId("");
    logic->realLoginByUidEx();
    // Stays last, since the removal can release the popup and its members must not be used
    // afterwards.
    removeFromParentAndCleanup(true);
}

void DataRecall::onBack(engine::Ref*) {
    engine::RefPtr<DataRecall> keep(this);
    engine::Audio::getInstance()->playEffect(kButtonSound);
    removeFromParentAndCleanup(true);
}
