#pragma once
// How a saved model reaches whoever keeps it. The owner (ArchiveComponent) binds the
// model it holds: where a change goes to be saved, and the bus the model's events go
// on. Operations that change a model end with Changed(), and that is all they know of
// saving. A copy is never linked, so only the model the owner holds ever writes a file.
#include "platform/core/event_bus.h"

#include <functional>
#include <utility>

namespace hs {

class ModelLink {
public:
    using ChangedFn = std::function<void()>;

    ModelLink() = default;
    // Copies start unlinked, and assignment keeps the target's own link, so reading a
    // save into the held model (or copying it for a look) never moves a link around.
    ModelLink(const ModelLink&) noexcept {}
    ModelLink& operator=(const ModelLink&) noexcept { return *this; }

    void Bind(ChangedFn changed, EventBus* events) {
        m_changed = std::move(changed);
        m_events = events;
    }
    void Unbind() { Bind(nullptr, nullptr); }
    bool Bound() const { return static_cast<bool>(m_changed); }

    void Changed() const {
        if (m_changed) m_changed();
    }
    // Queued like every game event: delivered at the start of the next frame.
    template <class E, class... A>
    void Fire(const void* sender, A&&... args) const {
        if (m_events) m_events->Fire<E>(sender, std::forward<A>(args)...);
    }

    // The link is not part of what a model holds.
    friend bool operator==(const ModelLink&, const ModelLink&) { return true; }

private:
    ChangedFn m_changed;
    EventBus* m_events = nullptr;
};

} // namespace hs
