/*
 * Asks the current procedure about native dialogs; no engine, no procedure or one not derived from
 * GameProcedure gives false.
 */
#include "shell/ProcedureBase.h"

#include "platform/app/engine.h"

namespace hs {

bool CurrentProcedureUsesNativeDialog() {
    Engine* e = Engine::Current();
    if (!e) return false;
    auto* p = dynamic_cast<GameProcedure*>(e->procedures.Current());
    return p && p->UseNativeDialog();
}

} // namespace hs
