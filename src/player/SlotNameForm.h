#pragma once
// The form a typed slot name is kept in, so that names that look the same are the same
// name: "星月" and "星月   ", or "école" typed composed and decomposed, make one slot.
//
// SlotNameForm mends text that is not UTF-8 (U+FFFD), trims white space (and the
// invisible zero-width space and byte-order mark) from both ends, and puts the rest
// into Unicode normalisation form C. ToNfc is the normalisation alone: canonical
// decomposition, canonical ordering of combining marks, canonical composition, with
// the tables of tools/unicode/nfc_tables.py and Hangul by arithmetic.
#include <string>
#include <string_view>

namespace hs {

std::string SlotNameForm(std::string_view typed);
// NFC of UTF-8 text; invalid sequences are mended first.
std::string ToNfc(std::string_view utf8);

} // namespace hs
