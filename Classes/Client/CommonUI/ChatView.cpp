#include "Client/CommonUI/ChatView.h"

ChatView* ChatView::create() {
    return engine::create<ChatView>();
}
