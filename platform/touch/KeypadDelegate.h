#pragma once

namespace engine {

// A receiver of the device keys (the Android back and menu keys).
class KeypadDelegate {
public:
    virtual ~KeypadDelegate();
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

}  // namespace engine
