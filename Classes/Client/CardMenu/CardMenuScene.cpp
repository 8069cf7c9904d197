/*
 * Runs the card hub: it picks a start page while the layout is read, swaps one hosted page layer
 * at a time, and drives the card list from the frame update. A tab tap goes through a check for
 * unsaved team changes, then sets the current and last page numbers, and RefreshNowPage turns the
 * current number into a page layer or a pushed scene. The page number, the hosted node and the
 * drag manager are the state these steps share. Saving has to happen while the team page is still
 * hosted and current, so it comes first in both leaving actions.
 */
#include "Client/CardMenu/CardMenuScene.h"

#include <cmath>

#include "Battle/Role.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardAwakePage.h"
#include "Client/CardMenu/CardChashaponPage.h"
#include "Client/CardMenu/CardConstructPage.h"
#include "Client/CardMenu/CardDragManager.h"
#include "Client/CardMenu/CardEquipPage.h"
#include "Client/CardMenu/CardEvolvePage.h"
#include "Client/CardMenu/CardExtractPage.h"
#include "Client/CardMenu/CardFateSingle.h"
#include "Client/CardMenu/CardFateTriple.h"
#include "Client/CardMenu/CardFateView.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CardMenu/CardIntensifyPage.h"
#include "Client/CardMenu/CardStoreView.h"
#include "Client/CardMenu/CardTransferPage.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/Guild/GBAttend.h"
#include "Client/ScreenScene.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "platform/actions/CallFunc.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Scene.h"

using engine::Node;
using engine::Point;

namespace {

// The source name of the menu's binding log lines.
constexpr const char* kSource = "CardMenuScene";
// The tabs in page order: the transfer tab is bound as "cardSell".
constexpr const char* kTabNames[CardMenuScene::kTabs] = {
    "cardEquip", "cardIntensify", "cardEvolve", "cardSell", "cashapon", "cardExtract", "cardConstruct"};
constexpr std::uint8_t kBrightTitle = 255;
constexpr std::uint8_t kDimTitle = 120;
// The tutorial steps the level-up and evolve tabs move on.
constexpr int kLevelUpStep = 53;
// The evolve tab has two steps it can move on from: 57 goes to 58, and 62 goes to 63.
constexpr int kFirstEvolveStep = 57;
constexpr int kSecondEvolveStep = 62;

std::string message(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

void playEffect(const char* sound) {
    engine::Audio::getInstance()->playEffect(sound);
}

// Moves on only from the exact step given, so opening the same page at another point of the
// tutorial changes nothing.
void moveTutorial(Node* node, int from) {
    if (Tutorial::getTutorialStep() == from) Tutorial::onSetTutorial(node, from + 1);
}

// The node's middle over the middle of an area of that size.
void placeAtCentre(Node* node, const engine::Size& area) {
    // A node that ignores its anchor is positioned by its lower left corner, others by their
    // anchor point. For a 400x300 node in a 960x640 area the corner is (280, 170); with the anchor
    // in the middle, (200, 150) is added, giving (480, 320).
    const engine::Size& size = node->getContentSize();
    Point corner(area.width / 2 - size.width / 2, area.height / 2 - size.height / 2);
    node->setPosition(node->isIgnoreAnchorPointForPosition() ? corner
                                                             : corner + node->getAnchorPointInPoints());
}

}  // namespace

// Shared by successive menus; 0 means no page was asked for.
int CardMenuScene::s_initialPage = 0;
const Point CardMenuScene::kAwakePagePosition(451, 388.8f);

CardMenuScene* CardMenuScene::create() {
    return engine::create<CardMenuScene>();
}

// The drag manager has to exist before the layout is finished, because onNodeLoaded already builds
// the start page and some pages call init on the manager without a null check.
bool CardMenuScene::init() {
    if (!engine::Layer::init()) return false;
    m_dragManager = std::make_shared<CardDragManager>();
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::CardMenu, true);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

// If the handlers are still installed they point at this object, so they go first; after a normal
// onExit this call does nothing.
CardMenuScene::~CardMenuScene() {
    listen(false);
    for (MenuCard& entry : m_cards) {
        if (entry.m_card) entry.m_card->setAnimationManager(nullptr);
    }
    clearGameCache();
}

// The registrations come before the read, which needs the loaders to build the nodes the layout
// names.
CardMenuScene* CardMenuScene::Load() {
    using engine::LayerLoader;
    using engine::registerClass;
    registerClass<CardMenuScene, LayerLoader>("CardMenuBase");
    registerClass<CardStoreView, LayerLoader>("CardStoreView");
    registerClass<CardEquipPage, LayerLoader>("CardEquip");
    registerClass<CardIntensifyPage, LayerLoader>("CardIntensify");
    registerClass<CardChashaponPage, LayerLoader>("CardCashapon");
    registerClass<CardExtractPage, LayerLoader>("CardExtract");
    registerClass<CardInfo, LayerLoader>("CardInfo");
    registerClass<CardFateView, LayerLoader>("CardFateView");
    registerClass<CardFateTriple, engine::SpriteLoader>("CardFateTriple");
    registerClass<CardFateSingle, engine::SpriteLoader>("CardFateSingle");
    return engine::LayoutReader::read<CardMenuScene>("CardMenuBase");
}

engine::Scene* CardMenuScene::scene() {
    CardMenuScene* menu = Load();
    if (menu) menu->setTag(kTag);
    return screenScene(menu);
}

// Stores the number unchecked; selectStartPage does the range check. It has to be called before
// the menu is loaded, since loading consumes the value.
void CardMenuScene::setInitialPage(int page) {
    s_initialPage = page;
}

// Layout names count from 1 and the arrays from 0, so "pageTitleLBBM_1" fills m_pageTitles[0]. The
// same index i ties a title to its tab.
bool CardMenuScene::assignMember(engine::Ref*, const std::string& memberName, Node* node) {
    for (int i = 0; i < kTabs; ++i) {
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("pageTitleLBBM_" + std::to_string(i + 1)).c_str(),
                           m_pageTitles[i]);
    }
    for (int i = 0; i < kTabs; ++i) ENGINE_BIND_MEMBER(kSource, memberName, node, kTabNames[i], m_tabs[i]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "CardScroll", m_cardScroll);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "CardNumberLBBM", m_cardNumber);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmTitle", m_lbbmTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMCardMenuBase1", m_labBMCardMenuBase1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labEnergy", m_labEnergy);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labGold", m_labGold);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDiamond", m_labDiamond);
    return false;
}

