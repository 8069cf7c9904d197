/*
 * Runs the spire's entry screen, from fetching the state to starting a climb. Entering the screen
 * sends getSpire, and getSpireResult() fills the shared state: rank, force limit, rival, owner,
 * lent card, slot map and rankings. onSpireView() hands that state to the tower screen.
 * onGoSpire() checks it, builds the team and asks for the rival, whose answer passes through
 * goSpireResult() to startClimb(). The lent card must be created before the slots are read,
 * because slots above the bag capacity refer to it.
 */
#include "Client/SpireScene/SpirePreScene.h"

#include <tinyxml.h>

#include <climits>
#include <cstdlib>

#include "Battle/Role.h"
#include "Client/ActScene/ActPortraits.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/OperationNotice.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/ScreenScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/SpireScene/SpirePreItem.h"
#include "Client/SpireScene/SpirePreView.h"
#include "Client/SpireScene/SpireScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/CardData.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"
#include "platform/audio/Audio.h"
#include "platform/base/Random.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/Touch.h"
#include "platform/touch/TouchDispatcher.h"

namespace {

constexpr const char* kSource = "Classes/Client/SpireScene/SpirePreScene";
// The success code of getSpire. goSpire reports success with kClimbAccepted instead, so the two
// must not be swapped.
constexpr int kOk = 0;
constexpr int kClimbAccepted = 1;
// Slots above this number plus the bag extension stand for the friend's lent card.
constexpr int kBaseCapacity = 50;
constexpr engine::Color3B kRested{255, 255, 255};
constexpr engine::Color3B kExhausted{150, 50, 50};
constexpr engine::Color3B kBelowLimit{222, 0, 0};
constexpr engine::Color3B kAtLimit{0, 222, 0};

// The handlers whose buttons have no member of their own, bound as "btn" +
// the handler's name without "on".
constexpr const char* kHandlers[] = {"onSpireRule", "onAwardSpire", "onSpireShop", "onSpireView", "onExit"};

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// Lets callers pass labels that the layout may not have bound.
void setText(engine::LabelBMFont* label, const std::string& value) {
    if (label) label->setString(value);
}

}  // namespace

SpirePreScene* SpirePreScene::create() {
    return engine::create<SpirePreScene>();
}

// The loaders have to be registered before the read. The one for the ranking rows is also needed
// later, when SpirePreItem::Load() reads its own layout.
SpirePreScene* SpirePreScene::load() {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    library->registerNodeLoader("SpirePre", SpirePreSceneLoader::loader());
    library->registerNodeLoader("SpirePreItem", SpirePreItemLoader::loader());
    library->registerNodeLoader("SpirePreView", SpirePreViewLoader::loader());
    return engine::LayoutReader::read<SpirePreScene>("SpirePre");
}

engine::Scene* SpirePreScene::scene() {
    return screenScene(load());
}

SpirePreScene::~SpirePreScene() = default;

bool SpirePreScene::init() {
    if (!engine::Layer::init()) return false;
    if (std::shared_ptr<ClientLogic> logic = DC())
        logic->setScreenOpen(ClientLogic::Screen::SpireEntry, true);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void SpirePreScene::registerWithTouchDispatcher() {
    engine::TouchDispatcher::getInstance()->addTargetedDelegate(this, kTouchPriority, false);
}

// Each entry asks for the state afresh. m_owner carries the owner from the last answer that named
// one.
void SpirePreScene::onEnter() {
    engine::Layer::onEnter();
    updateSpire(m_owner);
}

void SpirePreScene::onExit() {
    if (std::shared_ptr<ClientLogic> logic = DC())
        logic->setScreenOpen(ClientLogic::Screen::SpireEntry, false);
    engine::Layer::onExit();
}

// The back key opens the exit box, while the screen's own exit button pops the scene in onLeave().
void SpirePreScene::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

// With an extension of 10 the capacity is 60: slot 60 is still an own card, slot 61 means the lent
// one.
int SpirePreScene::cardCapacity() const {
    std::shared_ptr<ClientLogic> logic = DC();
    return kBaseCapacity + (logic ? logic->getBagExtend() : 0);
}

// Null when the scroll view is not bound or its container is of another type, so callers must
// check.
SpirePreView* SpirePreScene::getRankingView() const {
    return m_scrollViewSpire ? dynamic_cast<SpirePreView*>(m_scrollViewSpire->getContainer()) : nullptr;
}

// Takes the handler name, such as "onSpireShop". The launch and switch buttons have members of
// their own and are not found here.
engine::ControlButton* SpirePreScene::getButton(const std::string& handler) const {
    for (int i = 0; i < kButtons; ++i) {
        if (handler == kHandlers[i]) return m_buttons[i].get();
    }
    return nullptr;
}

void SpirePreScene::updateConsume() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    // Without a role the three labels keep their last values.
    if (!role) return;
    if (m_labCoupon) m_labCoupon->setString(std::to_string(role->m_coupon));
    if (m_labGold) m_labGold->setString(std::to_string(role->m_money));
    if (m_labDiamond) m_labDiamond->setString(std::to_string(role->m_diamond));
}

