/*
 * Sets up the hub with a known hero and an empty list of daily entries, and gives the tests the
 * means to fill that list, replace data tables, tap icons and read back questions and posts. SetUp
 * lets a real daily answer create the manager and then clears what it brought. A test adds its
 * entries next, shows the hub and taps. The entries are shared pointers held by both manager and
 * test, so a change on either side is seen by the other.
 */
#include "DaylyTest.h"

#include <tinyxml.h>

#include <filesystem>
#include <fstream>

#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/controls/ControlButton.h"

void DaylyTest::SetUp() {
    HubTest::SetUp();
    answer("getUserDayly", "getUserDayly.xml", kService);
    logic()->updateDayly();
    // The answer arrives with the next frame; before that the manager may not exist.
    frames(1);
    ASSERT_TRUE(manager());
    manager()->m_daylys.clear();
    manager()->m_vip = 0;
    m_role->m_money = 1000;
    m_role->m_diamond = 100;
    m_role->m_enegy = 30;
}

std::shared_ptr<DaylyData> DaylyTest::addEntry(int id, int base, int times, const std::vector<int>& vipAdd) {
    auto entry = std::make_shared<DaylyData>();
    entry->m_id = id;
    entry->m_iconName = "dig";
    entry->m_baseTime = base;
    entry->m_times = times;
    // Extras beyond the fifth VIP level are dropped, and levels not given keep the entry's own
    // defaults.
    for (size_t i = 0; i < vipAdd.size() && i < 5; ++i) entry->m_vipAdd[i] = vipAdd[i];
    manager()->m_daylys.push_back(entry);
    return entry;
}

std::shared_ptr<DaylyData_Sign> DaylyTest::addSignEntry(int signDay, int times, int base) {
    const TiXmlElement* row = GameRes::resFindDaylyData(DaylyManager::kSignId);
    TiXmlDocument user;
    // The player's part of the entry, reduced to the number of signed days.
    user.Parse(("<Rules><Day>" + std::to_string(signDay) + "</Day></Rules>").c_str());
    auto entry = std::dynamic_pointer_cast<DaylyData_Sign>(DaylyManager::CreateDaylyDataByRule(
        DaylyManager::kSignId, row ? row->FirstChildElement("Rules") : nullptr, user.RootElement()));
    // A function that returns a value cannot use ASSERT, so the failure is recorded and null is
    // returned.
    EXPECT_TRUE(entry);
    if (!entry) return nullptr;
    entry->m_iconName = "sign";
    entry->m_baseTime = base;
    entry->m_times = times;
    manager()->m_daylys.push_back(entry);
    return entry;
}

void DaylyTest::writeTable(const std::string& file, const std::string& document) {
    std::filesystem::create_directories(GameRes::cachePath(""));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tables are reloaded.
    std::ofstream(GameRes::cachePath(file)) << document;
    GameRes::loadRes(true);
}

void DaylyTest::tapIcon(size_t index) {
    ASSERT_LT(index, m_hub->getDaylyIcons().size());
    tap(m_hub->getDaylyIcons()[index].get());
}

std::string DaylyTest::questionText() const {
    std::vector<MessageBox3*> open = questions();
    return open.empty() ? std::string() : open.back()->getMessageLabel()->getString();
}

std::vector<std::string> DaylyTest::postBodies() const {
    std::vector<std::string> bodies;
    for (const HubBackend::Sent& sent : m_backend->sent()) {
        if (sent.url == url("daylyPost", kService)) bodies.push_back(sent.body);
    }
    return bodies;
}

void DaylyTest::ownCards(int count) {
    for (int slot = 1; slot <= count; ++slot) {
        auto card = std::make_shared<CardData>();
        card->m_slot = slot;
        card->m_cardIndex = 2001;
        card->m_star = 1;
        logic()->GetCardManager()->appendCard(card);
    }
}

void DaylyTest::fillBag(int count) {
    // Different item ids, one of each, so that they do not pile up as one item.
    for (int index = 1; index <= count; ++index) m_role->m_items->addItem(index, 1);
}
