/*
 * Presents granted rewards one at a time in a single shared popup. The onSet functions put a
 * reward on the open popup, or open one and show its first step; every touch then calls
 * nextRewardItem, which goes through the kinds in a fixed order and closes after the last. How far
 * each kind has come is kept in static counters, which go back to zero when the popup is given up.
 * Closing then hands over to the RewardView that was its parent, if there was one, or to the bag
 * when it holds too much.
 */
#include "Client/CommonUI/RewardItem.h"

#include <tinyxml.h>

#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ItemQuality.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/TaskScene/TaskItem.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "Model/XmlRead.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/FadeTo.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/RotateBy.h"
#include "platform/actions/ScaleTo.h"
#include "platform/actions/Sequence.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/RewardItem";
// The reset scales are where a node shrinks to before it grows again, one for each sort of node;
// grow uses them from a kind's second appearance on.
constexpr float kItemResetScale = 0.83f;
constexpr float kCurrencyResetScale = 1.0f;
constexpr float kTaskResetScale = 0.65f;
constexpr float kTaskScale = 1.0f;
constexpr float kFlashDelay = 0.1f;
constexpr float kFlashSeconds = 0.15f;
constexpr std::uint8_t kFlashOpacity = 200;

}  // namespace

// A plain pointer backed by one retain, taken in presentation and given back by forget or reset.
// While it is set, new rewards join that popup.
RewardItem* RewardItem::s_rewardItem = nullptr;
// Steps already shown of each kind. For the lists it is raised before the step is drawn, so the
// current entry is at the count minus one; for a currency it only tells 0 from shown.
int RewardItem::s_shown[kKinds] = {};
// Whether a kind has ever grown. It outlives the popup: forget leaves it alone and only reset
// clears it.
bool RewardItem::s_grownOnce[kKinds] = {};

RewardItem* RewardItem::create() {
    return engine::create<RewardItem>();
}

RewardItem* RewardItem::Load() {
    return engine::LayoutReader::read<RewardItem>("rewardItem");
}

bool RewardItem::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

// Returns the open popup, or makes one; opened tells the caller which, because only a new popup
// has to be started. Null means the layout could not be read.
RewardItem* RewardItem::presentation(engine::Node* node, bool addToNode, bool& opened) {
    opened = false;
    if (s_rewardItem) return s_rewardItem;
    RewardItem* made = Load();
    if (!made) return nullptr;
    // The retain comes before the popup is attached, so s_rewardItem stays valid whatever the node
    // tree does with its own reference.
    made->retain();
    s_rewardItem = made;
    opened = true;
    PopupSupport::centreInWindow(made);
    PopupSupport::attach(made, node, addToNode);
    return made;
}

// The reward is queued before the first step, since nextRewardItem on an empty popup would take
// the closing branch. On a popup already open the reward just waits for its turn.
template <class Queue>
void RewardItem::present(engine::Node* node, bool addToNode, Queue queue) {
    bool opened = false;
    RewardItem* shown = presentation(node, addToNode, opened);
    if (!shown) return;
    queue(*shown);
    if (opened) shown->nextRewardItem();
}

void RewardItem::onSetRewardGold(engine::Node* node, const std::shared_ptr<Reward>& reward, bool addToNode) {
    if (!reward) return;
    // Each currency is one amount that is set, not added to, and it gets one step. Items, cards
    // and quests are lists with a step for each entry.
    present(node, addToNode, [&](RewardItem& shown) { shown.m_gold = reward->m_value; });
}

void RewardItem::onSetRewardDiamond(engine::Node* node, const std::shared_ptr<Reward>& reward,
                                    bool addToNode) {
    if (!reward) return;
    present(node, addToNode, [&](RewardItem& shown) { shown.m_diamonds = reward->m_value; });
}

void RewardItem::onSetRewardCoupon(engine::Node* node, const std::shared_ptr<Reward>& reward,
                                   bool addToNode) {
    if (!reward) return;
    present(node, addToNode, [&](RewardItem& shown) { shown.m_coupons = reward->m_value; });
}

void RewardItem::onSetRewardCrystal(engine::Node* node, const std::shared_ptr<Reward>& reward,
                                    bool addToNode) {
    if (!reward) return;
    present(node, addToNode, [&](RewardItem& shown) { shown.m_crystals = reward->m_value; });
}

