#pragma once
// Answers the browser test's questions about the running game as JSON:
//   "widget PATH"  visible, centre (canvas px), text     "slot NAME"  the list row's centre
//   "state"        procedure, background, frame, errors, slot
//   "dialogue"     open, line, revealed, next, choices    "glyph C"    the font draws C?
//   "bubble" / "match3"  clock, pause, score, where to aim a shot or a matching swap
#include <string>

namespace hs {

class Engine;
class ScriptRunner;

std::string WebProbe(Engine& engine, ScriptRunner& runner, const std::string& query);

} // namespace hs
