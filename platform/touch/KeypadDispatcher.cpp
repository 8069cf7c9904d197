/*
 * Passes a device key press to the registered delegates through one shared dispatch loop. The loop
 * runs over a copy of the list, and an entry's removed flag makes it skip a delegate that left
 * during the delivery. The delegate's destructor, defined here too, takes it off the list.
 */
#include "platform/touch/KeypadDispatcher.h"

#include <algorithm>

#include "platform/files/FileUtils.h"
#include "platform/touch/KeypadDelegate.h"

namespace engine {

struct KeypadDispatcher::Entry {
    KeypadDelegate* delegate = nullptr;
    bool removed = false;
};

KeypadDelegate::~KeypadDelegate() {
    KeypadDispatcher::getInstance()->removeDelegate(this);
}

KeypadDispatcher* KeypadDispatcher::getInstance() {
    // Never destroyed, so a delegate that dies during exit can still remove itself.
    static KeypadDispatcher* s_instance = new KeypadDispatcher();
    return s_instance;
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate || isRegistered(delegate)) return;
    auto entry = std::make_shared<Entry>();
    entry->delegate = delegate;
    m_entries.push_back(entry);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if ((*it)->delegate != delegate) continue;
        (*it)->removed = true;
        m_entries.erase(it);
        return;
    }
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const auto& e) { return e->delegate == delegate; });
}

template <class Call>
void KeypadDispatcher::dispatch(Call call) {
    FileUtils::StatScope files;
    // The copy keeps the entries alive and leaves out delegates added by a call-back; those get
    // the next key press.
    std::vector<std::shared_ptr<Entry>> entries = m_entries;
    for (auto& entry : entries) {
        if (!entry->removed) call(entry->delegate);
    }
}

void KeypadDispatcher::dispatchBackClicked() {
    dispatch([](KeypadDelegate* d) { d->keyBackClicked(); });
}

void KeypadDispatcher::dispatchMenuClicked() {
    dispatch([](KeypadDelegate* d) { d->keyMenuClicked(); });
}

void KeypadDispatcher::reset() {
    // Stops a delivery in progress, whose copy still holds these entries.
    for (auto& entry : m_entries) entry->removed = true;
    m_entries.clear();
}

}  // namespace engine
