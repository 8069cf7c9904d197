/*
 * Binds the layout's "message" label to a sprite, so that code holding the panel can reach its
 * text.
 */
#include "Client/CommonUI/MyMessageBox.h"

#include "platform/layout/MemberBinding.h"

MyMessageBox* MyMessageBox::create() {
    return engine::create<MyMessageBox>();
}

bool MyMessageBox::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER("Classes/Client/CommonUI/MyMessageBox", memberName, node, "message", m_message);
    return false;
}
