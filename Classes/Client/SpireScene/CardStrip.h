#pragma once

#include <functional>
#include <vector>

#include "Client/CardMenu/MenuCard.h"
#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ScrollView.h"

class CardData;
class CreatureCard;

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
