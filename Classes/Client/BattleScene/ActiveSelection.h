#pragma once

#include <string>

#include "platform/nodes/Sprite.h"

// The kinds of pickable battle widgets, as bits of a selection's type mask.
enum SecetionType {
    SECETION_CREATURE = 1,
    SECETION_ROLE = 2,
    SECETION_SKILL = 8,
    // A gem of the board; no widget has it, the board view takes the touch.
    SECETION_STONE = 32,
    SECETION_EMPTY_SLOT = 64,
};

// The base of every battle widget the player can pick: creature and hero
// cards, empty creature slots and skill buttons. SelectControl offers them
// as targets and routes touches to them.
class ActiveSelection : public engine::Sprite {
public:
    bool init() override;
    // A widget of a kind on a side; its sprite shows picture + ".png" when a
    // picture is named.
    bool init(int type, int side, const std::string& picture, int index);

    // Offered as a target / no longer offered.
    virtual void activeSelect();
    virtual void disactiveSelect();
    // The casting highlight of the widget being used, its cancellation by
    // the player, and its end.
    virtual void activeLock() {}
    virtual void cancleLock() {}
    virtual void disactiveLock() {}
    virtual void onView() {}
    // A touch on the acting side's widget: true when the widget is used (it
    // becomes the locked one), false when its details are shown instead.
    virtual bool onToucheBegin() { return false; }

    int getSelectionType() const { return m_type; }
    void setSelectionType(int type) { m_type = type; }
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }
    int getSide() const { return m_side; }
    void setSide(int side) { m_side = side; }
    const std::string& getPicName() const { return m_picName; }
    void setPicName(const std::string& name) { m_picName = name; }
    int getIndex() const { return m_index; }
    void setIndex(int index) { m_index = index; }

protected:
    ActiveSelection() = default;

    int m_type = SECETION_EMPTY_SLOT;
    bool m_selectable = true;
    int m_side = 1;
    std::string m_picName;
    // The unit's object id, the slot of an empty slot, or a button's skill slot.
    int m_index = 0;
};
