#pragma once

#include <string>
#include <type_traits>

#include "platform/layout/LayoutReader.h"
#include "platform/layout/NodeLoader.h"
#include "platform/layout/NodeLoaderLibrary.h"

namespace engine {

enum class LoaderOption {
    None,
    // The node gets the timelines of the layout being read
    // (Node::setAnimationManager), so a widget can run the sequences of
    // the layout it sits in.
    HandAnimationManager,
};

// The loader of a class X of the game, of the kind Kind (NodeLoader,
// SpriteLoader or LayerLoader): nodes come from X::create(), null when X's
// initialisation fails. Most classes need nothing more than
// registerClass<X, Kind>("X") (below); a class whose loader does more
// derives from this and overrides createNode:
//
//   class CreatureCardLoader : public engine::NodeLoaderFor<CreatureCard, engine::NodeLoader> {
//   public:
//       static CreatureCardLoader* loader() { return engine::create<CreatureCardLoader>(); }
//   };
template <class X, class Kind>
class NodeLoaderFor : public Kind {
public:
    static_assert(std::is_base_of<typename Kind::NodeType, X>::value,
                  "X must be a node of the loader's kind");

    static NodeLoaderFor* loader(LoaderOption option = LoaderOption::None) {
        NodeLoaderFor* made = engine::create<NodeLoaderFor>();
        made->setOption(option);
        return made;
    }

    Node* createNode(Node*, LayoutReader* reader) override {
        X* node = X::create();
        if (node && m_option == LoaderOption::HandAnimationManager)
            node->setAnimationManager(reader->getAnimationManager());
        return node;
    }

    void setOption(LoaderOption option) { m_option = option; }
    LoaderOption getOption() const { return m_option; }

private:
    LoaderOption m_option = LoaderOption::None;
};

// Registers the loader of X under the class name layouts use, in the given
// loader library (the shared one when null):
//   engine::registerClass<CreatureCard, engine::SpriteLoader>("CreatureCard");
template <class X, class Kind = NodeLoader>
void registerClass(const std::string& className, LoaderOption option = LoaderOption::None,
                   NodeLoaderLibrary* library = nullptr) {
    if (!library) library = NodeLoaderLibrary::getInstance();
    library->registerNodeLoader(className, NodeLoaderFor<X, Kind>::loader(option));
}

}  // namespace engine
