/*
 * Lets the player draw one or ten cards at three altars and plays the reveal. A press is first
 * checked locally for room, free draws, tickets and currency; it then sends at once or asks for
 * confirmation, and one request at a time goes out. The answer updates counters, money and items,
 * puts the cards into the collection and only then shows them. While cards are revealed, a press
 * on an altar or a mode item just dismisses them, and not before the spell animation has ended.
 * The chosen mode and the pending ticket are the state that ties these steps together.
 */
#include "Client/CardMenu/CardChashaponPage.h"

#include <tinyxml.h>

#include <algorithm>
#include <functional>

#include "Battle/Role.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/Dayly/DaylyManager.h"
#include "Client/ScreenScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/TolerantFormat.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "Model/RandomCardData.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/CallFuncN.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/FadeTo.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/RotateBy.h"
#include "platform/actions/ScaleTo.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/director/Director.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/touch/TouchDispatcher.h"

namespace {

constexpr const char* kSource = "Classes/Client/CardMenu/CardChashaponPage";
constexpr const char* kCardService = "CardService.asmx";
// In the draw's answer 1 means success; the other codes handled there lead to a message.
constexpr int kDone = 1;

// The names must match the layout's member names. Each table feeds one map through bindNamed, and
// the rest of the page looks its nodes up by these names.
const char* const kCaptionNames[] = {"labBMCardCashapon1", "labBMCardCashapon2", "lbbmTitle", "lbbmThemeC",
                                     "lbbmThemeS",         "lbbmThemeG",         "lbbmDescC", "lbbmDescS",
                                     "lbbmDescG",          "lbbmFreeC",          "lbbmFreeS", "lbbmFreeG",
                                     "lbbmCostC",          "lbbmCostS",          "lbbmCostG"};
const char* const kTextNames[] = {"labEnergy", "labGold", "labDiamond"};
const char* const kSpriteNames[] = {
    "sprAltarC", "sprAltarS", "sprAltarG", "sprC",     "sprS",     "sprG",     "sprSparkC", "sprSparkS",
    "sprSparkG", "sprCoreC",  "sprCoreS",  "sprCoreG", "sprDescS", "sprDescG", "sprBack",   "sprBackShine"};
const char* const kButtonNames[] = {"btnCashaponG", "btnCashaponS", "btnCashaponC"};

// Copper, silver, golden: the letter of their members and their ticket item.
struct Altar {
    int ticket;
    const char* letter;
    int item;
};
// One row per altar, so that code can loop over them: ticket id 3 goes with letter C and item 12.
// The letter completes member names, as in "lbbmFree" + "C".
const Altar kAltars[] = {{3, "C", 12}, {2, "S", 11}, {1, "G", 10}};

int ticketItem(int ticketId) {
    for (const Altar& altar : kAltars) {
        if (altar.ticket == ticketId) return altar.item;
    }
    // An id outside the table has no ticket item.
    return 0;
}

std::string uiText(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

void playEffect(const char* sound) {
    engine::Audio::getInstance()->playEffect(sound);
}

std::shared_ptr<Role> localRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

// Without a role or its items this counts as none held.
int held(int item) {
    std::shared_ptr<Role> role = localRole();
    return role && role->m_items ? role->m_items->findItemNum(item) : 0;
}

// Uses find and not the index operator, so asking for a name that was not bound gives null and
// adds no empty entry.
template <class T>
T* named(const std::map<std::string, engine::RefPtr<T>>& slots, const std::string& name) {
    auto found = slots.find(name);
    return found != slots.end() ? found->second.get() : nullptr;
}

// The map entry is created only when the member's name is in the table. False tells assignMember
// to try the next table.
template <class T, size_t N>
bool bindNamed(const char* const (&names)[N], std::map<std::string, engine::RefPtr<T>>& slots,
               const std::string& memberName, engine::Node* node, int line) {
    for (const char* name : names) {
        if (memberName != name) continue;
        engine::bindMember(memberName, name, node, slots[name], kSource, "assignMember", line);
        return true;
    }
    return false;
}

// A picture named by a UI key when the table has one, else by itself.
engine::SpriteFrame* modeFrame(const char* name) {
    return findFrame(GameRes::resGetUIMessage(name, true));
}

// The Card elements of a nested card document, in order.
std::vector<std::shared_ptr<CardData>> cardsOf(const TiXmlElement* root, const char* child,
                                               TiXmlDocument& doc) {
    // Stays empty when the nested document is missing, which callers take as nothing drawn. The
    // records are filled by import, one for each Card element.
    std::vector<std::shared_ptr<CardData>> cards;
    const TiXmlElement* cardRoot = WebAnswer::nested(root, child, doc);
    if (!cardRoot) return cards;
    // Accepts both forms of answer: a single Card as the root, or a root that holds a list of
    // them.
    const TiXmlElement* first =
        cardRoot->ValueStr() == "Card" ? cardRoot : cardRoot->FirstChildElement("Card");
    for (const TiXmlElement* element = first; element; element = element->NextSiblingElement("Card")) {
        auto card = std::make_shared<CardData>();
        card->import(element);
        cards.push_back(card);
    }
    return cards;
}

}  // namespace

CardChashaponPage* CardChashaponPage::create() {
    return engine::create<CardChashaponPage>();
}

// The revealed widgets go with the page's children; only their timelines
// are detached here.
CardChashaponPage::~CardChashaponPage() {
    if (m_newCard) m_newCard->setAnimationManager(nullptr);
    for (const auto& card : m_newCards) card->setAnimationManager(nullptr);
}

CardChashaponPage* CardChashaponPage::Load() {
    return engine::LayoutReader::read<CardChashaponPage>("CardCashapon");
}

engine::Scene* CardChashaponPage::scene(CardMenuScene* owner) {
    CardChashaponPage* page = Load();
    // The menu may be null, so the other methods test m_owner before using it.
    if (page) page->m_owner = owner;
    return screenScene(page);
}

bool CardChashaponPage::init() {
    if (!engine::Layer::init()) return false;
    return true;
}

engine::Node* CardChashaponPage::getMember(const std::string& name) const {
    // The first map that knows the name wins; the result is null when none does.
    if (engine::Node* node = named(m_captions, name)) return node;
    if (engine::Node* node = named(m_texts, name)) return node;
    if (engine::Node* node = named(m_sprites, name)) return node;
    return named(m_buttons, name);
}

engine::LabelBMFont* CardChashaponPage::getCaption(const std::string& name) const {
    return named(m_captions, name);
}

engine::ControlButton* CardChashaponPage::getAltarButton(int ticketId) const {
    switch (ticketId) {
        case kGoldenTicket:
            return named(m_buttons, "btnCashaponG");
        case kSilverTicket:
            return named(m_buttons, "btnCashaponS");
        case kCopperTicket:
            return named(m_buttons, "btnCashaponC");
        default:
            return nullptr;
    }
}

// ---- The page's frame ----

void CardChashaponPage::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // Runs once the layout's members are bound: sets the captions, starts the endless animations
    // and puts the page into one-card mode.
    const struct {
        const char* member;
        const char* key;
    } captions[] = {{"labBMCardCashapon1", "CardCashapon1"}, {"labBMCardCashapon2", "CardCashapon2"},
                    {"lbbmTitle", "CardCashapon3"},          {"lbbmThemeC", "CardCashapon4"},
                    {"lbbmThemeS", "CardCashapon5"},         {"lbbmThemeG", "CardCashapon6"},
                    {"lbbmDescC", "CardCashapon7"},          {"lbbmDescS", "CardCashapon8"},
                    {"lbbmDescG", "CardCashapon9"}};
    for (const auto& caption : captions) {
        if (engine::LabelBMFont* label = getCaption(caption.member)) label->setString(uiText(caption.key));
    }
    if (engine::Sprite* shine = named(m_sprites, "sprBackShine"))
        shine->runAction(engine::RepeatForever::create(engine::RotateBy::create(30, 360)));
    m_pendingTicket = kNoTicket;
    refreshCounts();
    // The mode has to be set before TurnType, which chooses pictures, costs and hints by it.
    m_mode = kOneCard;
    if (m_turn1) m_turn1->selected();
    if (m_turn10) m_turn10->unselected();
    // Full opacity marks the chosen mode's caption and 120 the other one, as in onTurn.
    if (engine::LabelBMFont* label = getCaption("labBMCardCashapon1")) label->setOpacity(255);
    if (engine::LabelBMFont* label = getCaption("labBMCardCashapon2")) label->setOpacity(120);
    TurnType();
    const struct {
        const char* letter;
        float rise;
    } bobs[] = {{"C", 1.5f}, {"S", 2.0f}, {"G", 2.5f}};
    for (const auto& bob : bobs) {
        const std::string letter = bob.letter;
        if (engine::Sprite* spark = named(m_sprites, "sprSpark" + letter))
            spark->runAction(engine::RepeatForever::create(engine::RotateBy::create(10, 360)));
        if (engine::Sprite* body = named(m_sprites, "spr" + letter)) {
            // The four moves add up to zero (+5, -5, -5, +5), so the picture does not drift
            // however often they repeat. The rise differs for each altar: one round takes 7
            // seconds for C, 8 for S and 9 for G, which keeps them out of step.
            body->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::MoveBy::create(bob.rise, engine::Point(0, 5)),
                                         engine::MoveBy::create(bob.rise, engine::Point(0, -5)),
                                         engine::MoveBy::create(2, engine::Point(0, -5)),
                                         engine::MoveBy::create(2, engine::Point(0, 5)))));
        }
    }
    for (const char* name : {"sprDescS", "sprDescG"}) {
        if (engine::Sprite* hint = named(m_sprites, name)) {
            // The same value the fade ends on, so the 3-second pulse repeats without a jump.
            hint->setOpacity(75);
            hint->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::FadeTo::create(1.5f, 255), engine::FadeTo::create(1.5f, 75))));
        }
    }
    // Hidden until startBackdrop shows them. The visibility of sprBack is also what update goes by
    // when it adds particles.
    for (const char* name : {"sprBack", "sprBackShine"}) {
        if (engine::Sprite* sprite = named(m_sprites, name)) sprite->setVisible(false);
    }
}

