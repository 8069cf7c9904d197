/*
 * Runs the training screen: cards are dragged from a strip into places, a free or paid training is
 * started, and its progress, raid loss and result are shown. Requests go out by button or on load,
 * and each answer handler updates the role, the places and the buttons, then rebuilds the strip.
 * The chosen card slots live in the client logic's training record, not in the screen, with -1 for
 * an empty place. Whether cards may be moved is read from the visibility of the start button, so
 * showState must run before the strip is rebuilt or its marks are set.
 */
#include "Client/CultivateScene/CultivateScene.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "Battle/Role.h"
#include "Client/ActScene/ActPortraits.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardStoreView.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/CultivateScene/CultivateBar.h"
#include "Client/CultivateScene/LootScene.h"
#include "Client/ScreenScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"
#include "platform/actions/CallFunc.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/Touch.h"
#include "platform/touch/TouchDispatcher.h"

namespace {

constexpr const char* kSource = "Classes/Client/CultivateScene/CultivateScene";
constexpr const char* kService = "CardService.asmx";
constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
constexpr const char* kDragSound = "soundeff/soundeff_0021.mp3";
constexpr const char* kBoughtSound = "soundeff/soundeff_0008.mp3";
constexpr const char* kLevelUpSound = "soundeff/soundeff_0005.mp3";
constexpr const char* kRunningStamp = "ul_yinzhang3.png";
constexpr const char* kDoneStamp = "ul_yinzhang6.png";
constexpr const char* kBoughtEffect = "effect/upgradeEquipment.plist";
constexpr int kOk = 0;
// Result code with its own meaning in the purchase answer alone; the start and finish answers use
// 1 for other refusals, each with its own hint.
constexpr int kNoDiamonds = 1;
// Cards a bag holds before the role's extension is added; with an extension of 10 the counter
// reads for instance "12/60".
constexpr int kBaseCapacity = 50;
// The two kinds are sent as the "type" field and come back in the answers under the same name, so
// these values are part of the exchange with the service. Any other type yields totals of 0.
constexpr int kFree = 1;
constexpr int kPaid = 2;
constexpr engine::Color3B kPlain{255, 255, 255};
constexpr engine::Color3B kBusy{50, 50, 50};

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// These small helpers accept null, so a label, sprite or button that the layout did not bind is
// skipped instead of crashing the screen.
void setText(engine::LabelBMFont* label, const std::string& value) {
    if (label) label->setString(value);
}

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Visibility and enabling change together, so a hidden button cannot be pressed and a shown one
// always can.
void offer(engine::ControlButton* button, bool on) {
    if (!button) return;
    button->setVisible(on);
    button->setEnabled(on);
}

// A balance of the answer replaces the role's only when it is there and a
// number.
void readBalance(const TiXmlElement* root, const char* name, int& balance) {
    // Text that is missing, has trailing characters or does not fit an int leaves the balance as
    // it was: "120" sets 120, "12a" changes nothing. The empty check is needed because strtol
    // stops at once on "" and *end is then '\0', which would otherwise pass as a valid 0.
    const std::string value = WebAnswer::childText(root, name);
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || number < INT_MIN || number > INT_MAX) return;
    balance = static_cast<int>(number);
}

// Gives -1 for a missing card or one without data, the same value that marks an empty place, so
// callers must treat negative slots as no card.
int slotOf(const CreatureCard* card) {
    return card && card->getCardData() ? card->getCardData()->m_slot : -1;
}

std::shared_ptr<Role> localRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

std::vector<int> noRecord;

// Returns a reference, so writes through it change the record shared with the client logic.
// Without logic, the fallback is refilled with -1 on each call and anything written to it earlier
// is lost. Callers index kPlaces entries, so the record must hold at least that many.
std::vector<int>& record() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (logic) return logic->trainingRecord();
    noRecord.assign(ClientLogic::kTrainingPlaces, -1);
    return noRecord;
}

