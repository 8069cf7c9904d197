#pragma once

#include "platform/nodes/Node.h"

// The chat panel's list of rows; it stands in for the list until the chat
// screens are built.
class ChatView : public engine::Node {
public:
    static ChatView* create();

protected:
    ChatView() = default;
};