void CardChashaponPage::onEnter() {
    engine::Layer::onEnter();
    // Paired with removeDelegate in onExit, as scheduleUpdate is with unscheduleUpdate.
    engine::TouchDispatcher::getInstance()->addTargetedDelegate(this, kTouchPriority, true);
    scheduleUpdate();
    const int step = Tutorial::getTutorialStep();
    // Moves the tutorial from 45 to 46 or from 60 to 61, the two steps that onUpdateCashaponRecord
    // looks for after a draw.
    if (step == 45 || step == 60) Tutorial::onSetTutorial(this, step + 1);
}

void CardChashaponPage::onExit() {
    unscheduleUpdate();
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::CardMenu, false);
    engine::TouchDispatcher::getInstance()->removeDelegate(this);
    engine::Layer::onExit();
}

// The page claims no touch: a touch that begins while cards are revealed
// dismisses them.
bool CardChashaponPage::onTouchBegan(engine::Touch*) {
    if (revealed()) touchRemoveNewCard();
    return false;
}

// Writes the ticket counts and the role's money into the labels. Called again after each
// successful draw, since the labels do not follow the values by themselves. Without a role the
// ticket counts read 0 and the money labels keep their text.
void CardChashaponPage::refreshCounts() {
    for (const Altar& altar : kAltars) {
        if (engine::LabelBMFont* label = getCaption(std::string("lbbmFree") + altar.letter))
            label->setString(uiText("CardCashapon12") + std::to_string(held(altar.item)));
    }
    std::shared_ptr<Role> role = localRole();
    if (!role) return;
    const struct {
        const char* member;
        int value;
    } money[] = {{"labEnergy", role->m_enegy}, {"labGold", role->m_money}, {"labDiamond", role->m_diamond}};
    for (const auto& entry : money) {
        if (engine::LabelTTF* label = named(m_texts, entry.member))
            label->setString(std::to_string(entry.value));
    }
}

