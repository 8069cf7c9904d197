#pragma once

#include <string>

#include "Client/BattleScene/CreatureCard.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/touch/Touchable.h"

// One reward a level's boss may drop, an item or a card, with its quality
// frame. On the level selection a tap opens the item's tooltip or the
// card's detail popup; other screens that embed the tile only show it.
class LevelRewardItem : public engine::Touchable<engine::Sprite>, public engine::MemberAssigner {
public:
    static constexpr int kTouchPriority = 11;
    static constexpr int kItemReward = 3;
    static constexpr int kCardReward = 4;
    static constexpr float kTipsX = 480;
    static constexpr float kTipsY = 320;

    static LevelRewardItem* create();

    // type 3 item, 4 card (the icon is then the creature's picture stem);
    // id 0 shows nothing new and opens nothing.
    void setLevelRewardItem(int type, int id, const std::string& icon, int star);
    // The back, icon and quality frame together; the tile itself keeps its
    // visibility.
    void setLevelRewardItemVisible(bool visible);
    // The card of a card reward as the detail popup shows it, replacing the
    // previous one.
    void createTemporaryCreCard();
    void onLevelRewardItemSelected();

    int getRewardType() const { return m_type; }
    int getRewardId() const { return m_id; }
    int getRewardStar() const { return m_star; }
    engine::Sprite* getBack() const { return m_sprLevelRewardItemBack.get(); }
    engine::Sprite* getIcon() const { return m_sprLevelRewardItemIcon.get(); }
    engine::Sprite* getQualityFrame() const { return m_sprLevelRewardItemIconColor.get(); }
    CreatureCard* getTemporaryCard() const { return m_card.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    LevelRewardItem() = default;

private:
    bool contains(const engine::Touch* touch) const;

    engine::RefPtr<engine::Sprite> m_sprLevelRewardItemBack;
    engine::RefPtr<engine::Sprite> m_sprLevelRewardItemIcon;
    engine::RefPtr<engine::Sprite> m_sprLevelRewardItemIconColor;

    int m_type = 0;
    int m_id = 0;
    int m_star = 0;
    engine::RefPtr<CreatureCard> m_card;
};

// Registered under "LevelRewardItem" by the screens that embed the tile.
class LevelRewardItemLoader : public engine::NodeLoaderFor<LevelRewardItem, engine::SpriteLoader> {
public:
    static LevelRewardItemLoader* loader() { return engine::create<LevelRewardItemLoader>(); }
};
