/*
 * Runs the friend picker popup: it fills the scroll list and sorts touches into taps, drags and
 * dismissals. The layout must be read before setSvFriend is called, since the list is a bound
 * member; the candidates then go on to the view inside it. The touch handlers share m_start and
 * m_tap, and a row asks isTap before it accepts a choice.
 */
#include "Client/ActScene/ActSceneFriend.h"

#include "Client/ActScene/ActSceneFriendData.h"
#include "Client/ActScene/ActSceneFriendView.h"
#include "platform/audio/Audio.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/ActScene/ActSceneFriend";

}  // namespace

ActSceneFriend* ActSceneFriend::create() {
    return engine::create<ActSceneFriend>();
}

ActSceneFriend* ActSceneFriend::Load() {
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("ActSceneFriend",
                                                                 ActSceneFriendLoader::loader());
    return engine::LayoutReader::read<ActSceneFriend>("ActSceneFriend");
}

bool ActSceneFriend::init() {
    if (!engine::Touchable<engine::Sprite>::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(false);
    return true;
}

ActSceneFriendView* ActSceneFriend::getView() const {
    return m_svFriend ? dynamic_cast<ActSceneFriendView*>(m_svFriend->getContainer()) : nullptr;
}

void ActSceneFriend::setSvFriend(const std::vector<ActSceneFriendData>& candidates) {
    engine::Audio::getInstance()->playEffect(kOpenSound);
    ActSceneFriendView* view = getView();
    if (!view) return;
    int height = 0;
    // The view writes its laid-out height back through the first argument, and the scroll list
    // then takes on the same height.
    view->setActSceneFriendView(height, candidates);
    if (height == 0) return;
    m_svFriend->setContentSize(engine::Size(m_svFriend->getContentSize().width, static_cast<float>(height)));
    // This follows the resize so that the minimum offset is asked for with the new height in
    // place.
    m_svFriend->setContentOffset(engine::Point(0, m_svFriend->minContainerOffset().y));
}

bool ActSceneFriend::onTouchBegan(engine::Touch* touch) {
    if (!isVisibleInTree()) return false;
    const engine::Point at = convertTouchToNodeSpaceAR(touch);
    const engine::Size size = m_svFriend ? m_svFriend->getContentSize() : engine::Size();
    const engine::Point& anchor = getAnchorPoint();
    // The touch point is relative to the anchor, so the area is shifted to match: a width of 500
    // with anchor 0.5 spans x from -250 to 250.
    const engine::Rect area(-size.width * anchor.x, -size.height * anchor.y, size.width, size.height);
    if (area.containsPoint(at)) {
        // Stored in the same space that onTouchMoved measures in, not the anchor-relative one used
        // for the hit test.
        m_start = convertTouchToNodeSpace(touch);
        m_tap = true;
    } else {
        // Removal may drop the last reference to the popup; this one keeps it alive until the
        // block ends.
        engine::RefPtr<ActSceneFriend> keep(this);
        removeFromParentAndCleanup(true);
    }
    return true;
}

void ActSceneFriend::onTouchMoved(engine::Touch* touch) {
    // Moving back does not restore the tap; the flag stays false until a later touch begins inside
    // the list. A distance of exactly 80 still counts as a tap.
    if (convertTouchToNodeSpace(touch).distance(m_start) > kDragDistance) m_tap = false;
}

bool ActSceneFriend::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "svFriend", m_svFriend);
    return false;
}

void ActSceneFriend::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
