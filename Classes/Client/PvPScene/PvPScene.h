#pragma once

#include <string>
#include <vector>

#include "Client/PvPScene/PvPItemData.h"
#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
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

class OperationNotice;
class PvPGlory;
class PvPRankingView;
class WebAnswer;

namespace engine {
class Scene;
}

// The player's PvP hub, from the layout "PvPRanking": the glory, the
// ranking rewards waiting and the offline challenges left, and two ranking
// lists behind one switch: the players the player may challenge (list 1)
// and the overall ranking (list 2). From here the player starts a live
// duel, opens the glory titles, reads the rules notice and claims the
// ranking rewards. At most one exists at a time: the client logic's duel
// screen flag is set while it lives on the stage.
class PvPScene : public engine::Layer,
                 public engine::SelectorResolver,
                 public engine::MemberAssigner,
                 public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 10;
    static constexpr int kSculptureZ = 12;
    static constexpr int kSearchingCaptionZ = 13;
    static constexpr int kNoticeZ = 30;
    static constexpr float kNoticeLeftShift = 100;
    static constexpr float kGloryX = 480;
    static constexpr float kGloryY = 320;
    static constexpr int kRankingList = 1;
    static constexpr int kTotalList = 2;
    static constexpr int kTutorialRankingStep = 66;
    static constexpr int kTutorialRankingNext = 67;
    static constexpr int kTutorialDuelStep = 78;
    static constexpr int kTutorialDuelNext = 79;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";

    static PvPScene* create();
    // Registers the screen's classes and reads the layout "PvPRanking".
    static PvPScene* Load();
    // A new scene holding the screen, for pushing.
    static engine::Scene* scene();

    void getPvPRankings();
    // List 1 or 2 into the scroll view; any other value changes nothing.
    void setPvPScrollView(int list);
    void ReSetRewardNum();
    void SetChallengeTime(int count);

    int getChallengeTime() const { return m_challengeTime; }
    // The glory of the last ranking reply; until one came, the role's own
    // (the glory popup lists against it and changes nothing then).
    int getGlory() const;
    bool isGloryKnown() const { return m_gloryKnown; }
    int getRewardNum() const { return m_rewardNum; }
    const std::vector<PvPItemData>& getRankingList() const { return m_rankings; }
    const std::vector<PvPItemData>& getTotalList() const { return m_totalRankings; }
    // An offline challenge's battle requests went out: no row sends
    // another.
    bool isChallengeStarted() const { return m_challengeStarted; }
    void setChallengeStarted() { m_challengeStarted = true; }
    // The glory popup closes: the screen forgets it.
    void releaseGlory(PvPGlory* popup);

    PvPRankingView* getRankingView() const { return m_view.get(); }
    engine::ScrollView* getScrollView() const { return m_scrollViewPvP.get(); }
    OperationNotice* getNotice() const { return m_notice.get(); }
    PvPGlory* getGloryPopup() const { return m_glory.get(); }
    engine::LabelBMFont* getGloryLabel() const { return m_gloryNum_LBBM.get(); }
    engine::LabelBMFont* getRewardLabel() const { return m_rewardNum_LBBM.get(); }
    engine::LabelBMFont* getChallengeLabel() const { return m_challengeTime_LBBM.get(); }
    engine::LabelBMFont* getSwitchCaption() const { return m_lbbmSwitchRanking.get(); }
    engine::LabelBMFont* getSearchingCaption() const { return m_lbbmOnSearching.get(); }
    engine::ControlButton* getSwitchButton() const { return m_btnSwitchRanking.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }
    engine::ControlButton* getSearchingButton() const { return m_btnSearching.get(); }
    engine::ControlButton* getRewardButton() const { return m_btnGetReward.get(); }
    engine::ControlButton* getInfoButton() const { return m_btnInfo.get(); }
    engine::ControlButton* getGloryButton() const { return m_btnShowGlory.get(); }
    engine::Sprite* getSculpture() const { return m_sprSculpture.get(); }
    // The fixed captions by member name, for the tests.
    engine::LabelBMFont* getCaption(const std::string& member) const;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onClose(engine::Ref* sender);
    void onSearching(engine::Ref* sender);
    void onGetReward(engine::Ref* sender);
    void onInfo(engine::Ref* sender);
    void onShowGlory(engine::Ref* sender);
    void onSwitchRanking(engine::Ref* sender);

    void getPvPRankingsResult(WebAnswer& answer);
    void GetPvPRankingRewardResult(WebAnswer& answer);
    void GetPvPNoticeResult(WebAnswer& answer);

protected:
    PvPScene() = default;

private:
    // The notice popup, hidden, where the ranking reply puts it.
    void createNotice();
    void applyRewards(const std::string& document);

    engine::RefPtr<engine::LabelBMFont> m_gloryNum_LBBM;
    engine::RefPtr<engine::LabelBMFont> m_rewardNum_LBBM;
    engine::RefPtr<engine::LabelBMFont> m_challengeTime_LBBM;
    engine::RefPtr<engine::LabelBMFont> m_labBMPvPRanking1;
    engine::RefPtr<engine::LabelBMFont> m_lbbmTitle;
    engine::RefPtr<engine::LabelBMFont> m_lbbmShowGlory;
    engine::RefPtr<engine::LabelBMFont> m_lbbmOnInfo;
    engine::RefPtr<engine::LabelBMFont> m_lbbmOnGetReward;
    engine::RefPtr<engine::LabelBMFont> m_lbbmGlory;
    engine::RefPtr<engine::LabelBMFont> m_lbbmOnSearching;
    engine::RefPtr<engine::LabelBMFont> m_lbbmSwitchRanking;
    engine::RefPtr<engine::ControlButton> m_btnSwitchRanking;
    engine::RefPtr<engine::Sprite> m_sprSculpture;
    engine::RefPtr<engine::ScrollView> m_scrollViewPvP;
    engine::RefPtr<PvPRankingView> m_view;
    // The other buttons, kept for the tests' taps.
    engine::RefPtr<engine::ControlButton> m_btnClose;
    engine::RefPtr<engine::ControlButton> m_btnSearching;
    engine::RefPtr<engine::ControlButton> m_btnGetReward;
    engine::RefPtr<engine::ControlButton> m_btnInfo;
    engine::RefPtr<engine::ControlButton> m_btnShowGlory;

    int m_challengeTime = 0;
    int m_gloryValue = 0;
    bool m_gloryKnown = false;
    int m_rewardNum = 0;
    std::vector<PvPItemData> m_rankings;
    std::vector<PvPItemData> m_totalRankings;
    bool m_challengeStarted = false;
    engine::RefPtr<OperationNotice> m_notice;
    engine::WeakRef<PvPGlory> m_glory;
};

// Registered under "PvPRanking" by Load().
class PvPSceneLoader : public engine::NodeLoaderFor<PvPScene, engine::LayerLoader> {
public:
    static PvPSceneLoader* loader() { return engine::create<PvPSceneLoader>(); }
};