// The tabs share one handler, which tells them apart by tag. Another name gets an empty selector.
engine::Selector<engine::Ref*> CardMenuScene::resolveMenuItemSelector(engine::Ref*,
                                                                      const std::string& selectorName) {
    if (selectorName == "changeCardMenuPage")
        return engine::selector(this, &CardMenuScene::onChangeCardMenuPage);
    return {};
}

engine::Selector<engine::Ref*> CardMenuScene::resolveControlSelector(engine::Ref*,
                                                                     const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &CardMenuScene::onClose);
    return {};
}

// The page number must be settled before RefreshNowPage reads it. The info panel is added ahead of
// the first page, so that page can already find it through getCardInfo() if the panel loaded.
void CardMenuScene::onNodeLoaded(Node*, engine::NodeLoader*) {
    for (int i = 0; i < kTabs; ++i) {
        if (m_pageTitles[i]) m_pageTitles[i]->setString(message("CardMenuBase" + std::to_string(i + 1)));
    }
    if (m_labBMCardMenuBase1) m_labBMCardMenuBase1->setString(message("CardMenuBase8"));
    if (m_lbbmTitle) m_lbbmTitle->setString(message("CardMenuBase9"));
    selectStartPage();
    if (!m_cardInfo) addCardInfo();
    RefreshNowPage();
    setKeypadEnabled(true);
    m_countdown = kStepMs;
}

void CardMenuScene::selectStartPage() {
    // The tutorial's level-up lesson keeps the stored start page for later.
    if (Tutorial::getTutorialStep() == kLevelUpStep) {
        if (engine::MenuItem* tab = getTab(kLevelUpPage)) tab->selected();
        m_page = kLevelUpPage;
        return;
    }
    // The stored page is cleared as it is read, so it serves one menu only. Values outside 1 to 7
    // fall back to the team page: both 0 (none asked for) and 8, which has no tab, give 1.
    int page = s_initialPage;
    s_initialPage = 0;
    if (page < kTeamPage || page > kConstructPage) page = kTeamPage;
    if (engine::MenuItem* tab = getTab(page)) tab->selected();
    m_page = page;
}

