// The hub's polls, red dots, daily icons and tutorial hooks.
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/RoleInfoView.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/Dayly/DaylyManager.h"
#include "Client/MainScene/MainScene.h"
#include "Client/ShopScene/ShopVipPage.h"
#include "Client/WebRequest.h"
#include "Model/Arithmetic.h"
#include "Model/Task.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touch.h"

using engine::Node;
using engine::Point;

namespace {

constexpr int kSkillPointsForDot = 5;
// The highest rank that has its own entry in a daily's m_vipAdd; GetDaylyData caps higher ranks to
// it.
constexpr int kVipRanks = 5;
constexpr int kQuestForStep52 = 11;
constexpr const char* kDaylyIconFolder = "Icon/dayly/";
constexpr const char* kDaylyCountFont = "SimHei";

// A text that starts with a decimal number: its value kept inside the int
// range.
bool readNumber(const std::string& text, int& value) {
    // strtoll skips leading blanks, takes a sign and stops at the first character that is not a
    // digit, so "12abc" gives 12. When nothing was read, as with an empty text, end stays at start
    // and value is left untouched.
    const char* start = text.c_str();
    char* end = nullptr;
    long long number = std::strtoll(start, &end, 10);
    if (end == start) return false;
    value = clampToInt(number);
    return true;
}

// The element of that name: the root itself or one of its children.
const TiXmlElement* namedElement(const TiXmlElement* root, const char* name) {
    if (!root) return nullptr;
    // Only the root and its direct children are looked at; the result is null when neither carries
    // the name.
    return root->ValueStr() == name ? root : root->FirstChildElement(name);
}

// Null entries are skipped, and a quest that is already done does not count as open.
bool hasOpenQuest(const Role& role, int id) {
    return std::any_of(role.m_tasks.begin(), role.m_tasks.end(), [id](const std::shared_ptr<Task>& task) {
        return task && task->m_id == id && !task->isDone();
    });
}

}  // namespace

// Without a node the sprite comes back with its picture only: no parent, place or tag. Callers
// that want to find a dot again by id must therefore give it a node.
engine::Sprite* MainScene::makeDot(Node* node, int id, int style) {
    engine::Sprite* dot = engine::Sprite::create();
    PopupSupport::showFrame(dot, kDotPicture);
    if (!node) return dot;
    node->addChild(dot);
    switch (style) {
        case kButtonStyle:
            dot->setPosition(60, 50);
            break;
        case kDaylyStyle:
            dot->setPosition(30, 33);
            dot->setScale(0.7f);
            break;
        case kChatStyle:
            dot->setPosition(8, 55);
            dot->setScale(0.7f);
            break;
        default:
            break;
    }
    // For the hub's dots the tag is the id clearAttention searches by. For a daily icon's dot it
    // is just the icon's index, which is harmless because those dots stay out of m_dots.
    dot->setTag(id);
    dot->setAnchorPoint(Point(0.5f, 0.5f));
    return dot;
}

void MainScene::createAttention(Node* node, int id, int style) {
    // Removing the old dot first keeps one dot per id, however often a poll repeats its answer.
    // With a null node this still takes the old dot away, and no new one is listed.
    clearAttention(id);
    engine::Sprite* dot = makeDot(node, id, style);
    if (node) m_dots.emplace_back(dot);
}

void MainScene::clearAttention(int id) {
    // The predicate also detaches the sprite. That works because remove_if tests each element
    // exactly once, and the list's own reference keeps the sprite alive until it has left its
    // parent.
    auto gone = std::remove_if(m_dots.begin(), m_dots.end(), [id](const engine::RefPtr<engine::Sprite>& dot) {
        if (dot->getTag() != id) return false;
        dot->removeFromParentAndCleanup(true);
        return true;
    });
    m_dots.erase(gone, m_dots.end());
}

void MainScene::showSkillDot() {
    if (!m_btnSkillView) return;
    std::shared_ptr<Role> role = ownRole();
    // At 4 points the dot goes, at 5 it appears; a missing role counts as too few points.
    if (role && role->m_skillPoint >= kSkillPointsForDot) {
        createAttention(m_btnSkillView.get(), kSkillDot, kButtonStyle);
    } else {
        clearAttention(kSkillDot);
    }
}

