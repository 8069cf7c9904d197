#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/NodeLoaderLibrary.h"

class TiXmlElement;

namespace engine {

class Node;

// Builds node trees from layout files. The format (node kinds, properties,
// embedded classes and sub-layouts, member and selector bindings, tags,
// timelines) is documented in Resources/README, section "Layout files".
//
// A read either succeeds whole or gives null: a file that is missing or
// malformed, an unknown kind, class or property, a bad value or a loop of
// sub-layouts logs one line "layout <file> line <n>: <what>" and nothing of
// it is bound or told. Only a node whose class fails to initialise is
// skipped (logged), and reading goes on without it.
//
// On success, in this order: every member binding is made (assignMember
// on its target), then every selector binding, then each class node is
// told (onNodeLoaded, children before parents), then the auto-play
// timelines start.
class LayoutReader : public Ref {
public:
    // Appended to a base name that has no extension.
    static constexpr const char* kExtension = ".layout";

    // A reader over the given loader library; the shared one when null.
    static LayoutReader* create(NodeLoaderLibrary* library = nullptr);
    bool init(NodeLoaderLibrary* library);

    // Reads the layout file found through the search paths; its root
    // (autoreleased), or null. The owner is the target of bindings marked
    // memberTarget="owner" / selectorTarget="owner" anywhere in the read; it
    // is not retained.
    Node* readNodeGraphFromFile(const std::string& baseName, Ref* owner = nullptr);

    // A screen's usual read, with the shared loader library: the root as
    // a T, or null, with the line "layout <file>: the root is not a <T>"
    // when the layout reads but its root is of another class.
    //   MessageBox2* box = engine::LayoutReader::read<MessageBox2>("MessageBox2", owner);
    template <class T>
    static T* read(const std::string& baseName, Ref* owner = nullptr) {
        LayoutReader* reader = create();
        Node* root = reader->readNodeGraphFromFile(baseName, owner);
        T* typed = dynamic_cast<T*>(root);
        if (root && !typed) logWrongRoot(reader->getFileName(), typeid(T).name());
        return typed;
    }

    // The timelines of this reader's layout: during the read, the one being
    // read (loaders hand it to the classes they make); afterwards the top
    // layout's. Each sub-layout is read by a reader of its own.
    AnimationManager* getAnimationManager() const { return m_animationManager.get(); }
    Ref* getOwner() const { return m_owner.get(); }
    NodeLoaderLibrary* getLoaderLibrary() const { return m_library.get(); }
    const std::string& getFileName() const { return m_fileName; }
    // While a loader makes a node: an attribute of the node's element, ""
    // when absent.
    std::string getAttribute(const std::string& name) const;

private:
    struct Read;

    Node* readDocument(const std::string& baseName, Read& read);
    bool readRoot(const TiXmlElement* layout, Read& read, Node*& root);
    bool readElement(const TiXmlElement* element, Node* parent, Read& read, Node*& node);
    bool readInclude(const TiXmlElement* element, Read& read, Node*& node);
    bool readChildren(const TiXmlElement* element, Node* node, NodeLoader* loader, Read& read);
    bool setProperties(const TiXmlElement* element, Node* node, NodeLoader* loader, Read& read,
                       const char* const* reserved);
    bool queueBindings(const TiXmlElement* element, Node* node, Read& read);
    bool readTimeline(const TiXmlElement* element, Read& read);
    bool readTrack(const TiXmlElement* element, Timeline& timeline, Read& read);
    bool fail(Read& read, const TiXmlElement* element, const std::string& what) const;
    static void bindAll(Read& read);
    static void logWrongRoot(const std::string& fileName, const char* typeName);

    RefPtr<NodeLoaderLibrary> m_library;
    WeakRef<Ref> m_owner;
    RefPtr<AnimationManager> m_animationManager;
    std::string m_fileName;
    std::map<std::string, Node*> m_ids;
    Node* m_root = nullptr;
    const TiXmlElement* m_element = nullptr;
};

}  // namespace engine
