#pragma once
// Lifetime tokens: the owner holds a Lifetime; whoever must not outlive it holds a
// LifetimeRef and finds it expired once the owner is gone.
#include <memory>

namespace hs {

using Lifetime = std::shared_ptr<int>;   // held by the owner
using LifetimeRef = std::weak_ptr<int>;  // held by whoever must not outlive it

} // namespace hs