// ---- The spire's state ----

void SpirePreScene::updateSpire(const std::string& owner) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, "CardService.asmx", "getSpire")
        .field("uid", logic->getUserId())
        .field("owner", owner)
        .overlay(this)
        .send(this, &SpirePreScene::getSpireResult);
}

void SpirePreScene::getSpireResult(WebAnswer& answer) {
    // readSpireCards() adds to this sum, so it must restart at 0 or a second answer would count
    // the team twice. After a failed answer it stays 0, and showForce() still runs.
    m_force = 0;
    const TiXmlElement* root = answer.readable() ? answer.root() : nullptr;
    if (root && WebAnswer::childInt(root, "result") == kOk) {
        m_rank = WebAnswer::childInt(root, "spireRank");
        setText(m_lbbmRank.get(), std::to_string(m_rank) + text("SpireStep2"));
        // The reward grows with the rank up to and including kTopRank, then becomes the flat
        // kCouponsAboveTop.
        setText(m_lbbmCoupon.get(),
                "+" + std::to_string(m_rank <= kTopRank ? m_rank * kCouponsPerRank : kCouponsAboveTop));
        setText(m_lbbmAwardSpire.get(), "+" + std::to_string(WebAnswer::childInt(root, "spireAwardCoupon")));
        m_forceLimit = WebAnswer::childInt(root, "forceLimit");
        // An answer without a rival keeps the one already known; the owner below is treated the
        // same way.
        if (WebAnswer::hasText(root->FirstChildElement("rivalUid")))
            m_rivalUid = WebAnswer::childText(root, "rivalUid");
        if (WebAnswer::hasText(root->FirstChildElement("owner")))
            m_owner = WebAnswer::childText(root, "owner");
        // Declared outside the condition because lent points into this document's tree, which must
        // live until the attributes are read.
        TiXmlDocument friendDoc;
        // A lent card counts only when an owner is known.
        const TiXmlElement* lent =
            m_owner.empty() ? nullptr : WebAnswer::nested(root, "spireFriendCard", friendDoc);
        // The star value comes from the attribute spelled "start". A missing slot becomes -1, the
        // other values 0.
        if (lent)
            createTemporaryFriendCreCard(xml::intOr(lent, "slot", -1), xml::intOr(lent, "cardIndex", 0),
                                         xml::intOr(lent, "level", 0), xml::intOr(lent, "start", 0),
                                         xml::intOr(lent, "semiPentacle", 0));
        // readSpireCards() only turns heads on, so all are hidden first; otherwise the head of a
        // card that has left would remain.
        for (const auto& head : m_heads) PopupSupport::show(head, false);
        readSpireCards(root);
        TiXmlDocument rankingDoc;
        // The old rows are cleared only once a new list has arrived, so an answer without one
        // keeps the known rankings.
        if (const TiXmlElement* list = WebAnswer::nested(root, "spireRankings", rankingDoc)) {
            m_rankings.clear();
            for (const TiXmlElement* e = list->FirstChildElement("SpireRanking"); e;
                 e = e->NextSiblingElement("SpireRanking"))
                m_rankings.emplace_back(e);
            setSpireScrollView(SpirePreItem::kCurrent);
        }
        TiXmlDocument oldDoc;
        // Only stored here; the previous list is drawn when the player switches to it.
        if (const TiXmlElement* list = WebAnswer::nested(root, "oldSpireRankings", oldDoc)) {
            m_oldRankings.clear();
            for (const TiXmlElement* e = list->FirstChildElement("OldSpireRanking"); e;
                 e = e->NextSiblingElement("OldSpireRanking"))
                m_oldRankings.emplace_back(e);
        }
    }
    showForce();
}

