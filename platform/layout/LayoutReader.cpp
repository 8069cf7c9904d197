/*
 * Builds a node tree from an XML layout in two phases. The first walks the parsed document:
 * readElement creates a node, sets its properties, queues its bindings and then reads its
 * children, while an include runs a reader of its own on another file. Everything queued goes into
 * one Read shared by all these readers. The second phase, bindAll, runs after the whole tree has
 * been read, so a failed read assigns no members, connects no handlers and starts no timelines.
 * Errors travel up as false, with the text kept in the Read.
 */
#include "platform/layout/LayoutReader.h"

#include <cxxabi.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Log.h"
#include "platform/controls/Control.h"
#include "platform/files/FileMemo.h"
#include "platform/files/FileUtils.h"
#include "platform/files/XmlText.h"
#include "platform/layout/LayoutKinds.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/menus/MenuItem.h"
#include "platform/nodes/Sprite.h"

namespace engine {
namespace {

// Each sub-layout reads its own file on the same stack, so the nesting of
// files is bounded as well as the nesting within each file.
constexpr size_t kMaxSubLayoutDepth = 16;

// Attributes the reader itself handles; loaders never see them.
const char* const kNodeReserved[] = {"class", "member", "memberTarget", "selector", "selectorTarget",
                                     "id",    "z",      nullptr};
// "class" and the selector names are not listed, so on an include they are passed to the node
// loader like ordinary properties.
const char* const kIncludeReserved[] = {"file", "member", "memberTarget", "id", "z", nullptr};

// A layout file as parsed: the document, or why it is not one. Shared and
// never changed after parsing, so every read of the same file walks one
// document.
struct ParsedLayout {
    // Null when parsing failed, in which case the error holds the reason.
    std::shared_ptr<const TiXmlDocument> document;
    std::string error;
};

// A failed parse is also returned as a value, with its error inside. This lets readDocument tell a
// malformed file from an empty result, which it reports as "file not found".
FileMemo<ParsedLayout>& parsedLayouts() {
    static FileMemo<ParsedLayout> memo([](const std::string& bytes) {
        auto document = std::make_shared<TiXmlDocument>();
        ParsedLayout parsed;
        if (XmlText::parse(bytes, *document, parsed.error)) parsed.document = std::move(document);
        return std::optional<ParsedLayout>(std::move(parsed));
    });
    return memo;
}

bool isReserved(const char* name, const char* const* reserved) {
    for (; *reserved; ++reserved) {
        if (std::strcmp(name, *reserved) == 0) return true;
    }
    return false;
}

std::string attribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? value : "";
}

// A dot counts when it lies in the last path part: "ui/menu.xml" has an extension, "ui.v2/menu"
// has none.
bool hasExtension(const std::string& name) {
    size_t slash = name.find_last_of('/');
    size_t dot = name.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

std::vector<const TiXmlElement*> childElements(const TiXmlElement* element) {
    std::vector<const TiXmlElement*> children;
    for (const TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        children.push_back(child);
    }
    return children;
}

}  // namespace

// What one top-level read collects across its sub-layouts, applied only
// when the whole read succeeds.
struct LayoutReader::Read {
    // One member or selector waiting for bindAll. It carries its own file and line because
    // bindings from several files share a queue and the readers' current file name no longer tells
    // them apart. The target is a plain pointer, while the node is kept alive by its reference.
    struct Binding {
        std::string file;
        int line = 0;
        Ref* target = nullptr;
        bool toOwner = false;
        std::string name;
        RefPtr<Node> node;
    };
    struct Loaded {
        RefPtr<Node> node;
        RefPtr<NodeLoader> loader;
    };

