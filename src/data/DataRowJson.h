#pragma once
// The JSON dump of a row: DataRow<Self>::ToJson and its writer. Apart from DataRow.h so
// that only the code that dumps tables includes the full JSON header.
#include "data/DataRow.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace hs {

// One JSON object per row, members named like the columns, in column order.
class JsonRowWriter {
public:
    void Int(const char* name, std::int32_t v) { m_json[name] = v; }
    void Text(const char* name, const std::string& v) { m_json[name] = v; }
    void Bool(const char* name, bool v) { m_json[name] = v; }
    void Float(const char* name, float v);  // shortest form: 0.6, not 0.6000000238
    nlohmann::ordered_json& Json() { return m_json; }

private:
    nlohmann::ordered_json m_json = nlohmann::ordered_json::object();
};

template <class Self>
nlohmann::ordered_json DataRow<Self>::ToJson() const {
    JsonRowWriter w;
    Self::Columns(static_cast<const Self&>(*this), w);
    static_cast<const Self&>(*this).AddDerivedJson(w.Json());
    return std::move(w.Json());
}

} // namespace hs
