/*
 * Runs the event map as a string of web requests whose answers come back to member callbacks,
 * which fill the labels, the ranking and the local role. Showing the map asks for its state; the
 * answer sets the hit points, courage, backup uid and ranking that the buttons, the paging and the
 * battle entry then read. Entering the battle is a fixed chain of four requests, each sent from
 * the answer to the one before, with the event map id set on ClientLogic until a failing answer
 * clears it. Layout loading has to bind members and handlers first, and members the layout lacks
 * stay null and are skipped.
 */
#include "Client/ActScene/ActScene.h"

#include <tinyxml.h>

#include <climits>
#include <cstdlib>

#include "Battle/Role.h"
#include "Client/ActScene/ActPortraits.h"
#include "Client/ActScene/ActSceneFriend.h"
#include "Client/ActScene/ActSceneFriendData.h"
#include "Client/ActScene/ActSceneFriendSingle.h"
#include "Client/ActScene/ActSceneFriendView.h"
#include "Client/ActScene/ActSceneItem.h"
#include "Client/ActScene/ActSceneView.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/OperationNotice.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/ScreenScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/actions/CallFunc.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/Touch.h"
#include "platform/touch/TouchDispatcher.h"

namespace {

constexpr const char* kSource = "Classes/Client/ActScene/ActScene";
constexpr const char* kService = "velmora.asmx";
constexpr int kOk = 0;
// The two refusal codes share the value 1 but belong to different requests: this one to
// addCourage, kNoCourage to spendCourage.
constexpr int kNoDiamonds = 1;
constexpr int kNoCourage = 1;
constexpr long kMinute = 60;
constexpr long kHour = 60 * kMinute;
constexpr long kDay = 24 * kHour;
// From this many whole hours on, showEventDay counts in minutes instead of hours.
constexpr int kLastHour = 23;

// The handlers whose buttons the layout binds as "btn" + name without "on".
constexpr const char* kHandlers[] = {"onActSceneAward", "onGetCourage", "onSelectFriend", "onActSceneRule",
                                     "onActSceneShop",  "onReturn",     "onActSceneGo"};

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// An award that is not a number is no award: it changes nothing.
bool wholeNumber(const std::string& text, int& value) {
    // On failure value keeps what the caller put there, so callers preset their own default: 0 for
    // the award, -1 for the chain results. The empty text needs its own test because strtol would
    // stop at its end at once and yield 0, which equals kOk.
    if (text.empty()) return false;
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // The whole text has to be consumed: "120" gives 120, while "12x" stops at the x and is
    // refused.
    if (*end != '\0' || number < INT_MIN || number > INT_MAX) return false;
    value = static_cast<int>(number);
    return true;
}

// A label the layout did not bind is skipped. This takes bitmap font labels; m_labFriendName is a
// LabelTTF, so it is checked by hand where it is set.
void setText(engine::LabelBMFont* label, const std::string& value) {
    if (label) label->setString(value);
}

}  // namespace

ActScene* ActScene::create() {
    return engine::create<ActScene>();
}

ActScene* ActScene::load() {
    // The map's own node classes are registered before the read, so that the reader can build them
    // when the layout names them.
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    library->registerNodeLoader("ActScene", ActSceneLoader::loader());
    library->registerNodeLoader("ActSceneItem", ActSceneItemLoader::loader());
    library->registerNodeLoader("ActSceneView", ActSceneViewLoader::loader());
    library->registerNodeLoader("ActSceneFriendView", ActSceneFriendViewLoader::loader());
    library->registerNodeLoader("ActSceneFriendSingle", ActSceneFriendSingleLoader::loader());
    return engine::LayoutReader::read<ActScene>("ActScene");
}

engine::Scene* ActScene::scene() {
    return screenScene(load());
}

bool ActScene::init() {
    if (!engine::Layer::init()) return false;
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::EventMap, true);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void ActScene::registerWithTouchDispatcher() {
    engine::TouchDispatcher::getInstance()->addTargetedDelegate(this, kTouchPriority, false);
}

