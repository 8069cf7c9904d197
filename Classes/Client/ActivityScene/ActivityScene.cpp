/*
 * Runs the activity window: its tabs, its list and the requests made from it. Load() registers the
 * loaders and reads the layout, after which onNodeLoaded() saves the list's view size, fills the
 * rows and builds the pages. Choosing a tab empties the list and hands control to the page object,
 * which calls back into the window, as the normal page does with updateActivity(). Answers change
 * the player's data through the shared client logic, and the list is then rebuilt from that data.
 * The answer to doActivity() is handled without the window, since tapping a row closes it.
 */
#include "Client/ActivityScene/ActivityScene.h"

#include <tinyxml.h>

#include <map>

#include "Battle/Role.h"
#include "Client/ActivityScene/ActivePageControl.h"
#include "Client/ActivityScene/ActivityBattle.h"
#include "Client/ActivityScene/ActivityItem.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/ActivityScene/ActivityView.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/FloatingGainText.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/OperationNotice.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/GameAnimationManager.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/TaskScene/TaskItem.h"
#include "Client/TolerantFormat.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "Model/Task.h"
#include "Model/XmlRead.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr const char* kSource = "Classes/Client/ActivityScene/ActivityScene";
constexpr const char* kService = "velmora.asmx";
constexpr int kGold = 2;
constexpr int kItem = 3;
constexpr int kCard = 4;
constexpr int kDiamonds = 5;

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

void playSound(const char* file) {
    engine::Audio::getInstance()->playEffect(file);
}

engine::Scene* runningScene() {
    return engine::Director::getInstance()->getRunningScene();
}

void showBox(const std::string& text) {
    MessageBox2::onSetMessage(text, runningScene(), true, "", nullptr);
}

std::string userId() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getUserId() : std::string();
}

// An answer's number when the element is there with a number as its text.
bool numberIn(const TiXmlElement* parent, const char* name, int& value) {
    const std::string text = WebAnswer::childText(parent, name);
    // A leading sign is stepped over before the digit test: "-5" and "+5" pass, while "-", "abc"
    // and an empty text fail and leave value unchanged. Only the first digit is tested, so "5x"
    // passes too.
    size_t digit = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (digit >= text.size() || text[digit] < '0' || text[digit] > '9') return false;
    value = WebAnswer::childInt(parent, name);
    return true;
}

}  // namespace

ActivityScene* ActivityScene::create() {
    return engine::create<ActivityScene>();
}

ActivityScene* ActivityScene::Load() {
    // The loaders have to be registered before the layout is read. The battle popup depends on
    // this as well, since ActivityBattle::Load() registers nothing itself.
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    library->registerNodeLoader("ActivityScene", ActivitySceneLoader::loader());
    library->registerNodeLoader("ActivityView", ActivityViewLoader::loader());
    library->registerNodeLoader("ActivityItem", ActivityItemLoader::loader());
    library->registerNodeLoader("ActivityBattle", ActivityBattleLoader::loader());
    return engine::LayoutReader::read<ActivityScene>("activity");
}

bool ActivityScene::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

bool ActivityScene::onTouchBegan(engine::Touch*) {
    return true;
}

ActivityView* ActivityScene::getActivityView() const {
    // Null when the scroll view is not bound or its container is of another class, so each caller
    // tests the result.
    return m_activityScroll ? dynamic_cast<ActivityView*>(m_activityScroll->getContainer()) : nullptr;
}

void ActivityScene::onClose(engine::Ref*) {
    playSound(kButtonSound);
    removeFromParentAndCleanup(true);
}

// ---- Pages ----

