#include "Client/CommonUI/ConfigScr.h"

ConfigScr* ConfigScr::create() {
    return engine::create<ConfigScr>();
}
