#pragma once
// What the story needs from the main menu. MainUILogic implements it; the main-scene
// procedure finds it on the opened MainUI form and talks to nothing else of the menu.
#include <string>

namespace hs {

class IMainMenu {
public:
    virtual ~IMainMenu() = default;
    // Queues a tip on the banner; tips show one after another.
    virtual void ShowTips(const std::string& tipsStr) = 0;
    // "Status", "Diary" or "MiniGame": unlocks that button with its tip, and saves.
    virtual void UnlockFunction(const std::string& name) = 0;
    // Tips are queued or on the banner: a dialogue opened now would hide them.
    virtual bool TipsPending() const { return false; }
};

} // namespace hs
