#pragma once

#include <memory>
#include <string>

#include "Client/CardMenu/ICardDragScene.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class CardDragManager;
class GBStateBar;
class GuildBattleSceneData;
class SmallHead;
class WebAnswer;

// The guild-battle attendance page of the card menu, read from the layout
// "GBAttend": four heads the player drags cards onto, the strength bar of
// the scene with those cards counted in, and the button that sends them
// ("renforceGuildBattle"). Once shown it lists only the cards strong enough
// for the scene that attend no guild battle yet. Touches on its area go on
// to the card menu, which runs the dragging. The back key is the card
// menu's: it opens the one exit confirmation.
class GBAttend : public engine::Layer,
                 public engine::MemberAssigner,
                 public engine::SelectorResolver,
                 public engine::NodeLoadedListener,
                 public ICardDragScene {
public:
    static constexpr int kHeads = 4;
    static constexpr int kTouchPriority = -140;
    static constexpr int kControlPriority = -141;
    static constexpr const char* kFilterName = "GBAttend";

    static GBAttend* create();
    // Registers the page's classes and reads the layout "GBAttend".
    static GBAttend* load();

    void updateSceneData(const std::shared_ptr<GuildBattleSceneData>& scene);
    const std::shared_ptr<GuildBattleSceneData>& getSceneData() const { return m_scene; }
    // The bar with the chosen cards: on the defence at double value when
    // the player's guild owns the scene, else on the attack.
    void updateStateBar();

    bool putCard(int position, CreatureCard* card) override;
    void removeCard(int position, const std::shared_ptr<Creature>& creature) override;
    void initDragManager(CardDragManager* manager) override;

    int getTotal() const { return m_total; }
    SmallHead* getHead(int position) const { return m_heads[position].get(); }
    GBStateBar* getStateBar() const { return m_battleState.get(); }
    engine::LabelBMFont* getBmlReq() const { return m_bmlReq.get(); }
    engine::LabelBMFont* getBmlBP() const { return m_bmlBP.get(); }
    engine::ControlButton* getBtnAttend() const { return m_btnAttend.get(); }
    engine::ControlButton* getBtnClose() const { return m_btnClose.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    void onAttend(engine::Ref* sender);
    void onClose(engine::Ref* sender);
    void onAttendResult(WebAnswer& answer);

protected:
    GBAttend() = default;

private:
    void showTotal();
    void showRequirement();
    class CardMenuScene* menu() const;
    void reloadScene(WebAnswer& answer);
    void markCards(WebAnswer& answer);

    engine::RefPtr<engine::LabelBMFont> m_lbbmCards;
    engine::RefPtr<engine::LabelBMFont> m_lbbmCardsNum;
    engine::RefPtr<GBStateBar> m_battleState;
    engine::RefPtr<engine::LabelTTF> m_bmlNameLeft;
    engine::RefPtr<engine::LabelTTF> m_bmlNameR;
    engine::RefPtr<SmallHead> m_heads[kHeads];
    engine::RefPtr<engine::LabelBMFont> m_bmlOurArmy;
    engine::RefPtr<engine::LabelBMFont> m_bmlOwner;
    engine::RefPtr<engine::ControlButton> m_btnAttend;
    engine::RefPtr<engine::LabelBMFont> m_bmlAttend;
    engine::RefPtr<engine::LabelBMFont> m_bmlReq;
    engine::RefPtr<engine::Layer> m_bgMask;
    engine::RefPtr<engine::ControlButton> m_btnClose;
    engine::RefPtr<engine::LabelBMFont> m_bmlBP;

    std::shared_ptr<GuildBattleSceneData> m_scene;
    CardDragManager* m_dragManager = nullptr;
    int m_total = 0;
};
