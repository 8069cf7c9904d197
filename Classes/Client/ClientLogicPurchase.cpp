// The client logic's store purchases: the confirmation of a store
// purchase, the order poller's state requests and what a credited order
// changes, and the payment channel chosen per purchase.
#include <tinyxml.h>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/ServerInfo.h"
#include "Client/ShopScene/OrderManager.h"
#include "Client/ShopScene/ShopVipPage.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Client/WebSettings.h"
#include "Model/Events/Events.h"
#include "platform/base/Log.h"

namespace {

// Takes a store purchase from its confirmation to its credit and decides which payment channel
// comes next. The confirmation's answer is only logged; balances change when an order-state answer
// reports the order credited. That answer's figures are copied into the role and the client's
// counters, the daily tasks are requested again, and the order is settled in OrderManager. A
// failed order is settled without touching any balance. Channel choices wait in a queue that is
// consulted only while mixing is allowed.
constexpr const char* kItemService = "ItemService.asmx";
// The store confirmation's service, as the game server spells it.
constexpr const char* kStoreService = "itemservice.asmx";
constexpr int kConfirmed = 1;
// Order states the game server answers.
constexpr int kOrderCredited = 2;
constexpr int kOrderFailed = 3;
// The channels are mixed only past this tutorial step.
constexpr int kLastSingleChannelStep = 69;

// A child present with text, as a number.
bool credited(const TiXmlElement* result, const char* name, int& value) {
    const TiXmlElement* child = result->FirstChildElement(name);
    // On false the value is left unwritten, so callers keep the current figure instead of
    // replacing it with 0 when a column is missing or empty.
    if (!WebAnswer::hasText(child)) return false;
    value = WebAnswer::number(child);
    return true;
}

}  // namespace

void ClientLogic::googlePlayPayOk(const std::string& snId, const std::string& purchaseInfo,
                                  const std::string& signature) {
    engine::log("googlePlayPayOk");
    // signature2 is the digest of the order id followed by the salt; swapping the two would give a
    // different value.
    WebRequest request = WebRequest(WebRequest::Host::Game, kStoreService, "PurchaseItemGooglePlay2")
                             .field("uid", m_userId)
                             .field("snId", snId)
                             .field("purchaseInfo", purchaseInfo)
                             .field("signature", signature)
                             .field("signature2", stringGetMd5(snId + WebSettings::signingSalt()))
                             .field("plantfrom", getPlantFromName());
    engine::log("googlePlayPayOk url:[%s]", request.getUrl().c_str());
    // The body holds the purchase data and both signatures, so only its size is logged.
    engine::log("googlePlayPayOk data:[size:%d]", static_cast<int>(request.getBody().size()));
    sendRequest(request, &ClientLogic::googlePlayPayOkResult);
}

// The credit itself arrives with the order's state.
void ClientLogic::googlePlayPayOkResult(WebAnswer& answer) {
    if (answer.failed()) return;
    engine::log(answer.rootInt() == kConfirmed ? "googlePlayPayOkResult Ok" : "googlePlayPayOkResult Fail");
}

void ClientLogic::getOrderState(const std::string& sId) {
    sendRequest(WebRequest(WebRequest::Host::Game, kItemService, "getOrderState")
                    .field("uid", m_userId)
                    .field("sId", sId),
                &ClientLogic::onGetOrderStateResult);
}

void ClientLogic::onGetOrderStateResult(WebAnswer& answer) {
    if (answer.failed()) return;
    const TiXmlElement* result = answer.result("OrderStateResult");
    // Both texts are required: without the state there is nothing to decide, and without the id no
    // order could be settled.
    if (!result || !WebAnswer::hasText(result->FirstChildElement("result")) ||
        !WebAnswer::hasText(result->FirstChildElement("snId"))) {
        engine::log("getOrderState answer without its result or order; nothing changes");
        return;
    }
    int state = WebAnswer::childInt(result, "result");
    std::string orderId = WebAnswer::childText(result, "snId");
    if (state == kOrderFailed) {
        // A failed order ends in the same settled state as a credited one.
        OrderManager::getInstance()->setOrderState(orderId, OrderManager::kSettled);
        return;
    }
    // Any other state leaves the order unsettled, so a later state request can still complete it.
    if (state != kOrderCredited) return;

    int value = 0;
    // The figures are new totals, not increments: each replaces the held value, so reading the
    // same answer twice gives the same balance.
    if (credited(result, "fstRecharge", value)) m_fstRecharge = value;
    if (credited(result, "diamend", value)) {
        // The role may not be loaded yet; the event below still carries the new amount.
        if (m_ownRole) m_ownRole->m_diamond = value;
        auto diamonds = EV_UpdateDiamend::create();
        diamonds->diamond = value;
        notify(diamonds);
    }
    if (credited(result, "enegy", value) && m_ownRole) m_ownRole->m_enegy = value;
    if (credited(result, "freeCashapon", value)) m_freeCashapon = value;
    if (credited(result, "reap", value)) LevelSelectScene::setReapAmount(value);
    if (credited(result, "vipRecord", value)) ShopVipPage::setVipRecord(value);
    // The daily answer also brings the VIP value, which a purchase may have changed.
    updateDayly();
    // Comes last, after the figures have been taken over.
    OrderManager::getInstance()->setOrderState(orderId, OrderManager::kSettled);
}

bool ClientLogic::isUseMixMyCardGPPay() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<ServerInfo> server = logic ? logic->getCurrentServerInfo() : nullptr;
    // Step 69 still uses a single channel; mixing starts at 70. A missing client logic or server
    // also means no mixing.
    return server && server->MyCardGPMix != 0 && Tutorial::getTutorialStep() > kLastSingleChannelStep;
}

bool ClientLogic::isSelectMyCardPay(bool take) {
    // With mixing off the queue isn't touched, so its choices remain for later. False therefore
    // covers both a store choice and no choice at all.
    if (m_payChoices.empty() || !isUseMixMyCardGPPay()) return false;
    bool card = m_payChoices.front();
    // Without take the call only looks, and the next one returns the same choice.
    if (take) m_payChoices.pop_front();
    return card;
}

void ClientLogic::onPayOk(const std::string& s1, const std::string&, const std::string&, float, int,
                          const std::string&) {
    // Only the first text is passed on; the other arguments are ignored.
    arrivePoint("payOk", s1, 0);
}

void ClientLogic::appStroePurches(const std::string& snId, const std::string& itemID,
                                  const std::string& receiptData) {
    // Sent without a result method, so no answer is handled here.
    WebRequest(WebRequest::Host::Game, kItemService, "PurchaseItem")
        .field("uid", m_userId)
        .field("snId", snId)
        .field("itemID", itemID)
        .field("receiptData", receiptData)
        .send();
}
