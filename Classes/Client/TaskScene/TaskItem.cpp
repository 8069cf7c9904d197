/*
 * Fills a quest row and passes its button taps on. Reading the layout binds the child nodes and
 * sets their fixed captions, then setTask stores the quest and its screen and fills in picture,
 * name, state and rewards. For an activity page, enableGetByActive follows setTask, because it
 * brings back the collect button that setTask hides when there is no screen, and overrides the
 * picture's scale. Both button handlers first ask isBtnInside, then report the quest's id to the
 * quest screen or, for collecting, to the activity if there is no screen.
 */
#include "Client/TaskScene/TaskItem.h"

#include <tinyxml.h>

#include "Battle/Role.h"
#include "Client/ActivityScene/ActivityScene.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/TaskScene/TaskScene.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/Reward.h"
#include "Model/SubTask.h"
#include "Model/Task.h"
#include "Model/XmlRead.h"
#include "platform/audio/Audio.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/TaskScene/TaskItem";
// These are matched against Reward::m_type in showRewards; a reward of another kind is passed
// over.
constexpr int kExperience = 1;
constexpr int kGold = 2;
constexpr int kItem = 3;
constexpr int kCard = 4;
constexpr int kDiamonds = 5;

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// Gives 0 when there is no client logic or no local role. In showRewards, 0 then lets through only
// the rewards that aren't bound to a class.
int localClass() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    return role ? role->m_party : 0;
}

}  // namespace

TaskItem* TaskItem::create() {
    return engine::create<TaskItem>();
}

TaskItem* TaskItem::Load() {
    return engine::LayoutReader::read<TaskItem>("TaskItem");
}

void TaskItem::setTask(std::shared_ptr<Task>& task, TaskScene* screen, bool) {
    if (!task) return;
    m_task = task;
    m_screen = screen;
    // May be null for an unknown id; picture and caption then count as empty, and the score is
    // skipped.
    const TiXmlElement* quest = GameRes::resFindQuest(task->m_id);

    std::string pic = quest ? xml::textOr(quest, "pic") : std::string();
    engine::SpriteFrame* frame = pic.empty() ? nullptr : findFrame(pic);
    if (frame && m_taskItemPic) {
        m_taskItemPic->setDisplayFrame(frame);
        // Read after the frame is set, so it is the new picture's width. A width of 148 gives
        // scale 0.5 and no frame; a width of 100 gives 0.74 and, being below 128, shows the frame.
        // A zero width leaves the scale alone, which avoids dividing by zero.
        float width = m_taskItemPic->getContentSize().width;
        if (width > 0) m_taskItemPic->setScale(kPictureWidth / width);
        m_taskItemPic->setVisible(true);
        PopupSupport::show(m_sprFrame, width < kFramedBelow);
    } else {
        // A picture that names no frame is hidden rather than scaled from nothing.
        PopupSupport::show(m_taskItemPic, false);
        PopupSupport::show(m_sprFrame, false);
    }
    std::string caption = quest ? xml::textOr(quest, "picText") : std::string();
    if (m_labBMTaskItemPicText) {
        m_labBMTaskItemPicText->setString(caption);
        m_labBMTaskItemPicText->setVisible(!caption.empty());
    }

    // Must come before the setEnabled(done) below, since it sets the enabled state of both
    // buttons. Without a screen the collect button is hidden but still enabled by done, and
    // enableGetByActive relies on that because it only makes the button visible.
    showButtons(screen != nullptr);
    bool done = task->isDone();
    PopupSupport::show(m_taskItemDone, done);
    if (m_taskItemGetReward) m_taskItemGetReward->setEnabled(done);

    // Only the first subtask supplies the progress text; with none, or a null one, the name stands
    // alone.
    std::string progress = task->m_subtasks.empty() || !task->m_subtasks.front()
                               ? std::string()
                               : task->m_subtasks.front()->getOutString();
    if (m_taskItemName) m_taskItemName->setString(task->m_name + progress);
    showRewards();
    if (quest && quest->Attribute("score") && m_lbmTaskScore) {
        m_lbmTaskScore->setString(uiText("TaskItem4") + std::to_string(xml::intOr(quest, "score", 0)));
        m_lbmTaskScore->setVisible(true);
    }
}