// Redraws whatever depends on the mode. It is also called after a one-card draw, because the
// golden hint depends on counters the answer may have changed.
void CardChashaponPage::TurnType() {
    const bool one = m_mode == kOneCard;
    for (const char* letter : {"C", "S", "G"}) {
        if (engine::Sprite* circle = named(m_sprites, std::string("sprAltar") + letter)) {
            // A picture that cannot be found leaves the present one in place.
            if (engine::SpriteFrame* frame =
                    modeFrame(one ? "3zh_zhaohuanzhendan.png" : "3zh_zhaohuanzhenlian.png"))
                circle->setDisplayFrame(frame);
        }
        if (engine::Sprite* stone = named(m_sprites, std::string("sprCore") + letter)) {
            if (engine::SpriteFrame* frame =
                    modeFrame(one ? "3zh_zhaohuanshidan.png" : "3zh_zhaohuanshilian.png"))
                stone->setDisplayFrame(frame);
        }
    }
    engine::Sprite* silverHint = named(m_sprites, "sprDescS");
    engine::Sprite* goldenHint = named(m_sprites, "sprDescG");
    if (silverHint) silverHint->setVisible(!one);
    if (goldenHint) {
        if (engine::SpriteFrame* frame = modeFrame(one ? "shoucizuanshizhaohuanzi.png" : "songchengka.png"))
            goldenHint->setDisplayFrame(frame);
        goldenHint->setVisible(true);
    }
    // These are only the texts shown; the price OnCashapon checks comes from the random-card
    // record.
    const char* const costs[] = {one ? "1000" : "10000", one ? "100" : "1000", one ? "300" : "3000"};
    const char* const letters[] = {"C", "S", "G"};
    for (int altar = 0; altar < 3; ++altar) {
        if (engine::LabelBMFont* cost = getCaption(std::string("lbbmCost") + letters[altar]))
            cost->setString(costs[altar]);
    }
    // In one-card mode the golden hint appears only while the first-gold counter is 0 and no
    // golden draw is free. A free-draw value of 100 or more therefore hides it.
    if (one && goldenHint) {
        std::shared_ptr<ClientLogic> logic = DC();
        goldenHint->setVisible(logic && logic->getFirstGoldCashapon() == 0 && logic->getFreeCashapon() <= 99);
    }
}

// ---- Drawing ----

