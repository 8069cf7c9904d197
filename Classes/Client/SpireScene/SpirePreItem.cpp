/*
 * Fills one ranking row from a SpirePreData record. The layout reader creates the row and binds
 * its nodes by name, then setSpirePreItem() writes the texts and picks the look of the current or
 * previous list. Nodes are checked for null before a direct call, so a layout may leave some out.
 */
#include "Client/SpireScene/SpirePreItem.h"

#include "Client/ActScene/ActPortraits.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/SpireScene/SpirePreData.h"
#include "Model/GameRes.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/SpireScene/SpirePreItem";

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

}  // namespace

SpirePreItem* SpirePreItem::create() {
    return engine::create<SpirePreItem>();
}

SpirePreItem* SpirePreItem::Load() {
    return engine::LayoutReader::read<SpirePreItem>("SpirePreItem");
}

// The texts and the portrait are written the same way for both lists; type decides only the
// background and whether the award is visible.
void SpirePreItem::setSpirePreItem(int type, const SpirePreData& entry) {
    if (m_labName) m_labName->setString(entry.name);
    if (m_sprPic) {
        PopupSupport::showFrame(m_sprPic.get(), ActPortraits::classPortrait(entry.party));
        m_sprPic->setVisible(true);
    }
    // The number sits between two message texts, whereas the second rank has only a text in front.
    if (m_lbbmRank1)
        m_lbbmRank1->setString(text("SpirePreItemRank1") + std::to_string(entry.rank1) +
                               text("SpirePreItemRank2"));
    if (m_lbbmRank2) m_lbbmRank2->setString(text("SpirePreItemRank3") + std::to_string(entry.rank2));
    if (m_lbbmAwardSpire) m_lbbmAwardSpire->setString("+" + std::to_string(entry.awardSpire));
    // Both branches set the award's visibility, so a row can change lists. Another type leaves
    // background and award as they were.
    if (type == kCurrent) {
        PopupSupport::showFrame(m_sprBack.get(), kCurrentBack);
        PopupSupport::show(m_lbbmAwardSpire, true);
        PopupSupport::show(m_sprAwardSpire, true);
    } else if (type == kPrevious) {
        PopupSupport::showFrame(m_sprBack.get(), kPreviousBack);
        PopupSupport::show(m_lbbmAwardSpire, false);
        PopupSupport::show(m_sprAwardSpire, false);
    }
}

bool SpirePreItem::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labName", m_labName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmRank1", m_lbbmRank1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmRank2", m_lbbmRank2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmAwardSpire", m_lbbmAwardSpire);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprBack", m_sprBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic", m_sprPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprAwardSpire", m_sprAwardSpire);
    return false;
}

// Nothing to prepare here: the row gets its content from setSpirePreItem().
void SpirePreItem::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
