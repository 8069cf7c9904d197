#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/Touchable.h"

class ShopItemCheck;

// The payment channel choice of a cash purchase on a server that mixes
// channels, from the layout "PaySelect": the app store or MyCard. The
// choice goes into the client logic's payment-choice list (emptied when
// the popup is shown, so it holds this purchase's choice alone), where the
// purchase and the Java side read it; closing buys nothing.
class PaySelect : public engine::Touchable<engine::Sprite>,
                  public engine::MemberAssigner,
                  public engine::SelectorResolver,
                  public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -10;
    static constexpr int kButtonPriority = -11;

    static PaySelect* create();
    // Registers the loader, reads the layout and keeps the purchase popup
    // (not owned).
    static PaySelect* Load(ShopItemCheck* purchase);

    engine::ControlButton* getStoreButton() const { return m_btnCash1.get(); }
    engine::ControlButton* getMyCardButton() const { return m_btnCash2.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }
    engine::LabelBMFont* getTitle() const { return m_labPay.get(); }

    bool init() override;
    void onEnter() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onCash1(engine::Ref* sender);
    void onCash2(engine::Ref* sender);
    void onClose(engine::Ref* sender);

protected:
    PaySelect() = default;

private:
    void choose(bool myCard);

    engine::RefPtr<engine::LabelBMFont> m_labPay;
    engine::RefPtr<engine::ControlButton> m_btnCash1;
    engine::RefPtr<engine::ControlButton> m_btnCash2;
    engine::RefPtr<engine::ControlButton> m_btnClose;

    engine::WeakRef<ShopItemCheck> m_purchase;
    // A second tap before the removal takes effect chooses nothing more.
    bool m_done = false;
};

// Registered under "PaySelect" by Load().
class PaySelectLoader : public engine::NodeLoaderFor<PaySelect, engine::SpriteLoader> {
public:
    static PaySelectLoader* loader() { return engine::create<PaySelectLoader>(); }
};
