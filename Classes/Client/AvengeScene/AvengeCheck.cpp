/*
 * Shows one inform at a time and claims it from the game server. A row's tap fills the popup
 * through setAvengeCheck, which keeps the inform's code; the done button sends that code, and the
 * answer arrives in informDoneResult. A granted claim takes its rewards from the answer, not from
 * what was displayed, and then has the parent screen drop the inform. The same node is reused, so
 * each filling must overwrite or hide what the previous inform left.
 */
#include "Client/AvengeScene/AvengeCheck.h"

#include <tinyxml.h>

#include <memory>

#include "Battle/Role.h"
#include "Client/AvengeScene/Avenge.h"
#include "Client/AvengeScene/AvengeInformData.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "Model/Reward.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/AvengeScene/AvengeCheck";
constexpr int kClaimed = 0;
constexpr int kRefused = 1;
constexpr int kItem = 3;
constexpr int kDiamonds = 5;
constexpr int kCrystals = 8;

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

template <class Label>
void setText(const engine::RefPtr<Label>& label, const std::string& text) {
    if (label) label->setString(text);
}

}  // namespace

AvengeCheck* AvengeCheck::create() {
    return engine::create<AvengeCheck>();
}

bool AvengeCheck::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

void AvengeCheck::setAvengeCheck(const AvengeInformData& inform) {
    PopupSupport::playOpenSound();
    setVisible(true);
    // Copied, because the claim is sent later and must not depend on the caller's inform still
    // existing.
    m_informCode = inform.informCode;
    setText(m_labTheme, inform.theme);
    setText(m_labMsg, inform.message);

    // Diamonds win over crystals: one amount is shown.
    const bool diamonds = inform.diamonds >= 1;
    // With 20 diamonds and 50 crystals this is false and the label reads "+20"; with 0 and 50 it
    // reads "+50". When both are below 1, label and icon are hidden.
    const bool crystals = !diamonds && inform.crystals >= 1;
    if (diamonds || crystals) {
        setText(m_lbbmNum, "+" + std::to_string(diamonds ? inform.diamonds : inform.crystals));
        PopupSupport::showFrame(m_sprIcon.get(), diamonds ? kDiamondPicture : kCrystalPicture);
        if (m_sprIcon) m_sprIcon->setScale(diamonds ? kDiamondScale : kCrystalScale);
    }
    PopupSupport::show(m_lbbmNum, diamonds || crystals);
    PopupSupport::show(m_sprIcon, diamonds || crystals);

    // Tiles past the item count are hidden, or the previous inform's items would still show. With
    // 2 items, indexes 0 and 1 are filled and 2 to 4 hidden; with 7, the last two get no tile, but
    // the claim sends only the code and is unaffected.
    for (size_t i = 0; i < m_rewardItem.size(); ++i) {
        ItemSingle* tile = m_rewardItem[i].get();
        if (!tile) continue;
        const bool shown = i < inform.items.size();
        if (shown) {
            tile->setlockItemSingleSlot(static_cast<int>(i), false);
            tile->setItemSingle(inform.items[i].itemId, inform.items[i].count, "");
        }
        tile->setVisible(shown);
    }
    setText(m_lbbmDone, uiText("AvengeCheck1"));
}

void AvengeCheck::onDone(engine::Ref*) {
    // A tap arriving after an answer has hidden the popup must not claim the same code again.
    if (!isVisible()) return;
    PopupSupport::playButtonSound();
    informDone();
}

void AvengeCheck::informDone() {
    std::shared_ptr<ClientLogic> logic = DC();
    WebRequest(WebRequest::Host::Game, "velmora.asmx", "informDone")
        .field("uid", logic ? logic->getUserId() : std::string())
        .field("code", m_informCode)
        .overlay(this, nullptr, false)
        .send(this, &AvengeCheck::informDoneResult);
}

// A transport failure keeps the popup open on the same inform, for another
// try. An answer without a result grants nothing, so the inform stays.
void AvengeCheck::informDoneResult(WebAnswer& answer) {
    if (answer.failed()) return;
    if (answer.readable()) {
        const TiXmlElement* root = answer.root();
        const TiXmlElement* result = root->FirstChildElement("result");
        if (WebAnswer::hasText(result)) {
            const int code = WebAnswer::number(result);
            if (code == kClaimed) {
                claimed(root);
            } else if (code == kRefused) {
                // The popup still closes below, but the inform stays listed, since only a granted
                // claim removes it.
                MessageBox2::onSetMessage(uiText("AvengeCheckError1"), this, false, "", nullptr);
            }
        }
    }
    setVisible(false);
}

void AvengeCheck::claimed(const TiXmlElement* root) {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    const TiXmlElement* rewards = root->FirstChildElement("rewards");
    for (const TiXmlElement* element = rewards ? rewards->FirstChildElement("Reward") : nullptr; element;
         element = element->NextSiblingElement("Reward")) {
        auto reward = std::make_shared<Reward>();
        reward->fromXml(element);
        // Class 0 fits every role. Without a local role only class 0 passes, and a skipped reward
        // is neither applied nor presented.
        if (reward->m_class != 0 && (!role || reward->m_class != role->m_party)) continue;
        if (logic) logic->getRewardUpdate(reward);
        // The logic already has the reward here; the type only picks the presentation, so other
        // types get none.
        if (reward->m_type == kItem) {
            RewardItem::onSetRewardItem(this, reward, false);
        } else if (reward->m_type == kDiamonds) {
            RewardItem::onSetRewardDiamond(this, reward, false);
        } else if (reward->m_type == kCrystals) {
            RewardItem::onSetRewardCrystal(this, reward, false);
        }
    }
    // The screen is found only as the direct parent. Nested deeper in the layout, the popup would
    // leave the claimed inform in the list.
    auto* screen = dynamic_cast<Avenge*>(getParent());
    if (screen && !m_informCode.empty()) screen->removeInforms(m_informCode);
}

bool AvengeCheck::onTouchBegan(engine::Touch*) {
    return isVisible();
}

bool AvengeCheck::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labTheme", m_labTheme);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labMsg", m_labMsg);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmNum", m_lbbmNum);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmDone", m_lbbmDone);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprIcon", m_sprIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnDone", m_btnDone);
    for (int k = 1; k <= kTiles; ++k) {
        const std::string name = "rewardItem" + std::to_string(k);
        // Names count from 1 and the array from 0: rewardItem1 goes to index 0, rewardItem5 to
        // index 4.
        ENGINE_BIND_MEMBER(kSource, memberName, node, name.c_str(), m_rewardItem[static_cast<size_t>(k - 1)]);
    }
    return false;
}

engine::Selector<engine::Ref*> AvengeCheck::resolveControlSelector(engine::Ref*,
                                                                   const std::string& selectorName) {
    if (selectorName == "onDone") return engine::selector(this, &AvengeCheck::onDone);
    return {};
}

void AvengeCheck::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    setZOrder(kZOrder);
    // The button's -11 puts it ahead of the popup's own -10; otherwise the visible popup would
    // take the tap first.
    if (m_btnDone) m_btnDone->setTouchPriority(kButtonPriority);
    setVisible(false);
}
