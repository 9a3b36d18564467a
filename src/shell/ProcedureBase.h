#pragma once
// Base of the game's procedures. The start-up ones (before the login) answer true to
// UseNativeDialog: a dialog opened then runs its confirm callback at once.
#include "platform/core/procedure.h"

namespace hs {

class GameProcedure : public hs::ProcedureBase {
public:
    virtual bool UseNativeDialog() const = 0;
};

} // namespace hs

namespace hs {
// Whether the active procedure answers true to UseNativeDialog (false when none is active).
bool CurrentProcedureUsesNativeDialog();
} // namespace hs
