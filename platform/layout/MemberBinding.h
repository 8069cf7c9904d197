#pragma once

#include <string>

#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/nodes/Node.h"

namespace engine {

// One member of an assignMember: when the name is `wanted`, keeps the node
// in `slot` if it is a T (retained when the slot is a RefPtr), or logs
// "%s function:%s line:%d" with the caller's source name, function and
// line when it is not; true when the name was `wanted`.
template <class T>
bool bindMember(const std::string& name, const char* wanted, Node* node, T*& slot, const char* source,
                const char* function, int line) {
    if (name != wanted) return false;
    if (T* typed = dynamic_cast<T*>(node)) {
        slot = typed;
    } else {
        log("%s function:%s line:%d", source, function, line);
    }
    return true;
}

template <class T>
bool bindMember(const std::string& name, const char* wanted, Node* node, RefPtr<T>& slot, const char* source,
                const char* function, int line) {
    T* typed = nullptr;
    if (!bindMember(name, wanted, node, typed, source, function, line)) return false;
    if (typed) slot = typed;
    return true;
}

}  // namespace engine

// Inside assignMember(target, memberName, node):
//   ENGINE_BIND_MEMBER("jni/Classes/Client/BattleScene", memberName, node, "sceneBG", m_sceneBG);
// returns true from assignMember when the name matches.
#define ENGINE_BIND_MEMBER(source, memberName, node, wanted, slot) \
    if (engine::bindMember(memberName, wanted, node, slot, source, __func__, __LINE__)) return true
