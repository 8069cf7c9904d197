#pragma once

#include <array>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"

// One slot of the spire tower: the head, star frame, level, battle point
// and stamina pips of the card it holds, or nothing when empty. The friend
// card lent by the spire's owner shows neither stamina nor battle point.
class SpireItem : public engine::Sprite,
                  public engine::SelectorResolver,
                  public engine::MemberAssigner,
                  public engine::NodeLoadedListener {
public:
    static constexpr int kPips = 5;
    static constexpr const char* kOwnFrame = "pt2_kapai.png";
    static constexpr const char* kFriendFrame = "pt2_pengyouka.png";

    static SpireItem* create();

    // The friend's record is taken from the tower holding the slot; an own
    // card that is not owned empties the slot.
    void setSpireItem(int spireSlot, int cardSlot, bool isFriend);
    // Hiding empties the slot.
    void showSpireItem(bool shown);

    int getSpireSlot() const { return m_spireSlot; }
    int getCardSlot() const { return m_cardSlot; }
    bool isFriend() const { return m_isFriend; }
    bool holdsCard() const { return m_cardSlot >= 0; }

    engine::Sprite* getFrame() const { return m_sprFrame.get(); }
    engine::Sprite* getHead() const { return m_sprPic.get(); }
    engine::Sprite* getStarFrame() const { return m_sprPicFrame.get(); }
    engine::LabelBMFont* getLevelLabel() const { return m_lbbmLv.get(); }
    engine::LabelBMFont* getForceLabel() const { return m_lbbmForce.get(); }
    engine::Sprite* getStaminaBack(int k) const { return m_staminaBacks[k - 1].get(); }
    engine::Sprite* getStaminaPip(int k) const { return m_staminaPips[k - 1].get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    SpireItem() = default;

private:
    engine::RefPtr<engine::LabelBMFont> m_lbbmLv;
    engine::RefPtr<engine::LabelBMFont> m_lbbmForce;
    engine::RefPtr<engine::Sprite> m_sprFrame;
    engine::RefPtr<engine::Sprite> m_sprPic;
    engine::RefPtr<engine::Sprite> m_sprPicFrame;
    std::array<engine::RefPtr<engine::Sprite>, kPips> m_staminaBacks;
    std::array<engine::RefPtr<engine::Sprite>, kPips> m_staminaPips;
    int m_spireSlot = 0;
    int m_cardSlot = -1;
    bool m_isFriend = false;
};

// Registered under "SpireItem" by the tower's load().
class SpireItemLoader : public engine::NodeLoaderFor<SpireItem, engine::SpriteLoader> {
public:
    static SpireItemLoader* loader() { return engine::create<SpireItemLoader>(); }
};