// Advances the tutorial only when it stands exactly at the given step, so repeated calls do no
// harm. This screen moves it from 74 on entering, 75 on a card dropped in a place and 76 on a
// started training.
void moveTutorial(engine::Node* node, int from) {
    if (Tutorial::getTutorialStep() == from) Tutorial::onSetTutorial(node, from + 1);
}

// A place's and the role's experience for the whole training.
int placeTotal(int type, int level) {
    // At level 20 a place earns 70 in the free kind and 350 in the paid one, five times as much at
    // every level.
    return type == kFree ? level + 50 : type == kPaid ? 5 * level + 250 : 0;
}

int roleTotal(int type, int level) {
    // At level 20 the role earns 4000 in the free kind and 11000 in the paid one.
    return type == kFree ? 100 * level + 2000 : type == kPaid ? 300 * level + 5000 : 0;
}

int shownGain(int total, float progress, double raid) {
    // The fraction is cut off, not rounded: a total of 70 at a progress of 0.25 without a raid
    // shows 17. Only the gain is scaled by the raid; callers pass the full total to the bar.
    return static_cast<int>(total * static_cast<double>(progress) * raid);
}

}  // namespace

CultivateScene* CultivateScene::create() {
    return engine::create<CultivateScene>();
}

CultivateScene* CultivateScene::load() {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    // The loaders are registered before the read, because the layout is built from these class
    // names.
    library->registerNodeLoader("Cultivate", CultivateSceneLoader::loader());
    library->registerNodeLoader("CultivateItem", CultivateItemLoader::loader());
    engine::registerClass<CardStoreView, engine::LayerLoader>("CardStoreView");
    library->registerNodeLoader("CultivateReward", CultivateRewardLoader::loader());
    return engine::LayoutReader::read<CultivateScene>("Cultivate");
}

engine::Scene* CultivateScene::scene() {
    return screenScene(load());
}

// Both callbacks are evaluated whenever the strip calls them, so they follow the current state.
// The tint depends on the screen alone: all cards are plain while a training can be started and
// dark otherwise. The second callback picks out the cards held by a place.
CultivateScene::CultivateScene()
    : m_strip([this](const CardData&) { return starting() ? kPlain : kBusy; },
              [this](const CardData& card) { return inTraining(card.m_slot); }) {}

bool CultivateScene::init() {
    if (!engine::Layer::init()) return false;
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::Training, true);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void CultivateScene::onEnter() {
    engine::Layer::onEnter();
    // The places register after the screen and would take a drag that
    // begins on them first; the screen goes ahead of them.
    engine::TouchDispatcher::getInstance()->removeDelegate(this);
    registerWithTouchDispatcher();
    scheduleUpdate();
    moveTutorial(this, 74);
}

void CultivateScene::onExit() {
    unscheduleUpdate();
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::Training, false);
    engine::Layer::onExit();
}

void CultivateScene::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

void CultivateScene::registerWithTouchDispatcher() {
    engine::TouchDispatcher::getInstance()->addTargetedDelegate(this, kTouchPriority, false);
}

// The start button doubles as the state flag: showState shows it in the idle state only. Hiding it
// for another reason would also block dragging, darken the strip and skip the question asked on
// closing.
bool CultivateScene::starting() const {
    return m_btnCultivate && m_btnCultivate->isVisible();
}

// Also true for cards that were placed but not yet started, since the record is filled by the
// drop. The check for negative slots keeps a card without a slot from matching an empty place's
// -1.
bool CultivateScene::inTraining(int cardSlot) const {
    const std::vector<int>& slots = record();
    return cardSlot >= 0 &&
           std::find(slots.begin(), slots.begin() + kPlaces, cardSlot) != slots.begin() + kPlaces;
}

void CultivateScene::updateConsume() {
    std::shared_ptr<Role> role = localRole();
    if (!role) return;
    if (m_labCoupon) m_labCoupon->setString(std::to_string(role->m_coupon));
    if (m_labGold) m_labGold->setString(std::to_string(role->m_money));
    if (m_labDiamond) m_labDiamond->setString(std::to_string(role->m_diamond));
}

// ---- Requests ----

