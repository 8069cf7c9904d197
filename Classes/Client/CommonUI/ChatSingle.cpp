#include "Client/CommonUI/ChatSingle.h"

ChatSingle* ChatSingle::create() {
    return engine::create<ChatSingle>();
}
