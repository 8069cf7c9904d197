/*
 * Makes activities by element name and holds what the kinds share: reading their XML, the
 * corrected clock and the schedule tests. An object gets its id from fillData() and its hours,
 * limit and days from loadTemplate(); until then these are zero or empty. Several kinds build
 * their status texts from localNow(), inHours() and hoursText().
 */
#include "Client/ActivityScene/GameActivity.h"

#include <tinyxml.h>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include "Client/ActivityScene/BattleActivity.h"
#include "Client/ActivityScene/FoodActivity.h"
#include "Client/ActivityScene/PVPAttendActivity.h"
#include "Client/ActivityScene/PvEActivity.h"
#include "Client/ActivityScene/PvPActivity.h"
#include "Client/ClientLogic.h"
#include "Client/TolerantFormat.h"
#include "Model/Arithmetic.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"

namespace {

constexpr int kHours = 24;
constexpr int kMinutes = 60;
constexpr int kDays = 7;

// "1,,3" reads [1, 0, 3]; an empty text [0]; an absent attribute nothing.
std::vector<int> numberList(const TiXmlElement* element, const char* name) {
    std::vector<int> numbers;
    const char* text = element->Attribute(name);
    if (!text) return numbers;
    std::vector<std::string> tokens;
    boost::split(tokens, std::string(text), boost::is_any_of(","));
    for (const std::string& token : tokens) numbers.push_back(clampedAtoi(token.c_str()));
    return numbers;
}

template <class Kind>
std::shared_ptr<GameActivity> make() {
    return std::make_shared<Kind>();
}

}  // namespace

// The names compared are the kName constants, which can differ from the class name: PvEActivity
// answers to "PVEActivity". The match is case-sensitive.
std::shared_ptr<GameActivity> GameActivity::create(const std::string& name) {
    static const struct {
        const char* name;
        std::shared_ptr<GameActivity> (*make)();
    } kinds[] = {
        {PvPActivity::kName, &make<PvPActivity>},
        {FoodActivity::kName, &make<FoodActivity>},
        {BattleActivity::kName, &make<BattleActivity>},
        {PvEActivity::kName, &make<PvEActivity>},
        {PVPAttendActivity::kName, &make<PVPAttendActivity>},
    };
    for (const auto& kind : kinds) {
        if (name == kind.name) return kind.make();
    }
    return nullptr;
}

std::tm GameActivity::localNow() {
    std::tm now{};
    // Without client logic the zeroed time stands, which reads as hour 0 on a Sunday.
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->GetLocalTime(&now);
    return now;
}

void GameActivity::fillData(const TiXmlElement* element) {
    if (element) m_id = xml::intOr(element, "id", 0);
}

void GameActivity::loadTemplate(const TiXmlElement* element) {
    if (!element) return;
    m_startTime = xml::intOr(element, "startTime", 0);
    m_endTime = xml::intOr(element, "endTime", 0);
    m_group = xml::intOr(element, "group", 0);
    m_times = xml::intOr(element, "times", 0);
    m_pic = xml::textOr(element, "pic");
    m_openDays = numberList(element, "openDay");
    m_openLevels = numberList(element, "openLevel");
}

void GameActivity::winBattle(int) {}

bool GameActivity::isOnTime(const std::tm& now) const {
    if (m_openDays.empty()) return inHours(now.tm_hour);
    for (int day : m_openDays) {
        // The remainder lets 7 stand for Sunday as well as 0. With open days set, the hours play
        // no part here.
        if (day % kDays == now.tm_wday) return true;
    }
    return false;
}

int GameActivity::hoursUntil(int hour, int now) {
    // One hour less than the plain difference, because hoursText() adds the minutes left in this
    // one: at 15:20 an 18 o'clock start gives (18 - 15 + 23) % 24 = 2 hours and 40 minutes. An
    // equal hour gives 23.
    const long long wait = (static_cast<long long>(hour) - now + kHours - 1) % kHours;
    return static_cast<int>(wait < 0 ? wait + kHours : wait);
}

std::string GameActivity::hoursText(const char* key, int hour, const std::tm& now) {
    return tolerantFormat(GameRes::resGetUIMessage(key, true), hoursUntil(hour, now.tm_hour),
                          kMinutes - now.tm_min);
}
