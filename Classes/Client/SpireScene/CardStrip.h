#pragma once

#include <functional>
#include <vector>

#include "Client/CardMenu/MenuCard.h"
#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ScrollView.h"

class CardData;
class CreatureCard;
namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The horizontal strip of every owned card under the spire tower and the
// training screen. A large collection would stall a frame if built at once,
// so the strip is (re)built one card a frame while its screen updates.
class CardStrip {
public:
    static constexpr float kScale = 0.9f;
    static constexpr float kCardY = 10;
    static constexpr float kMaxViewWidth = 886;
    static constexpr float kX = 38;
    static constexpr float kY = 32;
    static constexpr const char* kChosenMark = "n_yixuankapai.png";
    static constexpr int kSelectAnimation = 12021;

    // The body colour of a placed card and whether it carries the chosen
    // mark, asked of the screen as each card is placed.
    using Tint = std::function<engine::Color3B(const CardData&)>;
    using Chosen = std::function<bool(const CardData&)>;

    CardStrip(Tint tint, Chosen chosen);
    ~CardStrip();
    CardStrip(const CardStrip&) = delete;
    CardStrip& operator=(const CardStrip&) = delete;

    void setView(engine::ScrollView* view) { m_view = view; }
    engine::ScrollView* getView() const { return m_view.get(); }

    // Starts loading from the first card: entries of cards no longer owned
    // leave and every chosen mark is dropped.
    void restart();
    // Places the next card, or ends the loading once every card is placed.
    void loadNext();
    bool isLoading() const { return m_loading; }

    // The first entry of each of these card slots gets the looping
    // selection animation; every other selection mark goes.
    void markSelected(const std::vector<int>& cardSlots);

    // How a touch that began at `from` goes on, decided as it moves: a move
    // of kDragDistance up or down drags a card, and the strip stops
    // scrolling; before that, a sideways move of kScrollStep that began
    // below the strip's middle scrolls the strip.
    enum TouchMode { kModeUndecided, kModeScroll, kModeVertical };
    static constexpr float kDragDistance = 80;
    static constexpr float kScrollStep = 8;
    // True when this move made the touch a scroll.
    bool followTouch(TouchMode& mode, const engine::Point& from, const engine::Point& point) const;
    // The dragged card's head under the finger, a child of the screen; null
    // for a card without a head picture.
    static engine::Sprite* dragPicture(const CreatureCard& card, engine::Node* screen,
                                       const engine::Point& at);

    // The strip widget under a point of the screen, or null.
    CreatureCard* cardAt(const engine::Point& point) const;
    CreatureCard* cardOfSlot(int cardSlot) const;
    const std::vector<MenuCard>& entries() const { return m_entries; }

private:
    Tint m_tint;
    Chosen m_chosen;
    engine::RefPtr<engine::ScrollView> m_view;
    std::vector<MenuCard> m_entries;
    bool m_loading = false;
    int m_nextIndex = 0;
    int m_nextX = 0;
};