void CultivateScene::sendPlain(const char* method, void (CultivateScene::*handler)(WebAnswer&)) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kService, method)
        .field("uid", logic->getUserId())
        .overlay(this)
        .send(this, handler);
}

void CultivateScene::updateCultivate() {
    sendPlain("getCultivate", &CultivateScene::getCultivateResult);
}

// Sends the kind stored in m_trainingType, which must be set before, and every place in order as
// slot1, slot2 and so on. Empty places are sent too, as -1, so the numbering of the fields stays
// fixed.
void CultivateScene::beginCultivate() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    const std::vector<int>& slots = record();
    WebRequest request(WebRequest::Host::Game, kService, "beginCultivate");
    request.field("uid", logic->getUserId()).field("type", m_trainingType);
    for (int i = 0; i < kPlaces; ++i) request.field("slot" + std::to_string(i + 1), slots[i]);
    request.overlay(this).send(this, &CultivateScene::beginCultivateResult);
}

void CultivateScene::cancelCultivate() {
    sendPlain("cancelCultivate", &CultivateScene::cancelCultivateResult);
}

void CultivateScene::finishCultivate() {
    sendPlain("finishCultivate", &CultivateScene::finishCultivateResult);
}

// The price follows from the number of open places: with two open, the box asks 200 for place 3.
// It is for display only, as sendBuy sends just the user id and the new balance comes from the
// answer.
void CultivateScene::buyCultivateItem() {
    const int n = m_unlocked;
    const int price = n == 1 ? 100 : n == 2 ? 200 : n == 3 ? 400 : 0;
    MessageBox3::onSetMessage(text("Cultivate9") + std::to_string(price) + text("Cultivate10") +
                                  std::to_string(n + 1) + text("Cultivate11"),
                              this, true, engine::CallFunc::create(this, &CultivateScene::sendBuy), "",
                              false);
}

void CultivateScene::sendBuy() {
    sendPlain("buyCultivate", &CultivateScene::buyCultivateResult);
}

// ---- Answers ----

void CultivateScene::getCultivateResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.root();
    if (WebAnswer::childInt(root, "result") == kOk) {
        // Places with an index at or above this count are shown as locked, here and wherever
        // places are redrawn.
        m_unlocked = WebAnswer::childInt(root, "cultivateNum");
        const std::string startTime = WebAnswer::childText(root, "startTime");
        const bool cleared = WebAnswer::childInt(root, "isClear") != 0;
        const double raid = WebAnswer::childInt(root, "beLoot") == 0 ? 1.0 : kRaidFactor;
        const int type = WebAnswer::childInt(root, "type");
        // A start time that cannot be read, or one ahead of the clock,
        // counts as a training that has only just begun.
        long elapsed = 0;
        long start = 0;
        std::shared_ptr<ClientLogic> logic = DC();
        if (logic && !startTime.empty() && ClientLogic::API_StringToTime(startTime, start) == 0) {
            long now = 0;
            logic->GetTime(now);
            elapsed = std::max(0L, now - start);
        }
        // Splits the seconds into days, hours of the day and minutes of the hour: 9000 seconds
        // give 0 days, 2 hours and 30 minutes.
        const long days = elapsed / 86400;
        const long hours = elapsed / 3600 % 24;
        const long minutes = elapsed / 60 % 60;
        State state = State::Idle;
        // A training runs for under four hours: 14399 seconds give 3 hours and are running, 14400
        // give 4 and are done. The day test is needed because the hours wrap, so 25 hours would
        // otherwise read as 1 and count as running. An empty start time means idle, not just
        // begun.
        if (!cleared && !startTime.empty()) state = days < 1 && hours <= 3 ? State::Running : State::Done;
        showState(state, static_cast<int>(kTrainingMinutes - 60 * hours - minutes));
        const size_t owned = logic ? logic->GetCardManager()->getCards().size() : 0;
        const int capacity = kBaseCapacity + (logic ? logic->getBagExtend() : 0);
        setText(m_lbbmCardsNum.get(), std::to_string(owned) + "/" + std::to_string(capacity));
        // Capped at 1, so the gain stops growing once the training time is over, however late the
        // player returns.
        const float progress =
            std::min(1.0f, static_cast<float>(1440 * days + 60 * hours + minutes) / kTrainingMinutes);
        std::shared_ptr<Role> role = localRole();
        const int level = role ? role->m_level : 0;
        const bool idle = state == State::Idle;
        // A total of 0 stands for no training, whatever type the answer still carries.
        const int place = idle ? 0 : placeTotal(type, level);
        const int whole = idle ? 0 : roleTotal(type, level);
        const std::vector<int>& slots = record();
        for (int i = 0; i < kPlaces; ++i) {
            if (m_places[i])
                m_places[i]->setCultivateItem(slots[i], i >= m_unlocked, shownGain(place, progress, raid),
                                              place);
        }
        setCultivateRole(shownGain(whole, progress, raid), whole);
    }
    updateCardsScrollView();
}

