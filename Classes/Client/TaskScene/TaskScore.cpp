/*
 * Fills the milestone popup from game data and carries a claim from button to server and back.
 * Load() builds it from the layout, onNodeLoaded() hides every reward slot, and setTaskScore()
 * then fills the labels and uncovers as many slots as there are rewards. The get button sends the
 * milestone id stored by setTaskScore(), so that call has to come first. The answer handler
 * applies and presents the rewards, refreshes the parent quest screen and removes the popup as its
 * last act.
 */
#include "Client/TaskScene/TaskScore.h"

#include <tinyxml.h>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ItemQuality.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/TaskScene/TaskScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "Model/Reward.h"
#include "Model/XmlRead.h"
#include "platform/audio/Audio.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"

namespace {

constexpr const char* kSource = "Classes/Client/TaskScene/TaskScore";
// These numbers are matched both against RewardType in the game data and against the type of the
// rewards the server returns, so they must agree with both.
constexpr int kExperience = 1;
constexpr int kGold = 2;
constexpr int kItem = 3;
constexpr int kCard = 4;
constexpr int kDiamonds = 5;
constexpr int kCrystals = 8;
constexpr int kGranted = 0;

// Look of a reward that is just an amount: a fixed icon frame and the key of a UI message for its
// name. Items and cards are absent because their picture and name are looked up by id.
struct AmountLook {
    int type;
    const char* icon;
    const char* name;
};
const AmountLook kAmounts[] = {
    {kExperience, "n_shengli_expjiangli.png", "TaskScore3"},
    {kGold, "jinbi.png", "TaskScore4"},
    {kDiamonds, "shuijing_B.png", "TaskScore5"},
    {kCrystals, "Icon/item/hechenshi_s.png", "TaskScore8"},
};

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

}  // namespace

TaskScore* TaskScore::create() {
    return engine::create<TaskScore>();
}

TaskScore* TaskScore::Load() {
    // Both loaders go in before the read, because the reader needs them to make the nodes of these
    // two classes.
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    library->registerNodeLoader("TaskScore", TaskScoreLoader::loader());
    library->registerNodeLoader("LevelRewardItem", LevelRewardItemLoader::loader());
    return engine::LayoutReader::read<TaskScore>("TaskScore");
}

// The milestone is stored before the lookup because the claim sends it. When the game data has no
// such milestone, labels, button and slots are left as they were.
void TaskScore::setTaskScore(int milestone, int score, bool claimed) {
    m_milestone = milestone;
    const TiXmlElement* data = GameRes::resFindQuestScore(milestone);
    if (!data) return;
    if (m_lbmName) m_lbmName->setString(xml::textOr(data, "name"));
    int needed = xml::intOr(data, "score", 0);
    if (m_lbmScore) {
        m_lbmScore->setString(uiText("TaskScore2") + std::to_string(score) + "/" + std::to_string(needed));
        // Red while points are missing, green from the exact threshold on: with 90 needed, 75
        // gives a red text ending in "75/90", and 90 is already green.
        m_lbmScore->setColor(score < needed ? engine::Color3B{255, 0, 0} : engine::Color3B{0, 255, 0});
    }
    // Uses the counterpart of the colour test, so the button can be pressed only with a green
    // score; a claimed milestone keeps the green but disables the button.
    if (m_btnGet) m_btnGet->setEnabled(!claimed && score >= needed);
    const TiXmlElement* rewards = data->FirstChildElement("rewards");
    // Slots count from 1, and the loop ends at kSlots even when the data lists more rewards. That
    // bound also keeps the unchecked slot getters inside their arrays.
    int slot = 1;
    for (const TiXmlElement* reward = rewards ? rewards->FirstChildElement("reward") : nullptr;
         reward && slot <= kSlots; reward = reward->NextSiblingElement("reward"), ++slot)
        showSlot(slot, reward);
}