// The panel starts hidden with its OK button off. Its z-order is given explicitly, while hosted
// pages are added without one. If loading fails m_cardInfo stays null, so users of getCardInfo()
// must check.
void CardMenuScene::addCardInfo() {
    CardInfo* info = CardInfo::Load();
    if (!info) return;
    addChild(info, kCardInfoZOrder);
    placeAtCentre(info, getContentSize());
    info->setVisible(false);
    info->SetShowType(kCardInfoShowType);
    if (engine::ControlButton* ok = info->getBtnOk()) ok->setEnabled(false);
    m_cardInfo = info;
}

// Pages 1 to 7 map to indexes 0 to 6. Pages 0 and 8 have no tab and give null, as does a tab the
// layout did not bind.
engine::MenuItem* CardMenuScene::getTab(int page) const {
    return page >= kTeamPage && page <= kTabs ? m_tabs[page - 1].get() : nullptr;
}

engine::LabelBMFont* CardMenuScene::getTabTitle(int page) const {
    return page >= kTeamPage && page <= kTabs ? m_pageTitles[page - 1].get() : nullptr;
}

// While a tip is kept here, the next tab tap closes it instead of changing the page.
void CardMenuScene::setItemTips(ItemTips* tips) {
    m_itemTips = tips;
}

// Without a local role the labels keep their old text.
void CardMenuScene::UpdateMoney() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (!role) return;
    if (m_labEnergy) m_labEnergy->setString(std::to_string(role->m_enegy));
    if (m_labGold) m_labGold->setString(std::to_string(role->m_money));
    if (m_labDiamond) m_labDiamond->setString(std::to_string(role->m_diamond));
}

// Takes a page number, not an index: 2 brightens m_pageTitles[1]. A number outside 1 to 7 dims
// every title.
void CardMenuScene::showTabTitles(int bright) {
    for (int i = 0; i < kTabs; ++i) {
        if (m_pageTitles[i]) m_pageTitles[i]->setOpacity(i + 1 == bright ? kBrightTitle : kDimTitle);
    }
}

void CardMenuScene::unselectTabs() {
    for (const engine::RefPtr<engine::MenuItem>& tab : m_tabs) {
        if (tab) tab->unselected();
    }
}

// m_pageNode must follow the page that is showing: the unsaved-changes check casts it, and the
// next switch removes it.
void CardMenuScene::hostPage(Node* page) {
    addChild(page);
    placeAtCentre(page, getContentSize());
    m_pageNode = page;
}

// The old page leaves before the new one is loaded, so a page that fails to load leaves the area
// empty and m_pageNode null. The list restarts on each call, whichever page is shown.
void CardMenuScene::RefreshNowPage() {
    if (m_pageNode) m_pageNode->removeFromParent();
    m_pageNode = nullptr;
    // Page 8 keeps the titles it opened with.
    showTabTitles(m_page == kOtherPage ? m_otherPageTitle : m_page);
    GetLocalCards();
    switch (m_page) {
        case kTeamPage:
            if (CardEquipPage* page = CardEquipPage::Load()) {
                hostPage(page);
                page->setOwner(this);
            }
            break;
        case kLevelUpPage:
            if (CardIntensifyPage* page = CardIntensifyPage::Load()) {
                hostPage(page);
                page->setOwner(this);
            }
            moveTutorial(this, kLevelUpStep);
            break;
        case kEvolvePage:
            if (CardEvolvePage* page = CardEvolvePage::Load()) {
                hostPage(page);
                page->setOwner(this);
            }
            if (Tutorial::getTutorialStep() == kFirstEvolveStep) {
                moveTutorial(this, kFirstEvolveStep);
            } else {
                moveTutorial(this, kSecondEvolveStep);
            }
            break;
        case kTransferPage:
            if (CardTransferPage* page = CardTransferPage::Load()) {
                // This page works in card mode; awaken and attendance use head mode. The one
                // manager is set up again for each page that needs it, before that page is added.
                m_dragManager->init(this, page, CardDragManager::kCardMode);
                hostPage(page);
            }
            break;
        case kDrawPage:
            // No layer is hosted here, so m_pageNode stays null until another page is built. The
            // scene receives this menu, and backToLastPage is the way back.
            engine::Director::getInstance()->pushScene(CardChashaponPage::scene(this));
            break;
        case kExtractPage:
            if (CardExtractPage* page = CardExtractPage::Load()) {
                hostPage(page);
                page->setOwner(this);
            }
            break;
        case kConstructPage:
            engine::Director::getInstance()->pushScene(CardConstructPage::scene(this));
            break;
        case kOtherPage:
            // Back from the draw or construct scene to the awaken or
            // attendance page it was opened from.
            if (m_otherPage == OtherPage::Awake) hostAwakePage();
            if (m_otherPage == OtherPage::GBAttend) hostGBAttendPage();
            break;
        default:
            break;
    }
    UpdateMoney();
}

