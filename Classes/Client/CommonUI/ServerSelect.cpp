/*
 * Fills a popup from the client logic's server list and scrolls it to the top. Loading registers
 * the row and list classes, reads the layout and binds its nodes; onNodeLoaded then sets the
 * title, has the list build its rows and uses the height it reports to size the scroll content.
 */
#include "Client/CommonUI/ServerSelect.h"

#include <string>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/ServerSelectSingle.h"
#include "Client/CommonUI/ServerSelectView.h"
#include "Client/ServerInfo.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"

namespace {
constexpr const char* kSource = "Classes/Client/CommonUI/ServerSelect";
}

ServerSelect* ServerSelect::create() {
    return engine::create<ServerSelect>();
}

ServerSelect* ServerSelect::Load() {
    // Both classes must be known to the loader before a layout that names them is read.
    engine::registerClass<ServerSelectSingle, engine::SpriteLoader>("ServerSelectSingle");
    engine::registerClass<ServerSelectView, engine::LayerLoader>("ServerSelectView");
    return engine::LayoutReader::read<ServerSelect>("ServerSelect");
}

bool ServerSelect::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMServerSelect1", m_labBMServerSelect1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labServerSelectID", m_labServerSelectID);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labServerSelectName", m_labServerSelectName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "serverSelectScrollView", m_serverSelectScrollView);
    return false;
}

// The list is laid out before it is scrolled to its top: the top depends on
// the content height the rows need.
void ServerSelect::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_labBMServerSelect1)
        m_labBMServerSelect1->setString(GameRes::resGetUIMessage("ServerSelect5", true));
    setServerSelect();
    if (m_serverSelectScrollView)
        m_serverSelectScrollView->setContentOffset(
            engine::Point(0, m_serverSelectScrollView->minContainerOffset().y), false);
}

// Null as well when the container is some other class, so callers must check the result.
ServerSelectView* ServerSelect::getList() const {
    return m_serverSelectScrollView
               ? dynamic_cast<ServerSelectView*>(m_serverSelectScrollView->getContainer())
               : nullptr;
}

void ServerSelect::setServerSelect() {
    // Plays on each call, even when there is no client logic to fill the list from.
    engine::Audio::getInstance()->playEffect(kOpenSound);
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    int selected = logic->getSelectedServerId();
    // 0 means no server is selected. In that case, or when the id is not in the list, both header
    // labels keep the text they had.
    if (selected != 0) {
        for (const std::shared_ptr<ServerInfo>& info : logic->getServerList()) {
            if (info->m_serverID != selected) continue;
            if (m_labServerSelectID)
                m_labServerSelectID->setString(std::to_string(selected) +
                                               GameRes::resGetUIMessage("ServerSelect1", true));
            if (m_labServerSelectName) m_labServerSelectName->setString(info->m_serverName);
            break;
        }
    }
    ServerSelectView* list = getList();
    // A list can only come from a bound scroll view, so past this line that pointer needs no check
    // of its own.
    if (!list) return;
    int height = 0;
    list->setServerSelectView(height);
    // The list reports its height through the argument; if it stays 0, the content keeps its old
    // size. The width is never changed.
    if (height != 0)
        m_serverSelectScrollView->setContentSize(
            engine::Size(m_serverSelectScrollView->getContentSize().width, static_cast<float>(height)));
}

void ServerSelect::onServerSelectClosed() {
    // A second call finds no parent and does nothing. Removal may release the last reference, so
    // nothing touches the popup afterwards.
    if (getParent()) removeFromParentAndCleanup(true);
}
