#pragma once

#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class WebAnswer;

// One player on the loot screen whose cards are in training: hero and card
// heads, name, level, the training's experience and how far it has run. A
// tap asks whether to raid the player; a raid the server accepts starts a
// battle against the player's stored team.
class LootItem : public engine::Touchable<engine::Sprite>,
                 public engine::SelectorResolver,
                 public engine::MemberAssigner,
                 public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 11;
    static constexpr int kPictures = 5;
    static constexpr int kStoredTeamMode = 2;
    static constexpr int kBaseExp = 2000;
    static constexpr int kExpPerLevel = 100;
    // A training runs this many minutes; the bar shows the share gone by.
    static constexpr int kTrainingMinutes = 240;
    static constexpr const char* kBarFrame = "jm_jingyantiao.png";

    static LootItem* create();

    // cardStars is accepted for the callers' sake and not shown.
    void setLootItem(const std::string& uid, int party, int level, const std::string& name,
                     const std::string& startTime, const std::vector<int>& cardIds,
                     const std::vector<int>& cardStars);
    // Asks the game server to raid the row's player.
    void onLoot();
    void onLootResult(WebAnswer& answer);

    const std::string& getUid() const { return m_uid; }
    const std::string& getName() const { return m_name; }
    engine::LabelTTF* getNameLabel() const { return m_labUserName.get(); }
    engine::LabelBMFont* getLevelLabel() const { return m_lbbmLv.get(); }
    engine::LabelBMFont* getExpLabel() const { return m_lbbmExp.get(); }
    engine::LabelBMFont* getCaption() const { return m_lbbmLootItem1.get(); }
    engine::ProgressTimer* getBar() const { return m_bar.get(); }
    // Pictures 1 (the hero) to 5.
    engine::Sprite* getPicture(int k) const { return m_pictures[k - 1].get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    LootItem() = default;

private:
    bool holds(engine::Touch* touch) const;

    std::string m_uid;
    std::string m_name;
    engine::RefPtr<engine::LabelTTF> m_labUserName;
    engine::RefPtr<engine::LabelBMFont> m_lbbmLv;
    engine::RefPtr<engine::LabelBMFont> m_lbbmExp;
    engine::RefPtr<engine::LabelBMFont> m_lbbmLootItem1;
    engine::RefPtr<engine::Sprite> m_sprExpBar;
    engine::RefPtr<engine::Sprite> m_backs[kPictures];
    engine::RefPtr<engine::Sprite> m_pictures[kPictures];
    engine::RefPtr<engine::Sprite> m_frames[kPictures];
    engine::RefPtr<engine::ProgressTimer> m_bar;
};

// Registered under "LootItem" by LootScene::load().
class LootItemLoader : public engine::NodeLoaderFor<LootItem, engine::SpriteLoader> {
public:
    static LootItemLoader* loader() { return engine::create<LootItemLoader>(); }
};