// Records which card stands in each named spire slot, shows its head and sums the battle points of
// own cards into m_force. It relies on m_friendCard being up to date.
void SpirePreScene::readSpireCards(const TiXmlElement* root) {
    TiXmlDocument doc;
    const TiXmlElement* list = WebAnswer::nested(root, "spireCards", doc);
    if (!list) return;
    std::shared_ptr<ClientLogic> logic = DC();
    const int capacity = cardCapacity();
    for (const TiXmlElement* entry = list->FirstChildElement("SpireCard"); entry;
         entry = entry->NextSiblingElement("SpireCard")) {
        // A missing spireSlot becomes 0, which the range check below rejects. A missing slot
        // becomes -1, which the climb treats as empty.
        const int spireSlot = xml::intOr(entry, "spireSlot", 0);
        const int slot = xml::intOr(entry, "slot", -1);
        if (spireSlot < 1 || spireSlot > kSlots) continue;
        // Stored before the card is looked up, so a slot whose card can't be found is still in the
        // map; onGoSpire() looks it up again.
        m_slotMap[spireSlot] = slot;
        const bool lent = slot > capacity;
        std::shared_ptr<CardData> card;
        if (lent) {
            if (m_friendCard) card = m_friendCard->getCardData();
        } else if (logic) {
            card = logic->GetCardManager()->FindLocalCard(slot);
        }
        if (!card) continue;
        // Spire slots count from 1, the heads from 0.
        engine::Sprite* head = m_heads[spireSlot - 1].get();
        const std::string picture = ActPortraits::cardHead(card->m_cardIndex);
        if (head && !picture.empty()) {
            PopupSupport::showFrame(head, picture);
            head->setVisible(true);
            head->setColor(card->m_stamina > 0 ? kRested : kExhausted);
        }
        // The lent card is shown but adds nothing to the force that is held against the limit.
        if (!lent) m_force += card->getBattlePoint();
    }
}

void SpirePreScene::showForce() {
    if (!m_lbbmForce2) return;
    m_lbbmForce2->setString(std::to_string(m_force) + "/" + std::to_string(m_forceLimit));
    // Reaching the limit exactly is enough: 500/500 gets the kAtLimit colour, 499/500 the other.
    // onGoSpire() uses the same comparison.
    m_lbbmForce2->setColor(m_force < m_forceLimit ? kBelowLimit : kAtLimit);
}

void SpirePreScene::createTemporaryFriendCreCard(int slot, int cardIndex, int level, int star,
                                                 int semiPentacle) {
    // Makes a card record that exists only on this screen and is not put into the local card
    // manager. Its stamina equals its star, so a lent card with at least one star looks rested.
    auto card = std::make_shared<CardData>();
    card->m_slot = slot;
    card->m_cardIndex = cardIndex;
    card->m_star = star;
    card->m_level = level;
    card->m_semiPentacle = semiPentacle;
    card->m_stamina = star;
    // Lets go of the previous lent card before the next one is created.
    m_friendCard = nullptr;
    m_friendCard = CardManager::CreateCreCardByData(card, false, false);
}

// ---- Rankings ----

void SpirePreScene::setSpireScrollView(int type) {
    SpirePreView* view = getRankingView();
    if (!view) return;
    // Filled in by setSpirePreView(). If it comes back 0, the scroll view keeps its size and
    // offset.
    int height = 0;
    view->setSpirePreView(height, type, m_page, type == SpirePreItem::kPrevious ? m_oldRankings : m_rankings);
    if (height == 0) return;
    m_scrollViewSpire->setContentSize(
        engine::Size(m_scrollViewSpire->getContentSize().width, static_cast<float>(height)));
    // Goes to the minimum offset, which shows the top of the list when y points up; the new
    // content height must be set first.
    m_scrollViewSpire->setContentOffset(engine::Point(0, m_scrollViewSpire->minContainerOffset().y));
}

bool SpirePreScene::onTouchBegan(engine::Touch*) {
    return true;
}

