#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "platform/actions/CallFuncN.h"
#include "platform/actions/CallFuncND.h"
#include "platform/nodes/Node.h"
#include "platform/nodes/Sprite.h"

// Small pieces the battle screen's sources share.
namespace battle_scene {

// The end of a presentation's sequence: the node leaves its parent through
// the client logic's removeChildCallBack (directly when there is none).
inline engine::Action* removeNode(engine::Node* node) {
    if (std::shared_ptr<ClientLogic> logic = DC())
        return engine::CallFuncND::create(logic.get(), &ClientLogic::removeChildCallBack, node);
    return engine::CallFuncN::create(engine::Selector<engine::Node*>(std::function<void(engine::Node*)>(
        [](engine::Node* self) { self->removeFromParentAndCleanup(true); })));
}

// A sprite of a picture (a frame, or a file of that name); an empty sprite
// when the picture is missing.
inline engine::Sprite* spriteOf(const std::string& picture) {
    engine::SpriteFrame* frame = findFrame(picture);
    return frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
}

inline void showPicture(engine::Sprite* sprite, const std::string& picture) {
    if (!sprite) return;
    if (engine::SpriteFrame* frame = findFrame(picture)) sprite->setDisplayFrame(frame);
}

}  // namespace battle_scene