void RewardItem::onSetRewardItem(engine::Node* node, const std::shared_ptr<Reward>& reward, bool addToNode) {
    if (!reward) return;
    // Entries are not merged: the same id queued twice is shown in two steps, each with its own
    // count.
    present(node, addToNode,
            [&](RewardItem& shown) { shown.m_items.emplace_back(reward->m_id, reward->m_value); });
}

void RewardItem::onSetRewardCard(engine::Node* node, const std::shared_ptr<Reward>& reward, bool addToNode) {
    if (!reward) return;
    present(node, addToNode, [&](RewardItem& shown) {
        // The card is built now, not when its turn comes. If it can't be built nothing is queued,
        // so no step is spent on it.
        if (CreatureCard* card = onCreateCreCard(reward)) shown.m_cards.emplace_back(card);
    });
}

void RewardItem::onSetRewardTask(engine::Node* node, const std::shared_ptr<Task>& task, bool addToNode) {
    if (!task) return;
    present(node, addToNode, [&](RewardItem& shown) { shown.m_tasks.push_back(task); });
}

CreatureCard* RewardItem::onCreateCreCard(const std::shared_ptr<Reward>& reward) {
    const std::shared_ptr<CardData>& record = reward->m_card;
    // A reward without a card record, or with an index that has no creature data, gives null.
    const TiXmlElement* data = record ? GameRes::resFindCreatureData(record->m_cardIndex) : nullptr;
    if (!data) return nullptr;
    CreatureCard* card = CreatureCard::Load();
    if (!card) return nullptr;
    auto creature = std::make_shared<Creature>();
    // The general data is imported first and the record's values are written over it. The creature
    // has to be complete before initCreature passes it to the card.
    creature->import(data);
    creature->m_level = record->m_level;
    creature->m_summonLevel = record->m_level;
    creature->m_star = record->m_star;
    creature->m_semiPentacle = record->m_semiPentacle;
    creature->m_stamina = record->m_stamina;
    creature->m_awake = record->m_awake;
    creature->m_gbAttend = record->m_gbAttend;
    creature->recover(-1);
    card->setCardData(record);
    card->initCreature(creature, nullptr, false);
    card->updatePentacle();
    return card;
}

void RewardItem::nextRewardItem() {
    // The last step closes the popup, which may drop its other references while this method is
    // still running.
    engine::RefPtr<RewardItem> keep(this);
    // Counts before the step is drawn. With two items the first call raises 0 to 1 and shows entry
    // 0, the second shows entry 1, and the third finds 2 of 2 and moves on to the cards.
    auto step = [](Kind kind) {
        engine::Audio::getInstance()->playEffect(kStepSound);
        ++s_shown[kind];
    };
    if (s_shown[kItems] < static_cast<int>(m_items.size())) {
        step(kItems);
        showItem();
    } else if (s_shown[kCards] < static_cast<int>(m_cards.size())) {
        step(kCards);
        showCard();
    } else if (m_diamonds != 0 && s_shown[kDiamonds] == 0) {
        step(kDiamonds);
        showCurrency(m_diamonds, "shuijing_B.png", kDiamonds);
    } else if (m_coupons != 0 && s_shown[kCoupons] == 0) {
        step(kCoupons);
        showCurrency(m_coupons, "n_longjing.png", kCoupons);
    } else if (m_crystals != 0 && s_shown[kCrystals] == 0) {
        step(kCrystals);
        showCurrency(m_crystals, "Icon/item/hechenshi_s.png", kCrystals);
    } else if (s_shown[kTasks] < static_cast<int>(m_tasks.size())) {
        step(kTasks);
        showTask();
    } else if (m_gold != 0 && s_shown[kGold] == 0) {
        step(kGold);
        // After a quest the count comes back in place of the quest row.
        PopupSupport::show(m_rewardItemTask, false);
        PopupSupport::show(m_rewardItemNum, true);
        showCurrency(m_gold, "jinbi.png", kGold);
    } else {
        auto* view = dynamic_cast<RewardView*>(getParent());
        // If the view's check answers true the popup stays open, and the closing is tried again on
        // a later touch.
        if (view && !view->m_ratingShown && view->checkEvaluationLastForVoteUrl()) return;
        // m_ready is false while a quest row is still growing, so that touch does not close the
        // popup.
        if (m_ready) rewardItemClosed();
    }
}

