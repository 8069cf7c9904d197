#pragma once

#include <string>
#include <vector>

#include "Client/Chat/ChatTest.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/Guild/GuildFrame.h"
#include "Client/Guild/GuildSingle.h"

// The guild window as a player meets it: the chat panel of ChatTest opened
// on the hub, its guild tab tapped, the guild service answering from
// tests/Client/answers/ (three guilds and no guild of the player's own
// unless a test says otherwise).
class GuildTest : public ChatTest {
protected:
    static constexpr const char* kService = "guildService.asmx";

    void SetUp() override;

    // The panel opened (once), its guild tab tapped and the list's answer
    // arrived.
    GuildFrame* openFrame();
    // The same as user 10001, the master of guild 7 ("Nightjar").
    GuildFrame* openAsMaster();
    GuildFrame* frame() const { return chat()->getGuildFrame(); }
    void tapTab(int page);

    void guildAnswer(const std::string& method, const std::string& file);
    // A scalar answer with this value.
    void guildResult(const std::string& method, int value);
    void guildFail(const std::string& method);
    std::string guildUrl(const std::string& method) const { return url(method, kService); }
    std::string guildBody(const std::string& method) const;
    int guildSent(const std::string& method) const;

    // The lower left corner of a row in the page area.
    static engine::Point corner(engine::Node* row) {
        return row->getPosition() - row->getAnchorPointInPoints();
    }
    // What the page area holds, in order of addition.
    std::vector<engine::Node*> pageChildren() const;
    std::vector<GuildSingle*> guildRows() const;
    std::vector<ChatSingle*> memberRows() const;
    // The two-button boxes over the running scene, oldest first.
    std::vector<MessageBox3*> questions() const;
    std::string lastQuestion() const;
    // Taps OK on the one-button boxes from the top one down (the hub's
    // helper taps them oldest first, which stacked boxes do not allow).
    void closeBoxes();
    void answerQuestion(bool ok);

    // A touch on the node at (x, y) of its own space, moved by (dx, dy)
    // before it ends.
    void touchOn(engine::Node* node, float x, float y, float dx = 0, float dy = 0);
};
