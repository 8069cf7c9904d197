#pragma once

#include <memory>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class BattleGuildData;
class GuildBattleScene;

// One attacking guild of the scene popup, read from the layout
// "GuildBattleSingle": name, battle points left and its share of the
// scene's victory points. A tap lists its members in the popup.
class GuildBattleSingle : public engine::Touchable<engine::Sprite>, public engine::MemberAssigner {
public:
    static constexpr int kTouchPriority = -160;
    static constexpr float kTapWidth = 320;
    static constexpr float kTapHeight = 100;

    static GuildBattleSingle* create();
    // Registers the loader ("GBSceneSingle") and reads the layout.
    static GuildBattleSingle* Load();

    void setGuildData(const std::shared_ptr<BattleGuildData>& guild, int battlePointsTotal,
                      GuildBattleScene* popup);

    int getGuildId() const { return m_guildId; }
    engine::LabelTTF* getLabGName() const { return m_labGName.get(); }
    engine::LabelTTF* getLabGBP() const { return m_labGBP.get(); }
    engine::LabelBMFont* getBmlOwner() const { return m_bmlOwner.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    bool onTouchBegan(engine::Touch* touch) override;

protected:
    GuildBattleSingle() = default;

private:
    engine::RefPtr<engine::LabelTTF> m_labGName;
    engine::RefPtr<engine::LabelTTF> m_labGBP;
    engine::RefPtr<engine::LabelBMFont> m_bmlOwner;

    int m_guildId = -1;
    engine::WeakRef<GuildBattleScene> m_popup;
};
