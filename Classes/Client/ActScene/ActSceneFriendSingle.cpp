/*
 * Fills one row of the friend list and turns a press on its button into a choice on the map.
 * Reading the layout binds the widgets and sets the fixed texts; setActSceneFriendSingle then adds
 * the candidate's values. A press travels up the node tree, from the row to the popup and on to
 * the map, so it works when the row sits inside that nesting.
 */
#include "Client/ActScene/ActSceneFriendSingle.h"

#include "Client/ActScene/ActPortraits.h"
#include "Client/ActScene/ActScene.h"
#include "Client/ActScene/ActSceneFriend.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Model/GameRes.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/ActScene/ActSceneFriendSingle";

}  // namespace

ActSceneFriendSingle* ActSceneFriendSingle::create() {
    return engine::create<ActSceneFriendSingle>();
}

ActSceneFriendSingle* ActSceneFriendSingle::Load() {
    return engine::LayoutReader::read<ActSceneFriendSingle>("ActSceneFriendSingle");
}

void ActSceneFriendSingle::setActSceneFriendSingle(const ActSceneFriendData& candidate) {
    // Kept in the row because onSelect runs later and has no access to the candidate.
    m_uid = candidate.uid;
    if (m_lbmFriendhood)
        m_lbmFriendhood->setString(GameRes::resGetUIMessage("ActScene10", true) +
                                   std::to_string(candidate.friendhood));
    // Nothing here enables the button again or hides the marks, so a row filled with a spent
    // friend stays disabled. The list loads new rows for each fill, which gives every candidate a
    // fresh button.
    if (candidate.backupNum < 1) {
        if (m_btnSelect) m_btnSelect->setEnabled(false);
        PopupSupport::show(m_sprFriendBackupDone, true);
        PopupSupport::show(m_lbmFriendBackupDone, true);
    }
    if (m_sprPic) {
        PopupSupport::showFrame(m_sprPic.get(), ActPortraits::classPortrait(candidate.party));
        m_sprPic->setVisible(true);
    }
    if (m_lbmLv) m_lbmLv->setString(std::to_string(candidate.lv));
    if (m_labFriendName) m_labFriendName->setString(candidate.name);
    for (int k = 0; k < kHeads; ++k) {
        const std::string head = ActPortraits::cardHead(candidate.cardIndex[k]);
        // A creature without a head image, or a head the layout did not bind, leaves its slot as
        // the layout set it; the heads after it still keep their own slots.
        if (head.empty() || !m_heads[k]) continue;
        PopupSupport::showFrame(m_heads[k].get(), head);
        m_heads[k]->setVisible(true);
    }
}

// A touch that turned into a drag of the list chooses nothing.
void ActSceneFriendSingle::onSelect(engine::Ref*) {
    // The row's parent is the list content, whose parent is the scroll view, whose parent is the
    // popup. Another node placed between them makes the cast fail, and the press then does
    // nothing.
    engine::Node* content = getParent();
    engine::Node* scroll = content ? content->getParent() : nullptr;
    auto* popup = scroll ? dynamic_cast<ActSceneFriend*>(scroll->getParent()) : nullptr;
    if (!popup || !popup->isTap()) return;
    PopupSupport::playButtonSound();
    // The popup has to hang directly on the map. Otherwise the sound plays but no friend is
    // chosen.
    if (auto* map = dynamic_cast<ActScene*>(popup->getParent())) map->selectFriendBackup(m_uid);
}

bool ActSceneFriendSingle::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labFriendName", m_labFriendName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmFriendBackup", m_lbmFriendBackup);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmFriendhood", m_lbmFriendhood);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmFriendBackupDone", m_lbmFriendBackupDone);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmLv", m_lbmLv);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic", m_sprPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprFriendBackupDone", m_sprFriendBackupDone);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnSelect", m_btnSelect);
    // The names sprPic1 to sprPic4 fill m_heads[0] to m_heads[3]; plain sprPic is the portrait
    // bound above.
    for (int k = 0; k < kHeads; ++k)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprPic" + std::to_string(k + 1)).c_str(), m_heads[k]);
    return false;
}

engine::Selector<engine::Ref*> ActSceneFriendSingle::resolveControlSelector(engine::Ref*,
                                                                            const std::string& selectorName) {
    // The name must match the one in the layout; any other name gets an empty selector.
    if (selectorName == "onSelect") return engine::selector(this, &ActSceneFriendSingle::onSelect);
    return {};
}

void ActSceneFriendSingle::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // These texts do not depend on the candidate, so they are set once per loaded row. The done
    // text is written even for friends with backups left; setActSceneFriendSingle decides whether
    // to show it.
    if (m_lbmFriendBackup) m_lbmFriendBackup->setString(GameRes::resGetUIMessage("ActScene9", true));
    if (m_lbmFriendBackupDone) m_lbmFriendBackupDone->setString(GameRes::resGetUIMessage("ActScene11", true));
    if (m_btnSelect) m_btnSelect->setTouchPriority(kButtonPriority);
}
