/*
 * Turns rows of the effect table into engine actions and plays them on children added to a node.
 * The rows sit in one shared instance, refilled by the load hook, so effects asked for before a
 * load get only a zero-length delay. An effect call looks up its row through getAnimation, which
 * picks a builder by row type, and runs the result on a new sprite. One-shot effects and floating
 * texts end their sequence with the call-back that removes the child, while a glow stays until it
 * is hidden.
 */
#include "Client/GameAnimationManager.h"

#include <tinyxml.h>

#include <cstdio>
#include <vector>

#include "Client/CTexture2DCache.h"
#include "Model/GameRes.h"
#include "platform/actions/Animate.h"
#include "platform/actions/Animation.h"
#include "platform/actions/CallFuncND.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/base/Log.h"
#include "platform/text/LabelBMFont.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/Texture2D.h"

using namespace engine;

namespace {
constexpr const char* kMovingTextFont = "font/gameFont.fnt";
constexpr int kMovingTextZ = 3;
constexpr float kMovingTextRise = 50;
constexpr float kMovingTextRiseTime = 0.5f;
// A distance, not an opacity: how much further the text climbs while it fades.
constexpr float kMovingTextFade = 30;
constexpr float kMovingTextFadeTime = 0.3f;

// TinyXML leaves value untouched when the attribute is missing or does not start with a number, so
// the fallback survives both cases.
int intAttribute(const TiXmlElement* element, const char* name, int fallback) {
    int value = fallback;
    element->QueryIntAttribute(name, &value);
    return value;
}

// A missing attribute becomes an empty string, because a std::string must not be built from a null
// pointer.
std::string textAttribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? value : "";
}

// The 32 spare characters hold the pattern's fixed text, the number and the terminator: the
// longest number part used here, "_-2147483648.png", takes 16. The name is passed as an argument,
// so a percent sign in it stays plain text.
std::string format(const char* pattern, const std::string& name, int i) {
    std::vector<char> text(name.size() + 32);
    std::snprintf(text.data(), text.size(), pattern, name.c_str(), i);
    return text.data();
}

// For patterns with no number in them; printf ignores the surplus 0.
std::string format(const char* pattern, const std::string& name) {
    return format(pattern, name, 0);
}

// The timelines of the layout that holds the node: the nearest ancestor
// that is a layout's root.
AnimationManager* layoutOf(Node* node) {
    // The search begins at the node itself, so a layout's root finds its own timelines; a null
    // node gives null.
    for (; node; node = node->getParent()) {
        if (AnimationManager* manager = AnimationManager::ofNode(node)) return manager;
    }
    return nullptr;
}

// In the node's own unscaled coordinates, where its children are placed: a 100 by 60 node gives
// (50, 30).
Point centreOf(const Node* node) {
    const Size& size = node->getContentSize();
    return Point(size.width / 2, size.height / 2);
}
}  // namespace

GameAnimationManager& GameAnimationManager::getInstance() {
    static GameAnimationManager s_instance;
    return s_instance;
}

void GameAnimationManager::installLoadHook() {
    GameRes::setLoadedHook([] { getInstance().load(); });
}

// Clearing first makes rows vanish that a reloaded table no longer has. The attributes are copied
// into the Row, so playing an effect later does not touch the XML again.
void GameAnimationManager::load() {
    m_rows.clear();
    for (const auto& [id, element] : GameRes::s_animationsRes) {
        if (!element) continue;
        Row row;
        row.type = textAttribute(element, "animationType");
        row.name = textAttribute(element, "name");
        row.duration = intAttribute(element, "duration", 0);
        row.frames = intAttribute(element, "frames", 0);
        row.interval = intAttribute(element, "interval", 0);
        row.scalePercent = intAttribute(element, "scalePercent", 100);
        row.hasRepeat = element->Attribute("repeat") != nullptr;
        row.repeat = intAttribute(element, "repeat", 0);
        m_rows[id] = row;
    }
}

// *loopOut is only ever set to true, so the caller has to initialise it to false.
ActionInterval* GameAnimationManager::getAnimation(int id, AnimationManager* layoutAnimationManager,
                                                   Sprite* sprite, bool* loopOut) {
    auto found = m_rows.find(id);
    if (found == m_rows.end()) return DelayTime::create(0);
    const Row& row = found->second;
    if (row.type == "fixAnim") {
        if (!layoutAnimationManager) return DelayTime::create(0);
        // The timeline starts during this call, not when the returned action runs. The delay
        // merely fills the same time in the caller's sequence: a duration of 1500 gives 1.5
        // seconds.
        layoutAnimationManager->runAnimationsForSequenceNamed(row.name);
        return DelayTime::create(row.duration / 1000.0f);
    }
    bool pictures = row.type == "pngs" || row.type == "plist";
    // The table is downloaded: its names must stay inside the resources.
    if (!pictures || !CTexture2DCache::isSafeName(row.name)) {
        // Only a refused picture name is logged; an unknown type gets the same zero-length delay
        // silently.
        if (pictures) engine::log("animation %d: refusing picture name \"%s\"", id, row.name.c_str());
        return DelayTime::create(0);
    }
    return row.type == "pngs" ? framesOf(row) : sheetOf(row, sprite, loopOut);
}

