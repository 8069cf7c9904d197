/*
 * Turns the records of a player list into rows and places them. Each rebuild drops the old rows,
 * loads one row per record in the order chats, friends, invitations, then sets positions and
 * height from the number of rows that did load, so a failed load leaves no gap.
 */
#include "Client/CommonUI/ChatView.h"

#include "Client/CommonUI/ChatSingle.h"

ChatView* ChatView::create() {
    return engine::create<ChatView>();
}

void ChatView::clearChatView() {
    for (const auto& row : m_rows) {
        // The parent is checked because a row may have been detached elsewhere; m_rows still holds
        // a reference, so the pointer stays valid.
        if (row->getParent() == this) removeChild(row.get(), true);
    }
    m_rows.clear();
}

ChatSingle* ChatView::addRow() {
    ChatSingle* row = ChatSingle::Load();
    if (!row) return nullptr;
    addChild(row);
    m_rows.emplace_back(row);
    return row;
}

void ChatView::setChatView(int& height, const std::vector<ChatData>& chats,
                           const std::vector<FriendData>& friends,
                           const std::vector<Invitation>& invitations) {
    clearChatView();
    for (const ChatData& chat : chats) {
        if (ChatSingle* row = addRow()) row->setChatSingle(&chat, nullptr, nullptr);
    }
    for (const FriendData& friendData : friends) {
        if (ChatSingle* row = addRow()) row->setChatSingle(nullptr, &friendData, nullptr);
    }
    for (const Invitation& invitation : invitations) {
        if (ChatSingle* row = addRow()) row->setChatSingle(nullptr, nullptr, &invitation);
    }

    const int n = static_cast<int>(m_rows.size());
    const bool shortList = n <= kShortRows;
    // Both formulas meet at 4 rows: y 365, height 420. With 5 rows the last record sits at 469,
    // the first at 53, and the height is 524.
    float y = shortList ? kLeastHeight - 55 : kRowPitch * static_cast<float>(n) - 51;
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it, y -= kRowPitch)
        (*it)->setPosition(engine::Point(kRowX, y));
    height = shortList ? kLeastHeight : static_cast<int>(kRowPitch) * n + 4;
    setContentSize(engine::Size(getContentSize().width, static_cast<float>(height)));
}