// The single switch between the states: the two start buttons belong to idle, cancel to running
// and collect to done, so no two states share a button. The minutes are used in the running state
// only, and other callers pass 0.
void CultivateScene::showState(State state, int minutesLeft) {
    const bool idle = state == State::Idle;
    const bool running = state == State::Running;
    show(m_lbbmCultivateTime.get(), running);
    if (running)
        setText(m_lbbmCultivateTime.get(),
                text("Cultivate1") + std::to_string(minutesLeft) + text("Cultivate2"));
    offer(m_btnCultivate.get(), idle);
    offer(m_btnCultivate2.get(), idle);
    offer(m_btnCultivateCancel.get(), running);
    offer(m_btnCultivateFin.get(), state == State::Done);
    setText(m_lbbmCultivate.get(), text(idle ? "Cultivate6" : running ? "Cultivate14" : "Cultivate12"));
    show(m_lbbmCultivate2.get(), idle);
    // Only the finished stamp is set here; the running one is set where a training begins.
    if (state == State::Done) PopupSupport::showFrame(m_sprGoingOn.get(), kDoneStamp);
    show(m_sprGoingOn.get(), !idle);
}

// A total of 0 means no training and hides the gain and its bar and puts the plain ring on the
// portrait; any other total shows them. Callers thus reset the role with (0, 0).
void CultivateScene::setCultivateRole(int expNow, int expTotal) {
    std::shared_ptr<Role> role = localRole();
    if (!role) return;
    PopupSupport::showFrame(m_sprPic.get(), ActPortraits::classPortrait(role->m_party));
    show(m_sprPic.get(), true);
    setText(m_lbbmLv.get(), std::to_string(role->m_level));
    if (m_labName) m_labName->setString(role->m_name);
    setText(m_lbbmExp.get(), "+" + std::to_string(expNow));
    if (m_roleBar) m_roleBar->setPercentage(CultivateBar::percent(expNow, expTotal));
    show(m_lbbmExp.get(), expTotal != 0);
    show(m_sprExpBar.get(), expTotal != 0);
    PopupSupport::showFrame(m_sprPicFrame.get(),
                            expTotal != 0 ? CultivateItem::kTrainingRing : CultivateItem::kRing);
}

void CultivateScene::beginCultivateResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.root();
    const int result = WebAnswer::childInt(root, "result");
    if (result == kOk) {
        if (std::shared_ptr<Role> role = localRole()) {
            // The balances are taken from the answer and not computed from the price shown, so the
            // role keeps its old values when the answer leaves them out.
            readBalance(root, "coupon", role->m_coupon);
            readBalance(root, "gold", role->m_money);
        }
        updateConsume();
        showState(State::Running, kTrainingMinutes);
        // A training collected earlier on this screen leaves the finished stamp on the sprite, so
        // the running one has to be put back for the next start.
        PopupSupport::showFrame(m_sprGoingOn.get(), kRunningStamp);
        const std::vector<int>& slots = record();
        for (int i = 0; i < kPlaces; ++i) {
            // The total of 1 is a placeholder: it marks the place as training with an empty bar.
            // The real totals are worked out in getCultivateResult.
            if (m_places[i]) m_places[i]->setCultivateItem(slots[i], i >= m_unlocked, 0, 1);
        }
        setCultivateRole(0, 1);
        moveTutorial(this, 76);
    } else if (result == 1) {
        MessageBox2::onSetMessage(text("CultivateHint3"), this, true, "", nullptr);
    } else if (result == 2) {
        MessageBox2::onSetMessage(text("CultivateHint4"), this, true, "", nullptr);
    }
    updateCardsScrollView();
    // After a successful start the start button is hidden, so this clears the selection marks;
    // after a refusal the cards stay placed and keep theirs.
    setCardSelected();
}

