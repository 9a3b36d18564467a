#pragma once
// The choices of a dialogue line: choice text -> target line id, kept in the order the
// line lists them. Setting a text that is already there replaces its id in place.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hs {

class ChoiceDictionary {
public:
    using Entry = std::pair<std::string, std::int32_t>;

    void Set(std::string_view key, std::int32_t value) {
        for (Entry& e : m_entries)
            if (e.first == key) { e.second = value; return; }
        m_entries.emplace_back(std::string(key), value);
    }
    // nullptr when the text is not a choice.
    const std::int32_t* Find(std::string_view key) const {
        for (const Entry& e : m_entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;  // a line has a handful of choices: a scan beats hashing
};

} // namespace hs
