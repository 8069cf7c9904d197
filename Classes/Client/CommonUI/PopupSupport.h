#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/nodes/Node.h"
#include "platform/nodes/Sprite.h"

// What every popup of the game does the same way: sit in the middle of the
// window, attach to the node it was given or to that node's parent, play
// the opening and button sounds, and show its laid-out nodes.
class PopupSupport {
public:
    static constexpr const char* kOpenSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";

    // Places the popup at ((window width - width) / 2, (window height -
    // height) / 2).
    static void centreInWindow(engine::Node* popup);
    // addToNode: added to the node with the popup's own z-order; otherwise to
    // the node's parent, when there is one. False when it went nowhere.
    static bool attach(engine::Node* popup, engine::Node* node, bool addToNode);
    static void playOpenSound();
    static void playButtonSound();

    // Layout members may be missing (logged when bound): these do nothing
    // for an empty one.
    template <class T>
    static void show(const engine::RefPtr<T>& node, bool visible) {
        if (node) node->setVisible(visible);
    }
    // The sprite shows the picture (findFrame) when it can be loaded.
    static void showFrame(engine::Sprite* sprite, const std::string& picture);
};