void CardChashaponPage::altarPressed(int ticketId) {
    // The press that dismisses a reveal does not draw as well; it takes a second one.
    if (revealed()) {
        touchRemoveNewCard();
        return;
    }
    playEffect(kButtonSound);
    OnCashapon(ticketId);
}

void CardChashaponPage::onCashaponGolden(engine::Ref*) {
    altarPressed(kGoldenTicket);
}

void CardChashaponPage::onCashaponSliver(engine::Ref*) {
    altarPressed(kSilverTicket);
}

void CardChashaponPage::onCashaponCopper(engine::Ref*) {
    altarPressed(kCopperTicket);
}

void CardChashaponPage::showBox(const std::string& key) {
    MessageBox2::onSetMessage(uiText(key), this, false, "", nullptr);
}

void CardChashaponPage::showDiamondsShort() {
    MessageBox3::onSetMessage(uiText("DiamendNotEnough"), this, false,
                              engine::CallFunc::create(this, &CardChashaponPage::onMessageOk2), "", false);
}

void CardChashaponPage::confirm(const std::string& cost, const std::string& mode, int ticketId) {
    // Kept in a member because the box's callback takes no argument; onMessageOk reads it from
    // there.
    m_pendingTicket = ticketId;
    MessageBox3::onSetMessage(tolerantFormat(uiText("CashaponString"), cost, mode), this, false,
                              engine::CallFunc::create(this, &CardChashaponPage::onMessageOk), "", false);
}

void CardChashaponPage::sendNow(int ticketId) {
    // Sends without asking, then clears the ticket so that no earlier confirmation stays pending.
    updateCashapon(ticketId);
    m_pendingTicket = kNoTicket;
}

// Decides locally whether a draw can go ahead, in a fixed order: bag room, price record, then free
// draws and tickets, and currency last. Draws covered by free draws or tickets and all copper
// draws are sent at once; those that cost diamonds are confirmed first. The answer can still
// refuse for the same reasons.
void CardChashaponPage::OnCashapon(int ticketId) {
    removeNewCards();
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = localRole();
    if (!logic || !role || !logic->GetCardManager()) return;
    const int owned = static_cast<int>(logic->GetCardManager()->getCards().size());
    const int extension = logic->getBagExtend();
    // One card needs one free place and ten cards need ten. With no extension the last accepted
    // counts are kBaseCards - 1 and kBaseCards - 10, each of which fills the bag exactly.
    if ((m_mode == kOneCard && owned > kBaseCards - 1 + extension) ||
        (m_mode == kTenCards && owned > kBaseCards - 11 + extension)) {
        showBox("CardBagFull");
        return;
    }
    std::shared_ptr<RandomCardData> record = CardManager::FindRandomCardData(ticketId);
    if (!record) {
        engine::log("cashapon: no random-card record %d", ticketId);
        showBox("TaskDoneError-1");
        return;
    }
    const int free = logic->getFreeCashapon();
    const int tickets = held(ticketItem(ticketId));
    // Widened to 64 bits, so that multiplying by the number of cards below cannot overflow an int.
    const long long price = record->m_spendCurrencyNum;
    const long long diamonds = role->m_diamond;
    const long long gold = role->m_money;
    if (m_mode == kOneCard) {
        if (ticketId == kCopperTicket) {
            // The free draws are packed into one decimal number: units for copper, tens for
            // silver, hundreds and above for golden. With 120, copper has none because 120 % 10 is
            // 0.
            if (free % 10 > 0 || tickets >= 1 || gold >= price) {
                sendNow(ticketId);
            } else {
                showBox("EquipmentUpdateError2");
            }
            return;
        }
        // With 120, silver has a free draw because 120 % 100 is 20, and golden because 120 is
        // above 99. With 105 golden is free but silver is not, as 5 is not above 9.
        const bool freeDraw = ticketId == kSilverTicket ? free % 100 > 9 : free > 99;
        if (freeDraw || tickets >= 1) {
            sendNow(ticketId);
        } else if (diamonds < price) {
            showDiamondsShort();
        } else {
            // Reached with no free draw and no ticket but enough diamonds, so the player is asked
            // about the full price.
            confirm(std::to_string(price) + " " + uiText("Diamond"), uiText("CashaponSingle"), ticketId);
        }
        return;
    }
    if (ticketId == kCopperTicket) {
        // Tickets pay for part of the ten and gold for the rest: with 4 tickets and a price of
        // 100, 600 gold is enough. Free draws are not considered for ten cards.
        if (tickets >= 10 || gold >= (10 - tickets) * price) {
            sendNow(ticketId);
        } else {
            showBox("EquipmentUpdateError2");
        }
        return;
    }
    if (tickets >= 10) {
        sendNow(ticketId);
        return;
    }
    long long perCard = price;
    // The VIP price applies only to golden ten-card draws and only above the given level; a single
    // golden draw keeps the record's price.
    if (ticketId == kGoldenTicket && logic->getDaylyManager() &&
        logic->getDaylyManager()->m_vip > kVipPriceLevel)
        perCard = kVipGoldenPrice;
    // Here tickets is below 10, so at least one card is paid for: with 3 tickets the cost is 7
    // times perCard.
    const long long cost = (10 - tickets) * perCard;
    if (diamonds < cost) {
        showDiamondsShort();
        return;
    }
    std::string text;
    // Without tickets the text names the whole price; otherwise it names the tickets to be used
    // and the diamonds for the rest.
    if (tickets == 0) {
        text = std::to_string(10 * perCard) + " " + uiText("Diamond");
    } else {
        text = std::to_string(tickets) + uiText("Piece") +
               uiText(ticketId == kGoldenTicket ? "Golden" : "Sliver") + uiText("CashaponTicket") +
               uiText("And") + std::to_string(cost) + uiText("Diamond");
    }
    confirm(text, uiText("Cashapon10"), ticketId);
}