ActionInterval* GameAnimationManager::framesOf(const Row& row) const {
    Animation* animation = Animation::create();
    for (int i = 0; i < row.frames; ++i)
        animation->addSpriteFrameWithFileName(format("%s%d.png", row.name, i));
    animation->setDelayPerUnit(row.interval / 1000.0f);
    return Animate::create(animation);
}

// Each frame carries delay units of interval / 1000 on top of a delay per
// unit of interval / 1000, so it lasts (interval / 1000)^2 seconds.
ActionInterval* GameAnimationManager::sheetOf(const Row& row, Sprite* sprite, bool* loopOut) const {
    // The default pixel format is shared by the whole engine. It is lowered to 16 bits a pixel
    // before the sheet is fetched and must be set back before returning, or textures loaded later
    // would lose colour depth too.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    // A percentage below 1 counts as 100, so a zero in the table cannot make the sprite vanish;
    // 150 gives a scale of 1.5.
    int scalePercent = row.scalePercent < 1 ? 100 : row.scalePercent;
    // This only reports the wish to loop: the returned action still plays once, and repeating it
    // is up to the caller.
    if (row.hasRepeat && row.repeat == 1 && loopOut) *loopOut = true;
    if (sprite) sprite->setScale(scalePercent / 100.0f);
    float unit = row.interval / 1000.0f;
    findTexture2D(format("effect/%s.png", row.name));
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(format("effect/%s.plist", row.name));
    Animation* animation = Animation::create();
    // Numbering starts at 1 here, unlike in framesOf. A frame that is not found is skipped, so the
    // animation gets shorter instead of failing.
    for (int i = 1; i <= row.frames; ++i) {
        if (SpriteFrame* frame = findFrame(format("%s_%d.png", row.name, i)))
            animation->addSpriteFrame(frame, unit);
    }
    animation->setDelayPerUnit(unit);
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    return Animate::create(animation);
}

void GameAnimationManager::PlayEffectOnce(Node* node, int id, int dx, int dy, float delay) {
    if (!node) return;
    GameAnimationManager& manager = getInstance();
    Sprite* sprite = Sprite::create();
    sprite->setPosition(centreOf(node) + Point(dx, dy));
    node->addChild(sprite);
    bool loop = false;
    ActionInterval* animation = manager.getAnimation(id, layoutOf(node), sprite, &loop);
    // The removal is the last step of the sequence, so even an unknown id gets its sprite cleared
    // away once the delay has passed.
    sprite->runAction(
        Sequence::create(DelayTime::create(delay), animation,
                         CallFuncND::create(&manager, &GameAnimationManager::removeChildCallBack,
                                            static_cast<void*>(sprite))));
}

// A glow that is already there keeps its running animation and id is ignored; to change the
// animation, call HideLightEffect first.
Sprite* GameAnimationManager::LightEffectOnBack(int id, Node* node, float scale, int z) {
    if (!node) return nullptr;
    auto* glow = dynamic_cast<Sprite*>(node->getChildByTag(kLightTag));
    if (!glow) {
        glow = Sprite::create();
        bool loop = false;
        glow->runAction(RepeatForever::create(getInstance().getAnimation(id, layoutOf(node), glow, &loop)));
        node->addChild(glow, z, kLightTag);
    } else {
        node->reorderChild(glow, z);
    }
    const Size& size = node->getContentSize();
    glow->setPosition(size.width * node->getScaleX() / 2, size.height * node->getScaleY() / 2);
    // A scale of 1 means "leave as is", so the row's scalePercent stays in force. Other values
    // replace it rather than multiply: with 150 percent, a scale of 2 gives 2, not 3.
    if (scale != 1.0f) glow->setScale(scale);
    glow->setVisible(true);
    return glow;
}

// The glow is removed, not just hidden, so the next LightEffectOnBack builds a new one and may use
// another id.
void GameAnimationManager::HideLightEffect(Node* node) {
    Node* glow = node ? node->getChildByTag(kLightTag) : nullptr;
    if (!glow) return;
    glow->setVisible(false);
    node->removeChild(glow, true);
}

void GameAnimationManager::PlayMovingTextOnce(Node* node, const char* text, int dx, int dy, int) {
    if (!node) return;
    LabelBMFont* label = LabelBMFont::create(text ? text : "", kMovingTextFont);
    label->setPosition(centreOf(node) + Point(dx, dy));
    node->addChild(label, kMovingTextZ);
    GameAnimationManager& manager = getInstance();
    // Spawn runs the second climb and the fade side by side, so the text is gone just as it has
    // risen 80 in 0.8 seconds.
    label->runAction(Sequence::create(
        MoveBy::create(kMovingTextRiseTime, Point(0, kMovingTextRise)),
        Spawn::create(MoveBy::create(kMovingTextFadeTime, Point(0, kMovingTextFade)),
                      FadeOut::create(kMovingTextFadeTime)),
        CallFuncND::create(&manager, &GameAnimationManager::removeChildCallBack, static_cast<void*>(label))));
}

// The pointer returns from void* as a Node, so whatever the sequences pass must have its Node part
// at the object's own address.
void GameAnimationManager::removeChildCallBack(Node*, void* child) {
    if (child) static_cast<Node*>(child)->removeFromParentAndCleanup(true);
}