void ActScene::onEnter() {
    // The shop button pushes its scene over this one, so coming back enters the map again and
    // fetches a fresh state, including anything the shop changed on the server.
    engine::Layer::onEnter();
    updateActScene();
}

void ActScene::onExit() {
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::EventMap, false);
    engine::Layer::onExit();
}

void ActScene::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

ActSceneView* ActScene::getRankingView() const {
    // Null when the scroll view is not bound or its container is of another class;
    // setActSceneScrollView then draws nothing.
    return m_svActScene ? dynamic_cast<ActSceneView*>(m_svActScene->getContainer()) : nullptr;
}

engine::ControlButton* ActScene::getButton(const std::string& handler) const {
    // kHandlers and m_buttons are parallel: assignMember binds button i from name i, and this
    // search relies on the same index. kButtons has to match the number of names, or the loops
    // read past the table or miss a button.
    for (int i = 0; i < kButtons; ++i) {
        if (handler == kHandlers[i]) return m_buttons[i].get();
    }
    return nullptr;
}

void ActScene::showBox(const char* key) {
    MessageBox2::onSetMessage(text(key), this, true, "", nullptr);
}

// ---- The screen's state ----

void ActScene::updateActScene() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kService, "getActScene")
        .field("uid", logic->getUserId())
        .overlay(this)
        .send(this, &ActScene::updateActSceneResult);
}

void ActScene::updateActSceneResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.root();
    // The answer can arrive after the map has left the screen; it is then dropped, as is a refused
    // one.
    if (WebAnswer::childInt(root, "result") != kOk || !isRunning()) return;
    m_remainHp = WebAnswer::childInt(root, "remainHp");
    m_baseHp = WebAnswer::childInt(root, "baseHp");
    // The start time and the backup uid are optional: a missing element keeps the value from an
    // earlier answer instead of clearing it.
    if (root->FirstChildElement("actSnTime")) m_actSnTime = WebAnswer::childText(root, "actSnTime");
    if (root->FirstChildElement("friendUid")) m_backupUid = WebAnswer::childText(root, "friendUid");

    const int friendhood = WebAnswer::childInt(root, "friendhood");
    setText(m_lbmFriendhood.get(), text("ActScene10") + std::to_string(friendhood));
    setText(m_lbmRunestone.get(), std::to_string(WebAnswer::childInt(root, "rewardRunestoneHp")));
    setText(m_lbmActSceneAward.get(), "+" + std::to_string(WebAnswer::childInt(root, "awardRunestone")));
    m_courage = WebAnswer::childInt(root, "courage");

    const TiXmlElement* friendUdr = root->FirstChildElement("friendUdr");
    // This has to follow the reading of friendUid above, because showBackup copies m_backupUid
    // onto the local role.
    if (WebAnswer::hasText(friendUdr)) showBackup(friendUdr, friendhood, false);
    // Unlike the backup, an element without text is passed on as well: it stands for an empty
    // ranking, while a missing element leaves the old one in place.
    if (const TiXmlElement* rankings = root->FirstChildElement("actSceneRankings")) readRankings(rankings);

    if (m_lbmHp) {
        m_lbmHp->setString(text("ActScene7") + std::to_string(m_remainHp) + "/" + std::to_string(m_baseHp));
        // With the boss at 0 hit points the label disappears; onActSceneGo refuses the battle on
        // the same value.
        m_lbmHp->setVisible(m_remainHp != 0);
    }
    setText(m_lbmCourage.get(), text("ActScene8") + std::to_string(m_courage));
    if (!m_actSnTime.empty()) showEventDay(m_actSnTime);
}