void CardChashaponPage::onMessageOk() {
    // The ticket is cleared before sending, so a repeated callback finds none and does not draw a
    // second time.
    if (m_pendingTicket == kNoTicket) return;
    const int ticket = m_pendingTicket;
    m_pendingTicket = kNoTicket;
    updateCashapon(ticket);
}

// The card menu goes back to its previous tab first, as closing does, so
// that it shows a page when the shop returns to it.
void CardChashaponPage::onMessageOk2() {
    if (m_owner) m_owner->backToLastPage();
    engine::Director::getInstance()->replaceScene(ShopScene::scene());
}

void CardChashaponPage::updateCashapon(int ticketId) {
    std::shared_ptr<ClientLogic> logic = DC();
    // A draw asked for while another is on its way is dropped; the flag is cleared as soon as the
    // answer comes in.
    if (!logic || m_requestOut) return;
    m_requestOut = true;
    WebRequest(WebRequest::Host::Game, kCardService, "cashapon")
        .field("uid", logic->getUserId())
        .field("ticketId", ticketId)
        .field("type", m_mode)
        .overlay(this, nullptr, false)
        .send(this, &CardChashaponPage::onUpdateCashaponRecord);
}

// Applies a draw's answer. The order matters: counters and money come first, then the cards enter
// the collection, and after that the reveal, the menu's list and the tutorial follow, each working
// on the updated state.
void CardChashaponPage::onUpdateCashaponRecord(WebAnswer& answer) {
    // Cleared before any return below, so that a failed answer still allows another draw.
    m_requestOut = false;
    if (!answer.readable()) return;
    answer.closeOverlay(true);
    const TiXmlElement* root = answer.root();
    // An answer without a result text ends here with no message.
    if (!WebAnswer::hasText(root->FirstChildElement("result"))) return;
    const int result = WebAnswer::childInt(root, "result");
    // Only success goes on. Codes 2, 3 and 4 repeat the local checks for a full bag, diamonds and
    // gold; any other code gets the general error.
    switch (result) {
        case kDone:
            break;
        case 2:
            showBox("CardBagFull");
            return;
        case 3:
            showDiamondsShort();
            return;
        case 4:
            showBox("EquipmentUpdateError2");
            return;
        default:
            showBox("TaskDoneError-1");
            return;
    }
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = localRole();
    if (!logic || !role) return;
    int value = 0;
    // The test tells whether the field is there, so a missing one keeps the old value instead of
    // becoming 0.
    if (WebAnswer::childInt(root, "freeCashapon", value)) logic->setFreeCashapon(value);
    if (WebAnswer::childInt(root, "firstGoldCashapon", value)) logic->setFirstGoldCashapon(value);
    // The free draws and the first-gold counter just read decide whether the golden hint shows in
    // this mode.
    if (m_mode == kOneCard) TurnType();
    int item = 0;
    int count = 0;
    // Needs both the item and its count. The count replaces the old one, so 0 is valid and means
    // the last ticket was used; a negative one is ignored.
    if (WebAnswer::childInt(root, "item", item) && WebAnswer::childInt(root, "itemNum", count) &&
        count >= 0 && role->m_items)
        role->m_items->SetItemNum(item, count);
    if (WebAnswer::childInt(root, "gold", value)) role->m_money = value;
    if (WebAnswer::childInt(root, "diamond", value)) role->m_diamond = value;
    refreshCounts();
    if (m_owner) m_owner->UpdateMoney();

    TiXmlDocument drawn;
    const std::vector<std::shared_ptr<CardData>> cards = cardsOf(root, "cardR", drawn);
    const std::shared_ptr<CardManager>& collection = logic->GetCardManager();
    if (!cards.empty() && collection) {
        // All cards are stored before any is shown, so the collection is complete even if the
        // player leaves during the animation.
        for (const auto& card : cards) collection->AddLocalCard(card);
        if (m_mode == kOneCard) {
            showNewCard(cards.front());
        } else {
            showNew10Card(cards);
        }
    }
    const int type = WebAnswer::childInt(root, "cashaponType");
    if (type == 1 || type == 2) {
        TiXmlDocument bonusDoc;
        const std::vector<std::shared_ptr<CardData>> bonus = cardsOf(root, "cardRBonus", bonusDoc);
        if (!bonus.empty() && collection) {
            // In the collection at once, so that no way off the page loses
            // it; the dismissal only reveals it.
            collection->AddLocalCard(bonus.front());
            // Held back for a later reveal only in ten-card mode. In one-card mode the bonus goes
            // into the collection without being shown.
            m_bonus = m_mode == kTenCards ? bonus.front() : nullptr;
        }
    }
    if (m_owner && (!cards.empty() || m_bonus)) m_owner->GetLocalCards();
    const int step = Tutorial::getTutorialStep();
    // At step 46 the first drawn card is also equipped. The answer's element is parsed again for
    // this, because tutorialAutoEquip reads the slot from XML and not from a CardData.
    if (step == 46) {
        TiXmlDocument again;
        const TiXmlElement* cardRoot = WebAnswer::nested(root, "cardR", again);
        const TiXmlElement* first =
            cardRoot && cardRoot->ValueStr() != "Card" ? cardRoot->FirstChildElement("Card") : cardRoot;
        if (first) tutorialAutoEquip(first);
        Tutorial::onSetTutorial(getParent(), 47);
    } else if (step == 61) {
        Tutorial::onSetTutorial(getParent(), 62);
    }
}

