#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelAtlas.h"

class Role;

// A hero's five mana counters. Their icons glow, and gained mana flies to
// the counters' positions (getManaIconPosition).
class MpBar : public engine::Sprite, public engine::MemberAssigner, public engine::NodeLoadedListener {
public:
    // The position of a colour the bar has no counter for; the screen shows
    // no mana flight for an x below -1000.
    static constexpr float kNoPosition = -10000;

    static MpBar* create();
    bool init() override;

    void updateMana(const Role& role);
    // World position of the counter of a colour bit.
    engine::Point getManaIconPosition(int colour) const;

    // The counter of a colour bit; null for another colour.
    engine::LabelAtlas* getCounter(int colour) const;

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    MpBar() = default;

private:
    // One colour: its icon, its placeholder label and its counter.
    struct Slot {
        int colour = 0;
        int glow = 0;
        engine::RefPtr<engine::Sprite> icon;
        engine::RefPtr<engine::Node> placeholder;
        engine::RefPtr<engine::LabelAtlas> counter;
    };
    const Slot* slotOf(int colour) const;

    // "sp_w"/"mana_w", "sp_r"/"mana_r", "sp_b"/"mana_b", "sp_g"/"mana_g", "sp_bk"/"mana_bk".
    Slot m_slots[5];
};
