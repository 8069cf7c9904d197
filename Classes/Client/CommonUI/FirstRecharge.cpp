#include "Client/CommonUI/FirstRecharge.h"

#include "Client/StandInLog.h"

FirstRecharge* FirstRecharge::create() {
    return engine::create<FirstRecharge>();
}

FirstRecharge* FirstRecharge::Load() {
    StandInLog::record("FirstRecharge::Load");
    return create();
}
