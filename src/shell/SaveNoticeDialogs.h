#pragma once
// Tells the player, in the game's own words, what the saves went through: a save that
// failed or works again, a damaged slot started anew, a slot list rebuilt. Each notice
// (SaveNoticeEvent) becomes one confirmation dialog, one at a time, shown once a game
// screen is up (never during the start-up chain or a scene switch, where it would be
// answered unseen or closed at once). The dialog does not pause the game.
#include "platform/app/engine_services.h"
#include "platform/core/event_bus.h"
#include "player/SaveNoticeEvent.h"
#include "shell/DialogParams.h"

#include <deque>
#include <optional>

namespace hs {

class SaveNoticeDialogs : public Service {
public:
    static constexpr const char* Title = "存档提示";

    explicit SaveNoticeDialogs(EngineServices& engine);

    // The dialog a notice is shown with.
    static DialogParams ParamsFor(const SaveNoticeEvent& notice);
    std::size_t Waiting() const { return m_waiting.size(); }

private:
    void Update();

    EngineServices& m_engine;
    Subscriptions m_subs;
    std::deque<DialogParams> m_waiting;
    std::optional<int> m_showing;  // serial id of the notice dialog on screen
};

// Adds the service; call after the forms are installed.
void InstallSaveNotices(EngineServices& engine);

} // namespace hs
