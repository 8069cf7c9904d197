#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Client/ActScene/ActSceneData.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class ActSceneItem;
class ActSceneView;
class OperationNotice;
class TiXmlElement;
class WebAnswer;

namespace engine {
class Scene;
}

// The event boss's map: the boss's remaining hit points, the player's
// courage and runestones, the friend backing the player up, the damage
// ranking paged by horizontal swipes, and the way into the boss battle
// (enter the event map, one step, one courage, the backup spent, then the
// battle with the boss's remaining hit points).
class ActScene : public engine::Layer,
                 public engine::SelectorResolver,
                 public engine::MemberAssigner,
                 public engine::NodeLoadedListener {
public:
    static constexpr int kEventMapId = 103100;
    static constexpr int kEventDifficulty = 1;
    // Below the popups; the map never swallows, its touches only page the
    // ranking.
    static constexpr int kTouchPriority = 10;
    static constexpr int kHeads = 4;
    static constexpr int kShopTab = 4;
    // A move of at most this many points on both axes, or as much on one
    // as on the other within it, sets no swipe direction.
    static constexpr int kSwipeSlack = 3;
    static constexpr float kPickerX = 480;
    static constexpr float kPickerY = 320;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    enum Direction { kNone = 0, kRight = 1, kLeft = 2, kUp = 3, kDown = 4 };

    static ActScene* create();
    // Registers the map's classes and reads the layout "ActScene".
    static ActScene* load();
    static engine::Scene* scene();

    // Asks for the map's state (done each time the map is shown).
    void updateActScene();
    // The backup picker's choice: kept as the map's backup id and sent.
    void selectFriendBackup(const std::string& uid);
    // The last request before the battle: spends the chosen backup.
    void onCostFriendBackup();
    void getFriendBackup();
    // Redraws the current ranking page.
    void setActSceneScrollView();

    int getRemainHp() const { return m_remainHp; }
    int getCourage() const { return m_courage; }
    int getPage() const { return m_page; }
    int getDirection() const { return m_direction; }
    const std::string& getBackupUid() const { return m_backupUid; }
    const std::vector<ActSceneData>& getRankings() const { return m_rankings; }
    ActSceneView* getRankingView() const;
    engine::ScrollView* getRankingScroll() const { return m_svActScene.get(); }
    ActSceneItem* getOwnRow() const { return m_actSceneItemConst.get(); }
    OperationNotice* getRulesPopup() const { return m_rules.get(); }
    engine::LabelBMFont* getHpLabel() const { return m_lbmHp.get(); }
    engine::LabelBMFont* getRunestoneLabel() const { return m_lbmRunestone.get(); }
    engine::LabelBMFont* getCourageLabel() const { return m_lbmCourage.get(); }
    engine::LabelBMFont* getFriendhoodLabel() const { return m_lbmFriendhood.get(); }
    engine::LabelBMFont* getAwardLabel() const { return m_lbmActSceneAward.get(); }
    engine::LabelBMFont* getTimeLabel() const { return m_lbmTime.get(); }
    engine::LabelBMFont* getLevelLabel() const { return m_lbmLv.get(); }
    engine::LabelTTF* getFriendNameLabel() const { return m_labFriendName.get(); }
    engine::Sprite* getFriendPortrait() const { return m_sprPic.get(); }
    // Heads 1 to 4 of the backup's deck.
    engine::Sprite* getHead(int k) const { return m_heads[k - 1].get(); }
    // The laid-out button of a handler ("onActSceneGo", ...), bound as
    // "btn" + the handler's name without "on"; null for another name.
    engine::ControlButton* getButton(const std::string& handler) const;

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    void onActSceneAward(engine::Ref* sender);
    void onGetCourage(engine::Ref* sender);
    void onSelectFriend(engine::Ref* sender);
    void onActSceneRule(engine::Ref* sender);
    void onActSceneShop(engine::Ref* sender);
    void onReturn(engine::Ref* sender);
    void onActSceneGo(engine::Ref* sender);

    void updateActSceneResult(WebAnswer& answer);
    void onGetActSceneNoticeResult(WebAnswer& answer);
    void addCourageResult(WebAnswer& answer);
    void awardActSceneResult(WebAnswer& answer);
    void onSceneActToLevelResult(WebAnswer& answer);
    void onSceneActLevelToGoResult(WebAnswer& answer);
    void onSpendCourageResult(WebAnswer& answer);
    void onCostFriendBackupResult(WebAnswer& answer);
    void getFriendBackupResult(WebAnswer& answer);
    void selectFriendBackupResult(WebAnswer& answer);

protected:
    ActScene() = default;

private:
    void addCourage();
    // After "DiamendNotEnough": the shop in place of the map.
    void toShop();
    // The ranking of the state answer's "actSceneRankings" text (element
    // present); a text that is no document keeps the list as it was.
    void readRankings(const TiXmlElement* rankings);
    // The backup of a "friendUdr" text onto the local role and the map.
    void showBackup(const TiXmlElement* friendUdr, int friendhood, bool hideHeadsFirst);
    void showEventDay(const std::string& startTime);
    // The battle chain stopped: no event map is being walked.
    static void stopChain();
    static engine::Node* chainOverlayNode();
    void showBox(const char* key);

    int m_remainHp = 0;
    int m_baseHp = 0;
    int m_courage = 0;
    int m_page = 1;
    int m_direction = kNone;
    std::string m_backupUid;
    std::string m_actSnTime;
    std::vector<ActSceneData> m_rankings;
    engine::RefPtr<OperationNotice> m_rules;

    engine::RefPtr<engine::LabelTTF> m_labFriendName;
    engine::RefPtr<engine::LabelBMFont> m_lbmHp;
    engine::RefPtr<engine::LabelBMFont> m_lbmRunestone;
    engine::RefPtr<engine::LabelBMFont> m_lbmCourage;
    engine::RefPtr<engine::LabelBMFont> m_lbmFriendBackup;
    engine::RefPtr<engine::LabelBMFont> m_lbmFriendhood;
    engine::RefPtr<engine::LabelBMFont> m_lbmLv;
    engine::RefPtr<engine::LabelBMFont> m_lbmActSceneAward;
    engine::RefPtr<engine::LabelBMFont> m_lbmGetCourage;
    engine::RefPtr<engine::LabelBMFont> m_lbmSelectFriend;
    engine::RefPtr<engine::LabelBMFont> m_lbmExit;
    engine::RefPtr<engine::LabelBMFont> m_lbmActSceneRule;
    engine::RefPtr<engine::LabelBMFont> m_lbmActSceneShop;
    engine::RefPtr<engine::LabelBMFont> m_lbmActSceneGo;
    engine::RefPtr<engine::LabelBMFont> m_lbmTime;
    engine::RefPtr<engine::Sprite> m_sprPic;
    engine::RefPtr<engine::Sprite> m_heads[kHeads];
    engine::RefPtr<engine::ScrollView> m_svActScene;
    engine::RefPtr<ActSceneItem> m_actSceneItemConst;
    static constexpr int kButtons = 7;
    engine::RefPtr<engine::ControlButton> m_buttons[kButtons];
};

// Registered under "ActScene" by load().
class ActSceneLoader : public engine::NodeLoaderFor<ActScene, engine::LayerLoader> {
public:
    static ActSceneLoader* loader() { return engine::create<ActSceneLoader>(); }
};
