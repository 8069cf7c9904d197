/*
 * Carries a daily use from the tapped icon to the shown gain. ShowDayly stores the tapped id in
 * m_selectedId, which the later steps read, and opens the sign-in page or a priced confirmation.
 * onDaylyPost checks for room and posts the use, with the hub as receiver of the answer.
 * onDaylyPostRequest sorts the result codes; on success applyUse writes balances, PostFinish
 * counts the use and ShowReward grants the rewards, in that order. Entries are shared pointers, so
 * a count raised here is seen by other holders of the entry.
 */
#include "Client/Dayly/DaylyManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>

#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/Dayly/DaylyData_Sign.h"
#include "Client/Dayly/DaylySign.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/MainScene/MainScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/TolerantFormat.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "Model/XmlRead.h"
#include "platform/actions.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/text/LabelBMFont.h"

namespace {

constexpr const char* kGainFont = "font/gameFont.fnt";
// ShowReward compares these with a reward's m_type; a type without a constant here is still
// granted but not presented.
constexpr int kItemReward = 3;
constexpr int kCardReward = 4;
constexpr int kGoldReward = 2;
constexpr int kDiamondReward = 5;

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

void showBox(const char* key, engine::Node* layer) {
    MessageBox2::onSetMessage(uiText(key), layer, true, "", nullptr);
}

void playEffect(const char* sound) {
    engine::Audio::getInstance()->playEffect(sound);
}

// A reward of class 0 is everyone's; any other only that class's.
bool forRole(const Reward& reward, const Role* role) {
    // Without a role only class 0 passes.
    return reward.m_class == 0 || (role && reward.m_class == role->m_party);
}

// A balance of the answer: only one that is there replaces the role's.
bool readBalance(const TiXmlElement* root, const char* name, int& value) {
    const TiXmlElement* element = root->FirstChildElement(name);
    // On false the value stays untouched, so callers must check the return before using it.
    if (!WebAnswer::hasText(element)) return false;
    value = WebAnswer::number(element);
    return true;
}

// The box may outlive a manager that the client logic replaced.
void pushShop() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (logic && logic->getDaylyManager()) logic->getDaylyManager()->onMessageOk2();
}

}  // namespace

std::shared_ptr<DaylyData> DaylyManager::CreateDaylyDataByRule(int id, const TiXmlElement* templateRules,
                                                               const TiXmlElement* userRules) {
    if (id != kSignId) return nullptr;
    auto entry = std::make_shared<DaylyData_Sign>();
    // Only the id, the rewards and the sign day are set here; m_times and m_baseTime keep their
    // defaults of 0 and -1.
    entry->m_id = id;
    if (templateRules) {
        // Rows are taken in document order, which makes position 0 the reward of the first day.
        for (const TiXmlElement* row = templateRules->FirstChildElement("reward"); row;
             row = row->NextSiblingElement("reward")) {
            auto reward = std::make_shared<Reward>();
            reward->fromLocalXml(row);
            entry->m_rewards.push_back(reward);
        }
    }
    if (userRules) entry->m_signDay = WebAnswer::childInt(userRules, "Day");
    return entry;
}

std::shared_ptr<DaylyData> DaylyManager::GetLocalDaylyData(int id) const {
    // Null entries in the list are passed over.
    auto found =
        std::find_if(m_daylys.begin(), m_daylys.end(),
                     [id](const std::shared_ptr<DaylyData>& entry) { return entry && entry->m_id == id; });
    return found == m_daylys.end() ? nullptr : *found;
}

int DaylyManager::getAllowedTimes(const DaylyData& entry) const {
    // Extras are not summed over the levels: with base 1 and extras 1, 2, 3, 4, 5, level 3 gives 1
    // + 3 = 4, and level 7 is held at index 4 and gives 6. Below level 1 the index would be
    // negative, hence the early return.
    if (m_vip < 1) return entry.m_baseTime;
    return entry.m_baseTime + entry.m_vipAdd[std::min(m_vip, DaylyData::kVipLevels) - 1];
}

