/*
 * Declares the layer behind the training screen together with the loader that lets a layout build
 * it. The class takes part in its own layout loading: it receives nodes by member name, supplies
 * handlers by selector name and is told when a node is loaded. Button handlers share one signature
 * and the handlers for server answers share another, so both can be passed around as member
 * pointers. Cards come from a strip held by value, while the training places are separate objects
 * in a fixed array. The drag fields, touch mode and training type live in the screen itself and
 * are shared by the touch and button methods.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Client/BattleScene/CreatureCard.h"
#include "Client/CultivateScene/CultivateItem.h"
#include "Client/CultivateScene/CultivateReward.h"
#include "Client/SpireScene/CardStrip.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/ScrollView.h"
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

// A declaration is enough here because the header takes WebAnswer only by reference; code that
// reads an answer needs the full header.
class WebAnswer;

namespace engine {
class Scene;
}

// The card training screen: up to four owned cards dragged from the strip
// onto the training places train for four hours, free (type 1) or paid
// (type 2, more experience); the collected training grants experience to
// the cards and the role and shows the result popup. Places beyond the
// unlocked count can be bought with diamonds.
class CultivateScene : public engine::Layer,
                       public engine::SelectorResolver,
                       public engine::MemberAssigner,
                       public engine::NodeLoadedListener {
public:
    // Sizes the m_places array and so also bounds the argument of getPlace().
    static constexpr int kPlaces = 4;
    static constexpr int kTouchPriority = 11;
    // 240 / 60 = 4 hours. LootItem::kTrainingMinutes holds the same number separately for its
    // progress bar, so a change to the training length has to be made in both classes.
    static constexpr int kTrainingMinutes = 240;
    static constexpr double kRaidFactor = 0.7;

    static CultivateScene* create();
    // Registers the screen's loaders and reads the layout "Cultivate".
    static CultivateScene* load();
    // A new scene holding the screen, for pushing.
    static engine::Scene* scene();
    bool init() override;

    // The role's coupons, gold and diamonds.
    void updateConsume();
    // Asks for the training's state.
    void updateCultivate();
    void beginCultivate();
    void cancelCultivate();
    void finishCultivate();
    // Offers the next locked place for diamonds.
    void buyCultivateItem();
    void setCultivateRole(int expNow, int expTotal);
    void setCardSelected();
    // Starts the strip's loading, one card a frame.
    void updateCardsScrollView();
    void onDiamondNotEnough();
    void onCloseToBeginCultivate();

    // The training type 1 (free) or 2 (paid) the next start sends.
    int getTrainingType() const { return m_trainingType; }
    // Reads 0 until a count has been stored, so 0 can also mean that the number is not known yet.
    int getUnlockedPlaces() const { return m_unlocked; }
    // Places 1 to 4.
    CultivateItem* getPlace(int k) const { return m_places[k - 1].get(); }
    // This and the getters below lend plain pointers. The screen's RefPtr members keep the
    // ownership, so a caller must not release the result, and gets null for a member that has not
    // been set.
    CultivateReward* getReward() const { return m_reward.get(); }
    // Refers to the strip's own entries rather than a copy, so it must not be kept longer than the
    // screen, and its contents can change while the strip is loading.
    const std::vector<MenuCard>& getStrip() const { return m_strip.entries(); }
    bool isLoading() const { return m_strip.isLoading(); }
    engine::ControlButton* getStartButton() const { return m_btnCultivate.get(); }
    engine::ControlButton* getPaidStartButton() const { return m_btnCultivate2.get(); }
    engine::ControlButton* getCancelButton() const { return m_btnCultivateCancel.get(); }
    engine::ControlButton* getCollectButton() const { return m_btnCultivateFin.get(); }
    engine::ControlButton* getLootButton() const { return m_btnLoot.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }
    engine::LabelBMFont* getTimeLabel() const { return m_lbbmCultivateTime.get(); }
    engine::LabelBMFont* getStateLabel() const { return m_lbbmCultivate.get(); }
    engine::LabelBMFont* getCardsNumLabel() const { return m_lbbmCardsNum.get(); }
    engine::LabelBMFont* getRoleLevel() const { return m_lbbmLv.get(); }
    engine::LabelBMFont* getRoleExp() const { return m_lbbmExp.get(); }
    engine::LabelTTF* getCouponLabel() const { return m_labCoupon.get(); }
    engine::LabelTTF* getGoldLabel() const { return m_labGold.get(); }
    engine::LabelTTF* getDiamondLabel() const { return m_labDiamond.get(); }
    engine::Sprite* getStamp() const { return m_sprGoingOn.get(); }
    engine::Sprite* getRing() const { return m_sprPicFrame.get(); }
    engine::ProgressTimer* getRoleBar() const { return m_roleBar.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    // The returned selector takes one engine::Ref*, which is why the private button handlers below
    // all have a sender parameter. A handler with other parameters cannot be returned from here.
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    // Protected, so that outside code obtains a screen through the static functions instead of
    // constructing one directly.
    CultivateScene();
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void keyBackClicked() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

private:
    // No field stores this state. It is handed to showState() as an argument, so code that needs
    // it later has to work it out again or add a member for it.
    enum class State { Idle, Running, Done };

    void onClose(engine::Ref* sender);
    void onCultivate(engine::Ref* sender);
    void onCultivate2(engine::Ref* sender);
    void onCultivateCancel(engine::Ref* sender);
    void onCultivateFin(engine::Ref* sender);
    void onLootView(engine::Ref* sender);
    // Takes no sender, unlike the button handlers, so it has the same shape as LootItem::onLoot,
    // which is passed to engine::CallFunc as a confirmation callback.
    void onPaidAccepted();
    void sendBuy();
    // The five result handlers keep the exact signature that sendPlain() accepts. The answer comes
    // by reference and is not owned by the handler.
    void getCultivateResult(WebAnswer& answer);
    void beginCultivateResult(WebAnswer& answer);
    void cancelCultivateResult(WebAnswer& answer);
    void finishCultivateResult(WebAnswer& answer);
    void buyCultivateResult(WebAnswer& answer);
    void showState(State state, int minutesLeft);
    // The handler is a pointer to a member of this class, so one sending routine can serve several
    // requests that differ only in method name and in who reads the answer.
    void sendPlain(const char* method, void (CultivateScene::*handler)(WebAnswer&));
    bool starting() const;
    bool inTraining(int cardSlot) const;
    void emptyPlacesHolding(int cardSlot);
    void dropCard(const engine::Point& point);

    engine::RefPtr<CultivateReward> m_reward;
    engine::RefPtr<engine::LabelTTF> m_labCoupon;
    engine::RefPtr<engine::LabelTTF> m_labGold;
    engine::RefPtr<engine::LabelTTF> m_labDiamond;
    engine::RefPtr<engine::LabelTTF> m_labName;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCultivateTime;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCultivate;
    engine::RefPtr<engine::LabelBMFont> m_lbbmLoot;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCards;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCardsNum;
    engine::RefPtr<engine::LabelBMFont> m_lbbmLv;
    engine::RefPtr<engine::LabelBMFont> m_lbbmExp;
    engine::RefPtr<engine::LabelBMFont> m_lbbmTitle;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCultivate2;
    engine::RefPtr<engine::Sprite> m_sprPic;
    engine::RefPtr<engine::Sprite> m_sprPicFrame;
    engine::RefPtr<engine::Sprite> m_sprExpBar;
    engine::RefPtr<engine::Sprite> m_sprGoingOn;
    engine::RefPtr<engine::ControlButton> m_btnCultivate;
    engine::RefPtr<engine::ControlButton> m_btnCultivateCancel;
    engine::RefPtr<engine::ControlButton> m_btnCultivateFin;
    engine::RefPtr<engine::ControlButton> m_btnLoot;
    engine::RefPtr<engine::ControlButton> m_btnCultivate2;
    engine::RefPtr<engine::ControlButton> m_btnClose;
    engine::RefPtr<engine::ScrollView> m_scrollViewCards;
    // Has a slot for each possible place, whether unlocked or not; m_unlocked holds the count
    // apart from it. Place k sits at index k - 1.
    std::array<engine::RefPtr<CultivateItem>, kPlaces> m_places;
    // Held by value, so it is created and destroyed with the screen, and references given out by
    // getStrip() end with it.
    CardStrip m_strip;
    bool m_dragging = false;
    bool m_changed = false;
    int m_unlocked = 0;
    // Begins undecided, so no kind of gesture is assumed before a touch has been followed.
    CardStrip::TouchMode m_touchMode = CardStrip::kModeUndecided;
    // Starts as the free type, so a start made before any other choice does not ask for paid
    // training.
    int m_trainingType = 1;
    engine::Point m_beginPoint;
    engine::RefPtr<engine::ProgressTimer> m_roleBar;
    engine::RefPtr<engine::Sprite> m_dragSprite;
    // A plain pointer that does not keep the card alive, unlike m_dragSprite beside it. It must be
    // cleared or replaced before the card it points to is destroyed.
    CreatureCard* m_draggedCard = nullptr;
};

// Registered under "Cultivate" by load().
class CultivateSceneLoader : public engine::NodeLoaderFor<CultivateScene, engine::LayerLoader> {
public:
    // Makes a new loader on each call; no shared instance is kept.
    static CultivateSceneLoader* loader() { return engine::create<CultivateSceneLoader>(); }
};
