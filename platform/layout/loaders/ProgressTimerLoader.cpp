/*
 * Makes a progress timer without a sprite and configures it from attributes, with the picture
 * itself arriving through "frame". Unhandled names go to NodeLoader.
 */
#include "platform/layout/loaders/ProgressTimerLoader.h"

#include "platform/layout/SpriteLoader.h"

namespace engine {

Node* ProgressTimerLoader::createNode(Node*, LayoutReader*) {
    return ProgressTimer::create(nullptr);
}

PropertyStatus ProgressTimerLoader::setProperty(Node* node, const std::string& name, const std::string& value,
                                                LayoutReader* reader) {
    auto* timer = static_cast<ProgressTimer*>(node);
    if (name == "frame") {
        SpriteFrame* frame = SpriteLoader::frameNamed(value);
        // An unknown frame still gives the timer a sprite, an empty one, in place of the null it
        // was created with.
        timer->setSprite(frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create());
        return PropertyStatus::Set;
    }
    if (name == "type") {
        // Checked before the setter runs, so a word such as "circle" is reported as bad and the
        // timer keeps its type. Past this line, anything but "bar" can only be "radial".
        if (value != "bar" && value != "radial") return PropertyStatus::BadValue;
        timer->setType(value == "bar" ? ProgressTimerType::Bar : ProgressTimerType::Radial);
        return PropertyStatus::Set;
    }
    if (name == "midpoint") return applyValue<Point>(value, [&](const Point& p) { timer->setMidpoint(p); });
    if (name == "barChangeRate")
        return applyValue<Point>(value, [&](const Point& p) { timer->setBarChangeRate(p); });
    // No range is checked here; the number goes to the timer as read.
    if (name == "percentage") return applyValue<float>(value, [&](float p) { timer->setPercentage(p); });
    if (name == "reverse") return applyValue<bool>(value, [&](bool r) { timer->setReverseDirection(r); });
    return NodeLoader::setProperty(node, name, value, reader);
}

}  // namespace engine
