#pragma once
// Registers the match-3 components by type name and adds its procedure.
namespace hs {
class Engine;
void InstallMatch3(Engine& engine);
} // namespace hs
