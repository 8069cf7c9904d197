#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Client/LaunchedApp.h"
#include "platform/base/Log.h"
#include "platform/net/ScriptedHttpBackend.h"

class LoginScene;
class MessageBox2;

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The start-up screens as a player meets them: the application launched
// as the Java side starts it, its entry host and game host test names
// answered by the scripted back end from the canned answers of
// tests/Client/answers/ (or documents the test gives), taps at the laid-out
// nodes and stepped frames. Links the screens open are seen, not followed.
class LoginFixture : public ::testing::Test {
public:
    static constexpr const char* kEntryHost = "entry.test";
    static constexpr const char* kGameHost = "game.test";
    static constexpr const char* kGuid = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";

    LoginFixture();
    ~LoginFixture() override;

    ClientLogic& logic() { return *launched.logic(); }
    engine::ScriptedHttpBackend& web() { return launched.web(); }
    static void frames(int count = 1) { LaunchedApp::frames(count); }

    // Launches the application (the splash runs; one frame stepped).
    void launch();
    // The login screen as the running screen, shown (one frame stepped).
    LoginScene* showLogin();

    static std::string canned(const std::string& file);
    static std::string entryUrl(const std::string& method);
    static std::string gameUrl(const std::string& method);
    void answerEntry(const std::string& method, const std::string& document);
    void answerGame(const std::string& method, const std::string& document);
    // A server list answer naming these servers (names "S<id>", the game
    // host), each with its system message when one is given.
    static std::string serverList(const std::vector<int>& ids, const std::vector<std::string>& messages = {});

    // Releases the held answer of the first held request to the URL.
    bool releaseRequest(const std::string& url);
    // The requests sent from this index on, as their URLs.
    std::vector<std::string> urlsFrom(size_t from) const;
    size_t sentCount(const std::string& url) const;
    // The body of the last request to the URL ("" when none).
    std::string lastBody(const std::string& url) const;

    // The running scene's first child, as a T; during a fade the incoming
    // scene is the running one.
    template <class T>
    static T* runningScreen() {
        engine::Node* first = firstChild();
        return first ? dynamic_cast<T*>(first) : nullptr;
    }
    static engine::Node* firstChild();
    // A scene change is fading (touches are off for its length).
    static bool fading();
    // Steps the frames of the fade under way; its length in seconds (0
    // when none is under way).
    static double finishFade();

    // One-button boxes anywhere under the node (the running scene when
    // none), in tree order, and their texts.
    static std::vector<MessageBox2*> boxes(engine::Node* under = nullptr);
    static std::vector<std::string> boxTexts(engine::Node* under = nullptr);
    static bool overlayOpen();

    static void tap(engine::Node* node);
    static void tapAt(float x, float y);
    // Sound effects played since the last call.
    std::vector<std::string> takeEffects();
    std::vector<std::string> m_opened;

    static std::string ui(const char* key);

    LaunchedApp launched{960, 640, engine::TargetPlatform::Android, false};
    engine::LogCapture m_log;

private:
    size_t m_effectsSeen = 0;
};