// Each slot holds a plain icon and a reward tile as alternatives: amounts show the icon and hide
// the tile, items and cards do the reverse. Setting both sides lets a slot be filled again with
// another kind of reward.
void TaskScore::showSlot(int slot, const TiXmlElement* reward) {
    engine::Sprite* icon = getSlotIcon(slot);
    LevelRewardItem* tile = getSlotTile(slot);
    engine::LabelBMFont* name = getSlotName(slot);
    engine::LabelBMFont* amount = getSlotAmount(slot);
    int type = xml::intOr(reward, "RewardType", 0);
    // Kept as text, because it is only joined to "+" or "X" and never calculated with.
    std::string value = xml::textOr(reward, "RewardValue");
    // The types in the table are distinct, so at most one entry applies; items and cards match
    // none and are handled below.
    for (const AmountLook& look : kAmounts) {
        if (look.type != type) continue;
        PopupSupport::showFrame(icon, look.icon);
        if (icon) icon->setVisible(true);
        if (tile) tile->setVisible(false);
        if (name) name->setString(uiText(look.name));
        if (amount) amount->setString("+" + value);
    }
    if (type == kItem) {
        int id = xml::intOr(reward, "RewardId", 0);
        const TiXmlElement* item = GameRes::resFindItemData(id);
        // An item unknown to the game data is still shown, with star 0, an empty icon name and an
        // empty label.
        int star = item ? xml::intOr(item, "star", 0) : 0;
        if (tile) {
            tile->setLevelRewardItem(kItem, id, item ? xml::textOr(item, "icon") : std::string(), star);
            tile->setVisible(true);
        }
        if (icon) icon->setVisible(false);
        if (name) name->setString(item ? xml::textOr(item, "name") : std::string());
        ItemQuality::show(star, name, nullptr);
        if (amount) amount->setString("X" + value);
    } else if (type == kCard) {
        // The last card listed is the one shown.
        for (const TiXmlElement* card = reward->FirstChildElement("Card"); card;
             card = card->NextSiblingElement("Card")) {
            int creatureId = xml::intOr(card, "cardIndex", 0);
            // Cards carry this value under "start", whereas items use "star"; the two names are
            // not interchangeable.
            int star = xml::intOr(card, "start", 0);
            const TiXmlElement* creature = GameRes::resFindCreatureData(creatureId);
            if (tile) {
                tile->setLevelRewardItem(kCard, creatureId,
                                         creature ? xml::textOr(creature, "pic") : std::string(), star);
                tile->setVisible(true);
            }
            if (icon) icon->setVisible(false);
            if (name) name->setString(creature ? xml::textOr(creature, "m_name") : std::string());
            ItemQuality::show(star, name, nullptr);
        }
        // Fixed for cards: neither RewardValue nor the number of Card elements changes it.
        if (amount) amount->setString("X1");
    }
    // Undoes the hiding done in onNodeLoaded() for this slot alone, so slots without a reward stay
    // invisible.
    PopupSupport::show(m_lbmNames[static_cast<size_t>(slot - 1)], true);
    PopupSupport::show(m_lbmNum[static_cast<size_t>(slot - 1)], true);
}

void TaskScore::onClose(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    // Kept last, since leaving the parent can release the final reference to this popup.
    removeFromParentAndCleanup(true);
}

void TaskScore::onGet(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    getQuestScoreReward();
}

// Sends the user and the milestone but no score, and changes nothing locally: rewards and claimed
// state wait for the answer. Without client logic no request is made.
void TaskScore::getQuestScoreReward() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, "velmora.asmx", "getQuestScoreReward")
        .field("uid", logic->getUserId())
        .field("scoreid", m_milestone)
        .overlay(this, nullptr, false)
        .send(this, &TaskScore::getQuestScoreRewardResult);
}

