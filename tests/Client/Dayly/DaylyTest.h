#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Client/CommonUI/MessageBox3.h"
#include "Client/Dayly/DaylyData.h"
#include "Client/Dayly/DaylyData_Sign.h"
#include "Client/Dayly/DaylyManager.h"
#include "Client/Dayly/DaylySign.h"
#include "Client/MainScene/HubTest.h"

// The daily entries as a player meets them on the hub (HubTest): the daily
// answer has made the client logic's daily manager, whose entries each
// test sets; a hero of level 20 (so a dig brings 29000 gold) with 1000
// gold, 100 diamonds and 30 energy; the use's answers from
// tests/Client/answers/ ("daylyPost-*.xml").
class DaylyTest : public HubTest {
protected:
    static constexpr const char* kService = DaylyManager::kService;

    void SetUp() override;

    std::shared_ptr<DaylyManager> manager() const { return logic()->getDaylyManager(); }
    // Entries are appended in the hub's icon order.
    std::shared_ptr<DaylyData> addEntry(int id, int base, int times, const std::vector<int>& vipAdd = {});
    // The sign-in entry with the sample table's rewards, built as the daily
    // answer builds it.
    std::shared_ptr<DaylyData_Sign> addSignEntry(int signDay, int times = 0, int base = 1);
    // Replaces a data table by this document and reloads the tables.
    void writeTable(const std::string& file, const std::string& document);

    void tapIcon(size_t index);
    // The two-button boxes on the hub, oldest first.
    std::vector<MessageBox3*> questions() const { return childrenOf<MessageBox3>(m_hub); }
    std::string questionText() const;
    void answerPost(const std::string& file) { answer("daylyPost", file, kService); }
    std::vector<std::string> postBodies() const;
    // The hub's open sign-in page, or null.
    DaylySign* signPage() const { return dynamic_cast<DaylySign*>(m_hub->getDaylyPage()); }
    // Gives the player this many cards.
    void ownCards(int count);
    // Fills the bag with this many ordinary items.
    void fillBag(int count);
};
