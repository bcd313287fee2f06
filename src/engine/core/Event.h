// Multicast callbacks: subscribers are called in the order they were added.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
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
        m_handlers.push_back({id, std::make_shared<Handler>(std::move(h))});
        return id;
    }
    // Removes one subscriber; an unknown id is ignored. Safe during a call, also of itself.
    void Remove(SubscriptionId id) {
        auto it = FirstAfter(id - 1);
        if (it != m_handlers.end() && it->id == id) m_handlers.erase(it);
    }
    void Clear() { m_handlers.clear(); }
    bool HasSubscribers() const { return !m_handlers.empty(); }
    size_t Count() const { return m_handlers.size(); }

    // Calls every subscriber present when the call starts, in the order they were added. A
    // subscriber may add or remove subscribers, itself included, or call the event again:
    // removed ones that have not run yet are skipped, added ones wait for the next call. The
    // call itself allocates nothing.
    void Invoke(Args... args) const {
        const SubscriptionId last = m_nextId;
        for (SubscriptionId done = 0;;) {
            auto it = FirstAfter(done);
            if (it == m_handlers.end() || it->id > last) return;
            done = it->id;
            // Held while it runs: a handler that removes itself, or adds enough subscribers to
            // move the list, must not pull its own function out from under it.
            std::shared_ptr<Handler> running = it->fn;
            (*running)(args...);
        }
    }

private:
    struct Entry {
        SubscriptionId id;
        std::shared_ptr<Handler> fn;
    };
    // Entries stay in ascending id order: Add appends the next id, Remove keeps the order.
    auto FirstAfter(SubscriptionId id) const {
        return std::upper_bound(m_handlers.begin(), m_handlers.end(), id,
                                [](SubscriptionId v, const Entry& e) { return v < e.id; });
    }
    std::vector<Entry> m_handlers;
    SubscriptionId m_nextId = 0;
};

}  // namespace engine
