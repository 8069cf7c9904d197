/*
 * Builds the server's answers as text, puts the shop on screen and reads back what it shows and
 * sends. Rows made by rows() become XML through table(), listAnswer() nests them as escaped
 * documents, and openShop() hands the result to m_backend before it loads and shows the scene. The
 * tile and tap helpers read m_shop, so openShop() has to run first. The request helpers look
 * through what m_backend has recorded, while store orders are collected in m_paid by the payer
 * installed in SetUp.
 */
#include "ShopTest.h"

#include <filesystem>
#include <fstream>

#include "Client/CommonUI/Tutorial.h"
#include "Client/ServerInfo.h"
#include "Client/ShopScene/PaySelect.h"
#include "Client/ShopScene/ShopItem.h"
#include "Client/ShopScene/ShopItemCheck.h"
#include "Client/ShopScene/ShopScene.h"
#include "Model/GameRes.h"
#include "platform/nodes/Scene.h"

using namespace engine;

void ShopTest::SetUp() {
    HubTest::SetUp();
    // The payer reads m_javaFound at each order, so a test may change it after SetUp. When it is
    // false the order is refused and m_paid stays as it was.
    StorePayment::setPayer([this](const StorePayment::Order& order) {
        if (m_javaFound) m_paid.push_back(order);
        return m_javaFound;
    });
}

std::vector<ShopTest::Row> ShopTest::rows(int count, int firstId, int type) {
    std::vector<Row> made;
    for (int k = 0; k < count; ++k) {
        Row row;
        row.productId = firstId + k;
        row.name = "P" + std::to_string(row.productId);
        row.diamond = 10;
        row.type = type;
        made.push_back(row);
    }
    return made;
}

std::string ShopTest::table(const Row& row) {
    // Values go in unescaped, so a row name holding '<' or '&' would spoil the inner document;
    // nested() only protects the document as a whole.
    auto field = [](const char* name, const std::string& value) {
        return "<" + std::string(name) + ">" + value + "</" + name + ">";
    };
    auto number = [&](const char* name, int value) { return field(name, std::to_string(value)); };
    return "<Table>" + number("productId", row.productId) + field("productName", row.name) +
           number("goldPrice", row.gold) + number("diamendPrice", row.diamond) + number("cash", row.cash) +
           number("coupon", row.coupon) + number("runestone", row.runestone) +
           number("crystal", row.crystal) + number("limit", row.limit) + number("itemID", row.itemId) +
           number("number", row.number) + number("type", row.type) + "</Table>";
}

// Wraps a whole document as the text of one element: "<a>" goes in as "&lt;a&gt;", so the outer
// parser sees plain text and not child elements. Working character by character keeps the '&' of
// an entity just written from being escaped again.
std::string ShopTest::nested(const std::string& name, const std::string& document) {
    std::string escaped;
    for (char c : document) {
        if (c == '<') {
            escaped += "&lt;";
        } else if (c == '>') {
            escaped += "&gt;";
        } else if (c == '&') {
            escaped += "&amp;";
        } else {
            escaped += c;
        }
    }
    return "<" + name + ">" + escaped + "</" + name + ">";
}

std::string ShopTest::listAnswer(const std::vector<Row>& regular, const std::vector<Row>& random,
                                 const std::string& limits, int result) {
    std::string regularRows;
    for (const Row& row : regular) regularRows += table(row);
    std::string randomRows;
    for (const Row& row : random) randomRows += table(row);
    std::string answer = "<ShopItemList><result>" + std::to_string(result) + "</result>";
    // Without limits the "shopLimit" element is left out altogether, while the two row lists are
    // present even when they have no rows.
    if (!limits.empty()) answer += nested("shopLimit", "<NewDataSet>" + limits + "</NewDataSet>");
    answer += nested("shopLst", "<NewDataSet>" + regularRows + "</NewDataSet>");
    answer += nested("randomShopItem", "<NewDataSet>" + randomRows + "</NewDataSet>");
    return answer + "</ShopItemList>";
}

std::string ShopTest::buyAnswer(const std::string& children) {
    return "<BuyItemResult>" + children + "</BuyItemResult>";
}

void ShopTest::setAnswerText(const std::string& method, const std::string& body) {
    m_backend->setAnswer(itemUrl(method), body);
}

ShopScene* ShopTest::openShop(const std::string& list) {
    setAnswerText("getShopItemList", list);
    m_shop = ShopScene::Load();
    EXPECT_TRUE(m_shop);
    showScreen(m_shop);
    frames(1);
    return m_shop;
}

ShopScene* ShopTest::openShop(const std::vector<Row>& regular, const std::vector<Row>& random) {
    return openShop(listAnswer(regular, random));
}

// The position in the result is the tile number less one. A page with products 1 and 2 gives 1, 2
// and then zeros, as a missing tile counts like a hidden one.
std::vector<int> ShopTest::shownProducts() const {
    std::vector<int> ids;
    for (int tile = 1; tile <= ShopScene::kTilesPerPage; ++tile) {
        ShopItem* item = m_shop->getTile(tile);
        ids.push_back(item && item->isVisible() ? item->getProduct().productId : 0);
    }
    return ids;
}

int ShopTest::sentItem(const std::string& method) const {
    int count = 0;
    for (const HubBackend::Sent& sent : m_backend->sent()) count += sent.url == itemUrl(method);
    return count;
}

std::string ShopTest::lastItemBody(const std::string& method) const {
    // There is no early exit, so the latest matching request wins. The result is also empty when
    // the method was not sent at all; sentItem() tells the two apart.
    std::string body;
    for (const HubBackend::Sent& sent : m_backend->sent()) {
        if (sent.url == itemUrl(method)) body = sent.body;
    }
    return body;
}

void ShopTest::tapTile(int tile) {
    tap(m_shop->getTile(tile));
}

PaySelect* ShopTest::channelPopup() const {
    std::vector<PaySelect*> found = childrenOf<PaySelect>(m_shop);
    // With several popups open this is the last one among the shop's children, and null when there
    // is none.
    return found.empty() ? nullptr : found.back();
}

void ShopTest::allowMixedPayment() {
    // The server is selected first because the flag is written to the record of whichever server
    // is current.
    selectServer("");
    logic()->getCurrentServerInfo()->MyCardGPMix = 1;
    Tutorial::setTutorialStep(91, true);
}

void ShopTest::writeTable(const std::string& file, const std::string& document) {
    std::filesystem::create_directories(GameRes::cachePath(""));
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before loadRes reads it.
    std::ofstream(GameRes::cachePath(file)) << document;
    GameRes::loadRes(true);
}
