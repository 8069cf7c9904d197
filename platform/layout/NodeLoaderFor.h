#pragma once

#include <type_traits>

#include "platform/layout/NodeLoader.h"

namespace engine {

// The loader of a class X of the game, of the kind Kind (NodeLoader,
// SpriteLoader or LayerLoader): nodes come from X::create(), null when X's
// initialisation fails. A class's loader derives from this:
//
//   class CreatureCardLoader : public engine::NodeLoaderFor<CreatureCard, engine::NodeLoader> {
//   public:
//       static CreatureCardLoader* loader() { return engine::create<CreatureCardLoader>(); }
//   };
//
// and overrides createNode to do more (hand the node the reader's
// animation manager: reader->getAnimationManager()).
template <class X, class Kind>
class NodeLoaderFor : public Kind {
public:
    static_assert(std::is_base_of<typename Kind::NodeType, X>::value,
                  "X must be a node of the loader's kind");

    Node* createNode(Node*, LayoutReader*) override { return X::create(); }
};

}  // namespace engine