void MainScene::update(float) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    if (m_btnActivity) {
        const std::shared_ptr<ActivityManager>& activities = logic->getActivityManager();
        bool active = activities && activities->hasActiveActivity();
        // m_activityDot remembers the last state, so the dot is made or removed on a change and
        // not rebuilt on every update. Code that clears dot 4 elsewhere must reset the flag too,
        // or the dot stays away until the activities have ended and begun again.
        if (active && !m_activityDot) {
            m_activityDot = true;
            createAttention(m_btnActivity.get(), kActivityDot, kButtonStyle);
        } else if (!active && m_activityDot) {
            m_activityDot = false;
            clearAttention(kActivityDot);
        }
    }
    // The visibility test makes this a one-time step: once hidden, the button is not touched again
    // by later updates.
    if (m_btnFirstRecharge && m_btnFirstRecharge->isVisible() && logic->getFstRecharge() == 2) {
        m_btnFirstRecharge->setEnabled(false);
        m_btnFirstRecharge->setVisible(false);
    }
}

// Polls: fire and forget, each answer touching its own dot only.

void MainScene::sendPolls() {
    // The chat time serves nothing but a dot on this button, so it is not asked for without it.
    // The other polls go out regardless, and a missing button is dealt with when the answer
    // arrives.
    if (m_btnChatView) getLastChatChannel2Time();
    updateQuestData();
    updateCultivateData();
    updateInformData();
    updateFriendInvitationData();
}

void MainScene::sendPoll(const char* method, void (MainScene::*handler)(WebAnswer&), bool withOverlay) {
    std::shared_ptr<ClientLogic> logic = DC();
    WebRequest request(WebRequest::Host::Game, kGameService, method);
    // Without the client logic the request is still sent, with an empty uid.
    request.field("uid", logic ? logic->getUserId() : "");
    if (withOverlay) request.overlay(this);
    request.send(this, handler);
}

void MainScene::getLastChatChannel2Time() {
    sendPoll("getLastChatChannel2Time", &MainScene::getLastChatChannel2TimeResult, true);
}

void MainScene::getLastChatChannel2TimeResult(WebAnswer& answer) {
    if (answer.failed()) return;
    // An answer without a root closes the overlay with false and leaves the dot as it was.
    if (!answer.root()) {
        answer.closeOverlay(false);
        return;
    }
    answer.closeOverlay(true);
    std::string time = answer.rootText();
    std::shared_ptr<ClientLogic> logic = DC();
    if (time.empty() || !logic) return;
    // This compares text, character by character, so it follows time order only while both times
    // share one fixed-width layout: "9:00" would count as later than "10:00". Equal times clear
    // the dot.
    if (time > logic->getLastPrivateChatTime()) {
        createAttention(m_btnChatView.get(), kChatDot, kChatStyle);
    } else {
        clearAttention(kChatDot);
    }
}

void MainScene::updateQuestData() {
    sendPoll("getUserQuest", &MainScene::updateQuestDataResult);
}

void MainScene::updateQuestDataResult(WebAnswer& answer) {
    if (answer.failed() || !answer.hasRootText()) return;
    TiXmlDocument inner;
    std::string error;
    // The answer's root text is itself an XML document, so it is parsed a second time. The
    // elements used below belong to inner and are valid only as long as it lives.
    if (!WebAnswer::parse(answer.rootText(), inner, error)) return;
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    const TiXmlElement* root = inner.RootElement();
    // The role's tasks must be filled before updateTaskDot runs, since it reads them from the
    // role.
    logic->fillQuestData(logic->getOwnRole(), namedElement(root, "Quests"));
    logic->filltodaySceneQuests(namedElement(root, "SeverSceneQuest"));
    updateTaskDot();
}

// The first claimable quest whose level is open decides.
void MainScene::updateTaskDot() {
    std::shared_ptr<Role> role = ownRole();
    std::shared_ptr<ClientLogic> logic = DC();
    if (!m_btnTaskView || !role || !logic) return;
    const SceneRecord& record = logic->getSceneRecord();
    for (const std::shared_ptr<Task>& task : role->m_tasks) {
        if (!task || !task->isDone()) continue;
        // The level's range picks the record it is compared with: 10305 is checked against the
        // normal record, so 10304 there is not enough and 10305 is. Zero needs no record, while 1
        // to 9999 and negative values match no branch and stay unreached.
        int open = task->m_openLevel;
        bool reached = false;
        if (open == 0) {
            reached = true;
        } else if (open >= 10000 && open <= 19999) {
            reached = record.m_normalFinished >= open;
        } else if (open >= 20000 && open <= 29999) {
            reached = record.m_hardFinished >= open;
        } else if (open >= 30000) {
            reached = record.m_elitFinished >= open;
        }
        if (reached) {
            createAttention(m_btnTaskView.get(), kTaskDot, kButtonStyle);
            return;
        }
    }
    // Reached only when no finished task has an open level, which also covers an empty task list.
    clearAttention(kTaskDot);
}

void MainScene::updateCultivateData() {
    sendPoll("getUserCultivateState", &MainScene::updateCultivateDataResult);
}