void TaskItem::showButtons(bool shown) {
    for (engine::ControlButton* button : {m_taskItemGetReward.get(), m_taskItemGoToTask.get()}) {
        if (!button) continue;
        button->setVisible(shown);
        button->setEnabled(shown);
    }
    PopupSupport::show(m_labBMTaskItemGetReward, shown);
    PopupSupport::show(m_labBMTaskItemGoToTask, shown);
}

void TaskItem::showRewards() {
    int experience = 0;
    int gold = 0;
    int diamonds = 0;
    size_t filled = 0;
    int party = localClass();
    // Money and experience go to the labels and take no tile: their continue moves on to the next
    // reward, whereas the break in default only leaves the switch.
    for (const std::shared_ptr<Reward>& reward : m_task->m_rewards) {
        if (!reward) continue;
        switch (reward->m_type) {
            case kExperience:
                experience = reward->m_value;
                continue;
            case kGold:
                gold = reward->m_value;
                continue;
            case kDiamonds:
                diamonds = reward->m_value;
                continue;
            default:
                break;
        }
        // A card reward without card data gets no tile, which is what lets the card branch below
        // dereference m_card.
        bool tileKind = reward->m_type == kItem || (reward->m_type == kCard && reward->m_card);
        if (!tileKind || filled >= m_taskItemRewardItem.size()) continue;
        // Tested before filled is raised, so another class's reward uses up no tile. For party 1,
        // items of class 2, 0 and 1 leave the first out and put the others in tiles 0 and 1.
        if (reward->m_class != 0 && reward->m_class != party) continue;
        TaskRewardItem* tile = m_taskItemRewardItem[filled].get();
        // Raised even if the tile isn't bound, so filled stays the index of the next place for the
        // hiding loop.
        ++filled;
        if (!tile) continue;
        tile->setTaskRewardItemVisible(true);
        if (reward->m_type == kItem) {
            const TiXmlElement* item = GameRes::resFindItemData(reward->m_id);
            tile->setTaskRewardItem(kItem, reward->m_id, 0, reward->m_value,
                                    item ? xml::textOr(item, "icon") : std::string(),
                                    item ? xml::intOr(item, "star", 0) : 0);
        } else {
            const CardData& card = *reward->m_card;
            const TiXmlElement* creature = GameRes::resFindCreatureData(card.m_cardIndex);
            // A card passes its level and a fixed 1 where an item passes 0 and the reward's value.
            tile->setTaskRewardItem(kCard, card.m_cardIndex, card.m_level, 1,
                                    creature ? xml::textOr(creature, "pic") : std::string(), card.m_star);
        }
    }
    for (size_t k = filled; k < m_taskItemRewardItem.size(); ++k) {
        if (m_taskItemRewardItem[k]) m_taskItemRewardItem[k]->setTaskRewardItemVisible(false);
    }
    // Gold and diamonds share one icon and label, and diamonds win: 500 gold with 20 diamonds
    // shows "+20". With neither, the label reads "+0".
    PopupSupport::showFrame(m_sprTaskItemGold.get(), diamonds != 0 ? "shuijing_B.png" : "n_jinbixiao.png");
    if (m_taskItemGold) m_taskItemGold->setString("+" + std::to_string(diamonds != 0 ? diamonds : gold));
    if (m_taskItemExp) m_taskItemExp->setString("+" + std::to_string(experience));
}

void TaskItem::enableGetByActive(ActivityScene* activity) {
    m_activity = activity;
    PopupSupport::show(m_taskItemGetReward, true);
    PopupSupport::show(m_labBMTaskItemGetReward, true);
    // Dividing by the row's own scale cancels it for a node directly in the row: at row scale 0.5
    // the node gets 1.6, and 1.6 times 0.5 is the wanted 0.8. A zero row scale can't be divided
    // by, so the plain value is used.
    float scaleX = getScaleX() != 0 ? kActivityScale / getScaleX() : kActivityScale;
    float scaleY = getScaleY() != 0 ? kActivityScale / getScaleY() : kActivityScale;
    for (engine::Node* node : {static_cast<engine::Node*>(m_taskItemGetReward.get()),
                               static_cast<engine::Node*>(m_labBMTaskItemGetReward.get()),
                               static_cast<engine::Node*>(m_taskItemRewardItem[0].get())}) {
        if (!node) continue;
        node->setScaleX(scaleX);
        node->setScaleY(scaleY);
    }
    // Replaces the priority that onNodeLoaded gave the button.
    if (m_taskItemGetReward) m_taskItemGetReward->setTouchPriority(kActivityCollectPriority);
    // Only the height changes; the horizontal scale stays as setTask left it. At row scale 0.5 the
    // picture gets 0.3.
    if (m_taskItemPic) m_taskItemPic->setScaleY(getScaleY() * kActivityPictureScaleY);
}

