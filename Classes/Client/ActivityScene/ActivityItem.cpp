/*
 * Fills one row of the activity list and turns a tap on it into starting the activity.
 * setActivity() sets the texts and the picture; the touch methods note where a touch began and
 * whether it became a drag, and a plain tap ends in onActiveActivity(). That method tests the
 * opening hours, then whether the activity is done, and removes the window whatever the outcome.
 * The row finds the list and the window by walking up its parents, so it depends on the nesting
 * row, view, scroll view, window.
 */
#include "Client/ActivityScene/ActivityItem.h"

#include <cmath>

#include "Client/ActivityScene/GameActivity.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/controls/ScrollView.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/ActivityScene/ActivityItem";
constexpr int kRatedActivity = 1;
constexpr engine::ControlState kStates[] = {engine::ControlState::Normal, engine::ControlState::Highlighted,
                                            engine::ControlState::Disabled, engine::ControlState::Selected};

std::string uiText(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

}  // namespace

ActivityItem* ActivityItem::create() {
    return engine::create<ActivityItem>();
}

ActivityItem* ActivityItem::Load() {
    return engine::LayoutReader::read<ActivityItem>("ActivityItem");
}

bool ActivityItem::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    // Touches are passed on, so that the list can still scroll when a drag begins on a row.
    setSwallowsTouches(false);
    return true;
}

void ActivityItem::setActivity(const std::shared_ptr<GameActivity>& activity) {
    m_activity = activity;
    // A null activity is stored too, but the row keeps its former texts and picture.
    if (!m_activity) return;
    resetCountText();
    // Activity 1 takes kRatedPicture while s_HeXieCode is above 0; otherwise the activity's own
    // m_pic is used.
    const bool rated = m_activity->m_id == kRatedActivity && ClientLogic::s_HeXieCode > 0;
    engine::SpriteFrame* frame = findFrame(rated ? kRatedPicture : m_activity->m_pic);
    if (!frame || !m_activityBtn) return;
    // All the states in kStates get the same frame, so the picture does not change when the button
    // is pressed or disabled.
    for (engine::ControlState state : kStates) m_activityBtn->setBackgroundSpriteFrameForState(frame, state);
}

void ActivityItem::resetCountText() {
    if (!m_activity) return;
    if (m_labBMCount) {
        m_labBMCount->setString(m_activity->getContext());
        m_labBMCount->setVisible(true);
    }
    // Only the first open level is named. With none, the level label is not touched.
    if (m_activity->m_openLevels.empty() || !m_lbbmLevelName) return;
    // Difficulty x 100 + scene: 203 is the third scene, hard.
    const int place = m_activity->m_openLevels.front();
    // 203 joins the texts of "sceneName3" and "ActivityDiff2", with nothing between them.
    m_lbbmLevelName->setString(uiText("sceneName" + std::to_string(place % 100)) +
                               uiText("ActivityDiff" + std::to_string(place / 100)));
    m_lbbmLevelName->setVisible(true);
}

void ActivityItem::onActiveActivity() {
    // Removing the window takes this row along; the reference keeps the row valid until the method
    // returns.
    engine::RefPtr<ActivityItem> keep(this);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (m_activity && !m_activity->isOnTime()) {
        // The box is given the running scene and not the window, because the window is removed
        // below.
        MessageBox2::onSetMessage(uiText("ActtivityNotOpen"), scene, true, "", nullptr);
    } else if (m_activity && m_activity->isDone()) {
        MessageBox2::onSetMessage(uiText("PVPACtivityStateEnd"), scene, true, "", nullptr);
    } else if (m_activity) {
        engine::Audio::getInstance()->playEffect(kButtonSound);
        m_activity->doActive(list());
    }
    engine::Node* view = getParent();
    engine::Node* scroll = view ? view->getParent() : nullptr;
    engine::Node* window = scroll ? scroll->getParent() : nullptr;
    if (window) window->removeFromParentAndCleanup(true);
}

engine::ScrollView* ActivityItem::list() const {
    engine::Node* view = getParent();
    return view ? dynamic_cast<engine::ScrollView*>(view->getParent()) : nullptr;
}

bool ActivityItem::contains(const engine::Touch* touch) const {
    if (!getParent()) return false;
    const engine::Size& size = getContentSize();
    const engine::Point at = getParent()->convertTouchToNodeSpace(touch);
    const engine::Point& position = getPosition();
    // The position is taken as the row's centre: a row 100 high at y 200 accepts touches from 150
    // to 250, both ends included.
    if (std::fabs(at.x - position.x) > size.width / 2 || std::fabs(at.y - position.y) > size.height / 2)
        return false;
    // A row scrolled out of the list lies under the window's tabs.
    engine::ScrollView* scroll = list();
    // Outside a scroll view nothing is clipped, so the row's own bounds decide.
    if (!scroll) return true;
    const engine::Point inList = scroll->convertTouchToNodeSpace(touch);
    const engine::Size& shown = scroll->getViewSize();
    return inList.x >= 0 && inList.y >= 0 && inList.x <= shown.width && inList.y <= shown.height;
}

bool ActivityItem::onTouchBegan(engine::Touch* touch) {
    if (!isVisibleInTree() || !contains(touch)) return false;
    m_touchStart = touch->getLocation();
    // Cleared for each accepted touch, else one drag would block every later tap.
    m_moved = false;
    return true;
}

void ActivityItem::onTouchMoved(engine::Touch* touch) {
    // Only vertical movement counts, and exactly 50 is still a tap. The flag stays set for the
    // rest of the touch, so dragging 60 up and back again starts nothing.
    if (std::fabs(touch->getLocation().y - m_touchStart.y) > kDragLimit) m_moved = true;
}

void ActivityItem::onTouchEnded(engine::Touch* touch) {
    // The place is tested again because a sideways move sets no flag yet may end outside the row.
    if (!m_moved && contains(touch)) onActiveActivity();
}

bool ActivityItem::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "activityBtn", m_activityBtn);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMCount", m_labBMCount);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmLevelName", m_lbbmLevelName);
    return false;
}

engine::Selector<engine::Ref*> ActivityItem::resolveControlSelector(engine::Ref*,
                                                                    const std::string& selectorName) {
    if (selectorName == "onActivityClick") return engine::selector(this, &ActivityItem::onActivityClick);
    return {};
}

void ActivityItem::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