void ActScene::showEventDay(const std::string& startTime) {
    std::shared_ptr<ClientLogic> logic = DC();
    long start = 0;
    // A start time that cannot be parsed returns before the label is touched, so it keeps its
    // former text and visibility.
    if (!logic || !m_lbmTime || ClientLogic::API_StringToTime(startTime, start) != 0) return;
    long now = 0;
    logic->GetTime(now);
    const long elapsed = now - start;
    // One full day after the start the countdown is over and the label is hidden.
    if (elapsed >= kDay) {
        m_lbmTime->setVisible(false);
        return;
    }
    // Worked example: 19200 s after the start gives hours 5 and minutes 20, and the label counts
    // 23 - 5 = 18 hours. After 84000 s hours is 23, so the other branch shows 60 - 20 = 40
    // minutes.
    const long hours = elapsed / kHour;
    const long minutes = elapsed % kHour / kMinute;
    if (hours < kLastHour) {
        m_lbmTime->setString(text("ActScene12") + std::to_string(kLastHour - hours) + text("ActScene13"));
    } else {
        m_lbmTime->setString(text("ActScene12") + std::to_string(60 - minutes) + text("ActScene14"));
    }
    m_lbmTime->setVisible(true);
}

void ActScene::readRankings(const TiXmlElement* rankings) {
    std::vector<ActSceneData> entries;
    // The parsed nodes live in this document, so it is declared outside the block that walks them.
    TiXmlDocument document;
    if (WebAnswer::hasText(rankings)) {
        // nested looks the element up by name below its parent, hence the step up from the element
        // already at hand.
        const TiXmlElement* list =
            WebAnswer::nested(rankings->Parent()->ToElement(), "actSceneRankings", document);
        // Returning here, before m_rankings is assigned, is what keeps the former list and page
        // when the text cannot be parsed.
        if (!list) return;
        for (const TiXmlElement* entry = list->FirstChildElement("ActSceneRanking"); entry;
             entry = entry->NextSiblingElement())
            entries.emplace_back(entry);
    }
    m_rankings = std::move(entries);
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    ActSceneData own;
    bool found = false;
    // The player's own row is found by role name, not by uid. The loop does not stop at a match,
    // so of several rows with that name the last one is taken.
    for (const ActSceneData& entry : m_rankings) {
        if (role && entry.name == role->m_name) {
            own = entry;
            found = true;
        }
    }
    // A player outside the ranking still gets a row, with name and class filled in and the other
    // fields at the ActSceneData defaults.
    if (!found && role) {
        own.name = role->m_name;
        own.party = role->m_party;
    }
    setActSceneScrollView();
    if (m_actSceneItemConst) m_actSceneItemConst->setActSceneItem(own);
}

void ActScene::setActSceneScrollView() {
    ActSceneView* view = getRankingView();
    if (!view) return;
    // setActSceneView reports the height of the page it drew through this reference; at 0 the
    // scroll view keeps its size and offset.
    int height = 0;
    view->setActSceneView(height, m_page, m_rankings);
    if (height == 0) return;
    m_svActScene->setContentSize(
        engine::Size(m_svActScene->getContentSize().width, static_cast<float>(height)));
    // The offset is read after the new size is set, since the lowest allowed offset depends on the
    // content height. It puts the first row of the new page in view.
    m_svActScene->setContentOffset(engine::Point(0, m_svActScene->minContainerOffset().y));
}

// ---- Paging the ranking ----

bool ActScene::onTouchBegan(engine::Touch*) {
    // Claiming the touch is what makes the move and end callbacks arrive; whether it lies on the
    // ranking is tested per move.
    return true;
}

void ActScene::onTouchMoved(engine::Touch* touch) {
    if (!m_svActScene) return;
    const engine::Point inView = m_svActScene->convertToNodeSpace(touch->getLocation());
    const engine::Size& view = m_svActScene->getViewSize();
    if (!engine::Rect(0, 0, view.width, view.height).containsPoint(inView)) return;
    // The delta covers one move event, not the whole gesture, so the last move that passes the
    // test below decides the direction.
    const engine::Point delta = touch->getDelta();
    const int ax = static_cast<int>(std::abs(delta.x));
    const int ay = static_cast<int>(std::abs(delta.y));
    // Examples with a slack of 3: a move of (10, 2) passes and means right; (3, 1) is too short on
    // both axes, and (10, 8) is too diagonal, as the axes differ by 2.
    if ((ax <= kSwipeSlack && ay <= kSwipeSlack) || std::abs(ax - ay) <= kSwipeSlack) return;
    if (ay < ax) {
        m_direction = delta.x > 0 ? kRight : kLeft;
    } else {
        // Vertical directions turn no page in onTouchEnded, but they replace an earlier horizontal
        // one: a swipe that ends up vertical leaves the page as it is.
        m_direction = delta.y > 0 ? kUp : kDown;
    }
}

