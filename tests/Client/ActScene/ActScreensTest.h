#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Client/LevelSelect/LevelScreensTest.h"
#include "Model/GameEvent.h"
#include "Server/ServerFakes.h"

class ActScene;
class LootScene;

// The event map and the loot screen as a player meets them: the campaign
// screens' player (LevelScreensTest), the clock fixed at kNow, the battle
// requests that reach the embedded server recorded.
class ActScreensTest : public LevelScreensTest {
public:
    // Text as it stands inside an element or attribute of an answer.
    static std::string escaped(const std::string& text);

protected:
    // 2026-03-10 12:00:00 UTC.
    static constexpr long kNow = 1773144000;

    ActScreensTest();
    ~ActScreensTest() override;

    // The map shown over the hub after its state answer (one canned
    // answer for every later state request too).
    ActScene* showMap(const std::string& state);
    // The loot screen shown after its answer.
    LootScene* showLoot(const std::string& answer);

    // A state answer with result 0 and these children (texts as given).
    static std::string state(const std::string& children);
    // A date-time text minutes before kNow.
    static std::string minutesAgo(long minutes);
    // A player table as a nested document's text ("<NewDataSet><Table>").
    static std::string playerTable(const std::string& name, int party, int level,
                                   const std::vector<std::pair<int, int>>& slotsAndCreatures);
    // The same player's "Table" element alone, as an answer carries it.
    static std::string tableElement(const std::string& name, int party, int level,
                                    const std::vector<std::pair<int, int>>& slotsAndCreatures);

    // The battle requests that reached the embedded server.
    const std::vector<Delivery>& battleRequests() const { return m_requests->seen; }
    std::vector<unsigned short> battleRequestIds() const { return idsOf(m_requests->seen); }

private:
    std::unique_ptr<BusRecorder> m_requests;
};
