#pragma once

#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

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
        m_index.reset();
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
        if (m_filled && m_index) {
            if constexpr (std::is_integral_v<Key>) {
                auto at = static_cast<std::size_t>(key);
                return at < m_index->size() ? (*m_index)[at] : nullptr;
            } else {
                auto it = m_index->find(key);
                return it == m_index->end() ? nullptr : it->second;
            }
        }
        return lookupFilling(key);
    }

    // Application exit: every prototype is dropped and stays dropped.
    void clear() {
        map().clear();
        m_index.reset();
    }

    // Tests: back to the full set.
    void reset() {
        m_map.clear();
        m_index.reset();
        m_filled = false;
        map();
    }

private:
    // Keys are looked up once per decoded frame or object. Small integer keys
    // (event ids) get a table by key, one indexed load instead of a tree
    // walk; names a hash table, one hash instead of a string compare per
    // tree level.
    using Index = std::conditional_t<std::is_integral_v<Key>, std::vector<Prototype*>,
                                     std::unordered_map<Key, Prototype*>>;

    // The first look-up, or one after a change: kept out of line so that
    // the indexed look-up stays small where it is inlined.
    [[gnu::noinline]] Prototype* lookupFilling(const Key& key) {
        auto& prototypes = map();
        buildIndex();
        auto it = prototypes.find(key);
        return it == prototypes.end() ? nullptr : it->second.get();
    }

    void buildIndex() {
        if (m_index || !m_filled || m_map.empty()) return;
        if constexpr (std::is_integral_v<Key>) {
            auto last = static_cast<std::size_t>(m_map.rbegin()->first);
            if constexpr (std::is_signed_v<Key>) {
                if (m_map.begin()->first < 0) return;
            }
            if (last >= kMaxIndexed) return;
            m_index = Index(last + 1, nullptr);
            for (auto& [key, prototype] : m_map) (*m_index)[static_cast<std::size_t>(key)] = prototype.get();
        } else {
            m_index.emplace();
            m_index->reserve(m_map.size());
            for (auto& [key, prototype] : m_map) m_index->emplace(key, prototype.get());
        }
    }

    static constexpr std::size_t kMaxIndexed = 1 << 16;

    void (*m_fill)();
    Map m_map;
    bool m_filling = false;
    bool m_filled = false;
    std::optional<Index> m_index;
};
