#pragma once

#include <vector>

class ActiveSelection;

namespace engine {
class Touch;
}

// The selection mode of a target request, echoed back with the choice.
using SelectActionType = int;

// Decides what a touch on the battle widgets means. Outside a target
// selection a touch on the acting side's widget uses it (a skill button
// becomes the locked widget) or shows its details; during a selection the
// server asked for, it offers the matching widgets and sends the choice.
// Widgets are not owned: the battle screen holds them and empties the list
// (clearUp) before they go.
class SelectControl {
public:
    void addSelection(ActiveSelection* widget);
    // Starts a target selection: widgets of a type in the type mask on a
    // side in the side mask are offered.
    void setSelectControl(int typeMask, int sideMask, SelectActionType action);
    void reset();
    ActiveSelection* findSelection(int typeMask, int side, int index) const;
    void clearUp();
    // Whether the screen takes the touch (true also lets a gem selection's
    // touch through to the board view).
    bool onTouchBegan(engine::Touch* touch);

    bool isSelecting() const { return m_typeMask != 0 || m_sideMask != 0; }
    int getTypeMask() const { return m_typeMask; }
    int getSideMask() const { return m_sideMask; }
    SelectActionType getAction() const { return m_action; }
    ActiveSelection* getLocked() const { return m_locked; }
    const std::vector<ActiveSelection*>& getSelections() const { return m_selections; }

private:
    bool touchDuringSelection(engine::Touch* touch, int roleId, int roleSide);
    void touchOutsideSelection(engine::Touch* touch, int roleSide, int actingSide);
    static bool isHit(const ActiveSelection* widget, const engine::Touch* touch);

    int m_typeMask = 0;
    int m_sideMask = 0;
    SelectActionType m_action = 0;
    ActiveSelection* m_locked = nullptr;
    std::vector<ActiveSelection*> m_selections;
};