void ActScene::onTouchEnded(engine::Touch*) {
    const int count = static_cast<int>(m_rankings.size());
    // Rounded up, so one row beyond a full page makes another page. An empty ranking gives 0
    // pages, and the page then stays at 1.
    const int pages = count / ActSceneView::kPageRows + (count % ActSceneView::kPageRows != 0 ? 1 : 0);
    int page = m_page;
    // The page follows the finger: dragging right brings back the previous page, dragging left the
    // next one.
    if (m_direction == kRight && m_page > 1) page = m_page - 1;
    if (m_direction == kLeft && m_page < pages) page = m_page + 1;
    // Cleared after each touch, otherwise a plain tap would repeat the last swipe.
    m_direction = kNone;
    if (page == m_page) return;
    m_page = page;
    setActSceneScrollView();
}

// ---- Courage, runestones, shop and rules ----

void ActScene::onGetCourage(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    // Courage can be bought here just when none is left; the request goes out from addCourage once
    // the box is confirmed.
    if (m_courage != 0) return;
    MessageBox3::onSetMessage(text("ActSceneGetCourage"), this, true,
                              engine::CallFunc::create(this, &ActScene::addCourage), "", false);
}

void ActScene::addCourage() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kService, "addCourage")
        .field("uid", logic->getUserId())
        .overlay(this)
        .send(this, &ActScene::addCourageResult);
}

void ActScene::addCourageResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.root();
    const int result = WebAnswer::childInt(root, "result");
    if (result == kOk) {
        std::shared_ptr<ClientLogic> logic = DC();
        std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
        if (role) WebAnswer::childInt(root, "diamond", role->m_diamond);
        // The answer carries the new total, so courage is replaced, not added to. Results other
        // than success and too few diamonds change nothing and show no message.
        m_courage = WebAnswer::childInt(root, "courage");
        setText(m_lbmCourage.get(), text("ActScene8") + std::to_string(m_courage));
    } else if (result == kNoDiamonds) {
        MessageBox3::onSetMessage(text("DiamendNotEnough"), this, true,
                                  engine::CallFunc::create(this, &ActScene::toShop), "", false);
    }
}

void ActScene::toShop() {
    // Replacing drops the map from the scene stack, whereas onActSceneShop pushes the shop and
    // leaves the map beneath it.
    engine::Director::getInstance()->replaceScene(ShopScene::scene());
}

void ActScene::onActSceneAward(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kService, "getActSceneAward")
        .field("uid", logic->getUserId())
        .overlay(this)
        .send(this, &ActScene::awardActSceneResult);
}

void ActScene::awardActSceneResult(WebAnswer& answer) {
    int runestones = 0;
    // The answer is a bare number in the root's text, the new runestone total. Text that is no
    // number, or a negative one, leaves label and role untouched.
    if (!answer.readable() || !wholeNumber(answer.rootText(), runestones) || runestones < 0) return;
    setText(m_lbmRunestone.get(), std::to_string(runestones));
    std::shared_ptr<ClientLogic> logic = DC();
    if (std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr) role->m_runestone = runestones;
    // The award has just been collected, so the pending amount is set to zero here without asking
    // for the state again.
    setText(m_lbmActSceneAward.get(), "+0");
}

void ActScene::onActSceneShop(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    // The tab is a static setting of ShopScene and has to be chosen before scene() builds the
    // shop.
    ShopScene::setDisplayType(kShopTab);
    engine::Director::getInstance()->pushScene(ShopScene::scene());
}

void ActScene::onActSceneRule(engine::Ref*) {
    WebRequest(WebRequest::Host::Game, kService, "GetActSceneNotice")
        .overlay(this)
        .send(this, &ActScene::onGetActSceneNoticeResult);
}