// ---- Reveals ----

CreatureCard* CardChashaponPage::addCardWidget(const std::shared_ptr<CardData>& card,
                                               const engine::Point& at) {
    CreatureCard* widget = CardManager::CreateCreCardByData(card, false, false);
    if (!widget) return nullptr;
    widget->setPosition(at);
    // Starts at scale 0, so the card stays unseen until the caller's delayed action enlarges it.
    widget->setScale(0);
    addChild(widget, kCardZOrder);
    return widget;
}

void CardChashaponPage::startBackdrop() {
    engine::Sprite* back = named(m_sprites, "sprBack");
    if (!back) return;
    // Drops a delayed show still waiting from an earlier reveal before starting a new one.
    back->stopAllActions();
    back->runAction(
        engine::Sequence::create(engine::DelayTime::create(kRevealDelay),
                                 engine::CallFunc::create(engine::Selector<>(std::function<void()>([this] {
                                     // Runs after kRevealDelay, the moment at which the first card
                                     // starts to grow.
                                     playEffect(kRevealSound);
                                     for (const char* name : {"sprBack", "sprBackShine"}) {
                                         if (engine::Sprite* sprite = named(m_sprites, name))
                                             sprite->setVisible(true);
                                     }
                                 })))));
}

void CardChashaponPage::showNewCard(const std::shared_ptr<CardData>& card) {
    const engine::Size& size = getContentSize();
    CreatureCard* widget = addCardWidget(card, engine::Point(size.width / 2, size.height / 2));
    startBackdrop();
    showAminitation();
    if (!widget) return;
    // Remembered so that revealed() and removeNewCards can find it; the page itself holds the
    // widget as a child.
    m_newCard = widget;
    widget->runAction(engine::Sequence::create(engine::DelayTime::create(kRevealDelay),
                                               engine::ScaleTo::create(0.15f, 1.2f)));
    if (engine::Sprite* board = widget->getColorBoard()) {
        // A short flash over the card: it starts 0.1 seconds after the growth, rises to opacity
        // 200 and fades out.
        board->runAction(engine::Sequence::create(engine::DelayTime::create(kRevealDelay + 0.1f),
                                                  engine::FadeTo::create(0.15f, 200),
                                                  engine::FadeTo::create(0.15f, 0)));
    }
}

void CardChashaponPage::showNew10Card(const std::vector<std::shared_ptr<CardData>>& cards) {
    startBackdrop();
    showAminitation();
    const engine::Size& size = getContentSize();
    // The grid below has ten places, so further cards are stored but not shown.
    const int shown = std::min<int>(static_cast<int>(cards.size()), 10);
    for (int i = 0; i < shown; ++i) {
        // Two rows of five, 100 apart across and 150 apart down. Card 0 is at centre -200, +120;
        // card 7 has column 2 and row 1, which gives centre +0, -30. The inner casts drop
        // fractions, so cards sit on whole coordinates.
        const engine::Point at(static_cast<float>(static_cast<int>(size.width / 2 - 200 + (i % 5) * 100)),
                               static_cast<float>(static_cast<int>(size.height / 2 + 120 - (i / 5) * 150)));
        CreatureCard* widget = addCardWidget(cards[i], at);
        if (!widget) continue;
        // Each card starts 0.1 seconds after the one before, the tenth 0.9 seconds after the
        // first. It grows to full size and settles at 0.8.
        widget->runAction(engine::Sequence::create(engine::DelayTime::create(kRevealDelay + 0.1f * i),
                                                   engine::ScaleTo::create(0.3f, 1.0f),
                                                   engine::ScaleTo::create(0.15f, 0.8f)));
        if (engine::Sprite* board = widget->getColorBoard()) {
            // The extra 0.3 seconds is the card's growing time, so the flash begins when it
            // reaches full size.
            board->runAction(engine::Sequence::create(
                engine::DelayTime::create(kRevealDelay + 0.3f + 0.1f * i), engine::FadeTo::create(0.15f, 200),
                engine::FadeTo::create(0.15f, 0)));
        }
        m_newCards.emplace_back(widget);
    }
}