// Going from page 1 to the draw tab leaves m_lastPage at 1 and m_page at 5; this sets m_page back
// to 1 and builds that page anew. When both numbers are equal there is nothing to return to.
void CardMenuScene::backToLastPage() {
    if (m_lastPage == m_page) return;
    m_page = m_lastPage;
    for (int page : {kConstructPage, kDrawPage}) {
        if (engine::MenuItem* tab = getTab(page)) tab->unselected();
    }
    RefreshNowPage();
}

void CardMenuScene::onSwitchAwakePage() {
    if (m_pageNode) m_pageNode->removeFromParent();
    m_pageNode = nullptr;
    // Page 8 has no title of its own, so the tab it was opened from is remembered. From page 1 to
    // awaken this stores 1; going on to attendance keeps 1, because 8 would dim every title. After
    // a visit to the draw scene, m_lastPage is 8 and RefreshNowPage uses the stored 1 again.
    if (m_page != kOtherPage) m_otherPageTitle = m_page;
    m_page = kOtherPage;
    m_otherPage = OtherPage::Awake;
    hostAwakePage();
}

void CardMenuScene::onSwitchGBAttendPage(const std::shared_ptr<GuildBattleSceneData>& scene) {
    if (m_pageNode) m_pageNode->removeFromParent();
    m_pageNode = nullptr;
    if (m_page != kOtherPage) m_otherPageTitle = m_page;
    m_page = kOtherPage;
    m_otherPage = OtherPage::GBAttend;
    // Kept so that RefreshNowPage can build the attendance page again with the same battle data.
    m_gbScene = scene;
    hostGBAttendPage();
}

// This page sits at a fixed position, so it does not go through hostPage, which would centre it.
// If loading fails, m_page is already 8 but no page is hosted.
void CardMenuScene::hostAwakePage() {
    CardAwakePage* page = CardAwakePage::Load();
    if (!page) return;
    m_dragManager->init(this, page, CardDragManager::kHeadMode);
    addChild(page);
    page->setPosition(kAwakePagePosition);
    m_pageNode = page;
}

void CardMenuScene::hostGBAttendPage() {
    GBAttend* page = GBAttend::load();
    if (!page) return;
    page->updateSceneData(m_gbScene);
    // Started before the page shows: it reaches the menu through the manager.
    m_dragManager->init(this, page, CardDragManager::kHeadMode);
    addChild(page);
    m_pageNode = page;
}

// Removes the box only when it is a direct child of this menu; one parented elsewhere is left to
// its owner.
void CardMenuScene::onMessageOk(MessageBox2* box) {
    if (box && box->getParent() == this) box->removeFromParent();
}

// Each view has its own test for changes, and views other than team and fate count as having none.
// The cast gives null for an empty or different page, which also means nothing is unsaved.
bool CardMenuScene::teamPageUnsaved() const {
    auto* team = dynamic_cast<CardEquipPage*>(m_pageNode.get());
    if (m_page != kTeamPage || !team) return false;
    if (team->getView() == CardEquipPage::kTeamView) return team->CheckPageEqCardChanged();
    if (team->getView() == CardEquipPage::kFateView) return team->isCardFateChange();
    return false;
}

// With nothing unsaved the action runs at once; otherwise it is handed to the message box as a
// callback and this method returns without leaving. The action does its own saving, so running it
// after the question stores the changes.
void CardMenuScene::confirmLeave(void (CardMenuScene::*action)()) {
    if (!teamPageUnsaved()) {
        (this->*action)();
        return;
    }
    // The cast cannot give null here, since teamPageUnsaved returns true only when the same cast
    // succeeded.
    auto* team = dynamic_cast<CardEquipPage*>(m_pageNode.get());
    const char* key = team->getView() == CardEquipPage::kTeamView ? "CardEquipNotSaved" : "CardFateNotSaved";
    MessageBox3::onSetMessage(message(key), this, true, engine::CallFunc::create(this, action), "", false);
}

// Checks again because the leaving actions also come here when nothing changed. The else branch
// can only be the fate view, as other views never count as unsaved.
void CardMenuScene::saveTeamPage() {
    if (!teamPageUnsaved()) return;
    auto* team = dynamic_cast<CardEquipPage*>(m_pageNode.get());
    if (team->getView() == CardEquipPage::kTeamView) {
        team->updateEquipCard();
    } else {
        team->setFateCard();
    }
}