void CultivateScene::cancelCultivateResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    // This answer is a bare number in the root, not a child element. Starting from -1 keeps an
    // answer without text from being taken for kOk, which is 0.
    int result = -1;
    if (WebAnswer::hasText(answer.root())) result = WebAnswer::number(answer.root());
    if (result == kOk) {
        showState(State::Idle, 0);
        std::vector<int>& slots = record();
        for (int i = 0; i < kPlaces; ++i) {
            if (slots[i] < 0) continue;
            slots[i] = -1;
            if (m_places[i]) m_places[i]->setCultivateItem(-1, i >= m_unlocked, 0, 0);
        }
        setCultivateRole(0, 0);
    }
    updateCardsScrollView();
}

void CultivateScene::finishCultivateResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.root();
    const int result = WebAnswer::childInt(root, "result");
    if (result == kOk) {
        const int userExp = WebAnswer::childInt(root, "userExp");
        const int cardExp = WebAnswer::childInt(root, "exp");
        const int type = WebAnswer::childInt(root, "type");
        const int beLoot = WebAnswer::childInt(root, "beLoot");
        const std::string cards = WebAnswer::childText(root, "card");
        // The cards are passed as raw text, which is parsed again below to update the local cards.
        if (m_reward) m_reward->setCultivateReward(userExp, cardExp, type, beLoot, cards);
        showState(State::Idle, 0);
        std::shared_ptr<ClientLogic> logic = DC();
        if (std::shared_ptr<Role> role = localRole()) {
            const int requirement = role->getLvUpExp();
            // Tested before addExp, which changes the experience compared here. The sum must
            // exceed the requirement: with 80 of 100, a gain of 21 plays the sound and one of 20
            // does not. A requirement of -1 plays nothing.
            if (requirement != -1 && role->m_exp + userExp > requirement)
                engine::Audio::getInstance()->playEffect(kLevelUpSound);
            role->addExp(userExp);
        }
        TiXmlDocument document;
        std::string error;
        // The "card" child holds a second XML document as text. If it is empty or does not parse,
        // no card is updated, but the role's gain and the emptying of the places still go through.
        if (logic && !cards.empty() && WebAnswer::parse(cards, document, error) && document.RootElement()) {
            for (const TiXmlElement* element = document.RootElement()->FirstChildElement("Card"); element;
                 element = element->NextSiblingElement("Card")) {
                std::shared_ptr<CardData> card =
                    logic->GetCardManager()->FindLocalCard(xml::intOr(element, "slot", -1));
                // A slot that is missing or unknown to the card manager is skipped without
                // stopping the rest.
                if (!card) continue;
                xml::readInt(element, "cardIndex", card->m_cardIndex);
                // The attribute for m_star is spelled "start".
                xml::readInt(element, "start", card->m_star);
                xml::readInt(element, "level", card->m_level);
                xml::readInt(element, "exp", card->m_exp);
                xml::readInt(element, "semiPentacle", card->m_semiPentacle);
                xml::readInt(element, "stamina", card->m_stamina);
                xml::readInt(element, "awake", card->m_awake);
                xml::readInt(element, "gbAttend", card->m_gbAttend);
            }
        }
        std::vector<int>& slots = record();
        for (int i = 0; i < kPlaces; ++i) {
            if (slots[i] < 0) continue;
            slots[i] = -1;
            if (m_places[i]) m_places[i]->setCultivateItem(-1, i >= m_unlocked, 0, 0);
        }
        setCultivateRole(0, 0);
    } else if (result == 1) {
        MessageBox2::onSetMessage(text("CultivateHint1"), this, true, "", nullptr);
    }
    // Runs last, after the cards have their new values and the places are empty, so the strip is
    // rebuilt from the final state.
    updateCardsScrollView();
}

