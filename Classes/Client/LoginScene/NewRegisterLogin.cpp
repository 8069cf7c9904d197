/*
 * Builds a popup from its layout, writes one interface text into its label, and takes itself off
 * its parent once the first touch on it is over. The start of a touch only hides the popup; the
 * end or the cancellation of that touch goes through onClosed, which does the removal.
 */
#include "Client/LoginScene/NewRegisterLogin.h"

#include "Model/GameRes.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {
constexpr const char* kSource = "Classes/Client/LoginScene/NewRegisterLogin";
}

NewRegisterLogin* NewRegisterLogin::create() {
    return engine::create<NewRegisterLogin>();
}

NewRegisterLogin* NewRegisterLogin::Load() {
    return engine::LayoutReader::read<NewRegisterLogin>("newRegisterLogin");
}

bool NewRegisterLogin::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

bool NewRegisterLogin::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlNumber", m_bmlNumber);
    return false;
}

void NewRegisterLogin::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_bmlNumber) m_bmlNumber->setString(GameRes::resGetUIMessage("MoonCardDiamend", true));
}

// Gone from sight at once; removed when the touch is over, so that the
// touch stays claimed and reaches nothing below.
bool NewRegisterLogin::onTouchBegan(engine::Touch*) {
    setVisible(false);
    return true;
}

void NewRegisterLogin::onTouchEnded(engine::Touch*) {
    onClosed();
}

void NewRegisterLogin::onTouchCancelled(engine::Touch*) {
    onClosed();
}

void NewRegisterLogin::onClosed() {
    // The parent may hold the last reference, so this one keeps the object alive until the removal
    // has returned.
    engine::RefPtr<NewRegisterLogin> keep(this);
    removeFromParentAndCleanup(true);
}
