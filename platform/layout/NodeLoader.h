#pragma once

#include <string>

#include "platform/layout/LayoutValue.h"
#include "platform/nodes/Node.h"

namespace engine {

class LayoutReader;

enum class PropertyStatus { Set, Unknown, BadValue };

// Creates the nodes of one kind of layout element and sets their
// properties. The reader asks the loader of an element's kind, or, for an
// element with a class, the loader registered under that class name in its
// loader library (NodeLoaderLibrary).
//
// The three kinds a class of the game registers are this one ("node"),
// SpriteLoader ("sprite") and LayerLoader ("layer"); NodeLoaderFor makes
// the loader of a class X, which creates its nodes with X::create(). Each
// kind accepts the properties of the kinds it derives from.
class NodeLoader : public Ref {
public:
    using NodeType = Node;

    static NodeLoader* loader();

    // The element name of the kind.
    virtual const char* getKind() const { return "node"; }
    // A new autoreleased node, or null when it cannot be made (the reader
    // then skips the element with a log line).
    virtual Node* createNode(Node* parent, LayoutReader* reader);
    // Applies one attribute of the element to a node this loader created.
    virtual PropertyStatus setProperty(Node* node, const std::string& name, const std::string& value,
                                       LayoutReader* reader);
    // Places a child element's node.
    virtual void addChildNode(Node* node, Node* child, int zOrder);
    // How many child elements the kind takes; -1 for any number.
    virtual int getMaxChildren() const { return -1; }

    bool init() { return true; }
};

// Parses the text as a T and hands it to the setter.
template <class T, class Setter>
PropertyStatus applyValue(const std::string& text, Setter&& set) {
    T value{};
    if (!LayoutValue::read(text, value)) return PropertyStatus::BadValue;
    set(value);
    return PropertyStatus::Set;
}

}  // namespace engine
