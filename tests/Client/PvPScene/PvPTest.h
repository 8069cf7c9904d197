#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Client/WebClientTest.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

class PvPRankingItem;
class PvPScene;
class Role;

namespace engine {
class Node;
}

// The PvP ranking screen as a player meets it: the launched application
// logged in as p1001 (the hero Ayla of class 1, glory 90, leadership 15),
// no tutorial running, the screen pushed over a plain screen; the game
// server scripted (canned answers from tests/Client/answers/), taps at the
// laid-out nodes, frames at 1/60 s.
class PvPTest : public WebClientTest {
protected:
    static constexpr const char* kUid = "p1001";
    static constexpr int kStoredGlory = 90;
    static constexpr int kLeadership = 15;

    PvPTest();
    ~PvPTest() override;

    Role& hero() { return *m_hero; }
    // The screen pushed and its ranking reply arrived (the answer file's,
    // when given; otherwise whatever the server answers).
    PvPScene* open(const std::string& rankingAnswer = "GetPvPRankings.xml");
    // The running scene's screen, or null.
    static PvPScene* running();
    // The list's rows, top down.
    static std::vector<PvPRankingItem*> rows(PvPScene* screen);

    static void tap(engine::Node* node);
    // The scripted game server; fresh() replaces it with one that has
    // answered and been sent nothing (an answer added to a method is used
    // after those added before it).
    engine::ScriptedHttpBackend& server() { return m_server ? *m_server : web(); }
    engine::ScriptedHttpBackend& fresh();
    // Taps OK on every open one-button box.
    void closeBoxes();
    void answerWith(const std::string& method, const std::string& document);
    std::vector<std::string> bodiesOf(const std::string& method) const;
    // Sound effects played since the last call.
    std::vector<std::string> takeEffects();
    static std::string text(const char* key);
    // The glory table replaced by the document.
    static void useGloryTable(const std::string& document);

private:
    std::shared_ptr<Role> m_hero;
    std::shared_ptr<engine::ScriptedHttpBackend> m_server;
    size_t m_effectsSeen = 0;
};