    Ref* owner = nullptr;
    // The files being read at this moment, outermost first; a file leaves when its reading ends.
    std::vector<std::string> chain;
    std::vector<Binding> members;
    std::vector<Binding> selectors;
    std::vector<Loaded> loaded;
    std::vector<RefPtr<AnimationManager>> autoPlays;
    // Keeps the sub-layout readers alive until the read, including bindAll, is over.
    std::vector<RefPtr<LayoutReader>> subReaders;
    std::string error;
};

LayoutReader* LayoutReader::create(NodeLoaderLibrary* library) {
    return engine::create<LayoutReader>(library);
}

bool LayoutReader::init(NodeLoaderLibrary* library) {
    m_library = library ? library : NodeLoaderLibrary::getInstance();
    return true;
}

// The element is set just while readElement calls a loader's createNode, so at other times the
// result is "".
std::string LayoutReader::getAttribute(const std::string& name) const {
    return m_element ? attribute(m_element, name.c_str()) : "";
}

Node* LayoutReader::readNodeGraphFromFile(const std::string& baseName, Ref* owner) {
    // Call-backs run by bindAll may drop the last outside reference to this reader.
    RefPtr<LayoutReader> self(this);
    Read read;
    read.owner = owner;
    m_owner.reset(owner);
    Node* root = readDocument(baseName, read);
    if (!root) {
        log("layout %s", read.error.c_str());
        return nullptr;
    }
    bindAll(read);
    return root;
}

// Keeps the first error, which is the one closest to the cause, and ignores later ones. It returns
// false in both cases so that callers can report and leave in one statement. Without an element
// the text has no line number.
bool LayoutReader::fail(Read& read, const TiXmlElement* element, const std::string& what) const {
    if (!read.error.empty()) return false;
    read.error = m_fileName;
    if (element) read.error += " line " + std::to_string(element->Row());
    read.error += ": " + what;
    return false;
}

// Resets the per-file state first, so one reader can read several layouts in turn without mixing
// their ids or timelines. The checks on the chain come before the file is fetched and parsed.
Node* LayoutReader::readDocument(const std::string& baseName, Read& read) {
    m_fileName = hasExtension(baseName) ? baseName : baseName + kExtension;
    m_animationManager = AnimationManager::create();
    m_ids.clear();
    m_root = nullptr;
    // If a includes b and b includes a, the message ends in "a > b > a". Including one file twice
    // side by side is no loop, since the first use has left the chain by then.
    if (std::find(read.chain.begin(), read.chain.end(), m_fileName) != read.chain.end()) {
        std::string loop;
        for (const std::string& file : read.chain) loop += file + " > ";
        fail(read, nullptr, "sub-layouts loop: " + loop + m_fileName);
        return nullptr;
    }
    // The top layout counts as one level: with 16 files in the chain, a seventeenth is refused.
    if (read.chain.size() >= kMaxSubLayoutDepth) {
        fail(read, nullptr, "sub-layouts nested deeper than " + std::to_string(kMaxSubLayoutDepth));
        return nullptr;
    }
    std::optional<ParsedLayout> parsed =
        parsedLayouts().get(FileUtils::getInstance()->fullPathForFilename(m_fileName));
    if (!parsed) {
        fail(read, nullptr, "file not found");
        return nullptr;
    }
    if (!parsed->document) {
        fail(read, nullptr, parsed->error);
        return nullptr;
    }
    const TiXmlElement* layout = parsed->document->RootElement();
    if (!layout || std::strcmp(layout->Value(), "layout") != 0) {
        fail(read, layout, "the root element must be <layout>");
        return nullptr;
    }
    read.chain.push_back(m_fileName);
    Node* root = nullptr;
    bool ok = readRoot(layout, read, root);
    read.chain.pop_back();
    return ok ? root : nullptr;
}

// Reads the root node before the timelines, wherever they stand in the file, because tracks look
// up nodes by the ids that reading the tree collects. The auto-play name is checked last, when the
// timelines are known.
bool LayoutReader::readRoot(const TiXmlElement* layout, Read& read, Node*& root) {
    std::vector<const TiXmlElement*> nodes;
    std::vector<const TiXmlElement*> timelines;
    for (const TiXmlElement* child : childElements(layout)) {
        (std::strcmp(child->Value(), "timeline") == 0 ? timelines : nodes).push_back(child);
    }
    if (nodes.size() != 1) return fail(read, layout, "a layout holds exactly one root node");
    if (std::strcmp(nodes.front()->Value(), "include") == 0) {
        return fail(read, nodes.front(), "the root node cannot be an <include>");
    }
    if (!readElement(nodes.front(), nullptr, read, root)) return false;
    if (!root) return fail(read, nodes.front(), "the root node could not be created");
    for (const TiXmlElement* timeline : timelines) {
        if (!readTimeline(timeline, read)) return false;
    }
    std::string autoPlay = attribute(layout, "autoplay");
    if (!autoPlay.empty() && !m_animationManager->hasTimeline(autoPlay)) {
        return fail(read, layout, "no timeline \"" + autoPlay + "\" to auto-play");
    }
    m_animationManager->setAutoPlaySequenceName(autoPlay);
    m_animationManager->setRootNode(root);
    root->setAnimationManager(m_animationManager.get());
    // An included layout gets here before the one that includes it, so inner layouts also start
    // playing first.
    if (!autoPlay.empty()) read.autoPlays.push_back(m_animationManager);
    return true;
}

// Returning true with a null node means this element was skipped together with its children, which
// are not read; the parent carries on. Returning false ends the whole read. For the root element,
// readRoot turns a skip into a failure.
bool LayoutReader::readElement(const TiXmlElement* element, Node* parent, Read& read, Node*& node) {
    node = nullptr;
    std::string kind = element->Value();
    if (kind == "include") return readInclude(element, read, node);
    NodeLoader* loader = LayoutKinds::find(kind);
    if (!loader) return fail(read, element, "unknown kind <" + kind + ">");
    std::string className = attribute(element, "class");
    if (!className.empty()) {
        NodeLoader* custom = m_library->getNodeLoader(className);
        if (!custom) return fail(read, element, "unknown class \"" + className + "\"");
        // A custom class must be of the element's own kind, so the tag name still tells which
        // properties and children are accepted.
        if (kind != custom->getKind()) {
            return fail(read, element,
                        "class \"" + className + "\" is a <" + custom->getKind() + ">, not a <" + kind + ">");
        }
        loader = custom;
    }
    // Opens getAttribute to the loader for things needed at construction. It is closed again
    // before children are read, so a nested element cannot leave a stale pointer behind.
    m_element = element;
    RefPtr<Node> created(loader->createNode(parent, this));
    m_element = nullptr;
    if (!created) {
        log("layout %s line %d: <%s%s%s> could not be created; skipped", m_fileName.c_str(), element->Row(),
            kind.c_str(), className.empty() ? "" : " class=", className.c_str());
        return true;
    }
    // Set before the bindings are queued, so the root element can bind a member or selector to
    // itself.
    if (!parent) m_root = created.get();
    if (!setProperties(element, created.get(), loader, read, kNodeReserved)) return false;
    if (!queueBindings(element, created.get(), read)) return false;
    if (!readChildren(element, created.get(), loader, read)) return false;
    // Queued after the children have been read, which puts children ahead of their parents in the
    // list.
    if (dynamic_cast<NodeLoadedListener*>(created.get()))
        read.loaded.push_back(Read::Loaded{created, loader});
    node = created.get();
    return true;
}

// The sub-layout gets its own ids, timelines and root, but queues into the same Read. Bindings
// inside the file therefore go to the sub-layout's root by default, while those on the include
// element go to the root of the including layout.
bool LayoutReader::readInclude(const TiXmlElement* element, Read& read, Node*& node) {
    std::string file = attribute(element, "file");
    if (file.empty()) return fail(read, element, "<include> needs a file");
    LayoutReader* sub = create(m_library.get());
    sub->m_owner.reset(read.owner);
    read.subReaders.push_back(sub);
    Node* root = sub->readDocument(file, read);
    if (!root) return false;
    // Applied after the included file has set its own values, so attributes on the include
    // override them. The plain node loader is used whatever the included root is, which limits
    // them to node properties.
    if (!setProperties(element, root, LayoutKinds::find("node"), read, kIncludeReserved)) return false;
    if (!queueBindings(element, root, read)) return false;
    node = root;
    return true;
}

// Sets the attributes in document order and stops at the first one refused; those before it stay
// set on the node. The id is registered afterwards.
bool LayoutReader::setProperties(const TiXmlElement* element, Node* node, NodeLoader* loader, Read& read,
                                 const char* const* reserved) {
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
        if (isReserved(a->Name(), reserved)) continue;
        switch (loader->setProperty(node, a->Name(), a->ValueStr(), this)) {
            case PropertyStatus::Set:
                break;
            case PropertyStatus::Unknown:
                return fail(read, element,
                            "<" + std::string(element->Value()) + "> has no property \"" + a->Name() + "\"");
            case PropertyStatus::BadValue:
                return fail(read, element, "bad value \"" + a->ValueStr() + "\" for \"" + a->Name() + "\"");
        }
    }
    std::string id = attribute(element, "id");
    if (id.empty()) return true;
    // Ids are unique within one file; an included file has its own map and may repeat them.
    if (!m_ids.emplace(id, node).second) return fail(read, element, "id \"" + id + "\" is used twice");
    return true;
}

