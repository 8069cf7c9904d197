#pragma once

namespace engine {

class Node;
class NodeLoader;

// A node told when its layout has been read: after every member and
// selector of the whole read is bound and the timelines exist, in document
// order with children before their parents (an embedded class is told
// before the screen that holds it).
class NodeLoadedListener {
public:
    virtual ~NodeLoadedListener() = default;
    virtual void onNodeLoaded(Node* node, NodeLoader* loader) = 0;
};

}  // namespace engine
