/*
 * Fills and runs the dialog that asks the player to confirm an extraction. Load reads the layout,
 * which binds the widgets by name and then sets the fixed captions; setCardExtractCheck must
 * follow to supply the costs and rewards. Confirming hands control to the extract page found
 * through the parent menu, and that page sends the request and later closes the dialog. Cancelling
 * just takes the dialog off its parent.
 */
#include "Client/CardMenu/CardExtractCheck.h"

#include <tinyxml.h>

#include "Client/CardMenu/CardExtractCardData.h"
#include "Client/CardMenu/CardExtractItem.h"
#include "Client/CardMenu/CardExtractPage.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"
#include "platform/audio/Audio.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"

namespace {

constexpr const char* kSource = "Classes/Client/CardMenu/CardExtractCheck";
const char* const kLabelNames[] = {"lbbmCost", "lbbmDiamondCost", "lbbmGoldCost",
                                   "lbbmGet",  "lbbmConfirm",     "lbbmCancel"};

}  // namespace

CardExtractCheck* CardExtractCheck::create() {
    return engine::create<CardExtractCheck>();
}

CardExtractCheck* CardExtractCheck::Load() {
    // The row class has to be known before the layout is read, since the layout's rows are built
    // from it.
    engine::registerClass<CardExtractItem, engine::SpriteLoader>("CardExtractItem");
    return engine::LayoutReader::read<CardExtractCheck>("CardExtractCheck");
}

// Looks among the bitmap font labels first, then the three single widgets. An unknown name or a
// widget that was never bound gives null; the reward rows are reached through getRow instead.
engine::Node* CardExtractCheck::getMember(const std::string& name) const {
    auto found = m_labels.find(name);
    if (found != m_labels.end()) return found->second.get();
    if (name == "sprDiamond") return m_sprDiamond.get();
    if (name == "sprGold") return m_sprGold.get();
    if (name == "labDesc") return m_labDesc.get();
    return nullptr;
}

void CardExtractCheck::setCardExtractCheck(int diamondCost, int goldCost, const std::map<int, int>& items,
                                           const std::vector<std::shared_ptr<CardExtractCardData>>& cards) {
    engine::Audio::getInstance()->playEffect(kOpenSound);
    if (m_labDesc) m_labDesc->setString(GameRes::resGetUIMessage("CardExtractCheck5", true));
    // Uses find and not operator[], so asking for an unbound label gives null without adding an
    // empty entry to the map.
    auto label = [this](const char* name) -> engine::LabelBMFont* {
        auto found = m_labels.find(name);
        return found != m_labels.end() ? found->second.get() : nullptr;
    };
    // A cost of zero hides both its number and its icon, and the caption goes too when both costs
    // are zero. With 0 diamonds and 500 gold, the gold pair and the caption show and the diamond
    // pair does not.
    if (engine::LabelBMFont* cost = label("lbbmDiamondCost")) {
        cost->setString(std::to_string(diamondCost));
        cost->setVisible(diamondCost != 0);
    }
    if (m_sprDiamond) m_sprDiamond->setVisible(diamondCost != 0);
    if (engine::LabelBMFont* cost = label("lbbmGoldCost")) {
        cost->setString(std::to_string(goldCost));
        cost->setVisible(goldCost != 0);
    }
    if (m_sprGold) m_sprGold->setVisible(goldCost != 0);
    if (engine::LabelBMFont* caption = label("lbbmCost"))
        caption->setVisible(diamondCost != 0 || goldCost != 0);

    // One row counter runs through all three loops, so cards continue where the items stopped and
    // the last loop hides what is left. With 4 items and 3 cards, rows 0 to 3 take the items, 4
    // and 5 the first two cards, and the third card is not listed. The map yields items in rising
    // order of index.
    int row = 0;
    for (const auto& [index, count] : items) {
        if (row >= kRows) break;
        const TiXmlElement* item = GameRes::resFindItemData(index);
        // An index missing from the item data is passed over without using up a row, so the list
        // shows no gap.
        if (!item || !m_rows[row]) continue;
        m_rows[row++]->setCardExtractItem(CardExtractItem::kItem, index, xml::textOr(item, "icon"),
                                          xml::intOr(item, "star", 0), count);
    }
    for (const auto& card : cards) {
        if (row >= kRows) break;
        const TiXmlElement* creature = card ? GameRes::resFindCreatureData(card->m_creatureId) : nullptr;
        if (!creature || !m_rows[row]) continue;
        // A card reward is always listed with a count of 1; two equal cards take two rows.
        m_rows[row++]->setCardExtractItem(CardExtractItem::kCard, card->m_creatureId,
                                          xml::textOr(creature, "pic"), card->m_star, 1);
    }
    for (; row < kRows; ++row) {
        if (m_rows[row]) m_rows[row]->setCardExtractItemVisible(false);
    }
}

void CardExtractCheck::onCardExtractCheckClosed() {
    // The parent test makes a second close harmless. The page may still hold this dialog after
    // Cancel has removed it, and will then call this again.
    if (getParent()) removeFromParentAndCleanup(true);
}

void CardExtractCheck::onCheck(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    // The dialog must be a direct child of the card menu, and the menu's current page must be the
    // extract page; otherwise confirming does nothing but play the sound. The dialog stays up
    // here, because the page closes it once the answer has been read.
    auto* menu = dynamic_cast<CardMenuScene*>(getParent());
    if (auto* page = menu ? dynamic_cast<CardExtractPage*>(menu->getPageNode()) : nullptr)
        page->updateExtract();
}

void CardExtractCheck::onCancel(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    // Removal from the parent may drop the last reference, so this one keeps the object alive
    // until the method has returned.
    engine::RefPtr<CardExtractCheck> keep(this);
    onCardExtractCheckClosed();
}

bool CardExtractCheck::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDesc", m_labDesc);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprDiamond", m_sprDiamond);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprGold", m_sprGold);
    for (const char* name : kLabelNames) {
        if (memberName == name) {
            // operator[] creates the map entry on the first bind, so m_labels holds only names
            // from kLabelNames that the layout really used.
            engine::bindMember(memberName, name, node, m_labels[name], kSource, "assignMember", __LINE__);
            return true;
        }
    }
    // Layout names count from 1 and the array from 0: "cardExtractItem1" goes to m_rows[0] and
    // "cardExtractItem6" to m_rows[5].
    for (int row = 0; row < kRows; ++row)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("cardExtractItem" + std::to_string(row + 1)).c_str(),
                           m_rows[row]);
    return false;
}

engine::Selector<engine::Ref*> CardExtractCheck::resolveControlSelector(engine::Ref*,
                                                                        const std::string& selectorName) {
    if (selectorName == "onCheck") return engine::selector(this, &CardExtractCheck::onCheck);
    if (selectorName == "onCancel") return engine::selector(this, &CardExtractCheck::onCancel);
    return {};
}

void CardExtractCheck::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // Only fixed captions are set here. The two cost numbers and the description change or are set
    // with each call of setCardExtractCheck.
    const struct {
        const char* member;
        const char* key;
    } captions[] = {{"lbbmCost", "CardExtractCheck1"},
                    {"lbbmGet", "CardExtractCheck2"},
                    {"lbbmConfirm", "CardExtractCheck3"},
                    {"lbbmCancel", "CardExtractCheck4"}};
    for (const auto& caption : captions) {
        auto found = m_labels.find(caption.member);
        if (found != m_labels.end() && found->second)
            found->second->setString(GameRes::resGetUIMessage(caption.key, true));
    }
}