void TaskScore::getQuestScoreRewardResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    // Closed before the result is examined, so a refused claim also takes the overlay away. A
    // refusal then returns below with the popup still open.
    answer.closeOverlay(true);
    const TiXmlElement* root = answer.root();
    const TiXmlElement* code = root->FirstChildElement("result");
    // Only a written 0 is a granted claim: an empty answer grants nothing.
    if (!WebAnswer::hasText(code) || WebAnswer::number(code) != kGranted) return;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    // Fetched while the popup is still attached; after the removal at the end there would be no
    // parent to refresh.
    engine::Node* parent = getParent();
    if (const TiXmlElement* rewards = root->FirstChildElement("rewards")) {
        engine::Audio::getInstance()->playEffect(kRewardSound);
        int party = role ? role->m_party : 0;
        for (const TiXmlElement* element = rewards->FirstChildElement("Reward"); element;
             element = element->NextSiblingElement("Reward")) {
            auto reward = std::make_shared<Reward>();
            reward->fromXml(element);
            // Class 0 is for everyone; another class must equal the role's party. With party 1, a
            // reward of class 2 is skipped, neither applied nor shown. Without a role the party is
            // 0, so only class 0 passes.
            if (reward->m_class != 0 && reward->m_class != party) continue;
            // Applied ahead of the switch, which only presents. A type without a case, such as
            // experience, is therefore still credited but shows nothing here.
            if (logic) logic->getRewardUpdate(reward);
            switch (reward->m_type) {
                case kGold:
                    RewardItem::onSetRewardGold(this, reward, false);
                    break;
                case kItem:
                    RewardItem::onSetRewardItem(this, reward, false);
                    break;
                case kCard:
                    RewardItem::onSetRewardCard(this, reward, false);
                    break;
                case kDiamonds:
                    RewardItem::onSetRewardDiamond(this, reward, false);
                    break;
                case kCrystals:
                    RewardItem::onSetRewardCrystal(this, reward, false);
                    break;
                default:
                    break;
            }
        }
    }
    // The cast gives null for a missing parent or one of another class, and then there is no quest
    // screen to refresh.
    if (auto* screen = dynamic_cast<TaskScene*>(parent)) {
        const TiXmlElement* claimed = root->FirstChildElement("questScoreReward");
        // An absent or empty element keeps the value the screen already has. The store comes
        // before setTaskScoreView(), which would otherwise draw the old state.
        if (WebAnswer::hasText(claimed)) screen->setQuestScoreReward(WebAnswer::number(claimed));
        screen->setTaskScoreView();
        screen->updateMoney();
    }
    removeFromParentAndCleanup(true);
}

// Slot members are named from 1 in the layout and stored from 0, so "sprIcon3" belongs to
// m_sprIcon[2]. The final false is for a name that matched no member.
bool TaskScore::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    for (int k = 1; k <= kSlots; ++k) {
        auto slot = static_cast<size_t>(k - 1);
        std::string number = std::to_string(k);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprIcon" + number).c_str(), m_sprIcon[slot]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("levelRewardItem" + number).c_str(),
                           m_levelRewardItem[slot]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("lbmName" + number).c_str(), m_lbmNames[slot]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("lbmNum" + number).c_str(), m_lbmNum[slot]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmName", m_lbmName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmScore", m_lbmScore);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmGet", m_lbmGet);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnGet", m_btnGet);
    return false;
}

engine::Selector<engine::Ref*> TaskScore::resolveControlSelector(engine::Ref*,
                                                                 const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &TaskScore::onClose);
    if (selectorName == "onGet") return engine::selector(this, &TaskScore::onGet);
    return {};
}

// Hides all slots up front because setTaskScore() shows only those it fills; it must therefore run
// after this.
void TaskScore::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_lbmGet) m_lbmGet->setString(uiText("TaskScore1"));
    for (int k = 1; k <= kSlots; ++k) {
        PopupSupport::show(m_sprIcon[static_cast<size_t>(k - 1)], false);
        if (LevelRewardItem* tile = getSlotTile(k)) tile->setVisible(false);
        PopupSupport::show(m_lbmNames[static_cast<size_t>(k - 1)], false);
        PopupSupport::show(m_lbmNum[static_cast<size_t>(k - 1)], false);
    }
    for (engine::ControlButton* button : {m_btnClose.get(), m_btnGet.get()}) {
        if (button) button->setTouchPriority(kButtonPriority);
    }
}
