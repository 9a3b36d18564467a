#pragma once
// A list of callbacks (a button's onClick, a dropdown's onValueChanged). Listeners added
// or removed while it fires take effect from the next Invoke.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace hs {

template <typename... A>
class Signal {
public:
    using Fn = std::function<void(A...)>;
    using Id = std::uint64_t;

    Id AddListener(Fn fn) {
        const Id id = m_next++;
        m_items.push_back({id, std::move(fn)});
        return id;
    }
    bool RemoveListener(Id id) {
        for (auto it = m_items.begin(); it != m_items.end(); ++it)
            if (it->id == id) { m_items.erase(it); return true; }
        return false;
    }
    void RemoveAllListeners() { m_items.clear(); }
    std::size_t Count() const { return m_items.size(); }
    bool Empty() const { return m_items.empty(); }

    void Invoke(A... args) const {
        const auto copy = m_items;  // a listener may change the list
        for (const auto& it : copy)
            if (it.fn) it.fn(args...);
    }

private:
    struct Item { Id id; Fn fn; };
    std::vector<Item> m_items;
    Id m_next = 1;
};

} // namespace hs
