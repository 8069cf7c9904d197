/*
 * Gives the battle widgets their pictures, table-driven animations, a glow effect and one common
 * ClientLogic. Pictures are looked up in the engine caches before they are loaded. getAnimation
 * turns a table entry into an action, fetching its pictures through findFrame, and
 * LightEffectOnBack repeats such an action on a child sprite that is found again by its tag.
 */
#include "Client/BattleScene/WidgetDeps.h"

#include <tinyxml.h>
#include "Model/GameRes.h"
#include "platform/actions/Animate.h"
#include "platform/actions/Animation.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/RepeatForever.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

using namespace engine;

Texture2D* findTexture2D(std::string file) {
    // The test comes before the cache lookup and matches ".." anywhere, so even "a..b.png" gives
    // null.
    if (file.find("..") != std::string::npos || (!file.empty() && file[0] == '/')) return nullptr;
    if (Texture2D* t = TextureCache::getInstance()->textureForKey(file)) return t;
    return TextureCache::getInstance()->addImage(file);
}

SpriteFrame* findFrame(std::string name) {
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(name)) return f;
    Texture2D* t = findTexture2D(name);
    if (!t) return nullptr;
    // A picture that belongs to no sheet becomes a frame covering its whole texture, stored under
    // its name so that the next call finds it at once.
    SpriteFrame* f =
        SpriteFrame::createWithTexture(t, Rect(0, 0, t->getContentSize().width, t->getContentSize().height));
    SpriteFrameCache::getInstance()->addSpriteFrame(f, name);
    return f;
}

GameAnimationManager* GameAnimationManager::getInstance() {
    static GameAnimationManager s;
    return &s;
}

Action* GameAnimationManager::getAnimation(int id, AnimationManager* manager, Sprite*, bool* loop) {
    TiXmlElement* e = GameRes::resFindAnimations(id);
    // An unknown id gives a delay of zero, so the caller still has an action to run.
    if (!e) return DelayTime::create(0);
    std::string type = e->Attribute("animationType") ? e->Attribute("animationType") : "";
    if (type == "fixAnim") {
        if (!manager) return DelayTime::create(0);
        // The manager plays the sequence by itself; the returned action only waits as long, for
        // example 1.5 seconds for a duration of 1500.
        manager->runAnimationsForSequenceNamed(e->Attribute("name"));
        int d = 0;
        e->Attribute("duration", &d);
        return DelayTime::create(d / 1000.0f);
    }
    int frames = 0, interval = 0, repeat = 0;
    e->Attribute("frames", &frames);
    e->Attribute("interval", &interval);
    // loop is only ever set to true, so the caller has to start it as false.
    if (e->Attribute("repeat", &repeat) && repeat == 1 && loop) *loop = true;
    Animation* a = Animation::create();
    // Pictures are numbered from 0: three frames of "glow" are glow0.png, glow1.png and glow2.png.
    // One that cannot be found is left out.
    for (int i = 0; i < frames; ++i) {
        if (SpriteFrame* f = findFrame(std::string(e->Attribute("name")) + std::to_string(i) + ".png"))
            a->addSpriteFrame(f);
    }
    a->setDelayPerUnit(interval / 1000.0f);
    // With no picture at all the time is still kept: 10 frames of 100 ms wait for 1 second.
    if (a->getFrames().empty()) return DelayTime::create(frames * interval / 1000.0f);
    return Animate::create(a);
}

// A node has one glow at a time. If it is there already, id and z have no effect and it is just
// placed and shown again.
Sprite* GameAnimationManager::LightEffectOnBack(int id, Node* node, float scale, int z) {
    Sprite* glow = dynamic_cast<Sprite*>(node->getChildByTag(1999));
    if (!glow) {
        glow = Sprite::create();
        bool loop = false;
        Action* a = getInstance()->getAnimation(id, nullptr, glow, &loop);
        // RepeatForever needs an action with a duration, hence the cast; any other kind is not
        // run.
        if (auto* interval = dynamic_cast<ActionInterval*>(a))
            glow->runAction(RepeatForever::create(interval));
        node->addChild(glow, z, 1999);
    }
    // Uses the scaled size: a node 200 wide at scale 0.5 puts the glow at x = 50.
    glow->setPosition(Point(node->getContentSize().width * node->getScaleX() / 2,
                            node->getContentSize().height * node->getScaleY() / 2));
    if (scale != 1.0f) glow->setScale(scale);
    glow->setVisible(true);
    return glow;
}

void GameAnimationManager::HideLightEffect(Node* node) {
    if (Node* glow = node->getChildByTag(1999)) {
        glow->setVisible(false);
        // Removed as well as hidden, so the next LightEffectOnBack builds a new glow and can use
        // another id.
        node->removeChild(glow, true);
    }
}

void GameAnimationManager::PlayEffectOnce(Node*, int, int, int, float) {}

// Created on the first call and then the same object for every caller, so its roles and sent
// events are common state.
std::shared_ptr<ClientLogic> DC() {
    static std::shared_ptr<ClientLogic> s = std::make_shared<ClientLogic>();
    return s;
}

void CardInfo::_onShow(Node*, CardInfo* popup, CreatureCard* card, const Selector<>&, const std::string&) {
    if (!popup || !card) return;
    popup->m_shown = card;
    popup->setVisible(true);
}
