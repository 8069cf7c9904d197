#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/SpireScene/SpirePreData.h"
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

class CreatureCard;
class OperationNotice;
class Role;
class SpirePreView;
class WebAnswer;

namespace engine {
class Scene;
}

// The spire's entry screen: the player's floor and its coupons, the spire
// team's heads and force against the floor's limit, the rankings of this
// and the last period, and the way up: after the force and stamina checks
// the game server names the floor's rival, whose stored spire team the
// player fights in mode 4.
class SpirePreScene : public engine::Layer,
                      public engine::SelectorResolver,
                      public engine::MemberAssigner,
                      public engine::NodeLoadedListener {
public:
    static constexpr int kSlots = 8;
    static constexpr int kTouchPriority = 10;
    static constexpr int kShopTab = 3;
    static constexpr int kSpireMode = 4;
    // The floors above which the coupon figure and the rival's growth stay
    // as at this one.
    static constexpr int kTopRank = 10;
    static constexpr int kCouponsPerRank = 10;
    static constexpr int kCouponsAboveTop = 30;
    // The rival's team is topped up with drawn creatures to rank / 2 + this.
    static constexpr int kBaseRivalMembers = 3;
    static constexpr int kDrawnCardSlotBase = 990;
    static constexpr int kSwipeStep = 4;
    static constexpr int kSwipeSlack = 3;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kCurrentListButton = "pt_pmanniu1.png";
    static constexpr const char* kPreviousListButton = "pt_pmanniu2.png";
    enum Direction { kNone = 0, kRight = 1, kLeft = 2, kUp = 3, kDown = 4 };

    static SpirePreScene* create();
    // Registers the screen's loaders and reads the layout "SpirePre".
    static SpirePreScene* load();
    static engine::Scene* scene();
    ~SpirePreScene() override;

    void updateConsume();
    // Asks for the spire's state with the owner of the lent card.
    void updateSpire(const std::string& owner);
    void awardSpire();
    void onGetSpireNotice();
    void onGoSpire();
    // type 1: this period's rankings, 2: the last period's.
    void setSpireScrollView(int type);
    void createTemporaryFriendCreCard(int slot, int cardIndex, int level, int star, int semiPentacle);

    void getSpireResult(WebAnswer& answer);
    void getSpireAwardResult(WebAnswer& answer);
    void onGetSpireNoticeResult(WebAnswer& answer);
    void goSpireResult(WebAnswer& answer);

    int getRank() const { return m_rank; }
    int getForce() const { return m_force; }
    int getForceLimit() const { return m_forceLimit; }
    int getPage() const { return m_page; }
    int getDirection() const { return m_direction; }
    const std::string& getRivalUid() const { return m_rivalUid; }
    const std::string& getOwner() const { return m_owner; }
    const std::map<int, int>& getSlotMap() const { return m_slotMap; }
    const std::vector<SpirePreData>& getRankings() const { return m_rankings; }
    const std::vector<SpirePreData>& getOldRankings() const { return m_oldRankings; }
    CreatureCard* getFriendCard() const { return m_friendCard.get(); }
    SpirePreView* getRankingView() const;
    engine::ScrollView* getRankingScroll() const { return m_scrollViewSpire.get(); }
    engine::ControlButton* getSwitchButton() const { return m_btnSwitchScrollView.get(); }
    engine::ControlButton* getLaunchButton() const { return m_btnSpireLaunch.get(); }
    OperationNotice* getNotice() const { return m_notice.get(); }
    // Heads 1 to 8.
    engine::Sprite* getHead(int slot) const { return m_heads[slot - 1].get(); }
    engine::LabelTTF* getCouponLabel() const { return m_labCoupon.get(); }
    engine::LabelTTF* getGoldLabel() const { return m_labGold.get(); }
    engine::LabelTTF* getDiamondLabel() const { return m_labDiamond.get(); }
    engine::LabelBMFont* getRankLabel() const { return m_lbbmRank.get(); }
    engine::LabelBMFont* getRankCouponLabel() const { return m_lbbmCoupon.get(); }
    engine::LabelBMFont* getForceLabel() const { return m_lbbmForce2.get(); }
    engine::LabelBMFont* getAwardLabel() const { return m_lbbmAwardSpire.get(); }
    engine::Sprite* getPortrait() const { return m_sprPic.get(); }
    // The laid-out button of a handler without a member of its own
    // ("onSpireRule", "onAwardSpire", "onSpireShop", "onSpireView", "onExit").
    engine::ControlButton* getButton(const std::string& handler) const;

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    void onSpireRule(engine::Ref* sender);
    void onAwardSpire(engine::Ref* sender);
    void onSpireShop(engine::Ref* sender);
    void onSpireView(engine::Ref* sender);
    // "onExit": leaves the spire.
    void onLeave(engine::Ref* sender);
    void onSwitchScrollView(engine::Ref* sender);
    void onSpireLaunch(engine::Ref* sender);

protected:
    SpirePreScene() = default;

private:
    int cardCapacity() const;
    // The spire slots of the answer's "spireCards" onto the heads, the slot
    // map and the force.
    void readSpireCards(const TiXmlElement* root);
    void showForce();
    // The rival's team topped up with drawn creatures, then raised for the
    // floor; the battle requests.
    void startClimb(const std::shared_ptr<Role>& rival);

    engine::RefPtr<CreatureCard> m_friendCard;
    engine::RefPtr<engine::LabelTTF> m_labCoupon;
    engine::RefPtr<engine::LabelTTF> m_labGold;
    engine::RefPtr<engine::LabelTTF> m_labDiamond;
    engine::RefPtr<engine::LabelBMFont> m_lbbm2;
    engine::RefPtr<engine::LabelBMFont> m_lbbmRank;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCoupon;
    engine::RefPtr<engine::LabelBMFont> m_lbbmForce;
    engine::RefPtr<engine::LabelBMFont> m_lbbmForce2;
    engine::RefPtr<engine::LabelBMFont> m_lbbmSpireRule;
    engine::RefPtr<engine::LabelBMFont> m_lbbmAwardSpire;
    engine::RefPtr<engine::LabelBMFont> m_lbbmSpireShop;
    engine::RefPtr<engine::LabelBMFont> m_lbbmSpireView;
    engine::RefPtr<engine::LabelBMFont> m_lbbmExit;
    engine::RefPtr<engine::LabelBMFont> m_lbbmSpireLaunch;
    engine::RefPtr<engine::Sprite> m_sprPic;
    engine::RefPtr<engine::ControlButton> m_btnSwitchScrollView;
    engine::RefPtr<engine::ControlButton> m_btnSpireLaunch;
    engine::RefPtr<engine::ScrollView> m_scrollViewSpire;
    engine::RefPtr<engine::Sprite> m_heads[kSlots];
    static constexpr int kButtons = 5;
    engine::RefPtr<engine::ControlButton> m_buttons[kButtons];
    int m_rank = 0;
    int m_forceLimit = 0;
    int m_force = 0;
    int m_page = 1;
    int m_direction = kNone;
    std::string m_rivalUid;
    std::string m_owner;
    std::map<int, int> m_slotMap;
    std::vector<SpirePreData> m_rankings;
    std::vector<SpirePreData> m_oldRankings;
    engine::RefPtr<OperationNotice> m_notice;
};

// Registered under "SpirePre" by load().
class SpirePreSceneLoader : public engine::NodeLoaderFor<SpirePreScene, engine::LayerLoader> {
public:
    static SpirePreSceneLoader* loader() { return engine::create<SpirePreSceneLoader>(); }
};
