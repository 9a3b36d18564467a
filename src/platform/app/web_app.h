#pragma once
// The game in a browser (emscripten builds only): the frame runs as the page's
// animation-frame callback on the same engine, a hidden tab sleeps, the phone keyboard
// follows the focused input field through a hidden <input> of the page, and the data
// folder is the page's IndexedDB (see web/pre.js).
#include <memory>
#include <string>

namespace hs {

class Engine;
class SdlApp;

class WebApp {
public:
    explicit WebApp(Engine& engine);
    ~WebApp();
    bool Ok() const;
    // Hands the frame to the browser and returns; the app must outlive main().
    void Start();

private:
    static void FrameCallback(void* self);
    void Frame();
    Engine& m_engine;
    std::unique_ptr<SdlApp> m_app;
    bool m_inFrame = false;
    bool m_textInput = false;
};

// Writes the data folder through to IndexedDB and waits for it: true once the browser
// reported the transaction done; false with the reason (a full quota) otherwise.
// A no-op answering true outside the browser.
bool SyncPersistentData(std::string* error);

} // namespace hs
