#pragma once

#include <map>
#include <memory>

// A process-wide map of prototypes that fills itself from one registration
// function on first use. Every registered class is then reached through that
// one function, so static linking cannot drop a class's registration.
template <class Key, class Prototype>
class PrototypeRegistry {
public:
    using Map = std::map<Key, std::shared_ptr<Prototype>>;

    explicit PrototypeRegistry(void (*fill)()) : m_fill(fill) {}

    Map& map() {
        if (!m_filled && !m_filling) {
            m_filling = true;
            m_fill();  // re-enters map() through the classes' registerCreator()
            m_filling = false;
            m_filled = true;
        }
        return m_map;
    }

    bool add(const Key& key, const std::shared_ptr<Prototype>& prototype) {
        if (!prototype) return false;
        map()[key] = prototype;
        return true;
    }

    std::shared_ptr<Prototype> find(const Key& key) {
        auto& prototypes = map();
        auto it = prototypes.find(key);
        return it == prototypes.end() ? nullptr : it->second;
    }

    // For the factories, which only make new objects from the prototype: a
    // look-up per decoded field that touches no reference count.
    Prototype* lookup(const Key& key) {
        auto& prototypes = map();
        auto it = prototypes.find(key);
        return it == prototypes.end() ? nullptr : it->second.get();
    }

    // Application exit: every prototype is dropped and stays dropped.
    void clear() { map().clear(); }

    // Tests: back to the full set.
    void reset() {
        m_map.clear();
        m_filled = false;
        map();
    }

private:
    void (*m_fill)();
    Map m_map;
    bool m_filling = false;
    bool m_filled = false;
};
