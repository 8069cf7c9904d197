#pragma once

#include "platform/base/RefPtr.h"
#include "platform/nodes/Sprite.h"

class CreatureCard;

// One entry of the card menu's list: the card widget of the card at the
// entry's collection position, with its chosen mark ("n_yixuankapai.png")
// and its animated selection mark. An entry whose card has no creature data
// holds no widget.
class MenuCard {
public:
    explicit MenuCard(CreatureCard* card = nullptr);

    // Shows the widget and each mark that was visible when the entry was
    // hidden.
    void show();
    void hide();

    // A mark on the widget, centred over it; on a hidden entry it waits,
    // hidden, for the entry to show.
    void putChosenMark(engine::Sprite* mark);
    void putSelectMark(engine::Sprite* mark);
    void dropChosenMark();
    void dropSelectMark();
    // The widget leaves the list: its timelines detached, off its parent.
    void dropWidget();

    engine::RefPtr<CreatureCard> m_card;
    engine::RefPtr<engine::Sprite> m_chosenMark;
    engine::RefPtr<engine::Sprite> m_selectMark;
    // Only ever set: a mark hidden with its entry comes back with it.
    bool m_chosenMarkWasShown = false;
    bool m_selectMarkWasShown = false;
    bool m_shown = false;

private:
    void putMark(engine::RefPtr<engine::Sprite>& slot, bool& wasShown, engine::Sprite* mark, int zOrder);
    static void dropMark(engine::RefPtr<engine::Sprite>& slot);
};
