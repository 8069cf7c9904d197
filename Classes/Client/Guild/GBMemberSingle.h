#pragma once

#include <memory>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class GBMemberData;
class SmallHead;

// One guild-battle member, read from the layout "GuildBattleMember": name,
// the battle points of the cards sent and the head of the strongest card.
// Used by the information popup's board and the scene popup's member list.
class GBMemberSingle : public engine::Touchable<engine::Sprite>, public engine::MemberAssigner {
public:
    static constexpr int kTouchPriority = -140;
    static constexpr float kTapHeight = 100;

    static GBMemberSingle* create();
    // Registers the loader and reads the layout.
    static GBMemberSingle* Load();

    void setMemberData(const std::shared_ptr<GBMemberData>& member);

    const std::string& getUid() const { return m_uid; }
    engine::LabelTTF* getLabName() const { return m_labName.get(); }
    engine::LabelTTF* getLabBP() const { return m_labBP.get(); }
    SmallHead* getHead() const { return m_head.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    bool onTouchBegan(engine::Touch* touch) override;

protected:
    GBMemberSingle() = default;

private:
    engine::RefPtr<engine::LabelTTF> m_labName;
    engine::RefPtr<engine::LabelTTF> m_labBP;
    engine::RefPtr<SmallHead> m_head;

    std::string m_uid;
};
