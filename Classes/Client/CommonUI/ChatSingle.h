#pragma once

#include "platform/nodes/Sprite.h"

// One row of the chat panel's list; it stands in for the row until the
// chat screens are built.
class ChatSingle : public engine::Sprite {
public:
    static ChatSingle* create();

protected:
    ChatSingle() = default;
};
