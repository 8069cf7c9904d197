#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Client/CommonUI/WidgetTest.h"
#include "Client/MainScene/MainScene.h"
#include "HubBackend.h"

class Role;
class Task;

// The hub as a player meets it: the launched application logged in as user
// 10001 on the game host "hub.test", a hero of level 20 with an empty bag,
// the hub read from its layout and shown in the running scene, the five
// polls of each show answered with nothing to mark unless a test says
// otherwise (answers from tests/Client/answers/, through HubBackend), taps
// on the laid-out buttons and stepped frames. Stand-in screens record what they were asked
// (StandInLog).
class HubTest : public WidgetTest {
protected:
    static constexpr const char* kHost = "hub.test";

    void SetUp() override;
    void TearDown() override;

    // Reads the hub and shows it (one frame, in which the answers of the
    // requests sent meanwhile arrive, the polls' too).
    MainScene* showHub();
    // A frame for what the answers started.
    void answerPolls() { frames(1); }

    std::string url(const std::string& method, const std::string& service = "velmora.asmx") const;
    // The method's answer from now on.
    void answer(const std::string& method, const std::string& file,
                const std::string& service = "velmora.asmx");
    void fail(const std::string& method);
    // The server list answered with one server on the hub's host, this
    // customer-service link and appstoreCheck, and that server selected.
    void selectServer(const std::string& customerLink, int appstoreCheck = 0);
    // The methods sent, in order ("velmora.asmx/getUserQuest").
    std::vector<std::string> sentMethods() const;
    std::string lastBody(const std::string& method) const;
    int sentCount(const std::string& method) const;
    // The one-button boxes over the running scene, oldest first.
    std::vector<std::string> boxTexts() const;
    // Taps OK on every open one-button box.
    void closeBoxes();
    static bool overlayOpen();
    // Stand-in calls recorded since the last call.
    std::vector<std::string> takeCalls();

    void tapButton(const std::string& name);
    // Dots of the hub with this id.
    std::vector<engine::Sprite*> dotsWithId(int id) const;
    // The node's children that are dots of that id.
    static std::vector<engine::Sprite*> dotsOn(engine::Node* node, int id);
    static std::shared_ptr<Task> quest(int id, int openLevel, bool done);

    engine::Scene* runningScene() const;
    // The screen layer of the running scene (its first child).
    engine::Node* runningLayer() const;

    std::shared_ptr<ClientLogic> logic() const { return DC(); }

    std::shared_ptr<HubBackend> m_backend = std::make_shared<HubBackend>();
    MainScene* m_hub = nullptr;
    // Whether the start-up asked for the login bonus notice.
    bool m_newRegisterAtStart = false;
    std::shared_ptr<Role> m_role;

private:
    size_t m_callsSeen = 0;
    int m_servers = 0;
};