void ActScene::onGetActSceneNoticeResult(WebAnswer& answer) {
    // m_rules is null when the popup could not be loaded in onNodeLoaded; the notice is then
    // dropped.
    if (!answer.readable() || !m_rules) return;
    m_rules->SetNotice(answer.document(), text("ActScenePreRule"));
    // Undoes the setNoticeClose(true) from onNodeLoaded, after the text is in place.
    m_rules->setNoticeClose(false);
}

void ActScene::onReturn(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    engine::Director::getInstance()->popScene();
    std::shared_ptr<ClientLogic> logic = DC();
    if (std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr) {
        // Takes back what showBackup put on the local role, so the event's backup does not stay
        // with the player outside this map.
        role->m_backupRole = nullptr;
        role->m_friendhood = 0;
        role->m_friendUid.clear();
    }
}

// ---- The backup friend ----

void ActScene::onSelectFriend(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    getFriendBackup();
}

void ActScene::getFriendBackup() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kService, "getFriendBackup")
        .field("uid", logic->getUserId())
        .overlay(this)
        .send(this, &ActScene::getFriendBackupResult);
}

void ActScene::getFriendBackupResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.root();
    if (WebAnswer::childInt(root, "result") != kOk || !isRunning()) return;
    TiXmlDocument document;
    const TiXmlElement* list = WebAnswer::nested(root, "friendBackupDatas", document);
    // A list that cannot be read opens no picker; a readable list without rows still opens an
    // empty one.
    if (!list) return;
    std::vector<ActSceneFriendData> candidates;
    for (const TiXmlElement* row = list->FirstChildElement("FriendBackupData"); row;
         row = row->NextSiblingElement("FriendBackupData"))
        candidates.emplace_back(row);
    ActSceneFriend* picker = ActSceneFriend::Load();
    if (!picker) return;
    addChild(picker);
    picker->setSvFriend(candidates);
    picker->setPosition(kPickerX, kPickerY);
}

void ActScene::selectFriendBackup(const std::string& uid) {
    // Kept at once, before the server agrees; selectFriendBackupResult then overwrites it with the
    // uid from the answer.
    m_backupUid = uid;
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kService, "selectFriendBackup")
        .field("uid", logic->getUserId())
        .field("friendUID", uid)
        .overlay(this)
        .send(this, &ActScene::selectFriendBackupResult);
}

void ActScene::selectFriendBackupResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.root();
    if (WebAnswer::childInt(root, "result") != kOk || !isRunning()) return;
    // Set before showBackup, which copies m_backupUid onto the local role.
    m_backupUid = WebAnswer::childText(root, "friendUid");
    const int friendhood = WebAnswer::childInt(root, "friendhood");
    setText(m_lbmFriendhood.get(), text("ActScene10") + std::to_string(friendhood));
    showBackup(root->FirstChildElement("friendUdr"), friendhood, true);
}

void ActScene::showBackup(const TiXmlElement* friendUdr, int friendhood, bool hideHeadsFirst) {
    if (!friendUdr) return;
    TiXmlDocument document;
    const TiXmlElement* backup = WebAnswer::nested(friendUdr->Parent()->ToElement(), "friendUdr", document);
    const TiXmlElement* table = backup ? backup->FirstChildElement("Table") : nullptr;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> local = logic ? logic->getLocalRole() : nullptr;
    // Nothing is changed unless both the backup's table and a local role exist, so the role and
    // the map do not end up half updated.
    if (!table || !local) return;
    auto role = std::make_shared<Role>();
    auto cards = std::make_shared<CardManager>();
    logic->readRole(table, role, cards);
    // The backup is handed over through the local role, with its friendhood and uid, so code
    // outside the map can reach it there.
    local->m_backupRole = role;
    local->m_friendhood = friendhood;
    local->m_friendUid = m_backupUid;

    if (m_sprPic) {
        PopupSupport::showFrame(m_sprPic.get(), ActPortraits::classPortrait(role->m_party));
        m_sprPic->setVisible(true);
    }
    setText(m_lbmLv.get(), std::to_string(role->m_level));
    if (m_labFriendName) m_labFriendName->setString(role->m_name);
    if (hideHeadsFirst) {
        // A newly chosen friend may have fewer cards: going from four to two would otherwise leave
        // the old third and fourth heads showing.
        for (const auto& head : m_heads) PopupSupport::show(head, false);
    }
    const int deckCards = static_cast<int>(role->m_deck.size());
    for (int i = 0; i < deckCards && i < kHeads; ++i) {
        auto card = role->m_deck.find(i);
        // An empty deck position, an unbound sprite or a creature without a picture is passed
        // over, and the remaining heads are still filled.
        if (card == role->m_deck.end() || !card->second || !m_heads[i]) continue;
        const std::string head = ActPortraits::cardHead(card->second->m_cardIndex);
        if (head.empty()) continue;
        PopupSupport::showFrame(m_heads[i].get(), head);
        m_heads[i]->setVisible(true);
    }
}