void CultivateScene::buyCultivateResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.root();
    const int result = WebAnswer::childInt(root, "result");
    if (result == kOk) {
        engine::Audio::getInstance()->playEffect(kBoughtSound);
        if (std::shared_ptr<Role> role = localRole()) readBalance(root, "diamond", role->m_diamond);
        updateConsume();
        // More places than there are count as all of them.
        const int bought = std::min(WebAnswer::childInt(root, "cultivateNum"), kPlaces);
        // A count that is not higher than the current one changes nothing. With two places open
        // and an answer of 3, the place at index 2 is unlocked and m_unlocked becomes 3. The lower
        // bound keeps the index from going negative.
        if (bought > m_unlocked && bought >= 1) {
            if (CultivateItem* place = m_places[bought - 1].get()) {
                place->setCultivateItem(record()[bought - 1], false, 0, 0);
                if (engine::ParticleSystem* effect = engine::ParticleSystem::create(
                        engine::FileUtils::getInstance()->fullPathForFilename(kBoughtEffect))) {
                    // The place's own position is used for a child of the screen, which fits only
                    // while the places sit directly in the screen's coordinates.
                    effect->setPosition(place->getPosition());
                    effect->setAutoRemoveOnFinish(true);
                    addChild(effect, 3);
                }
            }
            m_unlocked = bought;
        }
    } else if (result == kNoDiamonds) {
        MessageBox3::onSetMessage(text("DiamendNotEnough"), this, true,
                                  engine::CallFunc::create(this, &CultivateScene::onDiamondNotEnough), "",
                                  false);
    }
}

void CultivateScene::onDiamondNotEnough() {
    // The shop replaces this screen, whereas the loot view is pushed on top of it and returns
    // here.
    engine::Director::getInstance()->replaceScene(ShopScene::scene());
}

// ---- The card strip ----

void CultivateScene::updateCardsScrollView() {
    // The view is handed over again before each restart; update then continues the loading with
    // one call per frame instead of filling the strip at once.
    m_strip.setView(m_scrollViewCards.get());
    m_strip.restart();
}

void CultivateScene::update(float) {
    m_strip.loadNext();
}

// Marks the placed cards while a training can be started. In the other states the list stays
// empty, which removes the marks. Call it after changing the record or the state.
void CultivateScene::setCardSelected() {
    std::vector<int> training;
    if (starting()) {
        const std::vector<int>& slots = record();
        for (int i = 0; i < kPlaces; ++i) {
            if (slots[i] != -1) training.push_back(slots[i]);
        }
    }
    m_strip.markSelected(training);
}

// ---- Touches ----

bool CultivateScene::onTouchBegan(engine::Touch* touch) {
    m_dragging = false;
    // Kept for the whole touch: onTouchMoved measures the direction from it and finds the place
    // where a drag started.
    m_beginPoint = touch->getLocation();
    return true;
}

// The strip gets each move first and may use it for scrolling. Only a vertical move in the idle
// state can pick up a card, and once the picture exists later moves just carry it along.
void CultivateScene::onTouchMoved(engine::Touch* touch) {
    const engine::Point point = touch->getLocation();
    if (m_strip.followTouch(m_touchMode, m_beginPoint, point)) {
        return;
    }
    if (m_touchMode != CardStrip::kModeVertical || !starting()) return;
    if (m_dragSprite) {
        m_dragSprite->setPosition(point);
        return;
    }
    CreatureCard* picked = m_strip.cardAt(point);
    if (!picked) {
        const std::vector<int>& slots = record();
        for (int i = 0; i < kPlaces; ++i) {
            // Tested at the point where the touch began, since the finger may already have left
            // the place by the time the direction is decided. The card itself still comes from the
            // strip, looked up by its slot.
            if (!m_places[i] || slots[i] < 0 || !m_places[i]->getBoundingBox().containsPoint(m_beginPoint))
                continue;
            picked = m_strip.cardOfSlot(slots[i]);
            break;
        }
    }
    if (!picked) return;
    engine::Audio::getInstance()->playEffect(kDragSound);
    m_dragging = true;
    m_draggedCard = picked;
    m_dragSprite = CardStrip::dragPicture(*picked, this, point);
}