bool TaskItem::isInsideList(const engine::Node* node) const {
    engine::ScrollView* list = m_screen ? m_screen->getTaskView() : nullptr;
    if (!list || !node || !node->getParent()) return false;
    // Both corners are converted to world space, so the list's own position and scale are already
    // in the rectangle.
    engine::Point bottomLeft = list->convertToWorldSpace(engine::Point(0, 0));
    engine::Point topRight =
        list->convertToWorldSpace(engine::Point(list->getViewSize().width, list->getViewSize().height));
    engine::Rect view(bottomLeft.x, bottomLeft.y, topRight.x - bottomLeft.x, topRight.y - bottomLeft.y);
    // The node's position is taken as its middle. With height 60, scale 1 and middle at y 100, the
    // points 70 and 130 are tested, so a list reaching from 0 to 120 gives false. Sideways only
    // the middle counts.
    float half = node->getContentSize().height * node->getScaleY() / 2;
    engine::Point middle = node->getParent()->convertToWorldSpace(node->getPosition());
    return view.containsPoint(engine::Point(middle.x, middle.y + half)) &&
           view.containsPoint(engine::Point(middle.x, middle.y - half));
}

bool TaskItem::isBtnInside() const {
    if (m_activity) return true;
    // The go button's place decides for the collect button too. With neither activity nor screen,
    // isInsideList returns false and taps are ignored.
    return isInsideList(m_taskItemGoToTask.get());
}

void TaskItem::onGoToTask(engine::Ref*) {
    if (!isBtnInside()) return;
    engine::Audio::getInstance()->playEffect(kButtonSound);
    if (m_screen && m_task) m_screen->gotoTask(m_task->m_id);
}

void TaskItem::onGetReward(engine::Ref*) {
    if (!isBtnInside()) return;
    engine::Audio::getInstance()->playEffect(kButtonSound);
    if (!m_task) return;
    // The screen comes first if the row has both.
    if (m_screen) {
        m_screen->finishTask(m_task->m_id);
    } else if (m_activity) {
        m_activity->finishTask(m_task->m_id);
    }
}

bool TaskItem::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    // Layout names count from 1 and the array from 0, so "taskItemRewardItem1" goes to index 0.
    for (int tile = 1; tile <= kRewardTiles; ++tile) {
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("taskItemRewardItem" + std::to_string(tile)).c_str(),
                           m_taskItemRewardItem[static_cast<size_t>(tile - 1)]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "taskItemPic", m_taskItemPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprFrame", m_sprFrame);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMTaskItemPicText", m_labBMTaskItemPicText);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "taskItemDone", m_taskItemDone);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "taskItemName", m_taskItemName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprTaskItemGold", m_sprTaskItemGold);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "taskItemGold", m_taskItemGold);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "taskItemExp", m_taskItemExp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "taskItemGetReward", m_taskItemGetReward);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMTaskItemGetReward", m_labBMTaskItemGetReward);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "taskItemGoToTask", m_taskItemGoToTask);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMTaskItemGoToTask", m_labBMTaskItemGoToTask);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmTaskScore", m_lbmTaskScore);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMTaskItem1", m_labBMTaskItem1);
    return false;
}

engine::Selector<engine::Ref*> TaskItem::resolveControlSelector(engine::Ref*,
                                                                const std::string& selectorName) {
    if (selectorName == "onGetReward") return engine::selector(this, &TaskItem::onGetReward);
    if (selectorName == "onGoToTask") return engine::selector(this, &TaskItem::onGoToTask);
    // An unknown name yields an empty selector.
    return {};
}

// Needs the members bound already; a label or button the layout lacks is skipped.
void TaskItem::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_labBMTaskItem1) m_labBMTaskItem1->setString(uiText("TaskItem1"));
    if (m_labBMTaskItemGetReward) m_labBMTaskItemGetReward->setString(uiText("TaskItem2"));
    if (m_labBMTaskItemGoToTask) m_labBMTaskItemGoToTask->setString(uiText("TaskItem3"));
    if (m_taskItemGetReward) m_taskItemGetReward->setTouchPriority(kCollectPriority);
}