// ---- Into the boss battle ----

void ActScene::stopChain() {
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setEventMapId(0);
}

engine::Node* ActScene::chainOverlayNode() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // The child list is checked first because front() on an empty list is undefined.
    if (!running || running->getChildren().empty()) return nullptr;
    return running->getChildren().front();
}

namespace {

// The chain's requests cover the running screen, whichever it is by then;
// with none they go without an overlay.
WebRequest& coverRunning(WebRequest& request, engine::Node* node) {
    if (node) request.overlay(node);
    return request;
}

}  // namespace

void ActScene::onActSceneGo(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    // A defeated boss is reported before missing courage, so with both at 0 the first message is
    // shown. Neither case sends a request.
    if (m_remainHp == 0) {
        showBox("SceneActError2");
        return;
    }
    if (m_courage == 0) {
        showBox("SceneActError1");
        return;
    }
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    // Set before the first request; the failing branches of the answers below reset it to 0
    // through stopChain.
    logic->setEventMapId(kEventMapId);
    WebRequest request(WebRequest::Host::Game, kService, "userEnterMap");
    request.field("uid", logic->getUserId()).field("diff", kEventDifficulty).field("mapid", kEventMapId);
    coverRunning(request, chainOverlayNode()).send(this, &ActScene::onSceneActToLevelResult);
}

void ActScene::onSceneActToLevelResult(WebAnswer& answer) {
    std::shared_ptr<ClientLogic> logic = DC();
    // Entering counts as successful for a positive number alone; 0, a negative value or an
    // unreadable answer ends the chain.
    if (!answer.readable() || answer.rootInt() <= 0 || !logic) {
        stopChain();
        return;
    }
    WebRequest request(WebRequest::Host::Game, kService, "userMove");
    request.field("uid", logic->getUserId());
    coverRunning(request, chainOverlayNode()).send(this, &ActScene::onSceneActLevelToGoResult);
}

void ActScene::onSceneActLevelToGoResult(WebAnswer& answer) {
    std::shared_ptr<ClientLogic> logic = DC();
    const TiXmlElement* step = answer.readable() ? answer.result("StepEvent") : nullptr;
    if (!step || !logic) {
        stopChain();
        return;
    }
    WebRequest request(WebRequest::Host::Game, kService, "spendCourage");
    // This request and costFriendBackup name the player senderUID, where the earlier ones use uid.
    request.field("senderUID", logic->getUserId());
    coverRunning(request, chainOverlayNode()).send(this, &ActScene::onSpendCourageResult);
    SceneRecord& record = logic->getSceneRecord();
    // The step is copied into the scene record while the answer that owns the element is still
    // alive.
    record.m_stepEvent.fromXml(step);
    record.m_step = record.m_stepEvent.m_currentStep;
}

void ActScene::onSpendCourageResult(WebAnswer& answer) {
    // Starts at -1 so that an unreadable or non-numeric answer matches neither kOk nor kNoCourage:
    // the chain stops without a message.
    int result = -1;
    if (answer.readable()) wholeNumber(answer.rootText(), result);
    if (result == kOk) {
        onCostFriendBackup();
        return;
    }
    stopChain();
    if (result == kNoCourage) showBox("SceneActError1");
}

void ActScene::onCostFriendBackup() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest request(WebRequest::Host::Game, kService, "costFriendBackup");
    // m_backupUid goes out as it stands, which is an empty string if no backup was ever set; the
    // request is sent either way.
    request.field("senderUID", logic->getUserId()).field("backupUID", m_backupUid);
    coverRunning(request, chainOverlayNode()).send(this, &ActScene::onCostFriendBackupResult);
}