// Keeps a card from standing in two places: it clears every place that holds the slot, in the
// record and on the screen.
void CultivateScene::emptyPlacesHolding(int cardSlot) {
    std::vector<int>& slots = record();
    for (int i = 0; i < kPlaces; ++i) {
        if (slots[i] != cardSlot) continue;
        slots[i] = -1;
        if (m_places[i]) m_places[i]->setCultivateItem(-1, i >= m_unlocked, 0, 0);
    }
}

// Handles three cases. On an open place the card moves in and replaces whatever was there; on a
// locked one the purchase is offered and the card stays where it was; elsewhere the card leaves
// its place, which does nothing for a card that came from the strip.
void CultivateScene::dropCard(const engine::Point& point) {
    const int cardSlot = slotOf(m_draggedCard);
    int target = -1;
    for (int i = 0; m_dragSprite && i < kPlaces; ++i) {
        if (m_places[i] && m_places[i]->getBoundingBox().containsPoint(point)) {
            target = i;
            break;
        }
    }
    if (target >= 0 && target < m_unlocked) {
        engine::Audio::getInstance()->playEffect(kDragSound);
        // Must come before the write to the target. Moving a card from place 1 to place 3 first
        // clears place 1; in the reverse order the loop would also clear the new entry in place 3.
        emptyPlacesHolding(cardSlot);
        record()[target] = cardSlot;
        m_places[target]->setCultivateItem(cardSlot, false, 0, 0);
        m_changed = true;
        moveTutorial(this, 75);
    } else if (target >= 0) {
        buyCultivateItem();
    }
    if (m_dragSprite) {
        m_dragSprite->removeFromParent();
        m_dragSprite = nullptr;
    }
    if (target < 0) emptyPlacesHolding(cardSlot);
}

// Only a real drag is dropped and re-marked, but every touch resets the direction and lets the
// view scroll again, so the next touch starts undecided.
void CultivateScene::onTouchEnded(engine::Touch* touch) {
    if (m_dragging && m_draggedCard) dropCard(touch->getLocation());
    if (m_dragging) {
        m_draggedCard = nullptr;
        m_dragging = false;
        setCardSelected();
    }
    m_touchMode = CardStrip::kModeUndecided;
    if (m_scrollViewCards) m_scrollViewCards->setTouchEnabled(true);
}

// ---- Buttons ----

void CultivateScene::onCultivate(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    // Set on each press, because an earlier paid start leaves its kind in the member.
    m_trainingType = kFree;
    beginCultivate();
}

void CultivateScene::onCultivate2(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    std::shared_ptr<Role> role = localRole();
    const int level = role ? role->m_level : 0;
    const std::vector<int>& slots = record();
    const int placed = static_cast<int>(
        std::count_if(slots.begin(), slots.begin() + kPlaces, [](int slot) { return slot >= 0; }));
    // The price grows with the level and the number of filled places: at level 20 with three cards
    // it is 70 * 5 = 350. As with places, it is only shown; the request carries the kind and the
    // slots but no amount.
    MessageBox3::onSetMessage(
        text("Cultivate17") + std::to_string((level + 50) * (placed + 2)) + text("Cultivate18"), this, true,
        engine::CallFunc::create(this, &CultivateScene::onPaidAccepted), "", false);
}

// The paid kind is chosen only once its price was accepted, so that a
// declined price box leaves the free kind for a start on closing.
void CultivateScene::onPaidAccepted() {
    m_trainingType = kPaid;
    beginCultivate();
}

