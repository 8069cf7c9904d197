#include "Client/ShopScene/ShopVipPage.h"

#include <string>

#include "Client/StandInLog.h"

int ShopVipPage::s_vipRecord = 0;

void ShopVipPage::setVipRecord(int points) {
    StandInLog::record("ShopVipPage::setVipRecord " + std::to_string(points));
    s_vipRecord = points;
}
