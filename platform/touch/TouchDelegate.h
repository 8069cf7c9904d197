#pragma once

namespace engine {

class Touch;

// A receiver of targeted touches. onTouchBegan answers whether the delegate
// claims the touch; only a claimed touch is followed by moved, ended or
// cancelled. A delegate leaves the dispatcher when it is destroyed.
class TouchDelegate {
public:
    virtual ~TouchDelegate();

    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
};

}  // namespace engine