void CultivateScene::onCultivateCancel(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    MessageBox3::onSetMessage(text("Cultivate15"), this, true,
                              engine::CallFunc::create(this, &CultivateScene::cancelCultivate), "", false);
}

void CultivateScene::onCultivateFin(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    finishCultivate();
}

void CultivateScene::onLootView(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    engine::Director::getInstance()->pushScene(LootScene::scene());
}

void CultivateScene::onClose(engine::Ref*) {
    // A card dropped into a place but not started leads to a question instead of leaving at once.
    // During a running or finished training the screen closes directly.
    if (starting() && m_changed) {
        MessageBox3::onSetMessage(text("CultivateHint2"), this, true,
                                  engine::CallFunc::create(this, &CultivateScene::onCloseToBeginCultivate),
                                  "", false);
        return;
    }
    engine::Audio::getInstance()->playEffect(kButtonSound);
    engine::Director::getInstance()->popScene();
}

void CultivateScene::onCloseToBeginCultivate() {
    // Starts with the kind currently held in m_trainingType and leaves without waiting for the
    // answer.
    beginCultivate();
    engine::Director::getInstance()->popScene();
}

// ---- Layout ----

bool CultivateScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "cultivateReward", m_reward);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labCoupon", m_labCoupon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labGold", m_labGold);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDiamond", m_labDiamond);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labName", m_labName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCultivateTime", m_lbbmCultivateTime);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCultivate", m_lbbmCultivate);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmLoot", m_lbbmLoot);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCards", m_lbbmCards);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCardsNum", m_lbbmCardsNum);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmLv", m_lbbmLv);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmExp", m_lbbmExp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmTitle", m_lbbmTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCultivate2", m_lbbmCultivate2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic", m_sprPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPicFrame", m_sprPicFrame);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprExpBar", m_sprExpBar);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprGoingOn", m_sprGoingOn);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnCultivate", m_btnCultivate);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnCultivateCancel", m_btnCultivateCancel);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnCultivateFin", m_btnCultivateFin);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnLoot", m_btnLoot);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnCultivate2", m_btnCultivate2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "scrollViewCards", m_scrollViewCards);
    // The layout counts the places from 1 and the array from 0: "cultivateItem1" fills
    // m_places[0].
    for (int i = 0; i < kPlaces; ++i)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("cultivateItem" + std::to_string(i + 1)).c_str(),
                           m_places[i]);
    return false;
}

engine::Selector<engine::Ref*> CultivateScene::resolveControlSelector(engine::Ref*,
                                                                      const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &CultivateScene::onClose);
    if (selectorName == "onCultivate") return engine::selector(this, &CultivateScene::onCultivate);
    if (selectorName == "onCultivateCancel")
        return engine::selector(this, &CultivateScene::onCultivateCancel);
    if (selectorName == "onCultivateFin") return engine::selector(this, &CultivateScene::onCultivateFin);
    if (selectorName == "onLootView") return engine::selector(this, &CultivateScene::onLootView);
    if (selectorName == "onCultivate2") return engine::selector(this, &CultivateScene::onCultivate2);
    // An unknown name yields an empty selector.
    return {};
}

void CultivateScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    setKeypadEnabled(true);
    m_strip.setView(m_scrollViewCards.get());
    setText(m_lbbmCultivate.get(), text("Cultivate6"));
    setText(m_lbbmLoot.get(), text("Cultivate7"));
    setText(m_lbbmCards.get(), text("Cultivate8"));
    setText(m_lbbmTitle.get(), text("Cultivate13"));
    setText(m_lbbmCultivate2.get(), text("Cultivate16"));
    show(m_sprGoingOn.get(), false);
    // Built from the bound bar sprite, so it has to wait until the members are assigned. It must
    // exist before the first answer, as setCultivateRole skips a missing bar.
    m_roleBar = CultivateBar::create(m_sprExpBar.get(), CultivateBar::kFrame);
    updateConsume();
    // Only sends the request; the state, the places and the strip are filled when the answer
    // arrives. Until then the buttons stay as the layout made them.
    updateCultivate();
    show(m_reward.get(), false);
}