// Checks and queues up to two bindings for the element. With no target given, the root is used.
// The owner may be null: the binding is still queued, and bindAll then logs it as not taken.
bool LayoutReader::queueBindings(const TiXmlElement* element, Node* node, Read& read) {
    struct Kind {
        const char* name;
        const char* target;
        std::vector<Read::Binding>* queue;
    };
    const Kind kinds[] = {{"member", "memberTarget", &read.members},
                          {"selector", "selectorTarget", &read.selectors}};
    for (const Kind& kind : kinds) {
        std::string name = attribute(element, kind.name);
        std::string target = attribute(element, kind.target);
        if (name.empty()) {
            if (!target.empty())
                return fail(read, element, std::string(kind.target) + " without " + kind.name);
            continue;
        }
        if (!target.empty() && target != "root" && target != "owner") {
            return fail(read, element, std::string(kind.target) + " must be \"root\" or \"owner\"");
        }
        // bindAll relies on this check when it treats a node that is no Control as a MenuItem.
        if (kind.queue == &read.selectors && !dynamic_cast<Control*>(node) &&
            !dynamic_cast<MenuItem*>(node)) {
            return fail(read, element, "a selector needs a button or a menu item");
        }
        bool toOwner = target == "owner";
        kind.queue->push_back(
            Read::Binding{m_fileName, element->Row(), toOwner ? read.owner : m_root, toOwner, name, node});
    }
    return true;
}

