/*
 * Makes control buttons for the layout reader and turns text attributes into calls on them.
 * createNode gives a bare button, and setProperty is then called with one attribute at a time. An
 * attribute named after a control state is a background picture for that state. The other names
 * set the title, size or behaviour, and what is not known here goes on to NodeLoader.
 */
#include "platform/layout/loaders/ControlButtonLoader.h"

#include "platform/layout/SpriteLoader.h"

namespace engine {
namespace {

// Matches the whole name, case included, against the table. When it returns false, state is left
// unwritten, so a caller may read it only after true.
bool stateNamed(const std::string& name, ControlState& state) {
    static const std::pair<const char*, ControlState> states[] = {{"normal", ControlState::Normal},
                                                                  {"highlighted", ControlState::Highlighted},
                                                                  {"disabled", ControlState::Disabled},
                                                                  {"selected", ControlState::Selected}};
    for (const auto& entry : states) {
        if (name == entry.first) {
            state = entry.second;
            return true;
        }
    }
    return false;
}

}  // namespace

Node* ControlButtonLoader::createNode(Node*, LayoutReader*) {
    return ControlButton::create();
}

PropertyStatus ControlButtonLoader::setProperty(Node* node, const std::string& name, const std::string& value,
                                                LayoutReader* reader) {
    // The cast is unchecked: node must be a button, as made by createNode.
    auto* button = static_cast<ControlButton*>(node);
    ControlState state;
    if (stateNamed(name, state)) {
        // The attribute's name picks the state and its value names the picture. A picture that is
        // not found leaves the state's background as it was, and the attribute still counts as
        // set.
        if (SpriteFrame* frame = SpriteLoader::frameNamed(value))
            button->setBackgroundSpriteFrameForState(frame, state);
        return PropertyStatus::Set;
    }
    if (name == "title") {
        // Text and colour are given for the Normal state only; no attribute here sets them for
        // another state.
        return applyValue<std::string>(
            value, [&](const std::string& t) { button->setTitleForState(t, ControlState::Normal); });
    }
    if (name == "titleColor") {
        return applyValue<Color3B>(
            value, [&](const Color3B& c) { button->setTitleColorForState(c, ControlState::Normal); });
    }
    if (name == "font") {
        // Font and size go to the title label itself, not to a state.
        return applyValue<std::string>(
            value, [&](const std::string& f) { button->getTitleLabel()->setFontName(f); });
    }
    if (name == "fontSize")
        return applyValue<float>(value, [&](float s) { button->getTitleLabel()->setFontSize(s); });
    if (name == "preferredSize")
        return applyValue<Size>(value, [&](const Size& s) { button->setPreferredSize(s); });
    if (name == "zoomOnTouchDown")
        return applyValue<bool>(value, [&](bool z) { button->setZoomOnTouchDown(z); });
    if (name == "enabled") return applyValue<bool>(value, [&](bool e) { button->setEnabled(e); });
    if (name == "touchPriority") return applyValue<int>(value, [&](int p) { button->setTouchPriority(p); });
    return NodeLoader::setProperty(node, name, value, reader);
}

}  // namespace engine