void RewardItem::showItem() {
    const auto& [itemId, count] = m_items[static_cast<size_t>(s_shown[kItems] - 1)];
    if (m_rewardItemNum) m_rewardItemNum->setString("x" + std::to_string(count));
    if (const TiXmlElement* item = GameRes::resFindItemData(itemId)) {
        std::string icon = xml::textOr(item, "cardicon");
        if (!icon.empty()) PopupSupport::showFrame(m_rewardItemIcon.get(), icon);
        std::string name = xml::textOr(item, "name");
        if (!name.empty()) {
            if (m_rewardItemName) m_rewardItemName->setString(name);
            ItemQuality::show(xml::intOr(item, "star", 0), m_rewardItemName.get(), m_rewardItemColor.get());
        }
    }
    if (m_rewardItem) {
        // A quick touch can come while the last growth is running; two scale actions at once would
        // pull the node both ways.
        m_rewardItem->stopAllActions();
        grow(m_rewardItem.get(), kItems, kItemResetScale, kGrownScale);
    }
    PopupSupport::show(m_rewardItem, true);
    PopupSupport::show(m_rewardItemName, true);
    hideCard();
}

void RewardItem::showCard() {
    // Takes down the card of an earlier step. Its entry is emptied, not erased, because the
    // counter addresses cards by position and erasing would shift the ones still to come.
    for (engine::RefPtr<CreatureCard>& queued : m_cards) {
        if (!queued || !queued->getParent()) continue;
        queued->setAnimationManager(nullptr);
        queued->removeFromParentAndCleanup(true);
        queued = nullptr;
    }
    CreatureCard* card = m_cards[static_cast<size_t>(s_shown[kCards] - 1)].get();
    if (m_rewardItemNum) m_rewardItemNum->setString("x1");
    // Remembered so that the later steps can hide it; it stays a child until the next card or the
    // close.
    m_currentCard = card;
    if (card) {
        card->setPosition(kCardX, kCardY);
        addChild(card);
        card->runAction(engine::ScaleTo::create(kGrowSeconds, kGrownScale));
        if (engine::Node* flash = card->getColorBoard()) {
            // One flash of 0.4 s: 0.1 s of waiting, 0.15 s up to opacity 200 and 0.15 s back to 0.
            flash->runAction(engine::Sequence::create(engine::DelayTime::create(kFlashDelay),
                                                      engine::FadeTo::create(kFlashSeconds, kFlashOpacity),
                                                      engine::FadeTo::create(kFlashSeconds, 0)));
        }
    }
    hideItem();
}

void RewardItem::showCurrency(int amount, const char* picture, Kind kind) {
    if (m_rewardItemNum) m_rewardItemNum->setString("+" + std::to_string(amount));
    // The currencies share this one sprite, which gets another picture and grows anew for each.
    if (m_sprRewardDiamond) {
        m_sprRewardDiamond->setVisible(true);
        m_sprRewardDiamond->stopAllActions();
        PopupSupport::showFrame(m_sprRewardDiamond.get(), picture);
        grow(m_sprRewardDiamond.get(), kind, kCurrencyResetScale, kGrownScale);
    }
    hideItem();
    hideCard();
}

void RewardItem::showTask() {
    // Holds back the close until onTaskGrown. It is set before grow, whose last action turns it on
    // again.
    m_ready = false;
    std::shared_ptr<Task>& task = m_tasks[static_cast<size_t>(s_shown[kTasks] - 1)];
    if (m_rewardItemTask) {
        m_rewardItemTask->setTask(task, nullptr, false);
        m_rewardItemTask->setVisible(true);
        m_rewardItemTask->stopAllActions();
        grow(m_rewardItemTask.get(), kTasks, kTaskResetScale, kTaskScale);
    } else {
        // With no row there is no growth to report back, and without this line the popup could not
        // close.
        m_ready = true;
    }
    hideItem();
    PopupSupport::show(m_rewardItemNum, false);
    hideCard();
}

void RewardItem::grow(engine::Node* node, Kind kind, float resetScale, float fullScale) {
    std::vector<engine::Action*> steps;
    // The first item grows straight from its layout scale. From the second on the node is still at
    // full size, so it first shrinks to 0.83 and then grows, or no growth would be seen.
    if (s_grownOnce[kind]) steps.push_back(engine::ScaleTo::create(kResetSeconds, resetScale));
    steps.push_back(engine::ScaleTo::create(kGrowSeconds, fullScale));
    // A quest takes no tap until it has grown.
    if (kind == kTasks) steps.push_back(engine::CallFunc::create(this, &RewardItem::onTaskGrown));
    s_grownOnce[kind] = true;
    node->runAction(engine::create<engine::Sequence>(steps));
}

void RewardItem::onTaskGrown() {
    m_ready = true;
}

void RewardItem::hideItem() {
    PopupSupport::show(m_rewardItem, false);
    PopupSupport::show(m_rewardItemName, false);
}

