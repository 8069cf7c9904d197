#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Client/LaunchedApp.h"
#include "Model/GameEvent.h"
#include "platform/base/Log.h"
#include "platform/net/ScriptedHttpBackend.h"

class MessageBox2;

// The client logic's web requests as the launched application sends them:
// the entry host and the game host are test names answered by the
// launch's scripted back end (the launch's version check finds no answer
// there), and the canned answers come from tests/Client/answers/.
class WebClientTest : public ::testing::Test {
public:
    static constexpr const char* kEntryHost = "entry.test";
    static constexpr const char* kGameHost = "game.test";

    WebClientTest();
    ~WebClientTest() override;

    ClientLogic& logic() { return *launched.logic(); }
    engine::ScriptedHttpBackend& web() { return launched.web(); }
    static void frames(int count = 1) { LaunchedApp::frames(count); }

    // A canned answer's bytes.
    static std::string answer(const std::string& file);
    static std::string entryUrl(const std::string& method);
    static std::string gameUrl(const std::string& method, const std::string& service = "velmora.asmx");

    // The one-button boxes open over the running scene, oldest first.
    std::vector<MessageBox2*> boxes() const;
    std::vector<std::string> boxTexts() const;
    // A busy overlay is open and attached.
    static bool overlayOpen();

    // Log lines written since the fixture was set up.
    const std::vector<std::string>& lines() const { return m_log.lines(); }
    // Whether the lines from this index on begin with these, in this order
    // (others may lie between).
    bool linesInOrder(const std::vector<std::string>& expected, size_t from = 0) const;

    // The events of these ids raised on the client logic's local bus, with
    // the kind and text of a failed login.
    struct Heard {
        unsigned short id;
        int kind;
        std::string text;
        bool operator==(const Heard& other) const {
            return id == other.id && kind == other.kind && text == other.text;
        }
    };
    void recordLocal(std::initializer_list<unsigned short> ids);
    std::vector<Heard> m_heard;

    // The role-class screen as the running screen (one frame stepped).
    void showRoleClassScreen();

    LaunchedApp launched{960, 640, engine::TargetPlatform::Android, false};

private:
    void onLocalEvent(GameEvent* event);

    engine::LogCapture m_log;
    std::vector<unsigned short> m_recorded;
};
