/*
 * Puts the event map or the loot screen on stage against scripted server answers and builds the
 * XML those answers are made of. The constructor fixes the clock and starts recording three kinds
 * of battle request at the embedded server; the destructor lets the clock go again. The show
 * methods script the answer first, then replace the scene and run frames until the answer has been
 * handled.
 */
#include "ActScreensTest.h"

#include <cstdio>
#include <ctime>

#include "Client/ActScene/ActScene.h"
#include "Client/CultivateScene/LootScene.h"
#include "Client/MainScene/MainScene.h"
#include "Model/Events/Events.h"
#include "NetWork/LocalNetWork.h"
#include "Server/ServerLogic.h"
#include "platform/base/Clock.h"

using namespace engine;

ActScreensTest::ActScreensTest() {
    Clock::set(kNow);
    auto local = std::dynamic_pointer_cast<LocalNetWork>(launched.app()->getNetWork());
    EXPECT_TRUE(local);
    m_requests = std::make_unique<BusRecorder>(
        [&](const EventCallback& c) { local->getServerLogic()->installRemoteEventHandle(c); },
        std::initializer_list<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                              REQ_StartBattle::s_eventId});
}

ActScreensTest::~ActScreensTest() {
    Clock::reset();
}

ActScene* ActScreensTest::showMap(const std::string& answer) {
    fresh().addAnswer(gameUrl("getActScene"), answer);
    Director::getInstance()->replaceScene(ActScene::scene());
    frames(2);
    takeEffects();
    return running<ActScene>();
}

LootScene* ActScreensTest::showLoot(const std::string& answer) {
    fresh().addAnswer(gameUrl("getLoot"), answer);
    Director::getInstance()->replaceScene(LootScene::scene());
    frames(2);
    takeEffects();
    return running<LootScene>();
}

std::string ActScreensTest::state(const std::string& children) {
    return "<ActSceneResult><result>0</result>" + children + "</ActSceneResult>";
}

// One pass over the input, so the ampersands of entities just written are not escaped again: "<a>"
// becomes "&lt;a&gt;".
std::string ActScreensTest::escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '"') {
            out += "&quot;";
        } else {
            out += c;
        }
    }
    return out;
}

std::string ActScreensTest::minutesAgo(long minutes) {
    // The result is in UTC like kNow: 615 minutes gives "2026-03-10 01:45:00". The tm fields count
    // years from 1900 and months from 0, hence the additions below.
    std::time_t then = static_cast<std::time_t>(kNow - minutes * 60);
    std::tm parts{};
    gmtime_r(&then, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::string ActScreensTest::playerTable(const std::string& name, int party, int level,
                                        const std::vector<std::pair<int, int>>& slotsAndCreatures) {
    return "<NewDataSet>" + tableElement(name, party, level, slotsAndCreatures) + "</NewDataSet>";
}

std::string ActScreensTest::tableElement(const std::string& name, int party, int level,
                                         const std::vector<std::pair<int, int>>& slotsAndCreatures) {
    std::string cards = "<Cards>";
    std::string deck;
    int team = 1;
    // The deck is numbered by position in the list and names slots, not creatures: {3, 101}, {5,
    // 102} gives equipCard1 as 3 and equipCard2 as 5. An empty list leaves an empty Cards element
    // and no deck.
    for (const auto& [slot, creature] : slotsAndCreatures) {
        cards += "<Card slot=\"" + std::to_string(slot) + "\" cardIndex=\"" + std::to_string(creature) +
                 "\" start=\"2\" level=\"5\" stamina=\"2\"/>";
        deck += "<equipCard" + std::to_string(team) + ">" + std::to_string(slot) + "</equipCard" +
                std::to_string(team) + ">";
        ++team;
    }
    cards += "</Cards>";
    // The cards are a document inside a text element, so they are escaped, while the deck elements
    // stand directly in the table.
    return "<Table><party>" + std::to_string(party) + "</party><name>" + name + "</name><lv>" +
           std::to_string(level) + "</lv><card>" + escaped(cards) + "</card>" + deck + "</Table>";
}
