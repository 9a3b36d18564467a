#pragma once
// A text-keyed dictionary that keeps insertion order: the saves list their entries
// (elements, mini-games, slots) in the order they were added, and the files must too.
// Lookups are linear; the dictionaries of a save hold a handful of entries.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hs {

template <class V>
class OrderedDict {
public:
    using Entry = std::pair<std::string, V>;

    // Adds key → value at the end; false (and nothing changes) when the key is there.
    bool Add(std::string key, V value) {
        if (Find(key)) return false;
        m_entries.emplace_back(std::move(key), std::move(value));
        return true;
    }
    // Replaces the value of a present key, or adds it at the end.
    V& Set(std::string key, V value) {
        if (V* v = Find(key)) return *v = std::move(value);
        return m_entries.emplace_back(std::move(key), std::move(value)).second;
    }
    V* Find(std::string_view key) {
        for (auto& e : m_entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* Find(std::string_view key) const {
        for (auto& e : m_entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    std::size_t Count() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    void Clear() { m_entries.clear(); }

    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    const std::vector<Entry>& Entries() const { return m_entries; }

    friend bool operator==(const OrderedDict&, const OrderedDict&) = default;

private:
    std::vector<Entry> m_entries;
};

} // namespace hs
