/*
 * Routes a touch on the battle screen down one of two paths, chosen in onTouchBegan by whether a
 * selection mask is set. setSelectControl opens a selection, touchDuringSelection answers it with
 * one REQ_SelectTargetOk or cancels the lock, and reset closes it. touchOutsideSelection shows a
 * widget or makes it the locked one. Both paths share the widget list and m_locked, which is set
 * outside a selection and can be tapped during one.
 */
#include "Client/BattleScene/SelectControl.h"

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Client/BattleScene/ActiveSelection.h"
#include "Client/BattleScene/WidgetClient.h"
#include "Model/Events/Events.h"
#include "platform/touch/Touch.h"

using namespace engine;

void SelectControl::addSelection(ActiveSelection* widget) {
    if (widget) m_selections.push_back(widget);
}

// Both masks are tested bit by bit: a side mask of 3 offers widgets of side 1 and of side 2, while
// a widget of side 0 never matches.
void SelectControl::setSelectControl(int typeMask, int sideMask, SelectActionType action) {
    m_typeMask = typeMask;
    m_sideMask = sideMask;
    m_action = action;
    for (ActiveSelection* widget : m_selections) {
        if ((widget->getSelectionType() & typeMask) && (widget->getSide() & sideMask)) {
            widget->activeSelect();
        } else {
            // Widgets that do not match are switched off too, so a request that follows another
            // leaves no old offer active.
            widget->disactiveSelect();
        }
    }
}

// m_action keeps its last value, since isSelecting looks at the masks alone.
void SelectControl::reset() {
    m_typeMask = 0;
    m_sideMask = 0;
    for (ActiveSelection* widget : m_selections) widget->disactiveSelect();
    if (m_locked) {
        ActiveSelection* locked = m_locked;
        // Emptied before the call, so getLocked already returns null while disactiveLock runs.
        m_locked = nullptr;
        locked->disactiveLock();
    }
}

// The type is a mask here, but the side must be equal. The first match in the order of adding
// wins.
ActiveSelection* SelectControl::findSelection(int typeMask, int side, int index) const {
    for (ActiveSelection* widget : m_selections) {
        if ((widget->getSelectionType() & typeMask) && widget->getSide() == side &&
            widget->getIndex() == index)
            return widget;
    }
    return nullptr;
}

// Forgets the pointers without calling any widget.
void SelectControl::clearUp() {
    m_locked = nullptr;
    m_selections.clear();
}

bool SelectControl::isHit(const ActiveSelection* widget, const Touch* touch) {
    const Point local = widget->convertTouchToNodeSpaceAR(touch);
    const Size size = widget->getContentSize();
    const Point anchor = widget->getAnchorPoint();
    // The touch is measured from the anchor, so the area starts at minus the anchor's share: a
    // width of 100 with anchor 0.5 covers -50 to 50.
    const Rect area(-size.width * anchor.x, -size.height * anchor.y, size.width, size.height);
    return area.containsPoint(local);
}

bool SelectControl::onTouchBegan(Touch* touch) {
    std::shared_ptr<Role> role = widget_client::currentRole();
    if (!role || !role->m_battle) return false;
    if (isSelecting()) return touchDuringSelection(touch, role->m_objectId, role->m_side);
    touchOutsideSelection(touch, role->m_side, role->m_battle->m_currentSide);
    return true;
}

bool SelectControl::touchDuringSelection(Touch* touch, int roleId, int roleSide) {
    // The walk may reset the selection; widgets stay in the list meanwhile.
    const std::vector<ActiveSelection*> widgets = m_selections;
    for (ActiveSelection* widget : widgets) {
        // Tested before the mask filter, so the locked widget can be tapped to cancel even when it
        // is not among those offered.
        if (widget->getSide() == roleSide && widget == m_locked && isHit(widget, touch)) {
            widget->cancleLock();
            reset();
            return true;
        }
        if (!widget->isSelectable() || !(widget->getSelectionType() & m_typeMask) ||
            !(widget->getSide() & m_sideMask))
            continue;
        if (!isHit(widget, touch)) continue;
        auto choice = REQ_SelectTargetOk::create();
        choice->roleId = roleId;
        choice->targetType = widget->getSelectionType();
        choice->mode = m_action;
        choice->target = widget->getIndex();
        choice->side = widget->getSide();
        widget_client::send(choice);
        // Closes the selection, so the next touch takes the other path and one request gets one
        // choice.
        reset();
        return true;
    }
    // After a miss the touch counts as taken only if the type mask is exactly SECETION_STONE.
    return m_typeMask == SECETION_STONE;
}

void SelectControl::touchOutsideSelection(Touch* touch, int roleSide, int actingSide) {
    const std::vector<ActiveSelection*> widgets = m_selections;
    for (ActiveSelection* widget : widgets) {
        if (!isHit(widget, touch)) continue;
        // A widget can be used only when it is on the role's side and that side is acting;
        // otherwise the touch shows its details.
        if (widget->getSide() != roleSide || roleSide != actingSide) {
            widget->onView();
            continue;
        }
        if (!widget->onToucheBegin()) {
            widget->onView();
            continue;
        }
        // The old lock is released first. Tapping the locked widget again runs disactiveLock and
        // then activeLock, so it ends up locked.
        if (m_locked) m_locked->disactiveLock();
        m_locked = widget;
        widget->activeLock();
    }
}