// Integer division raises the price by 10 after every second use: 0 and 1 uses give 10, 2 and 3
// give 20, 5 gives 30.
int DaylyManager::getDigPrice(int uses) {
    return 10 * (uses / 2 + 1);
}

// A level 10 role gets 10 * 200 + 25000 = 27000. The confirmation and the gain text both take the
// amount from here, while the role's balance is set from the answer.
int DaylyManager::getDigGold(int roleLevel) {
    return roleLevel * 200 + 25000;
}

// The first five prices are listed; later ones follow the formula, where 5 uses give 50 * (2 + 1)
// = 150 and 6 or 7 give 200.
int DaylyManager::getEnegyPrice(int uses) {
    switch (uses) {
        case 0:
            return 20;
        case 1:
            return 50;
        case 2:
        case 3:
            return 100;
        case 4:
            return 150;
        default:
            return 50 * (uses / 2 + 1);
    }
}

void DaylyManager::ShowDayly(const std::shared_ptr<DaylyData>& entry, engine::Node* layer) {
    // Set before any return, since the confirmation and the sign-in page both post by this id. A
    // null entry clears it, and onDaylyPost then does nothing.
    m_selectedId = entry ? entry->m_id : kNoSelection;
    if (!entry) return;
    auto* hub = dynamic_cast<MainScene*>(layer);
    int uses = entry->m_times;
    // Tested only after the switch, so the sign-in page opens even with no use left and deals with
    // the limit through its own button.
    bool left = uses < getAllowedTimes(*entry);
    std::string question;
    switch (entry->m_id) {
        case kSignId: {
            playEffect(kOpenSound);
            DaylySign* page = DaylySign::Load();
            if (!page || !hub) return;
            // The page needs its hub before it is shown, because its back button closes it through
            // that pointer.
            page->setHub(hub);
            hub->ShowDaylyPage(page);
            return;
        }
        case kDigId: {
            std::shared_ptr<ClientLogic> logic = DC();
            // The conditional yields a temporary shared_ptr, and binding it to a const reference
            // keeps the role alive to the end of the block.
            const std::shared_ptr<Role>& role = logic ? logic->getOwnRole() : nullptr;
            question = tolerantFormat(uiText("Dig"), getDigPrice(uses), getDigGold(role ? role->m_level : 0));
            break;
        }
        case kEnegyId:
            question = tolerantFormat(uiText("BuyEnegy"), getEnegyPrice(uses), kEnegyGain);
            break;
        default:
            // Other ids stay selected but open nothing.
            return;
    }
    if (!left) {
        showBox("DaylyTimeMax", layer);
        return;
    }
    if (!hub) return;
    // The callback is bound to the hub, so nothing is posted from here. The price in the question
    // is the one for the present count of uses.
    MessageBox3::onSetMessage(question, layer, true, engine::CallFunc::create(hub, &MainScene::onDaylyPost),
                              "", false);
}

// Finds the next reward by its position: with m_signDay 2 the loop skips two rows and stops at the
// third. The table row is looked up by the selected id, and both counts stay 0 unless the search
// ends at an item or a card for the player's class.
void DaylyManager::neededSlots(int& bagSlots, int& cardSlots) const {
    bagSlots = 0;
    cardSlots = 0;
    auto sign = std::dynamic_pointer_cast<DaylyData_Sign>(GetLocalDaylyData(kSignId));
    const TiXmlElement* row = GameRes::resFindDaylyData(m_selectedId);
    const TiXmlElement* rules = row ? row->FirstChildElement("Rules") : nullptr;
    if (!sign || !rules || sign->m_signDay < 0) return;
    const TiXmlElement* reward = rules->FirstChildElement("reward");
    for (int day = 0; reward && day < sign->m_signDay; ++day) reward = reward->NextSiblingElement("reward");
    if (!reward) return;
    Reward next;
    next.fromLocalXml(reward);
    std::shared_ptr<ClientLogic> logic = DC();
    // ShowReward skips a reward meant for another class, so such a reward needs no place.
    if (!forRole(next, logic ? logic->getLocalRole().get() : nullptr)) return;
    if (next.m_type == kItemReward) bagSlots = 1;
    if (next.m_type == kCardReward) cardSlots = 1;
}

