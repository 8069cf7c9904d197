#pragma once

#include <memory>
#include <vector>

namespace engine {

class KeypadDelegate;

// Delivers the device keys to every registered delegate, in registration
// order. Layers register while they are in the running scene with the
// keypad enabled. Registration changes during a delivery are safe.
class KeypadDispatcher {
public:
    static KeypadDispatcher* getInstance();

    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    bool isRegistered(const KeypadDelegate* delegate) const;

    // The host (and tests) report a key press.
    void dispatchBackClicked();
    void dispatchMenuClicked();

    void reset();

private:
    struct Entry;
    KeypadDispatcher() = default;
    template <class Call>
    void dispatch(Call call);

    std::vector<std::shared_ptr<Entry>> m_entries;
};

}  // namespace engine
