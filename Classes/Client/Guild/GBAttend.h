#pragma once

#include <memory>
#include <string>

#include "Client/CardMenu/ICardDragScene.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/nodes/Layer.h"
#include "platform/text/LabelBMFont.h"

class GuildBattleSceneData;
class SmallHead;

// The guild-battle attendance page of the card menu; it stands in for the
// page until the guild battle is built. Its four heads are drop slots of
// the card menu's drag manager; it keeps the total battle points of the
// cards put on them, and once shown it lists only the cards strong enough
// for its scene that attend no guild battle yet.
class GBAttend : public engine::Layer, public engine::MemberAssigner, public ICardDragScene {
public:
    static constexpr int kHeads = 4;
    static constexpr const char* kFilterName = "GBAttend";

    static GBAttend* create();
    // Registers the page's classes and reads the layout "GBAttend".
    static GBAttend* load();

    void updateSceneData(const std::shared_ptr<GuildBattleSceneData>& scene);
    const std::shared_ptr<GuildBattleSceneData>& getSceneData() const { return m_scene; }

    bool putCard(int position, CreatureCard* card) override;
    void removeCard(int position, const std::shared_ptr<Creature>& creature) override;
    void initDragManager(CardDragManager* manager) override;

    int getTotal() const { return m_total; }
    SmallHead* getHead(int position) const { return m_heads[position].get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onEnter() override;

protected:
    GBAttend() = default;

private:
    void showTotal();

    engine::RefPtr<SmallHead> m_heads[kHeads];
    engine::RefPtr<engine::LabelBMFont> m_bmlBP;
    std::shared_ptr<GuildBattleSceneData> m_scene;
    CardDragManager* m_dragManager = nullptr;
    int m_total = 0;
};