bool LayoutReader::readChildren(const TiXmlElement* element, Node* node, NodeLoader* loader, Read& read) {
    std::vector<const TiXmlElement*> children = childElements(element);
    int most = loader->getMaxChildren();
    // A negative limit means no limit. The count is taken before any child is created: with a
    // limit of 1, two child elements fail at once, even if one of them would have been skipped.
    if (most >= 0 && static_cast<int>(children.size()) > most) {
        return fail(read, element,
                    "<" + std::string(element->Value()) + "> takes at most " + std::to_string(most) +
                        " child element(s)");
    }
    for (const TiXmlElement* childElement : children) {
        // The order belongs to the parent's addChildNode call, which is why "z" is read here and
        // reserved from the child's own loader. Without the attribute it is 0.
        int zOrder = 0;
        std::string z = attribute(childElement, "z");
        if (!z.empty() && !LayoutValue::read(z, zOrder))
            return fail(read, childElement, "bad value \"" + z + "\" for \"z\"");
        Node* child = nullptr;
        if (!readElement(childElement, node, read, child)) return false;
        // The child's own subtree is complete by now, so nodes are joined from the bottom up.
        if (child) loader->addChildNode(node, child, zOrder);
    }
    return true;
}

bool LayoutReader::readTimeline(const TiXmlElement* element, Read& read) {
    std::string name = attribute(element, "name");
    float duration = 0;
    if (name.empty()) return fail(read, element, "a timeline needs a name");
    // addTimeline would silently replace the earlier one.
    if (m_animationManager->hasTimeline(name))
        return fail(read, element, "timeline \"" + name + "\" is defined twice");
    if (!LayoutValue::read(attribute(element, "duration"), duration) || duration < 0) {
        return fail(read, element, "timeline \"" + name + "\" needs a duration of 0 or more seconds");
    }
    Timeline timeline(name, duration);
    for (const TiXmlElement* track : childElements(element)) {
        if (std::strcmp(track->Value(), "track") != 0)
            return fail(read, track, "a timeline holds <track> elements");
        if (!readTrack(track, timeline, read)) return false;
    }
    // The manager stores a copy, so the timeline is handed over once all its tracks are in it.
    m_animationManager->addTimeline(timeline);
    return true;
}

