/*
 * Rebuilds the server list's content on demand: the old rows are detached, one row is loaded per
 * distinct server id, and then all are placed in two columns and the layer is resized to the
 * height handed back to the caller.
 */
#include "Client/CommonUI/ServerSelectView.h"

#include "Client/ClientLogic.h"
#include "Client/CommonUI/ServerSelectSingle.h"
#include "Client/ServerInfo.h"

ServerSelectView* ServerSelectView::create() {
    return engine::create<ServerSelectView>();
}

void ServerSelectView::setServerSelectView(int& height) {
    for (auto& [id, row] : m_rows)
        if (row->getParent()) removeChild(row.get(), true);
    m_rows.clear();

    std::shared_ptr<ClientLogic> logic = DC();
    if (logic) {
        for (const std::shared_ptr<ServerInfo>& info : logic->getServerList()) {
            if (m_rows.count(info->m_serverID)) continue;
            ServerSelectSingle* row = ServerSelectSingle::Load();
            if (!row) continue;
            row->setServerSelectSingle(info->m_serverID, info->m_serverName, kListedState);
            addChild(row);
            m_rows[info->m_serverID] = row;
        }
    }

    // The height counts a pitch per server though two share a line.
    int rows = static_cast<int>(m_rows.size());
    // With 14 rows the top is 75 * 14 - 500 = 550 and the height 75 * 14 - 450 = 600, so the first
    // line stays 50 points below the top edge, as with kTop and kLeastHeight.
    float top = rows > kRowsInLeastHeight ? kLinePitch * rows - 500 : kTop;
    int k = 0;
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it, ++k) {
        float x = k % 2 == 0 ? kLeftColumn : kRightColumn;
        it->second->setPosition(engine::Point(x, top - static_cast<float>(k / 2) * kLinePitch));
    }
    height = rows <= kRowsInLeastHeight ? static_cast<int>(kLeastHeight)
                                        : static_cast<int>(kLinePitch) * rows - 450;
    setContentSize(engine::Size(getContentSize().width, static_cast<float>(height)));
}