// Plays the spell over the cards and queues it in m_spells. While that queue is not empty,
// touchRemoveNewCard does nothing, so the reveal cannot be cut short.
void CardChashaponPage::showAminitation() {
    engine::Node* spell = engine::LayoutReader::create()->readNodeGraphFromFile("spell");
    if (!spell) return;
    const engine::Size& size = getContentSize();
    spell->setPosition(size.width / 2, size.height / 2);
    addChild(spell, kCardZOrder + 1);
    m_spells.emplace_back(spell);
    if (engine::AnimationManager* timeline = engine::AnimationManager::ofNode(spell)) {
        timeline->setAnimationCompletedCallback(this, &CardChashaponPage::finishAni);
    } else {
        // Without a timeline no completion would arrive, and the queue would block the dismissal
        // for good, so the spell is ended at once.
        finishAni();
    }
}

void CardChashaponPage::finishAni() {
    if (m_spells.empty()) return;
    // Takes the oldest spell. This reference keeps the node alive after it leaves the queue and
    // until it has been removed from its parent.
    engine::RefPtr<engine::Node> spell = m_spells.front();
    m_spells.pop_front();
    if (engine::AnimationManager* timeline = engine::AnimationManager::ofNode(spell.get()))
        timeline->clearAnimationCompletedCallback();
    if (spell->getParent()) spell->removeFromParentAndCleanup(true);
}

void CardChashaponPage::removeNewCards() {
    // The timeline is detached first, as in the destructor; the parent is tested because a widget
    // may already have been taken off the page.
    auto drop = [](CreatureCard* card) {
        card->setAnimationManager(nullptr);
        if (card->getParent()) card->removeFromParentAndCleanup(true);
    };
    if (m_newCard) drop(m_newCard.get());
    m_newCard = nullptr;
    for (const auto& card : m_newCards) drop(card.get());
    m_newCards.clear();
}

// Dismisses the cards on show. After a ten-card draw with a bonus, the first touch replaces the
// ten with the bonus card and the next one clears the page.
void CardChashaponPage::touchRemoveNewCard() {
    if (!m_spells.empty()) return;
    if (m_mode == kTenCards && m_bonus && !m_newCards.empty()) {
        removeNewCards();
        std::shared_ptr<CardData> bonus = m_bonus;
        // Cleared before the bonus is shown, so that the next touch takes the other branch.
        m_bonus = nullptr;
        showNewCard(bonus);
        if (m_owner) m_owner->GetLocalCards();
    } else {
        removeNewCards();
    }
    // When the bonus card has just been put up, the backdrop stays for it.
    if (revealed()) return;
    for (const char* name : {"sprBack", "sprBackShine"}) {
        if (engine::Sprite* sprite = named(m_sprites, name)) sprite->setVisible(false);
    }
}

void CardChashaponPage::update(float dt) {
    engine::Sprite* back = named(m_sprites, "sprBack");
    // The timer advances only while the backdrop is visible, so particles come with a reveal and
    // stop with it.
    if (!back || !back->isVisible()) return;
    m_particleTimer += dt;
    if (m_particleTimer <= kParticleSeconds) return;
    m_particleTimer = 0;
    addParticle();
}

void CardChashaponPage::addParticle() {
    engine::Sprite* back = named(m_sprites, "sprBack");
    engine::Sprite* particle = engine::Sprite::create(kParticle);
    if (!back || !particle) return;
    // Places the particle in a 960 by 640 area of the backdrop, with a starting scale from 0 to
    // 0.49.
    const long x = engine::Random::next() % 960;
    const long y = engine::Random::next() % 640;
    const float scale = static_cast<float>(engine::Random::next() % 50) / 100;
    particle->setPosition(static_cast<float>(x), static_cast<float>(y));
    particle->setScale(scale);
    particle->setOpacity(0);
    back->addChild(particle);
    // Fading in and out takes 0.8 seconds each, just as long as the 1.6 seconds of growth beside
    // it. The particle then removes itself, so they do not pile up on the backdrop.
    particle->runAction(engine::Spawn::create(
        engine::Sequence::create(
            engine::FadeTo::create(0.8f, 255), engine::FadeTo::create(0.8f, 0),
            engine::CallFuncN::create(engine::Selector<engine::Node*>(std::function<void(engine::Node*)>(
                [](engine::Node* node) { node->removeFromParentAndCleanup(true); })))),
        engine::ScaleTo::create(1.6f, scale + 1)));
}

