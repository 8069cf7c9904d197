#pragma once

// The shop's VIP page; it stands in for the page until the shop screens
// are built. It keeps the player's VIP points as last recorded.
class ShopVipPage {
public:
    static int getVipRecord() { return s_vipRecord; }
    static void setVipRecord(int points);
    // Tests: 0 points.
    static void reset() { s_vipRecord = 0; }

private:
    static int s_vipRecord;
};
