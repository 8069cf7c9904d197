#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelAtlas.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class LevelSelectScene;

// One of the ten level tiles of the level selection: the boss's head, the
// level number (a mark of its own for the last level), the stars earned,
// and, while locked, the lowest hero level that may enter. A tap on an open
// tile selects its level on the screen.
class LevelItem : public engine::Touchable<engine::Sprite>,
                  public engine::MemberAssigner,
                  public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 10;
    static constexpr int kLastLevel = 10;
    static constexpr const char* kOpenFrame = "3gk_guangkakuang.png";
    static constexpr const char* kLockedFrame = "3gk_guangkakuanghui.png";
    static constexpr const char* kSelectedFrame = "3gk_guangkakuanglian.png";
    static constexpr const char* kDigits = "font/number.png";
    static constexpr int kDigitWidth = 22;
    static constexpr int kDigitHeight = 35;
    static constexpr const char* kTapSound = "soundeff/soundeff_0002.mp3";

    static LevelItem* create();

    // Shows the tile for a level of the screen; the stars come from the
    // scene record's evaluation of the map id.
    void setupLevel(LevelSelectScene* screen, const std::string& picture, int level, int minRank, int mapId,
                    bool locked);
    void setFrame(bool selected);

    int getLevel() const { return m_level; }
    bool isLocked() const { return m_locked; }
    engine::Sprite* getFrameSprite() const { return m_sprFrame.get(); }
    engine::LabelBMFont* getMinRankLabel() const { return m_levelMinRank.get(); }
    engine::Sprite* getBossHead() const { return m_levelPic.get(); }
    engine::Sprite* getLastLevelMark() const { return m_sprLastLevel.get(); }
    engine::LabelAtlas* getNumberLabel() const { return m_levelNumber.get(); }
    // Star 1 to 3.
    engine::Sprite* getStar(int star) const { return m_stars[star - 1].get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    LevelItem() = default;

private:
    bool contains(const engine::Touch* touch) const;

    engine::WeakRef<LevelSelectScene> m_screen;
    int m_level = 0;
    bool m_locked = true;

    engine::RefPtr<engine::Sprite> m_sprFrame;
    engine::RefPtr<engine::LabelBMFont> m_levelMinRank;
    engine::RefPtr<engine::Sprite> m_levelPic;
    // Only marks where the number goes.
    engine::RefPtr<engine::LabelTTF> m_levelNameSmall;
    engine::RefPtr<engine::Sprite> m_sprLastLevel;
    engine::RefPtr<engine::Sprite> m_stars[3];
    engine::RefPtr<engine::LabelAtlas> m_levelNumber;
};

// Registered under "LevelItem" by the level selection's Load().
class LevelItemLoader : public engine::NodeLoaderFor<LevelItem, engine::SpriteLoader> {
public:
    static LevelItemLoader* loader() { return engine::create<LevelItemLoader>(); }
};