void ActivityScene::loadPages() {
    m_pages.clear();
    for (const auto& [index, page] : GameRes::s_ActivePageRes) {
        // Pages count from 1 and the arrays from 0, so page 1 uses m_btn[0]. An index outside 1 to
        // kTabs would reach past the arrays.
        if (index < 1 || index > kTabs || !page) continue;
        const size_t tab = static_cast<size_t>(index - 1);
        // The tab is shown before its kind is known. A page of unknown kind therefore keeps a
        // visible tab, and choosing it only empties the list.
        PopupSupport::show(m_btn[tab], true);
        PopupSupport::show(m_bml[tab], true);
        if (m_bml[tab]) m_bml[tab]->setString(xml::textOr(page, "name"));
        const TiXmlElement* kind = page->FirstChildElement();
        std::shared_ptr<ActivePageControl> control =
            kind ? ActivePageControl::create(kind->ValueStr()) : nullptr;
        if (!control) continue;
        control->m_desc = xml::textOr(page, "desc");
        // The attribute's presence is enough; its value is not read. Without it, or without client
        // logic, m_time stays empty.
        if (page->Attribute("timeFromReg")) {
            std::shared_ptr<ClientLogic> logic = DC();
            if (logic) control->m_time = logic->getRegistTimeModify() + " ~ " + logic->getRegistTime2week();
        }
        control->onLoad(kind);
        m_pages[index] = control;
    }
}

void ActivityScene::onActivePage(engine::Ref* sender) {
    auto* tab = dynamic_cast<engine::Node*>(sender);
    // The list is emptied and its view size put back before the page is looked up, so each page
    // starts from the layout's size whatever the previous one did to it.
    if (ActivityView* view = getActivityView()) view->clearUpView();
    if (m_activityScroll) m_activityScroll->setViewSize(m_viewSize);
    // The button's tag is the key into m_pages, so the layout must give btn1 the tag 1, btn2 the
    // tag 2 and so on.
    auto page = tab ? m_pages.find(tab->getTag()) : m_pages.end();
    if (page == m_pages.end()) return;
    if (m_labTimeLeft) m_labTimeLeft->setString(page->second->m_time);
    if (m_labDesc) m_labDesc->setString(page->second->m_desc);
    page->second->onSelectPage(this);
}

void ActivityScene::fitList(float height) {
    if (!m_activityScroll) return;
    m_activityScroll->setContentSize(engine::Size(m_activityScroll->getContentSize().width, height));
    // The lowest offset follows from the content height, so it is read only after the new height
    // is set. It brings the top of the list into view.
    m_activityScroll->setContentOffset(engine::Point(0, m_activityScroll->minContainerOffset().y), false);
}

void ActivityScene::updateActivity() {
    ActivityView* view = getActivityView();
    if (!view) return;
    int height = 0;
    // The view hands the total height back through the argument; 0 leaves the list's size and
    // offset alone.
    view->resetActivityView(height);
    if (height != 0) fitList(static_cast<float>(height));
}

// ---- Event quests ----

void ActivityScene::showActivityTask(int activeTaskId) {
    // Kept even if nothing can be shown now, because onGetTaskRewardResult() uses it to build the
    // same list again.
    m_activeTaskId = activeTaskId;
    ActivityView* view = getActivityView();
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (!view || !role) return;
    // Ordered by quest id, so the rows do not depend on the order of the role's tasks.
    std::map<int, TaskItem*> rows;
    for (std::shared_ptr<Task> quest : role->m_tasks) {
        if (!quest || quest->m_activeTask != activeTaskId) continue;
        TaskItem* row = TaskItem::Load();
        if (!row) continue;
        row->setTask(quest, nullptr, false);
        row->setVisible(true);
        row->setPosition(0, 0);
        row->setScaleX(kTaskRowScaleX);
        row->setScaleY(kTaskRowScaleY);
        row->enableGetByActive(this);
        view->addChild(row);
        rows[quest->m_id] = row;
    }
    const int count = static_cast<int>(rows.size());
    int k = 0;
    // Positions count up from the bottom: of three rows, the lowest quest id is placed at 2 row
    // heights, the next at 1 and the last at 0, which puts the lowest id on top.
    for (const auto& entry : rows)
        entry.second->setPositionY(kTaskRowHeight * static_cast<float>(count - ++k));
    fitList(kTaskRowHeight * static_cast<float>(count));
}

void ActivityScene::finishTask(int questId) {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    // Without a role or its items nothing counts as held, and the slot test below goes by the
    // available slots alone.
    const int held = role && role->m_items ? role->m_items->GetRegularItemSize() : 0;
    // One slot must be free before the reward is asked for: with 30 slots, 29 held items pass and
    // 30 bring up the message.
    if (ItemScene::getItemAvailableSlot() - held < 1) {
        showBox(uiText("TaskDoneError3"));
        return;
    }
    WebRequest(WebRequest::Host::Game, kService, "getquestReward")
        .field("uid", userId())
        .field("questid", questId)
        .overlayOnRunningScene()
        .send(this, &ActivityScene::onGetTaskRewardResult);
}

