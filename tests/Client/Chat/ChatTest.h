#pragma once

#include <string>
#include <vector>

#include "Client/CommonUI/Chat.h"
#include "Client/CommonUI/ChatSingle.h"
#include "Client/CommonUI/ChatView.h"
#include "Client/MainScene/HubTest.h"

// The chat panel as a player meets it: the hub of HubTest, the panel
// opened with the hub's chat button and slid in (12 frames), the game
// server answering the panel's requests from tests/Client/answers/ (no new
// lines, no friends, no invitations unless a test says otherwise).
class ChatTest : public HubTest {
protected:
    void SetUp() override;

    // The hub shown and the panel slid in on the chat tab, its first
    // answers arrived.
    Chat* openPanel();
    Chat* chat() const { return m_hub->getChat(); }
    const std::vector<engine::RefPtr<ChatSingle>>& rows() const { return chat()->getChatView()->getRows(); }
    // The rows' names from the top of the list down.
    std::vector<std::string> namesFromTop() const;
    void tapMenu(int tab);
    void tapChannel(int channel);
    // A touch that begins and ends at the point (world coordinates).
    void touch(const engine::Point& at, const engine::Point& end);
    // The point of the row at (x, y) in its own coordinates.
    engine::Point onRow(ChatSingle* row, float x, float y) const;
    // The value of a field of a form body.
    static std::string field(const std::string& body, const std::string& name);
    // The panel's dots of that id.
    int panelDots(int id) const;
};
