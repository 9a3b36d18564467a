/*
 * Asks the current engine's active procedure; without an engine, or with a procedure that is no
 * GameProcedure, the answer is false.
 */
#include "shell/ProcedureBase.h"

#include "platform/app/engine_services.h"

namespace hs {

bool CurrentProcedureUsesNativeDialog() {
    EngineServices* e = EngineServices::Current();
    if (!e) return false;
    auto* p = dynamic_cast<GameProcedure*>(e->procedures.Current());
    return p && p->UseNativeDialog();
}

} // namespace hs