void ActivityScene::onGetTaskRewardResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const TiXmlElement* result = answer.result("GetQuestRewardResult");
    // An empty result element must not be taken for code 0, which stands for success below.
    if (!result || !WebAnswer::hasText(result->FirstChildElement("result"))) return;
    std::shared_ptr<ClientLogic> logic = DC();
    const int code = WebAnswer::childInt(result, "result");
    // These three codes have a message of their own; any other code but 0 ends the method without
    // one.
    const char* refusal = code == -1  ? "TaskDoneError-1"
                          : code == 1 ? "TaskDoneError1"
                          : code == 2 ? "TaskDoneError2"
                                      : nullptr;
    if (refusal) {
        showBox(uiText(refusal));
        return;
    }
    if (code != 0 || !logic) return;
    // root points into this document, so the document has to live as long as root is used.
    TiXmlDocument quests;
    if (const TiXmlElement* root = WebAnswer::nested(result, "quests", quests)) {
        // The quests are updated first, then the old rows are cleared and the list is built again.
        // Without the clearing, the new rows would be added on top of the old ones.
        logic->fillQuestData(logic->getOwnRole(), root);
        if (ActivityView* view = getActivityView()) view->clearUpView();
        showActivityTask(m_activeTaskId);
    }
    const TiXmlElement* rewards = result->FirstChildElement("m_rewards");
    // Without rewards the quests are still refreshed, but there is no sound or text.
    if (!rewards) return;
    playSound(kQuestDoneSound);
    engine::Scene* scene = runningScene();
    if (scene) {
        const engine::Size size = engine::Director::getInstance()->getWinSize();
        FloatingGainText::show(scene, uiText("TaskDone"), engine::Point(size.width / 2, size.height / 2));
    }
    std::shared_ptr<Role> role = logic->getLocalRole();
    for (const TiXmlElement* entry = rewards->FirstChildElement("Reward"); entry;
         entry = entry->NextSiblingElement("Reward")) {
        auto reward = std::make_shared<Reward>();
        reward->fromXml(entry);
        // A class of 0 or less suits everyone. A class above 0 must equal the role's m_party, and
        // without a role such a reward is skipped.
        if (reward->m_class > 0 && (!role || reward->m_class != role->m_party)) continue;
        // Every reward that passes the class test goes to the client logic; types other than 2 to
        // 5 are just not displayed.
        logic->getRewardUpdate(reward);
        if (reward->m_type == kGold) {
            // Gold is shown on the window's parent while it has one, the other types on the
            // running scene.
            RewardItem::onSetRewardGold(getParent() ? getParent() : scene, reward, true);
        } else if (reward->m_type == kItem) {
            RewardItem::onSetRewardItem(scene, reward, true);
        } else if (reward->m_type == kCard) {
            RewardItem::onSetRewardCard(scene, reward, true);
        } else if (reward->m_type == kDiamonds) {
            RewardItem::onSetRewardDiamond(scene, reward, true);
        }
    }
}

// ---- Notice ----

void ActivityScene::getNotice(const std::string& key) {
    WebRequest(WebRequest::Host::Game, kService, "GetActiveNotice")
        .field("activeNotice", key)
        .overlayOnRunningScene()
        .send(this, &ActivityScene::getNoticeResult);
}

void ActivityScene::getNoticeResult(WebAnswer& answer) {
    if (!answer.readable() || !m_activityScroll) return;
    // Put back at the end, so that the scroll view stays in place whatever the notice does to it.
    const engine::Point position = m_activityScroll->getPosition();
    engine::RefPtr<OperationNotice> notice(OperationNotice::Load());
    if (!notice) return;
    notice->setScrollView(m_activityScroll.get());
    notice->SetNotice(answer.document(), uiText("PvPRanking4"));
    m_activityScroll->setPosition(position);
}

// ---- Activity answers ----

