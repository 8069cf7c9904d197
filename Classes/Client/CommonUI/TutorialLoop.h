#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/touch/TouchDelegate.h"

class Tutorial;

// The tutorial's pulsing pointer ("sprLoop" of the layout "Tutorial") and
// its touch gate: above every screen in touch order, it lets through only
// what the current page allows. It binds no members and resolves no
// selectors.
class TutorialLoop : public engine::Sprite,
                     public engine::SelectorResolver,
                     public engine::MemberAssigner,
                     public engine::TouchDelegate {
public:
    static constexpr int kTouchPriority = -20;

    static TutorialLoop* create();

    // The touch area: the owning tutorial's, else the pointer's own bounds
    // around its anchor point.
    engine::Rect rect() const;
    bool containsTouchLocation(const engine::Touch* touch) const;

    bool assignMember(engine::Ref*, const std::string&, engine::Node*) override { return false; }
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

protected:
    TutorialLoop() = default;

private:
    // The parent when it is a tutorial.
    Tutorial* owner() const;
};

// Makes pointers for layouts; registered under "TutorialLoop" when the
// tutorial's layout is read.
class TutorialLoopLoader : public engine::NodeLoaderFor<TutorialLoop, engine::SpriteLoader> {
public:
    static TutorialLoopLoader* loader() { return engine::create<TutorialLoopLoader>(); }
};
