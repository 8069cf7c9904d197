#include "Client/CommonUI/FirstRecharge.h"

FirstRecharge* FirstRecharge::create() {
    return engine::create<FirstRecharge>();
}