void ActScene::onCostFriendBackupResult(WebAnswer& answer) {
    std::shared_ptr<ClientLogic> logic = DC();
    int result = -1;
    if (answer.readable()) wholeNumber(answer.rootText(), result);
    if (!logic || result != kOk) {
        stopChain();
        return;
    }
    // The chain's one successful end: the event map id stays set, and the boss starts with the hit
    // points from the last state answer.
    logic->schBattleBegin(0, m_remainHp);
}

// ---- Layout ----

bool ActScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labFriendName", m_labFriendName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmHp", m_lbmHp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmRunestone", m_lbmRunestone);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmCourage", m_lbmCourage);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmFriendBackup", m_lbmFriendBackup);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmFriendhood", m_lbmFriendhood);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmLv", m_lbmLv);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmActSceneAward", m_lbmActSceneAward);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmGetCourage", m_lbmGetCourage);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmSelectFriend", m_lbmSelectFriend);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmExit", m_lbmExit);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmActSceneRule", m_lbmActSceneRule);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmActSceneShop", m_lbmActSceneShop);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmActSceneGo", m_lbmActSceneGo);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmTime", m_lbmTime);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic", m_sprPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "svActScene", m_svActScene);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "actSceneItemConst", m_actSceneItemConst);
    // The heads are numbered from 1 in the layout, so sprPic1 goes to m_heads[0] and sprPic4 to
    // m_heads[3]; the plain sprPic above is the portrait.
    for (int k = 0; k < kHeads; ++k)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprPic" + std::to_string(k + 1)).c_str(), m_heads[k]);
    // Adding 2 skips the leading "on": "onReturn" binds as "btnReturn".
    for (int i = 0; i < kButtons; ++i)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("btn" + std::string(kHandlers[i] + 2)).c_str(),
                           m_buttons[i]);
    return false;
}

engine::Selector<engine::Ref*> ActScene::resolveControlSelector(engine::Ref*,
                                                                const std::string& selectorName) {
    // These names repeat kHandlers, so a new button needs an entry in both places; a name not
    // listed here gets an empty selector.
    if (selectorName == "onActSceneAward") return engine::selector(this, &ActScene::onActSceneAward);
    if (selectorName == "onGetCourage") return engine::selector(this, &ActScene::onGetCourage);
    if (selectorName == "onSelectFriend") return engine::selector(this, &ActScene::onSelectFriend);
    if (selectorName == "onActSceneRule") return engine::selector(this, &ActScene::onActSceneRule);
    if (selectorName == "onActSceneShop") return engine::selector(this, &ActScene::onActSceneShop);
    if (selectorName == "onReturn") return engine::selector(this, &ActScene::onReturn);
    if (selectorName == "onActSceneGo") return engine::selector(this, &ActScene::onActSceneGo);
    return {};
}

void ActScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    setKeypadEnabled(true);
    // The rules popup is created once, centred and closed, and is reused each time the rules are
    // asked for. Without it the map still works, and m_rules stays null.
    if (OperationNotice* rules = OperationNotice::Load()) {
        m_rules = rules;
        addChild(rules);
        rules->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        rules->setNoticeClose(true);
    }
    // Friend name and level are blanked until showBackup has a friend to show.
    if (m_labFriendName) m_labFriendName->setString("");
    setText(m_lbmLv.get(), "");
    // These captions are set once here; the labels with numbers wait for updateActSceneResult.
    setText(m_lbmFriendBackup.get(), text("ActScene9"));
    setText(m_lbmGetCourage.get(), text("ActScene1"));
    setText(m_lbmSelectFriend.get(), text("ActScene2"));
    setText(m_lbmExit.get(), text("ActScene5"));
    setText(m_lbmActSceneRule.get(), text("ActScene3"));
    setText(m_lbmActSceneShop.get(), text("ActScene4"));
    setText(m_lbmActSceneGo.get(), text("ActScene6"));
}
