#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Client/AvengeScene/Avenge.h"
#include "Client/MainScene/HubTest.h"

class AvengeInformItem;
class AvengeItem;

namespace engine {
class Sprite;
}

// The PvP records screen as a player meets it: the hub of HubTest (user
// 10001, a class-1 hero of level 10) with the clock at 2015-06-10 18:30:00
// UTC, the screen pushed by the hub's records button and its record
// answer arrived (tests/Client/answers/getPvPRecord.xml unless a test
// scripts another), taps at the laid-out buttons, frames at 1/60 s.
class AvengeTest : public HubTest {
protected:
    static constexpr std::time_t kNow = 1433961000;
    static constexpr const char* kOwn = "10001";

    void SetUp() override;
    void TearDown() override;

    // The hub's records button tapped and the record answer arrived.
    Avenge* openRecords();
    Avenge* screen() const { return dynamic_cast<Avenge*>(runningLayer()); }
    std::vector<AvengeItem*> recordRows() const;
    std::vector<AvengeInformItem*> informRows() const;
    // The red dots on the informs tab's button.
    std::vector<engine::Sprite*> informDots() const;

    // A record answer (result 1) of these "PvPRecord" and "Inform"
    // elements, written as the game server nests them.
    static std::string recordsAnswer(const std::vector<std::string>& records,
                                     const std::vector<std::string>& informs);
    void answerRecords(const std::vector<std::string>& records, const std::vector<std::string>& informs);
    // An "Inform" element whose rewards are these "Reward" elements.
    static std::string inform(const std::string& code, const std::string& theme,
                              const std::vector<std::string>& rewards);
    static std::string reward(int type, int id, int value, int cls = 0);
    // The value of a form field of a body.
    static std::string field(const std::string& body, const std::string& name);
};
