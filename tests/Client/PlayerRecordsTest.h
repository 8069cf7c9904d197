#pragma once

#include <string>
#include <vector>

#include "WebClientTest.h"

// The player's records as the game server fills them: the launched
// application logged in as user 10001, the player data and purchase
// answers from tests/Client/answers/. Every reply and login goes to a game
// host of its own, so a table of cases answers each request with its own
// canned text (the scripted back end repeats a URL's last answer).
class PlayerRecordsTest : public WebClientTest {
public:
    // One of the refresh requests: its method, its service and how the
    // client logic sends it.
    struct Refresh {
        const char* method;
        const char* service;
        void (ClientLogic::*send)();
    };
    static const Refresh kRole;
    static const Refresh kDayly;
    static const Refresh kScene;
    static const Refresh kTraining;
    static const Refresh kEnergy;

    // The answers of the four requests a login sends; kFails fails the
    // exchange.
    struct LoginAnswers {
        std::string role = answer("getUserData.xml");
        std::string dayly = answer("getUserDayly.xml");
        std::string scene = answer("getSceneRecord.xml");
        std::string training = answer("getCultivateRecord.xml");
    };
    static const std::string kFails;

    PlayerRecordsTest();

    // Sends the refresh and lets its answer (this body, or a failed
    // exchange for kFails) arrive.
    void reply(const Refresh& refresh, const std::string& body);
    // Logs in: the login answer sends the four player-data requests under
    // the loading overlay, and their answers arrive in the next frame, before
    // its tick.
    void logIn(const LoginAnswers& answers);
    void logIn();

    // The ids of the local events heard so far.
    std::vector<unsigned short> heardIds() const;
    // How often the back end was asked for the method.
    int sentCount(const std::string& method) const;
    // The body of the last request for the method ("" when none).
    std::string lastBody(const std::string& method) const;

    // The URL of the method on the current game host.
    std::string url(const std::string& method, const std::string& service = "velmora.asmx") const;
    // Moves to a fresh game host.
    void nextHost();

    // A copy of the canned text with one occurrence of the part replaced.
    static std::string replaced(std::string text, const std::string& part, const std::string& with);

private:
    void script(const Refresh& refresh, const std::string& body);

    int m_hosts = 0;
};
