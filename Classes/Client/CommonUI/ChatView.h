#pragma once

#include <vector>

#include "Client/CommonUI/ChatData.h"
#include "Client/CommonUI/FriendData.h"
#include "Client/CommonUI/Invitation.h"
#include "platform/base/RefPtr.h"
#include "platform/nodes/Layer.h"

class ChatSingle;

// The content of the chat panel's scroll list: one row per chat line,
// friend and invitation, in that order, stacked downwards so that the last
// record is at the top.
// Its layout binds nothing to it.
class ChatView : public engine::Layer {
public:
    static constexpr float kRowX = 285;
    static constexpr float kRowPitch = 104;
    // Up to kShortRows rows the list keeps the least height, its rows from
    // the top.
    static constexpr int kShortRows = 4;
    static constexpr int kLeastHeight = 420;

    static ChatView* create();

    // Rebuilds the rows; height: the list's content height, which the view
    // also takes.
    void setChatView(int& height, const std::vector<ChatData>& chats, const std::vector<FriendData>& friends,
                     const std::vector<Invitation>& invitations);
    void clearChatView();

    const std::vector<engine::RefPtr<ChatSingle>>& getRows() const { return m_rows; }

protected:
    ChatView() = default;

private:
    ChatSingle* addRow();

    std::vector<engine::RefPtr<ChatSingle>> m_rows;
};
