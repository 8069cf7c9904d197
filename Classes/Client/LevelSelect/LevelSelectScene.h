#pragma once

#include <string>

#include "Client/CardMenu/CardInfo.h"
#include "Client/LevelSelect/LevelItem.h"
#include "Client/LevelSelect/LevelRewardItem.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class WebAnswer;

// The campaign screen of one scene (ten levels) of one difficulty: which
// levels are open follows from the last level cleared in the difficulty,
// and the screen picks one itself unless its caller named one. It shows
// the selected level's boss rewards and tries left, checks bag, card bag,
// minimum level and tries before entering, and on the game server's
// consent replaces itself with the pre-battle screen. Three-star levels can
// be swept for a ticket, used-up tries reset for diamonds, and the scene's
// star boxes claimed.
//
// Callers wrap Load() in a new scene, call selectScene and replace the
// running scene with it. Answers that arrive after the screen left the
// stage still update the player's records, but change no scene.
class LevelSelectScene : public engine::Layer,
                         public engine::MemberAssigner,
                         public engine::SelectorResolver,
                         public engine::NodeLoadedListener {
public:
    static constexpr int kLevels = 10;
    static constexpr int kRewardTiles = 8;
    static constexpr int kFilledRewardTiles = 6;
    static constexpr int kStarBoxes = 3;
    static constexpr int kMaxStars = 30;
    static constexpr int kNormalTries = 10;
    static constexpr int kHardTries = 5;
    static constexpr int kMaxResets = 5;
    static constexpr int kBoxGlow = 12001;
    static constexpr float kBoxGlowScale = 0.8f;
    static constexpr int kBoxGlowZ = -1;
    static constexpr float kEnterFadeSeconds = 1.0f;
    static constexpr const char* kClaimedBoxFrame = "ui/commonui/baoxiangkong.png";
    static constexpr const char* kStarBarFrame = "jm_dutiaotiao.png";
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kSweepSound = "soundeff/soundeff_0006.mp3";
    static constexpr int kTutorialStepShown = 48;
    static constexpr int kTutorialStepStarted = 49;

    static LevelSelectScene* create();
    // Registers the screen's classes and reads the layout "selectLevel".
    static LevelSelectScene* Load();

    // level 0: the screen chooses, now, with its messages on; another level
    // is selected when the screen is shown.
    void selectScene(int difficulty, int scene, int level);
    // The player's sweep tickets.
    static void setReapAmount(int amount);
    static int getReapAmount() { return s_reapAmount; }
    // The level a later refresh selects; 0 for none.
    static int getPreselectedLevel() { return s_preselectedLevel; }
    // Tests: no tickets, nothing preselected.
    static void reset();

    // Re-reads the records: open and locked tiles, stars, star boxes, the
    // level chosen.
    void updateLevelInfo(bool showErrors);
    // False, changing nothing, for a level outside 1 to 10 or a locked one.
    bool selectLevel(int level, bool showErrors);
    void setLevelRewardItems();
    // 0 for a map without a minimum.
    static int getLevelMinRank(int mapId);
    void updateEngMsg();

    // The sweep, after its confirmation when the player has no ticket.
    void onReap();
    void onMessageReap();
    // The reset's confirmation and request.
    void onResetCallFunc();
    void onResetEx();
    // "Not enough diamonds" accepted: the hub, with the shop over it.
    void onMessageOk2();

    void userEnterMapResult(WebAnswer& answer);
    void onReapResult(WebAnswer& answer);
    void onResetExResult(WebAnswer& answer);
    void getSceneStarRewardResult(WebAnswer& answer);

    int getDifficulty() const { return m_difficulty; }
    int getScene() const { return m_scene; }
    int getSelectedLevel() const { return m_selectedLevel; }
    int getSelectedMapId() const { return mapId(m_selectedLevel); }
    // Scenes fully open, and levels cleared in the scene after them.
    int getOpenScenes() const { return m_openScenes; }
    int getOpenLevels() const { return m_openLevels; }
    CardInfo* getCardInfo() const { return m_cardInfo.get(); }
    // Level or tile 1 to 10, reward tile 1 to 8, box 1 to 3.
    LevelItem* getLevelItem(int level) const { return m_levelItems[level - 1].get(); }
    LevelRewardItem* getRewardItem(int tile) const { return m_rewardItems[tile - 1].get(); }
    engine::ControlButton* getStarBox(int box) const { return m_starBoxes[box - 1].get(); }
    engine::ProgressTimer* getStarBar() const { return m_starBar.get(); }
    engine::Sprite* getSceneBackground() const { return m_sceneBG.get(); }
    engine::Sprite* getSceneTitle() const { return m_sceneTitle.get(); }
    engine::ControlButton* getEnterButton() const { return m_btnEnter.get(); }
    engine::ControlButton* getReapButton() const { return m_btnReap.get(); }
    engine::Sprite* getReapDecoration() const { return m_sprReap.get(); }
    engine::LabelBMFont* getReapCaption() const { return m_labBMBtnReap.get(); }
    engine::LabelBMFont* getReapCount() const { return m_labBMBtnReapNum.get(); }
    engine::ControlButton* getResetButton() const { return m_btnReset.get(); }
    engine::LabelBMFont* getResetCaption() const { return m_lbmReset.get(); }
    engine::LabelBMFont* getTriesLabel() const { return m_lbmCount.get(); }
    engine::LabelTTF* getEnergyCostLabel() const { return m_labEngCost.get(); }
    engine::LabelTTF* getEnergyLabel() const { return m_labEng.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    void keyBackClicked() override;

    void onLeaveSelect(engine::Ref* sender);
    void onEnterLevel(engine::Ref* sender);
    void onReapLevel(engine::Ref* sender);
    void onReset(engine::Ref* sender);
    void onSceneScore(engine::Ref* sender);

protected:
    LevelSelectScene() = default;

private:
    int mapId(int level) const { return m_difficulty * 10000 + m_scene * 100 + level; }
    int dailyTries() const;
    // The first full bag's message for entering or sweeping; null when
    // neither is full.
    static const char* fullBagMessage();
    // Whether the selected level's tries are used up today.
    bool triesUsedUp() const;
    void showTries();
    void showMessage(const std::string& text);
    void showDiamondsShort();
    void showBoxClaimed(engine::ControlButton* box);
    void showStarBoxes(int stars);
    // The screen is still in the running scene.
    bool onStage() const { return isRunning(); }

    engine::RefPtr<CardInfo> m_cardInfo;
    engine::RefPtr<LevelItem> m_levelItems[kLevels];
    engine::RefPtr<LevelRewardItem> m_rewardItems[kRewardTiles];
    engine::RefPtr<engine::ProgressTimer> m_starBar;
    engine::RefPtr<engine::Sprite> m_sceneBG;
    engine::RefPtr<engine::Sprite> m_sceneTitle;
    engine::RefPtr<engine::ControlButton> m_btnEnter;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnEnter;
    engine::RefPtr<engine::ControlButton> m_btnReap;
    engine::RefPtr<engine::Sprite> m_sprReap;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnReap;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnReapNum;
    engine::RefPtr<engine::LabelBMFont> m_labBMSelectLevel1;
    engine::RefPtr<engine::LabelBMFont> m_lbbmLeave;
    engine::RefPtr<engine::LabelBMFont> m_lbmCount;
    engine::RefPtr<engine::ControlButton> m_btnReset;
    engine::RefPtr<engine::LabelBMFont> m_lbmReset;
    engine::RefPtr<engine::LabelBMFont> m_lbbmEngCost;
    engine::RefPtr<engine::LabelTTF> m_labEngCost;
    engine::RefPtr<engine::LabelBMFont> m_lbbmEng;
    engine::RefPtr<engine::LabelTTF> m_labEng;
    engine::RefPtr<engine::ControlButton> m_starBoxes[kStarBoxes];
    engine::RefPtr<engine::Sprite> m_sprTaskScore;

    int m_difficulty = 1;
    int m_scene = 1;
    int m_selectedLevel = 1;
    int m_openScenes = 0;
    int m_openLevels = 0;

    static int s_reapAmount;
    static int s_preselectedLevel;
};

// Registered under "SelectLevelScene" by Load().
class LevelSelectSceneLoader : public engine::NodeLoaderFor<LevelSelectScene, engine::LayerLoader> {
public:
    static LevelSelectSceneLoader* loader() { return engine::create<LevelSelectSceneLoader>(); }
};
