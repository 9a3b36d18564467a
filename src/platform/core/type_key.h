#pragma once
// A distinct key per type without RTTI on the type itself (works for incomplete types).
namespace hs {
using TypeKey = const void*;
template <typename T>
struct TypeKeyOf {
    static inline const char tag = 0;
};
template <typename T>
constexpr TypeKey KeyOf() { return &TypeKeyOf<T>::tag; }
} // namespace hs