void DaylyManager::onDaylyPost(engine::Node* layer) {
    if (m_selectedId == kNoSelection) return;
    std::shared_ptr<ClientLogic> logic = DC();
    auto* hub = dynamic_cast<MainScene*>(layer);
    if (!logic || !hub) return;
    int bagSlots = 0;
    int cardSlots = 0;
    neededSlots(bagSlots, cardSlots);
    std::shared_ptr<Role> role = logic->getLocalRole();
    int items = role && role->m_items ? role->m_items->GetRegularItemSize() : 0;
    // A bag or card room already over its places refuses only a reward
    // that needs a place.
    if (bagSlots > 0 && ItemScene::getItemAvailableSlot() - items < bagSlots) {
        showBox("DaylyDoneError1", layer);
        return;
    }
    const std::shared_ptr<CardManager>& cards = logic->GetCardManager();
    int owned = cards ? static_cast<int>(cards->getCards().size()) : 0;
    // With no extension and 50 cards owned, 50 + 0 - 50 = 0 is less than 1, and a card reward is
    // refused before anything is posted.
    if (cardSlots > 0 && kBaseCardSlots + logic->getBagExtend() - owned < cardSlots) {
        showBox("DaylyDoneError2", layer);
        return;
    }
    // The answer returns to the hub's handler. The selected id has to stay the posted one until
    // then, because applyUse and PostFinish read it again to decide what was used.
    WebRequest(WebRequest::Host::Game, kService, "daylyPost")
        .field("uid", logic->getUserId())
        .field("daylyId", m_selectedId)
        .overlay(layer)
        .send(hub, &MainScene::onDaylyPostRequest);
}

void DaylyManager::onDaylyPostRequest(WebAnswer& answer, engine::Node* layer) {
    TiXmlElement* root = answer.root();
    // A missing result element must not be read as a code, so such an answer is dropped without a
    // message.
    if (answer.failed() || !root || !root->FirstChildElement("result")) return;
    switch (WebAnswer::childInt(root, "result")) {
        case kDone:
            applyUse(root, layer);
            return;
        case kServerError:
            showBox("TaskDoneError-1", layer);
            return;
        case kNotDone:
            showBox("TaskDoneError1", layer);
            return;
        case kNoUsesLeft:
            showBox("DaylyTimeMax", layer);
            return;
        case kEnegyFull:
            showBox("EnegyIsMax", layer);
            return;
        case kDiamondsShort:
            MessageBox3::onSetMessage(
                uiText("DiamendNotEnough"), layer, true,
                engine::CallFunc::create(engine::Selector<>(std::function<void()>(pushShop))), "", false);
            return;
        default:
            engine::log("daylyPost answered an unknown result");
            return;
    }
}

void DaylyManager::applyUse(TiXmlElement* root, engine::Node* layer) {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    // Without a role nothing is booked: the use is not counted and no reward is granted.
    if (!role) return;
    int gold = 0;
    int diamonds = 0;
    int enegy = 0;
    bool hasGold = readBalance(root, "gold", gold);
    bool hasDiamonds = readBalance(root, "diamond", diamonds);
    bool hasEnegy = readBalance(root, "enegy", enegy);
    // Compared while the role still holds its old balances, as the writes below would hide the
    // gain. With 500 gold held and 700 in the answer the sound plays; a balance that only falls
    // stays silent.
    if ((hasGold && role->m_money < gold) || (hasDiamonds && role->m_diamond < diamonds))
        playEffect(kGainSound);
    // Only these two entries take balances from the answer; sign-in gains reach the role through
    // ShowReward.
    if (m_selectedId == kDigId) {
        if (hasDiamonds) role->m_diamond = diamonds;
        if (hasGold) role->m_money = gold;
    } else if (m_selectedId == kEnegyId) {
        playEffect(kEnegySound);
        if (hasEnegy) role->m_enegy = enegy;
        if (hasDiamonds) role->m_diamond = diamonds;
    }
    std::vector<std::shared_ptr<Reward>> rewards;
    TiXmlDocument doc;
    std::string error;
    // The rewards arrive as XML text inside the reward element, hence a second parse. An empty
    // text leaves the list empty; text that fails to parse is logged and grants nothing, but the
    // use is still counted.
    std::string text = WebAnswer::childText(root, "reward");
    if (!text.empty() && WebAnswer::parse(text, doc, error)) {
        for (const TiXmlElement* element = doc.FirstChildElement("reward"); element;
             element = element->NextSiblingElement()) {
            auto reward = std::make_shared<Reward>();
            reward->fromLocalXml(element);
            rewards.push_back(reward);
        }
    } else if (!text.empty()) {
        engine::log("daylyPost reward is not XML: %s", error.c_str());
    }
    PostFinish(layer);
    ShowReward(layer, rewards);
}