// ---- Modes, tutorial and closing ----

void CardChashaponPage::onTurn(engine::Ref* sender) {
    if (revealed()) {
        touchRemoveNewCard();
        return;
    }
    playEffect(kModeSound);
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    // The tag of the pressed item is the mode itself, and it is later sent as the draw's type.
    const int tag = item ? item->getTag() : 0;
    const bool one = tag == kOneCard;
    // Both items are set on each press, even when the mode stays the same, so the pair keeps
    // showing one chosen item.
    if (m_turn1) one ? m_turn1->selected() : m_turn1->unselected();
    if (m_turn10) one ? m_turn10->unselected() : m_turn10->selected();
    if (engine::LabelBMFont* label = getCaption("labBMCardCashapon1")) label->setOpacity(one ? 255 : 120);
    if (engine::LabelBMFont* label = getCaption("labBMCardCashapon2")) label->setOpacity(one ? 120 : 255);
    // Pressing the current mode again needs no redraw.
    if (tag != m_mode) {
        m_mode = tag;
        TurnType();
    }
}

// Equips the drawn card for the tutorial by sending it as the first of four cards and -1 for the
// others. Without a slot attribute nothing is sent.
void CardChashaponPage::tutorialAutoEquip(const TiXmlElement* card) {
    int slot = -1;
    if (card) card->QueryIntAttribute("slot", &slot);
    std::shared_ptr<ClientLogic> logic = DC();
    if (slot == -1 || !logic) return;
    WebRequest(WebRequest::Host::Game, kCardService, "equipCard")
        .field("uid", logic->getUserId())
        .field("cardSlot1", slot)
        .field("cardSlot2", -1)
        .field("cardSlot3", -1)
        .field("cardSlot4", -1)
        .overlay(this, nullptr, false)
        .send(this, &CardChashaponPage::tutorialAutoEquipResult);
}

void CardChashaponPage::tutorialAutoEquipResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    answer.closeOverlay(true);
    const TiXmlElement* root = answer.root();
    const int result = WebAnswer::childInt(root, "result");
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = localRole();
    // The local deck follows the answer and not the request: card1 to card4 give the slots for
    // deck positions 0 to 3, each looked up in the collection. The drawn card is found there
    // because it was added before the request went out.
    if (result == 1 && logic && role && logic->GetCardManager()) {
        for (int i = 1; i <= 4; ++i) {
            const int slot = WebAnswer::childInt(root, ("card" + std::to_string(i)).c_str());
            role->SetEquipCard(i - 1, logic->GetCardManager()->FindLocalCard(slot));
        }
    } else if (result == -1) {
        showBox("TaskDoneError-1");
    } else if (result == -2) {
        showBox("OverLeadership");
    }
}

void CardChashaponPage::onClose(engine::Ref*) {
    // The menu changes its tab before the scene is popped, so it is ready when it appears again.
    if (m_owner) m_owner->backToLastPage();
    playEffect(kButtonSound);
    engine::Director::getInstance()->popScene();
}

bool CardChashaponPage::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    // The two mode items have their own members; all other names are tried against the four tables
    // in turn. False means that no table knows the name.
    ENGINE_BIND_MEMBER(kSource, memberName, node, "turn_1", m_turn1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "turn_10", m_turn10);
    if (bindNamed(kCaptionNames, m_captions, memberName, node, __LINE__)) return true;
    if (bindNamed(kTextNames, m_texts, memberName, node, __LINE__)) return true;
    if (bindNamed(kSpriteNames, m_sprites, memberName, node, __LINE__)) return true;
    return bindNamed(kButtonNames, m_buttons, memberName, node, __LINE__);
}

engine::Selector<engine::Ref*> CardChashaponPage::resolveControlSelector(engine::Ref*,
                                                                         const std::string& selectorName) {
    // The names are those used in the layout and must match it exactly, "onCashaponSliver"
    // included. An unknown one gives an empty selector.
    if (selectorName == "onClose") return engine::selector(this, &CardChashaponPage::onClose);
    if (selectorName == "onCashaponGolden")
        return engine::selector(this, &CardChashaponPage::onCashaponGolden);
    if (selectorName == "onCashaponSliver")
        return engine::selector(this, &CardChashaponPage::onCashaponSliver);
    if (selectorName == "onCashaponCopper")
        return engine::selector(this, &CardChashaponPage::onCashaponCopper);
    return {};
}

engine::Selector<engine::Ref*> CardChashaponPage::resolveMenuItemSelector(engine::Ref*,
                                                                          const std::string& selectorName) {
    if (selectorName == "turnType") return engine::selector(this, &CardChashaponPage::onTurn);
    return {};
}