void MainScene::updateCultivateDataResult(WebAnswer& answer) {
    applyFlag(answer, m_btnCultivate.get(), kCultivateDot, kButtonStyle);
}

void MainScene::updateInformData() {
    sendPoll("getUserInformState", &MainScene::updateInformDataResult);
}

void MainScene::updateInformDataResult(WebAnswer& answer) {
    applyFlag(answer, m_btnAvenge.get(), kAvengeDot, kButtonStyle);
}

void MainScene::updateFriendInvitationData() {
    sendPoll("getFriendInvitation", &MainScene::updateFriendInvitationDataResult);
}

void MainScene::updateFriendInvitationDataResult(WebAnswer& answer) {
    applyFlag(answer, m_btnChatView.get(), kInvitationDot, kChatStyle);
}

void MainScene::applyFlag(WebAnswer& answer, Node* node, int id, int style) {
    int flag = 0;
    // A failed answer, or one that does not start with a number, leaves the dot as the last good
    // poll set it.
    if (answer.failed() || !readNumber(answer.rootText(), flag)) return;
    if (flag == 0) {
        createAttention(node, id, style);
    } else {
        clearAttention(id);
    }
}

// Daily icons. Their dots belong to the icons, not to the hub's list: the
// icons' indices would otherwise share ids with the buttons' dots from the
// fourth entry on.

void MainScene::GetDaylyData() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<DaylyManager> manager = logic ? logic->getDaylyManager() : nullptr;
    // Without a manager the icons already on the hub stay; they are removed only when new ones can
    // be built.
    if (!manager) return;
    // The dots and counts are children of the icons, so they leave the hub with them.
    for (const auto& icon : m_daylyIcons) icon->removeFromParentAndCleanup(true);
    m_daylyIcons.clear();
    int rank = logic->getVipRank(ShopVipPage::getVipRecord());
    int index = 0;
    for (const std::shared_ptr<DaylyData>& entry : manager->m_daylys) {
        engine::Sprite* icon = engine::Sprite::create();
        PopupSupport::showFrame(icon, kDaylyIconFolder + entry->m_iconName);
        // Index 0 stands at x 850, index 2 at 850 - 140 = 710.
        icon->setPosition(kDaylyIconX - kDaylyIconStep * static_cast<float>(index), kDaylyIconY);
        addChild(icon);
        int uses = entry->m_baseTime;
        // Rank r reads entry r - 1, and ranks above 5 read the last one, so rank 7 uses entry 4.
        // Rank 0 must be kept out, as it would give index -1. With a base of 2, an addition of 1
        // and 2 uses spent, left is 1 and the icon gets a dot and a count.
        if (rank != 0) uses += entry->m_vipAdd[std::min(rank, kVipRanks) - 1];
        int left = uses - entry->m_times;
        if (left > 0) {
            makeDot(icon, index, kDaylyStyle);
            engine::LabelTTF* count =
                engine::LabelTTF::create(std::to_string(left), kDaylyCountFont, kDaylyCountFontSize);
            count->setAnchorPoint(Point(0.5f, 0.5f));
            count->setPosition(55, icon->getContentSize().height - 10);
            icon->addChild(count);
        }
        // Icons are kept in the order of the manager's entries; onTouchBegan relies on this to
        // turn an icon's index into its entry.
        m_daylyIcons.emplace_back(icon);
        ++index;
    }
}

// The hub never claims the touch: the buttons under an icon still get it.
bool MainScene::onTouchBegan(engine::Touch* touch) {
    // The icons are direct children of the hub, so their bounding boxes are in the hub's own space
    // and the touch has to be converted to it.
    Point point = convertTouchToNodeSpace(touch);
    for (size_t i = 0; i < m_daylyIcons.size(); ++i) {
        if (!m_daylyIcons[i]->getBoundingBox().containsPoint(point)) continue;
        std::shared_ptr<ClientLogic> logic = DC();
        std::shared_ptr<DaylyManager> manager = logic ? logic->getDaylyManager() : nullptr;
        // The manager's list may have become shorter since the icons were built, so the index is
        // checked again.
        if (manager && i < manager->m_daylys.size()) {
            // ShowDaylyPage overwrites m_daylyPage without removing the page before it, so an open
            // page has to go first or it would stay on the hub with nothing pointing to it.
            ReleaseDaylyPage();
            manager->ShowDayly(*std::next(manager->m_daylys.begin(), static_cast<long>(i)), this);
        }
        break;
    }
    return false;
}

void MainScene::ShowDaylyPage(Node* page) {
    if (!page) return;
    m_daylyPage = page;
    addChild(page);
    page->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void MainScene::ReleaseDaylyPage() {
    if (!m_daylyPage) return;
    m_daylyPage->removeFromParentAndCleanup(true);
    m_daylyPage = nullptr;
}

void MainScene::onDaylyPost() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (logic && logic->getDaylyManager()) logic->getDaylyManager()->onDaylyPost(this);
}