void RewardItem::hideCard() {
    // Only hidden, not removed: showCard and dropCards do the taking down.
    if (m_currentCard) m_currentCard->setVisible(false);
}

void RewardItem::dropCards() {
    for (engine::RefPtr<CreatureCard>& card : m_cards) {
        // The animation manager is taken off before the references go, as in showCard.
        if (card) card->setAnimationManager(nullptr);
    }
    m_cards.clear();
    m_currentCard = nullptr;
}

void RewardItem::forget() {
    // Closing comes here twice, through cleanup and directly; this test makes the second call do
    // nothing, so the retain is given back once.
    if (s_rewardItem != this) return;
    s_rewardItem = nullptr;
    for (int& shown : s_shown) shown = 0;
    m_items.clear();
    // Gives back the retain of presentation, but at a later point, since methods of this object
    // may still be running.
    autorelease();
}

void RewardItem::rewardItemClosed() {
    engine::RefPtr<RewardItem> keep(this);
    dropCards();
    // The parent must be read before the removal, which clears it. The view is held as well,
    // because it is used after the popup has gone.
    RewardView* view = dynamic_cast<RewardView*>(getParent());
    engine::RefPtr<RewardView> keepView(view);
    removeFromParentAndCleanup(true);
    // Needed for a popup that had no parent and so got no cleanup from the removal.
    forget();
    rewardItemCloseRewardView(view);
}

void RewardItem::cleanup() {
    Layer::cleanup();
    // Covers a scene that is torn down with the popup still open: s_rewardItem must not outlive
    // it.
    forget();
}

void RewardItem::rewardItemCloseRewardView(RewardView* view) {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    int available = ItemScene::getItemAvailableSlot();
    // Without client logic, role or bag the count is 0, which no test below takes for a bag that
    // is too full.
    int held = role && role->m_items ? role->m_items->GetRegularItemSize() : 0;
    // Comes before the test for a view, so the bag also opens for rewards presented elsewhere.
    if (held > kFullBag && available == kFullBag) {
        engine::Director::getInstance()->pushScene(ItemScene::scene());
        return;
    }
    if (!view) return;
    if (available < held) {
        // Passes the excess and the limit: past the branch above, 23 held against 20 slots gives 3
        // and 20. The view is not left in that case.
        view->showRewardRemainCheck(held - available, available);
        return;
    }
    // Where quests were opened the scene stays, and on maps within the hint range an arrow points
    // at the quest button. Otherwise the view is left at once.
    if (!view->m_questsOpened) {
        view->ExitScene();
    } else {
        int mapId = logic ? logic->getMapId() : 0;
        engine::Node* button = view->getRewardToTaskView();
        if (button && mapId >= kQuestHintFirstMap && mapId <= kQuestHintLastMap)
            view->setArrow(static_cast<int>(button->getPositionX()),
                           static_cast<int>(button->getPositionY()));
    }
    view->m_questsOpened = false;
}

bool RewardItem::onTouchBegan(engine::Touch*) {
    // Goes through the shared pointer, so a touch on a popup that was already given up advances
    // nothing of its own.
    if (s_rewardItem) s_rewardItem->nextRewardItem();
    return true;
}

bool RewardItem::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardItemBackground", m_rewardItemBackground);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardItemNum", m_rewardItemNum);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardItemName", m_rewardItemName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardItem", m_rewardItem);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardItemIcon", m_rewardItemIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardItemColor", m_rewardItemColor);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardItemTask", m_rewardItemTask);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprRewardDiamond", m_sprRewardDiamond);
    return false;
}

void RewardItem::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_rewardItemBackground)
        m_rewardItemBackground->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(kBackgroundTurnSeconds, 360)));
    if (m_rewardItemName) m_rewardItemName->setString(GameRes::resGetUIMessage("RewardItem1", true));
    // The quest row and the currency picture start hidden; the steps that use them show them.
    PopupSupport::show(m_rewardItemTask, false);
    PopupSupport::show(m_sprRewardDiamond, false);
}

void RewardItem::reset() {
    if (RewardItem* open = s_rewardItem) {
        // Cleared before the release: if that destroys the popup, forget finds another pointer and
        // does not give the retain back again.
        s_rewardItem = nullptr;
        open->release();
    }
    for (int& shown : s_shown) shown = 0;
    // Kinds count as never grown again, which an ordinary close does not do.
    for (bool& grown : s_grownOnce) grown = false;
}