// Notes the direction of a swipe over the ranking list; the page turns only in onTouchEnded().
// Each clear move overwrites the one before, so the last one counts.
void SpirePreScene::onTouchMoved(engine::Touch* touch) {
    if (!m_scrollViewSpire) return;
    const engine::Point inView = m_scrollViewSpire->convertToNodeSpace(touch->getLocation());
    const engine::Size& view = m_scrollViewSpire->getViewSize();
    // Moves outside the visible part of the list are ignored, though a direction noted earlier
    // stays.
    if (!engine::Rect(0, 0, view.width, view.height).containsPoint(inView)) return;
    const engine::Point delta = touch->getDelta();
    const int ax = static_cast<int>(std::abs(delta.x));
    const int ay = static_cast<int>(std::abs(delta.y));
    // Drops moves that are short on both axes and those too close to a diagonal to have a clear
    // direction.
    if ((ax < kSwipeStep && ay < kSwipeStep) || std::abs(ax - ay) <= kSwipeSlack) return;
    if (ay < ax) {
        m_direction = delta.x > 0 ? kRight : kLeft;
    } else {
        // Vertical directions turn no page, but they do replace a sideways direction noted earlier
        // in the same touch.
        m_direction = delta.y > 0 ? kUp : kDown;
    }
}

void SpirePreScene::onTouchEnded(engine::Touch*) {
    // The switch button's tag tells which list is on display; without the button it is the current
    // one.
    const int type = m_btnSwitchScrollView ? m_btnSwitchScrollView->getTag() : SpirePreItem::kCurrent;
    const size_t count = (type == SpirePreItem::kPrevious ? m_oldRankings : m_rankings).size();
    // Rounds up: one entry more than a full page opens another page, and an empty list has 0
    // pages, so no left swipe gets through.
    const int pages = static_cast<int>((count + SpirePreView::kPageRows - 1) / SpirePreView::kPageRows);
    // Copied and cleared before use, so a later tap without movement does not repeat this swipe.
    const int direction = m_direction;
    m_direction = kNone;
    // A right swipe goes back and stops at page 1; a left swipe goes forward and stops at the last
    // page. Anything else returns without redrawing.
    if (direction == kRight && m_page >= 2) {
        --m_page;
    } else if (direction == kLeft && m_page < pages) {
        ++m_page;
    } else {
        return;
    }
    setSpireScrollView(type);
}

void SpirePreScene::onSwitchScrollView(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    if (!m_btnSwitchScrollView) return;
    // The tag is the state of the switch: it flips between the two list types and is read again by
    // onTouchEnded().
    const int tag = m_btnSwitchScrollView->getTag();
    const char* frame = nullptr;
    if (tag == SpirePreItem::kCurrent) {
        m_btnSwitchScrollView->setTag(SpirePreItem::kPrevious);
        frame = kPreviousListButton;
    } else if (tag == SpirePreItem::kPrevious) {
        m_btnSwitchScrollView->setTag(SpirePreItem::kCurrent);
        frame = kCurrentListButton;
    }
    if (frame) {
        // If the picture can't be found, the list still changes and only the button keeps its
        // look. All three states get the same frame, so pressing does not bring back the other
        // list's picture.
        if (engine::SpriteFrame* picture = findFrame(frame)) {
            for (engine::ControlState state :
                 {engine::ControlState::Normal, engine::ControlState::Highlighted,
                  engine::ControlState::Disabled})
                m_btnSwitchScrollView->setBackgroundSpriteFrameForState(picture, state);
        }
    }
    // Back to the first page, since the other list may have fewer pages than the one just left.
    m_page = 1;
    setSpireScrollView(m_btnSwitchScrollView->getTag());
}

// ---- Award, rules, shop, tower ----

void SpirePreScene::onAwardSpire(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    awardSpire();
}

void SpirePreScene::awardSpire() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, "velmora.asmx", "getSpireAward")
        .field("uid", logic->getUserId())
        .overlay(this)
        .send(this, &SpirePreScene::getSpireAwardResult);
}