void ActivityScene::doActivity(int activityId, engine::Node* target) {
    // The window may be removed before the answer comes. The lambda holds this reference, so the
    // target still exists when onDoActivity() asks whether it is running.
    engine::RefPtr<engine::Node> node(target);
    WebRequest(WebRequest::Host::Game, kService, "doActivity")
        .field("uid", userId())
        .field("activityId", activityId)
        .overlayOnRunningScene()
        .send(target, [node](WebAnswer& answer) { onDoActivity(node.get(), answer); });
}

void ActivityScene::onDoActivity(engine::Node* target, WebAnswer& answer) {
    if (!answer.readable()) return;
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    const TiXmlElement* root = answer.root();
    // A target that left the stage with the window: the running scene.
    engine::Node* shownOn = target && target->isRunning() ? target : runningScene();
    // Rewards and energy are read only when hasResult is above 0; the notification and the
    // activity data further down are handled either way.
    if (WebAnswer::childInt(root, "hasResult") > 0) {
        const TiXmlElement* rewards = root->FirstChildElement("rewards");
        for (const TiXmlElement* entry = rewards ? rewards->FirstChildElement("Reward") : nullptr; entry;
             entry = entry->NextSiblingElement("Reward")) {
            auto reward = std::make_shared<Reward>();
            reward->fromXml(entry);
            logic->getRewardUpdate(reward);
            RewardView::onSetReward(reward, shownOn, logic->isWon(), -1, -1, -1, -1, -1, -1, -1, -1, -1);
        }
        int energy = 0;
        if (numberIn(root, "m_enegy", energy)) {
            // The answer's number replaces the role's energy and is not added to it. The text
            // shown names the fixed kMealEnergy instead.
            if (const std::shared_ptr<Role>& own = logic->getOwnRole()) own->m_enegy = energy;
            const std::string text = tolerantFormat(uiText("GetEnegy"), kMealEnergy);
            if (shownOn) GameAnimationManager::PlayMovingTextOnce(shownOn, text.c_str(), 0, 0, 0);
            showBox(uiText("ActivityUserGetEnergy"));
        }
    }
    logic->notify(EV_ReceiveRoleData::create());
    // An answer without activityData leaves the manager as it is.
    if (root->FirstChildElement("activityData") && logic->getActivityManager())
        logic->getActivityManager()->loadActivitys(WebAnswer::childText(root, "activityData"));
}

// ---- Layout ----

bool ActivityScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "activityScroll", m_activityScroll);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labTimeLeft", m_labTimeLeft);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDesc", m_labDesc);
    // For k = 3 the names are "btn3" and "bml3", bound at index 2.
    for (int k = 1; k <= kTabs; ++k) {
        const std::string number = std::to_string(k);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("btn" + number).c_str(),
                           m_btn[static_cast<size_t>(k - 1)]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("bml" + number).c_str(),
                           m_bml[static_cast<size_t>(k - 1)]);
    }
    return false;
}

engine::Selector<engine::Ref*> ActivityScene::resolveControlSelector(engine::Ref*,
                                                                     const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &ActivityScene::onClose);
    // All tabs share this handler, which tells them apart by the sender's tag.
    if (selectorName == "onActivePage") return engine::selector(this, &ActivityScene::onActivePage);
    return {};
}

void ActivityScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_btnClose) m_btnClose->setTouchPriority(kButtonPriority);
    // Saved before the list is first filled, as onActivePage() restores this size on every tab
    // change.
    if (m_activityScroll) m_viewSize = m_activityScroll->getViewSize();
    if (m_labTimeLeft) m_labTimeLeft->setString("");
    if (m_labDesc) m_labDesc->setString("");
    // The rows are filled without any tab being chosen, so the window opens on the activities with
    // the time and description blank.
    updateActivity();
    for (size_t tab = 0; tab < m_btn.size(); ++tab) {
        if (m_btn[tab]) m_btn[tab]->setTouchPriority(kButtonPriority);
        PopupSupport::show(m_btn[tab], false);
        PopupSupport::show(m_bml[tab], false);
    }
    // Has to follow the loop: the loop hides every tab, and loadPages() shows again those that
    // have a page.
    loadPages();
}
