/*
 * Runs the channel popup that sits between ShopItemCheck::quickCheck() and the purchase request.
 * Load() builds it from the layout and ties it to the purchase popup by a weak reference. A
 * channel button goes through choose(), which records the choice and starts the request, while
 * onClose() only unlocks the purchase popup. Both set m_done, so a single exit takes effect, and
 * both end by removing the popup.
 */
#include "Client/ShopScene/PaySelect.h"

#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/ShopScene/ShopItemCheck.h"
#include "Model/GameRes.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"

namespace {

constexpr const char* kSource = "Classes/Client/ShopScene/PaySelect";

}  // namespace

PaySelect* PaySelect::create() {
    return engine::create<PaySelect>();
}

PaySelect* PaySelect::Load(ShopItemCheck* purchase) {
    // Registered before the read, because the reader needs a loader for the class name the layout
    // uses.
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("PaySelect", PaySelectLoader::loader());
    PaySelect* popup = engine::LayoutReader::read<PaySelect>("PaySelect");
    if (popup) popup->m_purchase.reset(purchase);
    return popup;
}

bool PaySelect::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

void PaySelect::onEnter() {
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->getPayChoices().clear();
    Touchable<engine::Sprite>::onEnter();
}

void PaySelect::choose(bool myCard) {
    PopupSupport::playButtonSound();
    if (m_done) return;
    m_done = true;
    // Removal may drop the parent's reference, so this one keeps the object alive until the
    // function ends.
    engine::RefPtr<PaySelect> keep(this);
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->getPayChoices().push_back(myCard);
    if (ShopItemCheck* purchase = m_purchase.get()) {
        // The order counts: checkEx() looks at both the list entry and the flag set here, and
        // without either it would send the request that is not for MyCard.
        purchase->onChannelChosen();
        purchase->checkEx();
    }
    removeFromParentAndCleanup(true);
}

void PaySelect::onCash1(engine::Ref*) {
    choose(false);
}

void PaySelect::onCash2(engine::Ref*) {
    choose(true);
}

void PaySelect::onClose(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (m_done) return;
    m_done = true;
    engine::RefPtr<PaySelect> keep(this);
    // quickCheck() left the purchase popup busy when it opened this one, so closing has to release
    // it. Nothing is called if that popup is gone.
    if (ShopItemCheck* purchase = m_purchase.get()) purchase->onChannelClosed();
    removeFromParentAndCleanup(true);
}

bool PaySelect::onTouchBegan(engine::Touch*) {
    // There is no bounds test: a touch anywhere is claimed while the popup is visible. The buttons
    // therefore get a priority of their own, -11 against -10, in onNodeLoaded().
    return isVisibleInTree();
}

bool PaySelect::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labPay", m_labPay);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnCash1", m_btnCash1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnCash2", m_btnCash2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    return false;
}

engine::Selector<engine::Ref*> PaySelect::resolveControlSelector(engine::Ref*,
                                                                 const std::string& selectorName) {
    if (selectorName == "onCash1") return engine::selector(this, &PaySelect::onCash1);
    if (selectorName == "onCash2") return engine::selector(this, &PaySelect::onCash2);
    if (selectorName == "onClose") return engine::selector(this, &PaySelect::onClose);
    return {};
}

void PaySelect::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_labPay) m_labPay->setString(GameRes::resGetUIMessage("paySelectTitle", true));
    for (engine::ControlButton* button : {m_btnCash1.get(), m_btnCash2.get(), m_btnClose.get()}) {
        if (button) button->setTouchPriority(kButtonPriority);
    }
}
