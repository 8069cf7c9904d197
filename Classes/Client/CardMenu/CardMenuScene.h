#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Client/CardMenu/MenuCard.h"
#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/menus/MenuItem.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class CardData;
class CardDragManager;
class CardFilter;
class CardInfo;
class Creature;
class CreatureCard;
class EV_ItemTipsClose;
class EV_UpdateDiamend;
class GuildBattleSceneData;
class ItemTips;
class MessageBox2;
class SmallHead;

namespace engine {
class Scene;
class Touch;
}  // namespace engine

// The card hub, built from the layout "CardMenuBase": seven page tabs, the
// role's energy, gold and diamonds, one hosted page above the list of the
// player's cards along the bottom. The pages (team, level up, evolve,
// transfer, extract; awaken and guild-battle attendance from other places)
// are layers it creates, centres and owns; draw and construct are scenes of
// their own that it pushes and that hold it until they close.
//
// The list is rebuilt one card widget per step, a step every 100 ms (a card
// the filters refuse costs no wait), reusing the widgets of the last build.
// Its entries follow the card collection's order: the entry at position i
// belongs to the card at position i. A tap on a listed card goes to the page;
// a vertical move of more than 80 points drags a card out of the list onto
// the page, a horizontal one of more than 8 points in the list's lower half
// scrolls it. Pages with drop slots take the drags through the drag manager.
class CardMenuScene : public engine::Layer,
                      public engine::SelectorResolver,
                      public engine::MemberAssigner,
                      public engine::NodeLoadedListener {
public:
    enum Page {
        kNoPage = 0,
        kTeamPage = 1,
        kLevelUpPage = 2,
        kEvolvePage = 3,
        kTransferPage = 4,
        kDrawPage = 5,
        kExtractPage = 6,
        kConstructPage = 7,
        // Awaken or guild-battle attendance, reached from other places.
        kOtherPage = 8
    };
    static constexpr int kTag = 102;
    static constexpr int kTabs = 7;
    static constexpr int kTouchPriority = 11;
    static constexpr int kStepMs = 100;
    static constexpr float kListX = 38;
    static constexpr float kListY = 35;
    static constexpr float kCardY = 10;
    static constexpr float kCardScale = 0.9f;
    static constexpr float kMaxViewWidth = 886;
    static constexpr int kBaseCapacity = 50;
    static constexpr float kDragDistance = 80;
    static constexpr float kScrollDistance = 8;
    static constexpr int kSelectAnimation = 12021;
    static constexpr int kCardInfoShowType = 1;
    static constexpr int kCardInfoZOrder = 1;
    // Cards and heads that follow the finger, over the page.
    static constexpr int kDragZOrder = 10;
    static constexpr std::uint8_t kDimmed = 70;
    static constexpr std::uint8_t kGrey = 50;
    static constexpr int kTopStar = 5;
    static const engine::Point kAwakePagePosition;
    static constexpr const char* kChosenMark = "n_yixuankapai.png";
    static constexpr const char* kTabSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kCloseSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kDragSound = "soundeff/soundeff_0021.mp3";

    static CardMenuScene* create();
    // Registers the loaders of the menu, its list and its pages and reads
    // the layout; reading it opens the start page.
    static CardMenuScene* Load();
    // A new scene holding Load()'s menu, tagged 102; callers push it.
    static engine::Scene* scene();
    // The page (1-7) the next card menu opens; used once.
    static void setInitialPage(int page);
    static int getInitialPage() { return s_initialPage; }
    // Tests: no start page.
    static void reset() { s_initialPage = 0; }

    // The local role's energy, gold and diamonds into the labels.
    void UpdateMoney();
    // Back from the draw or construct scene to the page before it.
    void backToLastPage();
    // Rebuilds the hosted page of the current page and restarts the list.
    void RefreshNowPage();
    // The team page's way to the awaken page, and the guild-battle map's to
    // the attendance page (page 8).
    void onSwitchAwakePage();
    void onSwitchGBAttendPage(const std::shared_ptr<GuildBattleSceneData>& scene);
    virtual void onMessageOk(MessageBox2* box);

    // The list.
    void GetLocalCards();
    void addFilter(const std::shared_ptr<CardFilter>& filter);
    void removeFilterByName(const std::string& name);
    bool filterCheck(const std::shared_ptr<CardData>& card) const;
    // Whether the current page can use the card.
    bool CheckShowType(const std::shared_ptr<CardData>& card) const;
    void SetCardSelected(int cardSlot, bool on);
    bool isCardSelected(int cardSlot) const;
    void unSelectAll();
    void SetCardEquiped(const std::list<int>& cardSlots, bool clearFirst);
    void UpdateCardMarkTypeOne(int position);
    // The list widget of the same card (by slot number), or null.
    CreatureCard* getEquipedCard(CreatureCard* card) const;
    static void PosCardOnBack(engine::Sprite* slot, CreatureCard* card);
    // A tapped list card, for the page.
    void CardBeTouched(CreatureCard* card);
    // The drag manager's drags out of a slot: a card or a head follows the finger.
    void cardDragOut(CreatureCard* card, engine::Touch* touch);
    void headDragOut(SmallHead* head, engine::Touch* touch);
    // One step of the list's build, and its end.
    void updateOneCard();
    void updateOneCardEnd();

    // Public: the drag pages hand their touches on to these.
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    int getPage() const { return m_page; }
    int getLastPage() const { return m_lastPage; }
    engine::Node* getPageNode() const { return m_pageNode.get(); }
    CardInfo* getCardInfo() const { return m_cardInfo.get(); }
    ItemTips* getItemTips() const { return m_itemTips.get(); }
    // A page that opens an item tip on the menu keeps it here.
    void setItemTips(ItemTips* tips);
    const std::vector<MenuCard>& getCards() const { return m_cards; }
    const std::vector<std::shared_ptr<CardFilter>>& getFilters() const { return m_filters; }
    const std::shared_ptr<CardDragManager>& getDragManager() const { return m_dragManager; }
    bool isBuilding() const { return m_building; }
    int getShownCount() const { return m_shownCount; }
    int getTouchMode() const { return m_touchMode; }
    CreatureCard* getDragCard() const { return m_dragCard.get(); }
    engine::Sprite* getDragHead() const { return m_dragHead.get(); }
    engine::ScrollView* getCardScroll() const { return m_cardScroll.get(); }
    engine::MenuItem* getTab(int page) const;
    engine::LabelBMFont* getTabTitle(int page) const;
    engine::LabelBMFont* getCardNumber() const { return m_cardNumber.get(); }
    engine::LabelTTF* getEnergyLabel() const { return m_labEnergy.get(); }
    engine::LabelTTF* getGoldLabel() const { return m_labGold.get(); }
    engine::LabelTTF* getDiamondLabel() const { return m_labDiamond.get(); }

    bool init() override;
    ~CardMenuScene() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void keyBackClicked() override;

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveMenuItemSelector(engine::Ref* target,
                                                           const std::string& selectorName) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    // The tabs' and the close button's handlers.
    void onChangeCardMenuPage(engine::Ref* sender);
    void _onChangeCardMenuPage();
    void onClose(engine::Ref* sender);
    void _onClose();

    void onUpdateDiamend(EV_UpdateDiamend* event);
    void onItemTipsClose(EV_ItemTipsClose* event);

protected:
    CardMenuScene() = default;

private:
    // The two kinds of page 8.
    enum class OtherPage { None, Awake, GBAttend };

    void listen(bool install);
    void selectStartPage();
    void addCardInfo();
    // The page layer added and placed at the menu's centre.
    void hostPage(engine::Node* page);
    void hostAwakePage();
    void hostGBAttendPage();
    // The unsaved team or fate changes of the team page, when it is shown.
    bool teamPageUnsaved() const;
    // Asks before leaving a team page with unsaved changes; then runs the action.
    void confirmLeave(void (CardMenuScene::*action)());
    void saveTeamPage();
    void unselectTabs();
    void showTabTitles(int bright);

    // The list's parts.
    int capacity() const;
    MenuCard* entryOf(int cardSlot);
    const MenuCard* entryOf(int cardSlot) const;
    void dropEntry(size_t position);
    void colourBody(CreatureCard* card, std::uint8_t grey) const;
    bool usableOutsideTeam(const std::shared_ptr<CardData>& card) const;
    // The shown entry whose widget holds the point (menu space), or null.
    CreatureCard* listCardAt(const engine::Point& point) const;
    void startListDrag(engine::Touch* touch);
    void follow(engine::Touch* touch);
    void dropDragCard();
    void endDrags();
    void setScrolling(bool on);
    engine::Sprite* headSprite(const std::shared_ptr<Creature>& creature) const;

    // The layout's members.
    engine::RefPtr<engine::LabelBMFont> m_pageTitles[kTabs];
    engine::RefPtr<engine::MenuItem> m_tabs[kTabs];
    engine::RefPtr<engine::ScrollView> m_cardScroll;
    engine::RefPtr<engine::LabelBMFont> m_cardNumber;
    engine::RefPtr<engine::LabelBMFont> m_lbbmTitle;
    engine::RefPtr<engine::LabelBMFont> m_labBMCardMenuBase1;
    engine::RefPtr<engine::LabelTTF> m_labEnergy;
    engine::RefPtr<engine::LabelTTF> m_labGold;
    engine::RefPtr<engine::LabelTTF> m_labDiamond;

    // The menu.
    int m_page = kTeamPage;
    int m_lastPage = kTeamPage;
    engine::RefPtr<engine::Node> m_pageNode;
    engine::RefPtr<engine::MenuItem> m_switchTab;
    engine::RefPtr<CardInfo> m_cardInfo;
    engine::RefPtr<ItemTips> m_itemTips;
    std::shared_ptr<CardDragManager> m_dragManager;
    // Which page 8 was last shown, to build it again, and the tab whose
    // title was bright when it opened.
    OtherPage m_otherPage = OtherPage::None;
    std::shared_ptr<GuildBattleSceneData> m_gbScene;
    int m_otherPageTitle = kTeamPage;
    bool m_listening = false;

    // The list.
    std::vector<MenuCard> m_cards;
    std::vector<std::shared_ptr<CardFilter>> m_filters;
    int m_nextCard = 0;
    int m_shownCount = 0;
    bool m_building = false;
    int m_nextX = 0;
    int m_countdown = kStepMs;
    engine::Point m_touchBegin;
    bool m_moved = false;
    int m_touchMode = 0;
    engine::RefPtr<CreatureCard> m_dragCard;
    engine::RefPtr<CreatureCard> m_dragSource;
    engine::RefPtr<engine::Sprite> m_dragHead;

    static int s_initialPage;
};