void CardMenuScene::onChangeCardMenuPage(engine::Ref* sender) {
    playEffect(kTabSound);
    // An open tip uses up the tap: it is closed and the page stays.
    if (m_itemTips) {
        m_itemTips->removeFromParent();
        m_itemTips = nullptr;
        return;
    }
    // The action takes no arguments and may run only after the question is answered, so the tapped
    // tab waits in a member.
    m_switchTab = dynamic_cast<engine::MenuItem*>(sender);
    confirmLeave(&CardMenuScene::_onChangeCardMenuPage);
}

void CardMenuScene::_onChangeCardMenuPage() {
    // Must come before m_page changes and RefreshNowPage removes the page, because saving needs
    // both to still be the team page's.
    if (m_page == kTeamPage) saveTeamPage();
    // The local reference keeps the tab alive while the member is cleared for the next tap.
    engine::RefPtr<engine::MenuItem> tab = m_switchTab;
    m_switchTab = nullptr;
    if (!tab) return;
    tab->selected();
    // A tab's tag is its page number. Tapping the current tab keeps it looking selected but
    // rebuilds nothing.
    if (tab->getTag() == m_page) return;
    unselectTabs();
    m_lastPage = m_page;
    m_page = tab->getTag();
    // Needed a second time because unselectTabs has just cleared this tab too.
    tab->selected();
    RefreshNowPage();
}

void CardMenuScene::onClose(engine::Ref*) {
    playEffect(kCloseSound);
    confirmLeave(&CardMenuScene::_onClose);
}

// Saves while the team page still exists, then leaves the scene.
void CardMenuScene::_onClose() {
    if (m_page == kTeamPage) saveTeamPage();
    engine::Director::getInstance()->popScene();
}

void CardMenuScene::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

void CardMenuScene::onUpdateDiamend(EV_UpdateDiamend* event) {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (!event || !role) return;
    // The new amount goes into the role first, since UpdateMoney reads the labels' values from
    // there.
    role->m_diamond = event->diamond;
    UpdateMoney();
}

// Only drops the reference. If it were kept, the next tab tap would be spent on a tip that has
// already closed.
void CardMenuScene::onItemTipsClose(EV_ItemTipsClose*) {
    m_itemTips = nullptr;
}

void CardMenuScene::listen(bool install) {
    std::shared_ptr<ClientLogic> logic = DC();
    // Repeated calls with the same value do nothing, so onExit and the destructor can both
    // unregister. Without client logic the flag stays as it was, and a later call can still do the
    // work.
    if (m_listening == install || !logic) return;
    m_listening = install;
    // Installing and uninstalling build the callbacks from the same object and methods, so a
    // handler added here is also removed.
    const EventCallback registrations[] = {EventCallback(this, &CardMenuScene::onUpdateDiamend),
                                           EventCallback(this, &CardMenuScene::onItemTipsClose)};
    for (const EventCallback& registration : registrations) {
        if (install) {
            logic->installLocalEventHandle(registration);
        } else {
            logic->uninstallLocalEventHandle(registration);
        }
    }
}

void CardMenuScene::onEnter() {
    engine::Layer::onEnter();
    listen(true);
    scheduleUpdate();
}

// Undoes onEnter in reverse order; the list's build therefore advances only while the menu is
// entered.
void CardMenuScene::onExit() {
    unscheduleUpdate();
    listen(false);
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::CardMenu, false);
    engine::Layer::onExit();
}

void CardMenuScene::update(float dt) {
    // Whole milliseconds: 17 a frame at 60 frames a second.
    m_countdown -= static_cast<int>(std::lround(dt * 1000));
    if (m_countdown >= 1) return;
    // The countdown restarts at 100 without carrying the overshoot. At 17 a frame it reaches 15
    // after five frames and -2 after six, so a step comes every sixth frame. It also runs when
    // nothing is being built, so a new build may wait less than a full step.
    m_countdown = kStepMs;
    if (!m_building) return;
    std::shared_ptr<ClientLogic> logic = DC();
    size_t owned = logic ? logic->GetCardManager()->getCards().size() : 0;
    // The size is read afresh at each step, so a collection that shrank during the build ends it
    // instead of being read past its end. With three cards, positions 0 to 2 are built and 3 ends
    // the build; without client logic the count is 0 and the build ends at once.
    if (static_cast<size_t>(m_nextCard) < owned) {
        updateOneCard();
    } else {
        updateOneCardEnd();
    }
}