// Finds the node among the ids of this file. The root of an included layout can be animated
// through the id on its include element, but the nodes inside it cannot be reached from here.
bool LayoutReader::readTrack(const TiXmlElement* element, Timeline& timeline, Read& read) {
    std::string id = attribute(element, "node");
    auto found = m_ids.find(id);
    if (found == m_ids.end()) return fail(read, element, "no node with id \"" + id + "\"");
    TimelineProperty property;
    std::string propertyName = attribute(element, "property");
    if (!TimelineTrack::propertyNamed(propertyName, property)) {
        return fail(read, element, "unknown timeline property \"" + propertyName + "\"");
    }
    if (property == TimelineProperty::Frame && !dynamic_cast<Sprite*>(found->second)) {
        return fail(read, element, "a frame track needs a sprite");
    }
    TimelineTrack track(found->second, property);
    for (const TiXmlElement* key : childElements(element)) {
        float time = 0;
        std::string easing = attribute(key, "easing");
        std::string error;
        if (std::strcmp(key->Value(), "key") != 0) return fail(read, key, "a track holds <key> elements");
        // Both ends are allowed: with a duration of 2, a key at 2 is accepted and one at 2.5 is
        // refused.
        if (!LayoutValue::read(attribute(key, "time"), time) || time < 0 || time > timeline.getDuration()) {
            return fail(read, key, "a key needs a time within the timeline");
        }
        if (!easing.empty() && easing != "linear" && easing != "instant") {
            return fail(read, key, "easing must be \"linear\" or \"instant\"");
        }
        // A key without an easing counts as linear, since the flag is true for "instant" alone.
        if (!track.addKey(time, attribute(key, "value"), easing == "instant", error))
            return fail(read, key, error);
    }
    timeline.addTrack(track);
    return true;
}

// The order matters to the call-backs: members are assigned and handlers connected before
// onNodeLoaded runs, and timelines start last, after listeners have had their chance to change
// nodes. A binding that fails here is logged and passed over, and the tree is still returned.
void LayoutReader::bindAll(Read& read) {
    for (const Read::Binding& binding : read.members) {
        auto* assigner = dynamic_cast<MemberAssigner*>(binding.target);
        if (assigner && assigner->assignMember(binding.target, binding.name, binding.node.get())) continue;
        log("layout %s line %d: member \"%s\" not taken by its %s", binding.file.c_str(), binding.line,
            binding.name.c_str(), binding.toOwner ? "owner" : "root");
    }
    for (const Read::Binding& binding : read.selectors) {
        // Casting a null target gives null, so a missing owner ends in the same log line as a
        // target that resolves nothing.
        auto* resolver = dynamic_cast<SelectorResolver*>(binding.target);
        auto* control = dynamic_cast<Control*>(binding.node.get());
        Selector<Ref*> handler;
        if (resolver) {
            handler = control ? resolver->resolveControlSelector(binding.target, binding.name)
                              : resolver->resolveMenuItemSelector(binding.target, binding.name);
        }
        if (!handler) {
            log("layout %s line %d: no handler \"%s\" on its %s", binding.file.c_str(), binding.line,
                binding.name.c_str(), binding.toOwner ? "owner" : "root");
            continue;
        }
        // Both hold the handler weakly.
        if (control) {
            control->addTargetWithActionForControlEvents(handler, ControlEvent::TouchUpInside);
        } else {
            // The cast holds because queueBindings accepts a selector just on a Control or a
            // MenuItem, and Controls took the other branch.
            static_cast<MenuItem*>(binding.node.get())->setTarget(handler);
        }
    }
    for (const Read::Loaded& loaded : read.loaded) {
        // The cast cannot give null: readElement queues a node here after the same cast has
        // succeeded.
        dynamic_cast<NodeLoadedListener*>(loaded.node.get())
            ->onNodeLoaded(loaded.node.get(), loaded.loader.get());
    }
    for (const RefPtr<AnimationManager>& manager : read.autoPlays) {
        manager->runAnimationsForSequenceNamed(manager->getAutoPlaySequenceName());
    }
}

void LayoutReader::logWrongRoot(const std::string& fileName, const char* typeName) {
    int status = 0;
    // The demangler returns a buffer from malloc, hence std::free as the deleter. If it fails, the
    // status is not 0 and the raw type name is logged instead.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(typeName, nullptr, nullptr, &status),
                                                    std::free);
    log("layout %s: the root is not a %s", fileName.c_str(), status == 0 ? readable.get() : typeName);
}

}  // namespace engine
