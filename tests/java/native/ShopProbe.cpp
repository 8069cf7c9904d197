// The shop round trip's own native library: a scripted game server with a
// cash product, its store order and the order's states, the player logged
// in on it, and what the launched client sent and shows.
#include <jni.h>

#include <memory>
#include <string>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Client/ShopScene/ShopItem.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/WebSettings.h"
#include "Model/ItemManager.h"
#include "platform/base/WeakRef.h"
#include "platform/director/Director.h"
#include "platform/jni/JniBridge.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelTTF.h"

namespace {

// Plays the web side of a purchase from prepared answers and opens the shop on it. The calls build
// on each other: install sets up the answers, openShop brings up the scene and returns where to
// tap, releaseAnswers lets the held replies through, and report counts the requests and reads the
// diamond label. They share the scripted backend and a weak reference to the shop scene. The
// backend is null until install has run, and the other calls use it without a check.
constexpr const char* kEntryHost = "entry.test";
constexpr const char* kItemService = "http://game.test/ItemService.asmx/";

// Returned by reference so that install can put a new backend in place. The HTTP client is given
// the same object, so the requests counted here are the ones the client made.
std::shared_ptr<engine::ScriptedHttpBackend>& web() {
    static std::shared_ptr<engine::ScriptedHttpBackend> s_web;
    return s_web;
}

// Set by openShop. Users test it before reaching for the scene, as it may be empty.
engine::WeakRef<ShopScene>& shop() {
    static engine::WeakRef<ShopScene> s_shop;
    return s_shop;
}

// Counts exact matches of the whole address, upper and lower case included; each comparison adds 0
// or 1.
int sent(const std::string& url) {
    int count = 0;
    for (const auto& request : web()->sent()) count += request.url == url;
    return count;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_velmora2Tarnwick_test_ShopProbe_install(JNIEnv*, jclass) {
    web() = std::make_shared<engine::ScriptedHttpBackend>();
    const std::string entry =
        std::string("http://") + kEntryHost + "/velmora_entrance/velmora_entrance.asmx/";
    web()->addAnswer(entry + "getUpdateUrlNew", "<string/>");
    web()->addAnswer(
        entry + "getServerData",
        "<NewDataSet><GroupServer><m_serverID>3</m_serverID><m_serverName>Tarnwick</m_serverName>"
        "<m_domain>game.test</m_domain></GroupServer></NewDataSet>");
    web()->addAnswer("http://game.test/velmora.asmx/getDataCheck", "<ArrayOfDataCheck/>");
    // The product list is escaped XML inside shopLst: reading the outer document yields text that
    // is itself a document, with product 3 at 499.
    web()->addAnswer(
        std::string(kItemService) + "getShopItemList",
        "<ShopItemList><result>0</result><shopLst>&lt;NewDataSet&gt;&lt;Table&gt;&lt;productId&gt;3"
        "&lt;/productId&gt;&lt;productName&gt;Diamond Pouch&lt;/productName&gt;&lt;cash&gt;499"
        "&lt;/cash&gt;&lt;type&gt;1&lt;/type&gt;&lt;/Table&gt;&lt;/NewDataSet&gt;</shopLst>"
        "</ShopItemList>");
    web()->addAnswer(std::string(kItemService) + "buyItem2",
                     "<BuyItemResult><result>99</result><snID>GPA.1</snID><productId>diamonds_499</productId>"
                     "<price>499</price></BuyItemResult>");
    // The same address gets two answers, added in this sequence: result 1 without an amount, then
    // result 2 with 560 diamonds.
    web()->addAnswer(std::string(kItemService) + "getOrderState",
                     "<OrderStateResult><result>1</result><snId>GPA.1</snId></OrderStateResult>");
    web()->addAnswer(std::string(kItemService) + "getOrderState",
                     "<OrderStateResult><result>2</result><snId>GPA.1</snId><diamend>560</diamend>"
                     "</OrderStateResult>");
    // This path is spelled in lower case, unlike kItemService, so it is written out in full. The
    // report must use the same spelling or its confirm count stays 0.
    web()->addAnswer("http://game.test/itemservice.asmx/PurchaseItemGooglePlay2", "<int>1</int>");
    engine::HttpClient::getInstance()->setBackend(web());
    WebSettings::setEntryHost(kEntryHost);
}

JNIEXPORT jstring JNICALL Java_org_velmora2Tarnwick_test_ShopProbe_openShop(JNIEnv* env, jclass) {
    engine::Director* director = engine::Director::getInstance();
    director->step(1);
    std::shared_ptr<ClientLogic> logic = GameApp::DC();
    // The server list comes first because its answer names game.test, the host of the scripted
    // shop addresses.
    logic->getServerData();
    director->step(2);
    logic->setUserId("10001");
    auto role = std::make_shared<Role>();
    role->m_name = "Aldric";
    role->m_items = std::make_shared<ItemManager>();
    logic->setOwnRole(role);
    engine::Scene* scene = ShopScene::scene();
    // If the first child is not a ShopScene, the cast gives null and the method ends with "0 0".
    shop().reset(dynamic_cast<ShopScene*>(scene->getChildren()[0]));
    director->pushScene(scene);
    // These frames run before the answers are held; the other way round, a product list asked for
    // by the scene would be held back as well.
    director->step(2);
    // The purchase's answer waits until the test lets it through.
    web()->holdAnswers(true);
    ShopItem* tile = shop() ? shop().get()->getTile(1) : nullptr;
    if (!tile) return engine::JniBridge::stringToJstring(env, "0 0");
    const engine::Size& size = tile->getContentSize();
    // The middle of the tile, from its own coordinates to the world's, where y points up. A world
    // y of 400 becomes 640 - 400 = 240 in the window.
    engine::Point middle = tile->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
    // Window pixels, y down, on the 960 x 640 surface.
    std::string point = std::to_string(middle.x) + " " + std::to_string(640 - middle.y);
    return engine::JniBridge::stringToJstring(env, point);
}

JNIEXPORT void JNICALL Java_org_velmora2Tarnwick_test_ShopProbe_releaseAnswers(JNIEnv*, jclass) {
    // Holding ends before the waiting answers go out, so a request that one of them sets off is
    // not held in its turn.
    web()->holdAnswers(false);
    web()->releaseAll();
}

JNIEXPORT jstring JNICALL Java_org_velmora2Tarnwick_test_ShopProbe_report(JNIEnv* env, jclass) {
    // Without a shop scene or its label the report says "none" instead of a number.
    std::string diamonds =
        shop() && shop().get()->getDiamondLabel() ? shop().get()->getDiamondLabel()->getString() : "none";
    std::string report =
        "buy=" + std::to_string(sent(std::string(kItemService) + "buyItem2")) +
        " poll=" + std::to_string(sent(std::string(kItemService) + "getOrderState")) +
        " confirm=" + std::to_string(sent("http://game.test/itemservice.asmx/PurchaseItemGooglePlay2")) +
        " diamonds=" + diamonds;
    return engine::JniBridge::stringToJstring(env, report);
}

}  // extern "C"
