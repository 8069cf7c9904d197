/*
 * Picks the quests of a tab and turns them into positioned rows. resetTaskView() drops the old
 * rows, asks select() for the quests, places finished ones first and reports the height to its
 * caller. The role's quests, the scene record and today's scene quests are read anew on each
 * rebuild; only the rows are kept between calls.
 */
#include "Client/TaskScene/TaskView.h"

#include <algorithm>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/SceneRecord.h"
#include "Client/TaskScene/TaskItem.h"
#include "Model/Task.h"

namespace {

constexpr int kBands = 3;
constexpr int kBandSize = 1000;

// The last finished map id of a difficulty; 0 for any other.
int finishedOf(const SceneRecord& record, int difficulty) {
    switch (difficulty) {
        case 1:
            return record.m_normalFinished;
        case 2:
            return record.m_hardFinished;
        case 3:
            return record.m_elitFinished;
        default:
            return 0;
    }
}

}  // namespace

TaskView* TaskView::create() {
    return engine::create<TaskView>();
}

// Map ids hold the difficulty in the ten-thousands and the scene in the hundreds: 20315 is
// difficulty 2, scene 3. Difficulty 4 passes without a progress test, and a finished id of -1
// closes its difficulty.
bool TaskView::CanGetSceneQuest(const SceneRecord& record, const Task& quest) {
    constexpr int kAlwaysOpen = 4;
    if (quest.m_difficulty == kAlwaysOpen) return true;
    if (quest.m_difficulty < 1 || quest.m_difficulty > 3) return false;
    int finished = finishedOf(record, quest.m_difficulty);
    if (finished == -1) return false;
    // An opening map takes precedence over an opening scene, and its own leading digit picks the
    // progress to compare: 20305 is checked against the hard record, whatever the quest's
    // difficulty.
    if (quest.m_openLevel != 0) return finishedOf(record, quest.m_openLevel / 10000) >= quest.m_openLevel;
    if (quest.m_openScnen == 0) return true;
    return (finished / 100) % 100 >= quest.m_openScnen && finished / 10000 >= quest.m_difficulty;
}

std::vector<std::shared_ptr<Task>> TaskView::select(int tab) {
    std::vector<std::shared_ptr<Task>> chosen;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (!role || (tab != 1 && tab != 2)) return chosen;
    const SceneRecord& record = logic->getSceneRecord();
    for (const std::shared_ptr<Task>& quest : role->m_tasks) {
        if (!quest || quest->m_activeTask > 0) continue;
        // The progress test applies to tab 1 only; a repeating quest is listed without it.
        bool listed =
            tab == 1 ? quest->m_repeat == 0 && CanGetSceneQuest(record, *quest) : quest->m_repeat != 0;
        if (listed) chosen.push_back(quest);
    }
    if (tab != 2) return chosen;
    // Per band, the matching scene quests from the highest id down.
    std::vector<std::shared_ptr<Task>> bands[kBands];
    const auto& today = logic->getTodaySceneQuests();
    for (auto it = today.rbegin(); it != today.rend(); ++it) {
        const auto& [id, quest] = *it;
        if (!quest || role->findSceneQuest(id) != -1) continue;
        // Thousands give the band: 2315 / 1000 - 1 is band 1, difficulty 2. Ids outside 1000 to
        // 3999 are skipped.
        int band = id / kBandSize - 1;
        if (band < 0 || band >= kBands) continue;
        int finished = finishedOf(record, band + 1);
        // The quest's scene must be one below the last finished map's: 20415 gives 4 - 1 = 3, so
        // 2315 fits and 2415 does not.
        if ((id % kBandSize) / 100 != (finished % 10000) / 100 - 1) continue;
        if (static_cast<int>(bands[band].size()) < kSceneQuestsPerBand) bands[band].push_back(quest);
    }
    for (const auto& band : bands) chosen.insert(chosen.end(), band.begin(), band.end());
    return chosen;
}

void TaskView::resetTaskView(TaskScene* screen, float& height, int tab) {
    releaseRows();
    std::vector<std::shared_ptr<Task>> quests = select(tab);
    int n = static_cast<int>(quests.size());
    int done = static_cast<int>(std::count_if(
        quests.begin(), quests.end(), [](const std::shared_ptr<Task>& quest) { return quest->isDone(); }));
    int nextDone = 0;
    // Open quests start behind the finished ones: with 2 of 5 done, slots 0 and 1 are finished and
    // 2 to 4 open. One pass keeps the order within both groups.
    int nextOpen = done;
    for (std::shared_ptr<Task>& quest : quests) {
        int slot = quest->isDone() ? nextDone++ : nextOpen++;
        TaskItem* row = TaskItem::Load();
        if (!row) continue;
        row->setTask(quest, screen, tab == 2);
        // Counted up from the bottom: with 3 quests, slot 0 lies at 354 - 67 = 287 and slot 2 at
        // 51.
        row->setPosition(kRowX, n * kRowHeight - kTopOffset - slot * kRowHeight);
        row->setVisible(true);
        addChild(row);
        m_rows.emplace_back(row);
    }
    // An empty list reports no height: the formula's -7 is no content size.
    height = n == 0 ? 0 : n * kRowHeight - kBottomGap;
    setContentSize(engine::Size(getContentSize().width, height));
}

void TaskView::releaseRows() {
    for (const engine::RefPtr<TaskItem>& row : m_rows) row->removeFromParentAndCleanup(true);
    m_rows.clear();
}

// A list that is entered again stays empty until resetTaskView() runs.
void TaskView::onExit() {
    releaseRows();
    engine::Layer::onExit();
}

bool TaskView::assignMember(engine::Ref*, const std::string&, engine::Node*) {
    return false;
}

void TaskView::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
