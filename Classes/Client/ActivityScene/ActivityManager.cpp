/*
 * Keeps the activities read from state texts and picks, for each group, the one member that stands
 * for it at the current hour. loadActivitys() fills the map that the other methods read, and the
 * map's rising id order settles ties. The choice within a group depends on hours and waits alone,
 * not on whether the member is done.
 */
#include "Client/ActivityScene/ActivityManager.h"

#include <tinyxml.h>

#include <vector>

#include "Model/GameRes.h"
#include "platform/files/XmlText.h"

namespace {

// No wait reaches it, so a group with members always yields one.
constexpr int kNoWait = 24;

}  // namespace

void ActivityManager::loadActivitys(const std::string& text) {
    TiXmlDocument document;
    std::string error;
    if (!engine::XmlText::parse(text, document, error)) return;
    const TiXmlElement* root = document.RootElement();
    if (!root) return;
    for (const TiXmlElement* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        std::shared_ptr<GameActivity> activity = GameActivity::create(element->ValueStr());
        if (!activity) continue;
        activity->fillData(element);
        // The lookup needs the id, so fillData() comes first. The activity enters the map only
        // after its template is loaded, so one without an entry never replaces a stored one.
        const TiXmlElement* entry = GameRes::resFindActivity(activity->m_id);
        if (!entry) continue;
        activity->loadTemplate(entry);
        m_activitys[activity->m_id] = activity;
    }
}

int ActivityManager::groupMember(int group, int hour) const {
    if (group <= 0) return 0;
    int best = 0;
    int bestWait = kNoWait;
    for (const auto& [id, activity] : m_activitys) {
        if (activity->m_group != group) continue;
        if (activity->inHours(hour)) return id;
        const int wait = GameActivity::hoursUntil(activity->m_startTime, hour);
        // The strict comparison keeps the earlier id on a tie: waits of 5, 3 and 3 for ids 7, 8
        // and 9 pick 8.
        if (wait < bestWait) {
            best = id;
            bestWait = wait;
        }
    }
    return best;
}

bool ActivityManager::isShown(const GameActivity& activity) const {
    return activity.m_group <= 0 ||
           groupMember(activity.m_group, GameActivity::localNow().tm_hour) == activity.m_id;
}

// Every frame: the groups' members are found in one walk, as
// groupMember() finds each.
bool ActivityManager::hasActiveActivity() const {
    // One clock reading serves the whole walk, so an hour change cannot split the result.
    const std::tm now = GameActivity::localNow();
    struct Member {
        int group;
        int id;
        int wait;
    };
    std::vector<Member> members;
    for (const auto& [id, activity] : m_activitys) {
        if (activity->m_group <= 0) continue;
        Member* member = nullptr;
        for (Member& known : members) {
            if (known.group == activity->m_group) member = &known;
        }
        if (!member) {
            members.push_back({activity->m_group, 0, kNoWait});
            // Taken after push_back(), which may move the elements and make older pointers
            // invalid.
            member = &members.back();
        }
        // A wait of -1 marks a member that is open now. Nothing replaces it afterwards, so the
        // lowest open id stays, as in groupMember().
        if (member->wait < 0) continue;
        const int wait = activity->inHours(now.tm_hour)
                             ? -1
                             : GameActivity::hoursUntil(activity->m_startTime, now.tm_hour);
        if (wait < member->wait) {
            member->id = id;
            member->wait = wait;
        }
    }
    for (const auto& [id, activity] : m_activitys) {
        if (activity->m_group > 0) {
            bool shown = false;
            for (const Member& member : members)
                shown = shown || (member.group == activity->m_group && member.id == id);
            // A group counts only through its chosen member: when that one is done, the others do
            // not make the result true.
            if (!shown) continue;
        }
        if (activity->isOnTime(now) && !activity->isDone()) return true;
    }
    return false;
}

void ActivityManager::winBattle(int mapId) {
    if (mapId == 0) return;
    // A report may feed the manager again: walk a copy.
    const Activities activities = m_activitys;
    for (const auto& entry : activities) entry.second->winBattle(mapId);
}
