#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CommonUI/WidgetTest.h"
#include "platform/base/Geometry.h"

class CardData;
class CreatureCard;
class MessageBox3;
class Role;

// The card menu as a player meets it: the launched application logged in
// as user 10001 on the game host "cards.test" with a hero holding 40
// energy, 1200 gold and 75 diamonds and the cards a test gives it, the
// menu pushed over a screen as the hub pushes it, its list built frame by
// frame, touches injected at the laid-out tabs and cards and frames
// stepped at 1/60 s. Stand-in pages record what the menu asks of them
// (StandInLog).
class CardMenuTest : public WidgetTest {
protected:
    // At 1/60 s a list step comes every sixth frame.
    static constexpr int kFramesPerStep = 6;
    static constexpr const char* kHost = "cards.test";

    void SetUp() override;
    void TearDown() override;

    // A card of that creature appended to the collection (no sorting).
    std::shared_ptr<CardData> addCard(int slot, int creatureId, int star = 1, int level = 1);
    // The 300 cards of answers/cards-300.xml.
    void addSampleCards();
    // The card in the hero's team slot 0-3 and fate slot 1-6.
    void putInTeam(int teamSlot, const std::shared_ptr<CardData>& card);
    void putOnFate(int fateSlot, const std::shared_ptr<CardData>& card);
    // The training record answered with these card slots.
    void train(const std::vector<int>& cardSlots);

    // Pushes the menu's scene over the screen (one frame, the first of the
    // list's first step); null when none. The stand-in calls of the opening
    // are taken.
    CardMenuScene* openMenu(int startPage = 0);
    // The menu of the running scene, or null.
    static CardMenuScene* runningMenu();
    // Steps until the list's build ends; the frames it took.
    int buildList(int limit = 3000);

    // The entry at a position and the middle of its widget on the screen.
    const MenuCard& entry(size_t position) const { return m_menu->getCards().at(position); }
    engine::Point cardPoint(size_t position) const;
    // The widgets shown, in list order, by their card slots.
    std::vector<int> shownSlots() const;
    // Whether the entry of that card shows the mark.
    bool chosen(int cardSlot) const;
    bool selected(int cardSlot) const;
    // The colour channel of the body picture of an entry's widget.
    int bodyGrey(size_t position) const;

    void tapTab(int page);
    // Finger 0 down, moved, up.
    static void press(const engine::Point& point);
    static void moveTo(const engine::Point& point);
    static void release(const engine::Point& point);
    // The first button laid out on the screen: the menu's and the stand-in
    // scenes' close button.
    static engine::ControlButton* closeButton(engine::Node* screen);
    // The two-button box over the menu, or null.
    MessageBox3* confirmBox() const;

    // The card service's URL of a method on the game host, and the bodies
    // of the requests sent to it so far.
    static std::string cardUrl(const std::string& method);
    std::vector<std::string> bodiesOf(const std::string& method) const;

    // Stand-in calls recorded since the last call.
    std::vector<std::string> takeCalls();
    engine::Scene* runningScene() const;

    std::shared_ptr<ClientLogic> logic() const { return DC(); }

    std::shared_ptr<Role> m_role;
    CardMenuScene* m_menu = nullptr;

private:
    size_t m_callsSeen = 0;
};
