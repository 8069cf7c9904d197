/*
 * Drives the chat panel for the tests built on ChatTest: it sets the default answers, opens the
 * panel through the hub and turns taps and row positions into world coordinates. SetUp must run
 * before openPanel, whose first requests take those answers. The readers of rows and dots look at
 * the live panel, so they need it open.
 */
#include "ChatTest.h"

#include <algorithm>

#include "platform/menus/MenuItem.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

void ChatTest::SetUp() {
    HubTest::SetUp();
    answer("getChat", "root-only.xml");
    answer("updateFriend", "updateFriend-neither.xml");
}

Chat* ChatTest::openPanel() {
    showHub();
    answerPolls();
    tapButton("btnChatView");
    frames(12);
    frames(1);
    return chat();
}

std::vector<std::string> ChatTest::namesFromTop() const {
    std::vector<ChatSingle*> sorted;
    for (const auto& row : rows()) sorted.push_back(row.get());
    std::sort(sorted.begin(), sorted.end(),
              [](ChatSingle* a, ChatSingle* b) { return a->getPositionY() > b->getPositionY(); });
    std::vector<std::string> names;
    for (ChatSingle* row : sorted) names.push_back(row->getPlayerName());
    return names;
}

void ChatTest::tapMenu(int tab) {
    tap(chat()->getMenuItem(tab));
}

void ChatTest::tapChannel(int channel) {
    tap(chat()->getChannelItem(channel));
}

void ChatTest::touch(const Point& at, const Point& end) {
    TouchDispatcher::getInstance()->touchBegan(0, at);
    // A move is reported just when the points differ, so a still touch reaches the row as a plain
    // begin and end.
    if (!(end == at)) TouchDispatcher::getInstance()->touchMoved(0, end);
    TouchDispatcher::getInstance()->touchEnded(0, end);
}

Point ChatTest::onRow(ChatSingle* row, float x, float y) const {
    return row->convertToWorldSpace(Point(x, y));
}

std::string ChatTest::field(const std::string& body, const std::string& name) {
    // The added "&" lets the first field match like the others and shifts the find by one, so the
    // result already indexes body. For "a=1&bc=2" and "bc" it is 4, and the value starts at 4 + 2
    // + 1 = 7.
    size_t at = ("&" + body).find("&" + name + "=");
    if (at == std::string::npos) return "<none>";
    size_t start = at + name.size() + 1;
    size_t end = body.find('&', start);
    return body.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int ChatTest::panelDots(int id) const {
    const auto& dots = chat()->getDots();
    return static_cast<int>(std::count_if(dots.begin(), dots.end(),
                                          [id](const RefPtr<Sprite>& dot) { return dot->getTag() == id; }));
}
