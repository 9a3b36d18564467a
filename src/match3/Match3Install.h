#pragma once
// Registers the match-3 components by type name and adds its procedure.
namespace hs {
class EngineServices;
void InstallMatch3(EngineServices& engine);
} // namespace hs