// An answer that is not XML fails the use's overlay like a lost one.
void MainScene::onDaylyPostRequest(WebAnswer& answer) {
    if (!answer.readable()) return;
    answer.closeOverlay(true);
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    // The manager handles the answer first, so that the player's bar and the rebuilt icons below
    // are drawn from the data it leaves behind.
    if (logic->getDaylyManager()) logic->getDaylyManager()->onDaylyPostRequest(answer, this);
    if (m_head) m_head->updateRoleInfo(logic->getOwnRole());
    GetDaylyData();
}

// Tutorial gates and moves.

void MainScene::checkTutorialFunc() {
    // The limits are strict: at step 41 the task button shows but the equipment button does not
    // until 42. For the spire and the act scene the buttons are just enabled or disabled, while
    // their pictures are what appears and disappears.
    int step = Tutorial::getTutorialStep();
    showButton(m_btnTaskView, step > 39);
    showButton(m_btnEquipmentView, step > 41);
    showButton(m_btnCardMenuView, step > 51);
    showButton(m_btnDiffView, step > 64);
    showButton(m_btnBattleView, step > 64);
    showButton(m_btnCultivate, step > 69);
    if (m_btnSpireView) m_btnSpireView->setEnabled(step > 80);
    PopupSupport::show(m_sprSpire, step > 80);
    PopupSupport::show(m_sprSpireName, step > 80);
    if (m_btnSceneAct) m_btnSceneAct->setEnabled(step > 89);
    PopupSupport::show(m_sprActScene, step > 89);
    PopupSupport::show(m_sprActSceneName, step > 89);

    std::shared_ptr<ClientLogic> logic = DC();
    int normal = logic ? logic->getSceneRecord().m_normalFinished : 0;
    // The last four digits hold scene and stage: 10410 gives scene 4 and stage 10, which shows the
    // button, 10409 does not, and 10501 does because its scene is past 4.
    int scene = (normal % 10000) / 100;
    showButton(m_btnCreateRole, normal != 0 && (scene > 4 || (scene == 4 && normal % 100 >= 10)));
}

void MainScene::moveTutorialOnMap(int cleared) {
    int step = Tutorial::getTutorialStep();
    std::shared_ptr<Role> role = ownRole();
    // One branch at most runs per call, and the order matters. With three scenes cleared, step 40
    // goes to 51 and not straight to 80; step 52 goes to 69 once two scenes are cleared, so its
    // quest is looked at only before that.
    if (step < 51 && cleared > 0) {
        startTutorial(51);
    } else if (step < 69 && cleared > 1) {
        startTutorial(69);
    } else if (step < 80 && cleared > 2) {
        startTutorial(80);
    } else if (step == 52 && role && hasOpenQuest(*role, kQuestForStep52)) {
        startTutorial(53);
    }
    static const struct { int from, to; } kMoves[] = {{70, 71}, {73, 74}, {77, 78}, {81, 82}};
    for (const auto& move : kMoves) {
        // The step is read afresh each time because the branches above, or an earlier move, may
        // have changed it.
        if (Tutorial::getTutorialStep() == move.from) startTutorial(move.to);
    }
    step = Tutorial::getTutorialStep();
    if (step >= 85 && step <= 89) startTutorial(90);
}

void MainScene::moveTutorialOnShow() {
    // The step is read once and each move returns, so a show makes one move or one restore. A step
    // just moved from 42 to 43 is therefore not also restored in the same call, though 43 is among
    // the restored steps.
    int step = Tutorial::getTutorialStep();
    std::shared_ptr<ClientLogic> logic = DC();
    if (step < 41 && logic && logic->m_level == 3 && logic->m_scene == 1) {
        startTutorial(41);
        return;
    }
    static const struct { int from, to; } kMoves[] = {{42, 43}, {44, 45}, {47, 48}, {65, 66}, {67, 68}};
    for (const auto& move : kMoves) {
        if (step != move.from) continue;
        startTutorial(move.to);
        return;
    }
    if (std::find(std::begin(kRestoredSteps), std::end(kRestoredSteps), step) != std::end(kRestoredSteps))
        restoreTutorial(step);
}

// The tutorial driver's Tutorial::onSetTutorial and ClientLogic::TutorialRestore
// are not built yet: these set the step as they do and record the call.
void MainScene::startTutorial(int step) {
    closeNotice();
    Tutorial::onSetTutorial(this, step);
}

void MainScene::restoreTutorial(int step) {
    // Unlike startTutorial, this leaves the notice open, and it does nothing without the client
    // logic.
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->TutorialRestore(this, step);
}
