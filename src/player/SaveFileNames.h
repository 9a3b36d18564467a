#pragma once
// From names people type to file names in the data folder.
//
// Two steps. A slot name becomes a setting name (SlotSettingName) with no upper-case
// letters, so two slots never share a file on a file system that ignores case, and
// never "ArchiveInfo" in any case. A setting name becomes a file stem
// (SettingFileStem) that is a single safe file name on every system we ship to.
// Names that are already plain — Chinese and other caseless CJK text, digits,
// lower-case letters, "-" — pass both steps unchanged, so "小明2" is "小明2.json".
//
//   slot name ──SlotSettingName──▶ setting name ──SettingFileStem──▶ stem (+ ".json")
//
// Slot step: any other byte becomes "_" and two lower-case hex digits ("Ab" → "_41b").
// File step: the plain characters above plus A–Z and "_" stay; any other byte becomes
// "%" and two upper-case hex digits; a Windows device name (CON, nul, COM1, …) has its
// first letter escaped; the empty name is "%". Stems longer than MaxStemBytes keep a
// prefix and end in "~" and 32 hex digits of a hash of the whole name. Both steps are
// one-to-one, and reversible except for hashed stems.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hs {

// Room is left after the stem for ".json", ".tmp" and ".corrupt-<time>-<n>" within 255 bytes.
inline constexpr std::size_t MaxStemBytes = 200;

std::string SlotSettingName(std::string_view slotName);
std::optional<std::string> SlotNameOfSetting(std::string_view settingName);

std::string SettingFileStem(std::string_view settingName);
// nullopt for a stem that SettingFileStem does not make, or a hashed one.
std::optional<std::string> SettingNameOfFileStem(std::string_view stem);

} // namespace hs
