#include "Client/CommonUI/ServerSelect.h"

ServerSelect* ServerSelect::create() {
    return engine::create<ServerSelect>();
}