void SpirePreScene::getSpireAwardResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const std::string value = answer.rootText();
    char* end = nullptr;
    // end shows where the parsing stopped: "120" is consumed whole and accepted, "120x" stops at
    // the x and is refused. The upper bound keeps the value within the int it is stored in.
    const long coupons = std::strtol(value.c_str(), &end, 10);
    // Not a number, or negative: no award.
    if (value.empty() || *end != '\0' || coupons < 0 || coupons > INT_MAX) return;
    std::shared_ptr<ClientLogic> logic = DC();
    // The answer is the new coupon total, not the amount gained, so it replaces the old value.
    if (std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr)
        role->m_coupon = static_cast<int>(coupons);
    if (m_labCoupon) m_labCoupon->setString(std::to_string(coupons));
    // The award has been collected, so nothing is left to claim.
    setText(m_lbbmAwardSpire.get(), "+0");
}

void SpirePreScene::onSpireRule(engine::Ref*) {
    onGetSpireNotice();
}

void SpirePreScene::onGetSpireNotice() {
    WebRequest(WebRequest::Host::Game, "velmora.asmx", "GetSpireNotice")
        .overlay(this)
        .send(this, &SpirePreScene::onGetSpireNoticeResult);
}

void SpirePreScene::onGetSpireNoticeResult(WebAnswer& answer) {
    // m_notice exists only if its layout could be loaded in onNodeLoaded(). It stays closed until
    // this answer fills it.
    if (!answer.readable() || !m_notice) return;
    m_notice->SetNotice(answer.document(), text("SpirePreRule"));
    m_notice->setNoticeClose(false);
}

void SpirePreScene::onSpireShop(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    // ShopScene::scene() takes no tab, so the choice has to be made before that call.
    ShopScene::setDisplayType(kShopTab);
    engine::Director::getInstance()->pushScene(ShopScene::scene());
}

void SpirePreScene::onSpireView(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    engine::Scene* tower = SpireScene::scene();
    engine::Director::getInstance()->pushScene(tower);
    // scene() returns a plain Scene, so the tower screen is looked for as its first child. If it
    // is not there, the state is not handed over.
    const auto& children = tower->getChildren();
    if (auto* screen = children.empty() ? nullptr : dynamic_cast<SpireScene*>(children.front()))
        screen->setSpire(m_friendCard.get(), m_slotMap, m_rivalUid, m_owner, m_rank, m_forceLimit);
}

void SpirePreScene::onLeave(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    engine::Director::getInstance()->popScene();
}

// ---- The climb ----

void SpirePreScene::onSpireLaunch(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    onGoSpire();
}

// Checks the team and asks for the rival. The force test uses the sum from the last getSpire
// answer, while the cards themselves are looked up again here.
void SpirePreScene::onGoSpire() {
    auto box = [this](const char* key) { MessageBox2::onSetMessage(text(key), this, true, "", nullptr); };
    if (m_force < m_forceLimit) {
        box("SpireLowForce");
        return;
    }
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (!role) return;
    // The team is rebuilt from m_slotMap, so members of an earlier attempt must not remain.
    role->m_spireCards.clear();
    const int capacity = cardCapacity();
    int members = 0;
    for (const auto& [spireSlot, slot] : m_slotMap) {
        // A negative slot is an empty place in the tower.
        if (slot < 0) continue;
        // Only a card that goes into the team makes a member: sold or used
        // cards and a friend entry without the friend's card do not climb.
        if (slot > capacity) {
            // The lent card joins without the stamina check that own cards go through.
            if (!m_friendCard || !m_friendCard->getCardData()) continue;
            role->m_spireCards[spireSlot] = m_friendCard->getCardData();
            ++members;
            continue;
        }
        std::shared_ptr<CardData> card = logic->GetCardManager()->FindLocalCard(slot);
        if (!card) continue;
        // A single exhausted card stops the whole climb, and the half-built team is cleared so
        // that nothing uses it.
        if (card->m_stamina < 1) {
            box("SpireLowStamina");
            role->m_spireCards.clear();
            return;
        }
        role->m_spireCards[spireSlot] = card;
        ++members;
    }
    if (members == 0) {
        box("SpireNoCard");
        return;
    }
    if (m_rivalUid.empty()) return;
    // Only the two user ids are sent. The team stays in the role's m_spireCards.
    WebRequest(WebRequest::Host::Game, "velmora.asmx", "goSpire")
        .field("sender_uid", logic->getUserId())
        .field("rival_uid", m_rivalUid)
        .overlay(this)
        .send(this, &SpirePreScene::goSpireResult);
}

