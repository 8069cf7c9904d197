#include "Client/CommonUI/TutorialLoop.h"

#include "Client/CommonUI/Tutorial.h"
#include "platform/touch/Touch.h"
#include "platform/touch/TouchDispatcher.h"

TutorialLoop* TutorialLoop::create() {
    return engine::create<TutorialLoop>();
}

Tutorial* TutorialLoop::owner() const {
    return dynamic_cast<Tutorial*>(getParent());
}

engine::Rect TutorialLoop::rect() const {
    if (Tutorial* tutorial = owner()) return tutorial->touchArea();
    const engine::Size& size = getContentSize();
    return engine::Rect(-size.width / 2, -size.height / 2, size.width, size.height);
}

bool TutorialLoop::containsTouchLocation(const engine::Touch* touch) const {
    // The tutorial's area is in its own coordinates, where the pointer
    // stands; the pointer's own bounds lie around its anchor point.
    if (Tutorial* tutorial = owner()) return rect().containsPoint(tutorial->convertTouchToNodeSpace(touch));
    return rect().containsPoint(convertTouchToNodeSpaceAR(touch));
}

void TutorialLoop::onEnter() {
    engine::Sprite::onEnter();
    engine::TouchDispatcher::getInstance()->addTargetedDelegate(this, kTouchPriority, true);
}

void TutorialLoop::onExit() {
    engine::TouchDispatcher::getInstance()->removeDelegate(this);
    engine::Sprite::onExit();
}

bool TutorialLoop::onTouchBegan(engine::Touch* touch) {
    Tutorial* tutorial = owner();
    if (!tutorial) return true;
    // Its Next button must work.
    if (tutorial->isFullIllustrationShown()) return false;
    if (isVisible() || Tutorial::getTutorialStep() <= Tutorial::kLastOpeningStep)
        return !containsTouchLocation(touch);
    // Turned at the next frame: a last page closes the overlay, and a
    // delegate that leaves the dispatcher inside its own began swallows
    // nothing.
    tutorial->turnPageSoon();
    return true;
}
