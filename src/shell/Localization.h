#pragma once
// Label texts by key. The game ships its texts in the layouts, so a text that names no
// entry stays as it is; an entry replaces it.
#include "platform/app/engine_services.h"

#include <map>
#include <string>

namespace hs {

class Localization : public Service {
public:
    void SetString(std::string key, std::string value) { m_strings[std::move(key)] = std::move(value); }
    bool HasRawString(const std::string& key) const { return m_strings.count(key) != 0; }
    // The entry for the key, or the key itself.
    std::string GetString(const std::string& key) const {
        auto it = m_strings.find(key);
        return it == m_strings.end() ? key : it->second;
    }

private:
    std::map<std::string, std::string> m_strings;
};

} // namespace hs
