/*
 * Gives popups their shared placing, attaching, sounds and picture changes, as static helpers
 * without state.
 */
#include "Client/CommonUI/PopupSupport.h"

#include "Client/CTexture2DCache.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"

void PopupSupport::centreInWindow(engine::Node* popup) {
    const engine::Size& window = engine::Director::getInstance()->getWinSize();
    const engine::Size& size = popup->getContentSize();
    // A 400 by 300 popup in a 960 by 640 window goes to (280, 170). The content size must be final
    // by now.
    popup->setPosition((window.width - size.width) / 2, (window.height - size.height) / 2);
}

bool PopupSupport::attach(engine::Node* popup, engine::Node* node, bool addToNode) {
    // A null node gives no parent in either mode, and the popup stays unattached.
    engine::Node* parent = addToNode ? node : (node ? node->getParent() : nullptr);
    if (!parent) return false;
    parent->addChild(popup);
    return true;
}

void PopupSupport::playOpenSound() {
    engine::Audio::getInstance()->playEffect(kOpenSound);
}

void PopupSupport::playButtonSound() {
    engine::Audio::getInstance()->playEffect(kButtonSound);
}

void PopupSupport::showFrame(engine::Sprite* sprite, const std::string& picture) {
    if (!sprite) return;
    if (engine::SpriteFrame* frame = findFrame(picture)) sprite->setDisplayFrame(frame);
}