void DaylyManager::PostFinish(engine::Node* layer) {
    std::shared_ptr<DaylyData> entry = GetLocalDaylyData(m_selectedId);
    // Raises the shared entry at once, so the next tap quotes the next price without a new daily
    // answer: after the second dig the count is 2 and the price goes from 10 to 20.
    if (entry) ++entry->m_times;
    std::shared_ptr<ClientLogic> logic = DC();
    const std::shared_ptr<Role>& role = logic ? logic->getOwnRole() : nullptr;
    switch (m_selectedId) {
        case kDigId:
            showGainText(layer, tolerantFormat(uiText("GetGold"), getDigGold(role ? role->m_level : 0)));
            break;
        case kEnegyId:
            showGainText(layer, tolerantFormat(uiText("GetEnegy"), kEnegyGain));
            break;
        case kSignId:
            // The sign day is advanced by the page's onSignRecord, not here.
            if (auto* hub = dynamic_cast<MainScene*>(layer)) {
                if (auto* page = dynamic_cast<DaylySign*>(hub->getDaylyPage())) page->onSignRecord();
            }
            break;
        default:
            break;
    }
}

void DaylyManager::showGainText(engine::Node* layer, const std::string& text) {
    auto* hub = dynamic_cast<MainScene*>(layer);
    if (!hub) return;
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, kGainFont);
    label->setScale(kGainTextScale);
    label->setColor(engine::Color3B{255, 255, 0});
    const engine::Size& size = hub->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    hub->addChild(label, kGainTextZ);
    // The label rises 50 in 0.5 seconds, then another 30 during the 0.3 second fade. The callback
    // runs last, after 0.8 seconds, and receives the label as a raw pointer.
    label->runAction(engine::Sequence::create(
        engine::MoveBy::create(kGainRiseSeconds, engine::Point(0, kGainRise)),
        engine::Spawn::create(engine::MoveBy::create(kGainFadeSeconds, engine::Point(0, kGainFadeRise)),
                              engine::FadeOut::create(kGainFadeSeconds)),
        engine::CallFuncND::create(hub, &MainScene::removeChildCallBack, static_cast<void*>(label))));
}

void DaylyManager::ShowReward(engine::Node* layer, const std::vector<std::shared_ptr<Reward>>& rewards) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    for (const std::shared_ptr<Reward>& reward : rewards) {
        if (!reward || !forRole(*reward, logic->getLocalRole().get())) continue;
        // Runs for each accepted reward whatever its type; the switch below only chooses the
        // presentation.
        logic->getRewardUpdate(reward);
        switch (reward->m_type) {
            case kGoldReward:
                RewardItem::onSetRewardGold(layer, reward, true);
                break;
            case kItemReward:
                RewardItem::onSetRewardItem(layer, reward, true);
                break;
            case kCardReward:
                RewardItem::onSetRewardCard(layer, reward, true);
                break;
            case kDiamondReward:
                RewardItem::onSetRewardDiamond(layer, reward, true);
                break;
            default:
                break;
        }
    }
}

void DaylyManager::onMessageOk2() {
    engine::Director::getInstance()->pushScene(ShopScene::scene());
}
