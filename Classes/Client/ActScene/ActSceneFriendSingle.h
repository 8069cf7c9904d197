/*
 * Declares a list row that is read from a layout, filled with one candidate and pressed to choose
 * that friend. The row keeps references to its widgets and a copy of the uid, but not the
 * candidate itself, so changed data shows up after another fill. The loader class supplies row
 * objects while a layout is read, and the resolver interface links the button to onSelect by name.
 */
#pragma once

#include <string>

#include "Client/ActScene/ActSceneFriendData.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

// One friend in the backup picker: portrait, name, level, friendship, the
// deck's heads, and the button that chooses the friend (disabled once the
// friend has no backups left).
class ActSceneFriendSingle : public engine::Sprite,
                             public engine::SelectorResolver,
                             public engine::MemberAssigner,
                             public engine::NodeLoadedListener {
public:
    // Above the picker's own touch handling (-10).
    static constexpr int kButtonPriority = -9;
    // Tied to the data class so that the loop over cardIndex and the loop over m_heads cannot run
    // to different lengths.
    static constexpr int kHeads = ActSceneFriendData::kHeads;

    static ActSceneFriendSingle* create();
    // Reads the layout "ActSceneFriendSingle"; the event map registers its
    // loader.
    static ActSceneFriendSingle* Load();

    // Call this after Load, when the widgets are bound; on a row from create alone there is
    // nothing bound to show the values.
    void setActSceneFriendSingle(const ActSceneFriendData& candidate);
    // Empty until the row has been filled.
    const std::string& getUid() const { return m_uid; }

    // This and the getters below return null when the layout has bound no such widget. The row
    // keeps ownership.
    engine::ControlButton* getSelectButton() const { return m_btnSelect.get(); }
    engine::LabelTTF* getNameLabel() const { return m_labFriendName.get(); }
    engine::LabelBMFont* getFriendhoodLabel() const { return m_lbmFriendhood.get(); }
    engine::LabelBMFont* getLevelLabel() const { return m_lbmLv.get(); }
    engine::LabelBMFont* getDoneLabel() const { return m_lbmFriendBackupDone.get(); }
    engine::Sprite* getDoneMark() const { return m_sprFriendBackupDone.get(); }
    engine::Sprite* getPortrait() const { return m_sprPic.get(); }
    // Heads 1 to 4.
    engine::Sprite* getHead(int k) const { return m_heads[k - 1].get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    // Reached through resolveControlSelector, not called by the list itself.
    void onSelect(engine::Ref* sender);

protected:
    ActSceneFriendSingle() = default;

private:
    std::string m_uid;
    engine::RefPtr<engine::LabelTTF> m_labFriendName;
    // Fixed caption, set when the layout has loaded; the number of backups left is not written
    // into it.
    engine::RefPtr<engine::LabelBMFont> m_lbmFriendBackup;
    // Shows a caption followed by the friendhood number in one string.
    engine::RefPtr<engine::LabelBMFont> m_lbmFriendhood;
    // Made visible together with m_sprFriendBackupDone when backupNum is below 1.
    engine::RefPtr<engine::LabelBMFont> m_lbmFriendBackupDone;
    engine::RefPtr<engine::LabelBMFont> m_lbmLv;
    engine::RefPtr<engine::Sprite> m_sprPic;
    engine::RefPtr<engine::Sprite> m_sprFriendBackupDone;
    engine::RefPtr<engine::ControlButton> m_btnSelect;
    // Zero-based, while getHead counts from 1: getHead(1) returns m_heads[0], and 0 or 5 would
    // reach outside the array.
    engine::RefPtr<engine::Sprite> m_heads[kHeads];
};

class ActSceneFriendSingleLoader : public engine::NodeLoaderFor<ActSceneFriendSingle, engine::SpriteLoader> {
public:
    static ActSceneFriendSingleLoader* loader() { return engine::create<ActSceneFriendSingleLoader>(); }
};
