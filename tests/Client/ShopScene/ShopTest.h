#pragma once

#include <string>
#include <vector>

#include "Client/MainScene/HubTest.h"
#include "Client/ShopScene/StorePayment.h"

class ShopScene;
class ShopItem;
class ShopItemCheck;
class PaySelect;

// The shop as a player meets it: the hub's launched application (user
// 10001 on "hub.test", a level-20 hero with an empty bag), the shop read
// from its layout and shown, its list answered from rows the test gives,
// taps at the laid-out tiles and buttons, stepped frames. Store orders the
// purchase popup hands to the Java side are recorded instead.
class ShopTest : public HubTest {
protected:
    static constexpr const char* kItemService = "ItemService.asmx";

    // One product row of a list answer.
    struct Row {
        int productId = 0;
        std::string name;
        int gold = 0, diamond = 0, cash = 0, coupon = 0, runestone = 0, crystal = 0;
        int limit = 0, itemId = 0, number = 0, type = 1;
    };

    void SetUp() override;

    // Diamond products 1..count of the tab, named "P<id>", price 10 each.
    static std::vector<Row> rows(int count, int firstId = 1, int type = 1);
    static std::string table(const Row& row);
    // A list answer: result, the two nested row lists and the counts
    // ("<ShopLimit productId=.. num=../>" entries).
    static std::string listAnswer(const std::vector<Row>& regular, const std::vector<Row>& random = {},
                                  const std::string& limits = "", int result = 0);
    // A purchase answer with these children of "BuyItemResult".
    static std::string buyAnswer(const std::string& children);
    static std::string nested(const std::string& name, const std::string& document);

    std::string itemUrl(const std::string& method) const { return url(method, kItemService); }
    void setAnswerText(const std::string& method, const std::string& body);
    // The shop shown, its first list answered with this body.
    ShopScene* openShop(const std::string& list);
    ShopScene* openShop(const std::vector<Row>& regular, const std::vector<Row>& random = {});
    // The product ids the six tiles show (0 for a hidden tile).
    std::vector<int> shownProducts() const;
    int sentItem(const std::string& method) const;
    std::string lastItemBody(const std::string& method) const;
    void tapTile(int tile);
    PaySelect* channelPopup() const;
    // Mixed payment allowed: a server with "MyCardGPMix" 1, tutorial past 69.
    void allowMixedPayment();
    // A data table of the game replaced by this document.
    static void writeTable(const std::string& file, const std::string& document);

    ShopScene* m_shop = nullptr;
    std::vector<StorePayment::Order> m_paid;
    // What the recording Java side answers.
    bool m_javaFound = true;
};