void SpirePreScene::goSpireResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.root();
    const TiXmlElement* table = root->FirstChildElement("Table");
    std::shared_ptr<ClientLogic> logic = DC();
    // The rival's data is in the "Table" element, so without it there is no one to fight, whatever
    // the result code says.
    if (!table || WebAnswer::childInt(root, "result") != kClimbAccepted || !logic) return;
    logic->setSpireFriendName(m_owner);
    auto rival = std::make_shared<Role>();
    // The rival gets a new Role and a new CardManager, which keeps its cards apart from the local
    // player's.
    logic->readRole(table, rival, std::make_shared<CardManager>());
    startClimb(rival);
}

// Fills up the rival's team, strengthens the rival according to rank and level, and sends the
// requests that open the battle. The logic pointer is used unchecked; goSpireResult() has tested
// it just before the call.
void SpirePreScene::startClimb(const std::shared_ptr<Role>& rival) {
    std::shared_ptr<ClientLogic> logic = DC();
    // Ranks above kTopRank no longer make the rival stronger.
    const int r = std::min(m_rank, kTopRank);
    // The division drops the remainder, so the team grows by one member every second rank: r = 6
    // and r = 7 both add 3 to the base.
    const int wanted = r / 2 + kBaseRivalMembers;
    int members = 0;
    // Counts only places that really hold a card; a null entry adds 0 and can be filled below.
    for (const auto& entry : rival->m_spireCards) members += entry.second != nullptr;
    // Walks the slots from 1 up and fills gaps until the team is large enough. The rival's own
    // cards are never replaced.
    for (int s = 1; s <= kSlots && members < wanted; ++s) {
        auto held = rival->m_spireCards.find(s);
        if (held != rival->m_spireCards.end() && held->second) continue;
        // Drawn in two statements, because the order of two calls within one expression would be
        // unspecified and the same random sequence could give different creatures.
        const long a = engine::Random::next();
        const long b = engine::Random::next();
        // For non-negative draws the hundreds run from 1 to 5 and the last digit from 1 to 4. With
        // a = 7 and b = 6 the result is 303.
        const int creature = static_cast<int>((a % 5 + 1) * 100 + b % 4 + 1);
        // An unknown number leaves this slot as it is without a new draw, so the team can end up
        // smaller than wanted.
        if (!GameRes::resFindCreatureData(creature)) continue;
        auto card = std::make_shared<CardData>();
        // The base plus the spire slot gives each drawn card a slot number of its own.
        card->m_slot = kDrawnCardSlotBase + s;
        card->m_cardIndex = creature;
        card->m_star = 1;
        card->m_level = 1;
        card->m_semiPentacle = 1;
        card->m_stamina = 1;
        rival->m_spireCards[s] = card;
        ++members;
    }

    std::shared_ptr<Role> own = logic->getOwnRole();
    // Leaves before the first request, so no battle is half set up.
    if (!own) return;
    own->m_levelOverride = 0;
    // Takes the full rank, not the capped r that sets the rival's strength.
    own->m_spireMarker = m_rank;
    auto select = REQ_SelectRole::create();
    select->role = own;
    // The role is selected first, then the battle is created and then started; each request builds
    // on the one before.
    logic->sentToServer(select);

    const int level = own->m_level;
    // Whole-number arithmetic: level 50 with r = 5 gives 25 + 10 + 5 = 40.
    rival->m_levelOverride = level / 2 + 2 * r + 5;
    // The share of the bonuses below: level 50 with r = 5 gives 0.5 + 0.25 = 0.75, which adds
    // 1500, 150 and 600. They come on top of what the rival already has.
    const float f = static_cast<float>(level) / 100.0f + static_cast<float>(r) / 20.0f;
    rival->m_maxHpAdd = static_cast<int>(static_cast<float>(rival->m_maxHpAdd) + f * 2000.0f);
    rival->m_attackAdd = static_cast<int>(static_cast<float>(rival->m_attackAdd) + f * 200.0f);
    rival->m_apAdd = static_cast<int>(static_cast<float>(rival->m_apAdd) + f * 800.0f);
    // Called after the additions, so that it works with the raised values.
    rival->recover(-1);
    auto create = REQ_CreateBattle::create();
    create->mode = kSpireMode;
    create->opponentRole = rival;
    logic->sentToServer(create);
    auto start = REQ_StartBattle::create();
    start->stageId = 0;
    logic->sentToServer(start);
}

