/*
 * Shows a modal question before the program ends and keeps track of the one box that is open.
 * onSetExit closes the earlier box, loads a new one, records it and attaches it; both answers go
 * through dismiss, which forgets the box and takes it off its parent. The record is a weak
 * reference, so it does not keep a box alive.
 */
#include "Client/CommonUI/ExitBox.h"

#include "Client/CommonUI/PopupSupport.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {
constexpr const char* kSource = "Classes/Client/CommonUI/ExitBox";
}

engine::WeakRef<ExitBox> ExitBox::s_exitBox;

ExitBox* ExitBox::create() {
    return engine::create<ExitBox>();
}

ExitBox* ExitBox::Load() {
    return engine::LayoutReader::read<ExitBox>("ExitBox");
}

bool ExitBox::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

ExitBox* ExitBox::onSetExit(engine::Node* node, bool addToNode) {
    // The earlier box goes first, so if the new layout can't be read, none is left open and the
    // caller gets null.
    closeOpenBox();
    PopupSupport::playOpenSound();
    ExitBox* box = Load();
    if (!box) return nullptr;
    s_exitBox.reset(box);
    PopupSupport::centreInWindow(box);
    PopupSupport::attach(box, node, addToNode);
    return box;
}

void ExitBox::closeOpenBox() {
    if (ExitBox* box = s_exitBox.get()) box->dismiss();
}

void ExitBox::dismiss() {
    // A box without a parent is left alone, which makes a second call harmless.
    if (!getParent()) return;
    // Done before the removal, which can destroy the box. The record is cleared only if it names
    // this box, so a newer one stays recorded.
    if (s_exitBox.get() == this) s_exitBox.reset();
    removeFromParentAndCleanup(true);
}

void ExitBox::onOk(engine::Ref*) {
    // dismiss can release the last reference while this method is still running.
    engine::RefPtr<ExitBox> keep(this);
    PopupSupport::playButtonSound();
    dismiss();
    engine::Director::getInstance()->end();
}

void ExitBox::onCancel(engine::Ref*) {
    engine::RefPtr<ExitBox> keep(this);
    PopupSupport::playButtonSound();
    dismiss();
}

bool ExitBox::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labExitBox1", m_labExitBox1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ok", m_ok);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "cancel", m_cancel);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnOk", m_labBMBtnOk);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnCancel", m_labBMBtnCancel);
    return false;
}

engine::Selector<engine::Ref*> ExitBox::resolveControlSelector(engine::Ref*,
                                                               const std::string& selectorName) {
    if (selectorName == "onOk") return engine::selector(this, &ExitBox::onOk);
    if (selectorName == "onCancel") return engine::selector(this, &ExitBox::onCancel);
    return {};
}

void ExitBox::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_labExitBox1) m_labExitBox1->setString(GameRes::resGetUIMessage("ExitBox1", true));
    if (m_labBMBtnOk) m_labBMBtnOk->setString(GameRes::resGetUIMessage("ExitBox2", true));
    if (m_labBMBtnCancel) m_labBMBtnCancel->setString(GameRes::resGetUIMessage("ExitBox3", true));
    // The buttons sit one step ahead of the box, -141 against -140, or the box would claim their
    // touches.
    if (m_ok) m_ok->setTouchPriority(kButtonPriority);
    if (m_cancel) m_cancel->setTouchPriority(kButtonPriority);
    setZOrder(kZOrder);
}

// Claims every touch that reaches the box, so the screen below gets none.
bool ExitBox::onTouchBegan(engine::Touch*) {
    return true;
}
