// Multicast callbacks: subscribers are called in the order they were added.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Identifies one subscription so that its owner can remove it again.
using SubscriptionId = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Adds a subscriber; keep the answer to remove it later.
    SubscriptionId Add(Handler h) {
        SubscriptionId id = ++m_nextId;
        m_handlers.push_back({id, std::move(h)});
        return id;
    }
    // Removes one subscriber; an unknown id is ignored.
    void Remove(SubscriptionId id) {
        for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
            if (it->id == id) {
                m_handlers.erase(it);
                return;
            }
        }
    }
    void Clear() { m_handlers.clear(); }
    bool HasSubscribers() const { return !m_handlers.empty(); }
    size_t Count() const { return m_handlers.size(); }

    // Calls every subscriber present when the call starts; a subscriber may add or remove
    // subscribers (removed ones that have not run yet are skipped).
    void Invoke(Args... args) const {
        if (m_handlers.empty()) return;
        std::vector<SubscriptionId> ids;
        ids.reserve(m_handlers.size());
        for (const auto& e : m_handlers) ids.push_back(e.id);
        for (SubscriptionId id : ids) {
            const Handler* h = Find(id);
            if (h) (*h)(args...);
        }
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler fn;
    };
    const Handler* Find(SubscriptionId id) const {
        for (const auto& e : m_handlers)
            if (e.id == id) return &e.fn;
        return nullptr;
    }
    std::vector<Entry> m_handlers;
    SubscriptionId m_nextId = 0;
};

}  // namespace engine