// ---- Layout ----

bool SpirePreScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labCoupon", m_labCoupon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labGold", m_labGold);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDiamond", m_labDiamond);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbm2", m_lbbm2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmRank", m_lbbmRank);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCoupon", m_lbbmCoupon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmForce", m_lbbmForce);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmForce2", m_lbbmForce2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmSpireRule", m_lbbmSpireRule);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmAwardSpire", m_lbbmAwardSpire);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmSpireShop", m_lbbmSpireShop);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmSpireView", m_lbbmSpireView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmExit", m_lbbmExit);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmSpireLaunch", m_lbbmSpireLaunch);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic", m_sprPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnSwitchScrollView", m_btnSwitchScrollView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnSpireLaunch", m_btnSpireLaunch);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "scrollViewSpire", m_scrollViewSpire);
    // "sprPic" without a number is the player's portrait, bound above; "sprPic1" and up are the
    // heads of the tower slots.
    for (int k = 0; k < kSlots; ++k)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprPic" + std::to_string(k + 1)).c_str(), m_heads[k]);
    // Adding 2 to the pointer skips "on", so "onSpireShop" looks for "btnSpireShop".
    for (int i = 0; i < kButtons; ++i)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("btn" + std::string(kHandlers[i] + 2)).c_str(),
                           m_buttons[i]);
    return false;
}

engine::Selector<engine::Ref*> SpirePreScene::resolveControlSelector(engine::Ref*,
                                                                     const std::string& selectorName) {
    if (selectorName == "onSpireRule") return engine::selector(this, &SpirePreScene::onSpireRule);
    if (selectorName == "onAwardSpire") return engine::selector(this, &SpirePreScene::onAwardSpire);
    if (selectorName == "onSpireShop") return engine::selector(this, &SpirePreScene::onSpireShop);
    if (selectorName == "onSpireView") return engine::selector(this, &SpirePreScene::onSpireView);
    // The layout's "onExit" means the exit button, yet the method of that name here is the layer's
    // own leave hook. Binding it instead would run that hook without popping the scene.
    if (selectorName == "onExit") return engine::selector(this, &SpirePreScene::onLeave);
    if (selectorName == "onSwitchScrollView")
        return engine::selector(this, &SpirePreScene::onSwitchScrollView);
    if (selectorName == "onSpireLaunch") return engine::selector(this, &SpirePreScene::onSpireLaunch);
    // An empty selector for names this screen does not handle.
    return {};
}

// Prepares what does not depend on the server: the closed notice box, the fixed texts, the
// portrait and the player's money. The rest waits for the getSpire answer.
void SpirePreScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (OperationNotice* notice = OperationNotice::Load()) {
        m_notice = notice;
        addChild(notice);
        notice->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        notice->setNoticeClose(true);
    }
    // Needed for keyBackClicked() to be called.
    setKeypadEnabled(true);
    setText(m_lbbm2.get(), text("SpirePre2"));
    setText(m_lbbmSpireRule.get(), text("SpirePreRule"));
    setText(m_lbbmSpireShop.get(), text("SpirePreShop"));
    setText(m_lbbmSpireView.get(), text("SpirePreView"));
    setText(m_lbbmExit.get(), text("SpirePreExit"));
    setText(m_lbbmSpireLaunch.get(), text("SpirePreLaunch"));
    setText(m_lbbmForce.get(), text("SpireForce"));
    // These show server values, so they are blanked to keep the layout's own text from appearing
    // before the answer.
    for (engine::LabelBMFont* label :
         {m_lbbmRank.get(), m_lbbmCoupon.get(), m_lbbmForce2.get(), m_lbbmAwardSpire.get()})
        setText(label, "");
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (m_sprPic) {
        // Without a role the portrait for party 0 is requested.
        PopupSupport::showFrame(m_sprPic.get(), ActPortraits::classPortrait(role ? role->m_party : 0));
        m_sprPic->setVisible(true);
    }
    updateConsume();
}
