#pragma once
// The UI sounds screens play; each is the id of a UISound table row.
#include <cstdint>

namespace hs::UISoundId {

inline constexpr std::int32_t Click = 1;
inline constexpr std::int32_t Confirm = 2;
inline constexpr std::int32_t Hover = 3;
inline constexpr std::int32_t Open = 4;
inline constexpr std::int32_t Close = 5;
inline constexpr std::int32_t BubbleFire = 6;
inline constexpr std::int32_t LinkWipe = 7;
inline constexpr std::int32_t DialogNext = 8;
inline constexpr std::int32_t Dialog1 = 9;

} // namespace hs::UISoundId
