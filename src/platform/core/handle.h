#pragma once
// Handle<T>: a pointer to something that can die, kept with its lifetime token, so
// whoever holds it finds out instead of following a dangling pointer.
//
//   Handle<GameObject> h = obj;        // the object's own token
//   Handle<Label> l = label;           // a component: its object's token
//   Handle<Service> s{svc, token};     // any pointer with a token given by hand
//   if (Label* p = l.get()) p->SetText("...");
//
// get() is null once the token has expired: a scene object's at the end of the frame
// it was destroyed in (or when its scene unloads). Handle<T, Empties::OnDestroy> empties
// already when Destroy() marks the object, for holders that must not pick up an object
// on its way out. A handle made from a raw pointer takes the token of what it points
// to: the object of a component (gameObject().Life()), else its own Life(). Cost: a
// weak pointer's size and one lock-free check per get().
#include "platform/core/lifetime.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace hs {

// When a handle lets go: when the object is gone, or already when it is marked destroyed.
enum class Empties { OnRemoval, OnDestroy };

// A token for plain objects (services, interfaces) so handles can follow them. Ends
// with the object; a copy gets a token of its own.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) : Trackable() {}
    Trackable& operator=(const Trackable&) { return *this; }
    LifetimeRef Life() const { return m_life; }

protected:
    ~Trackable() = default;

private:
    Lifetime m_life = std::make_shared<int>(0);
};

template <typename T, Empties When = Empties::OnRemoval>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT: implicit, as a raw pointer is
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Handle(U* p) : m_ptr(p), m_life(p ? LifeOf(*p) : LifetimeRef{}) {}  // NOLINT: implicit on purpose
    Handle(T* p, LifetimeRef life) : m_ptr(p), m_life(p ? std::move(life) : LifetimeRef{}) {}
    template <typename U, Empties W>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U, W>& o) : m_ptr(o.Raw()), m_life(o.Life()) {}  // NOLINT: as pointers convert

    T* get() const {
        if (!m_ptr || m_life.expired()) return nullptr;
        if constexpr (When == Empties::OnDestroy) {
            if (Marked(*m_ptr)) return nullptr;
        }
        return m_ptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { m_ptr = nullptr; m_life.reset(); }

    // What it was given and the token it watches, alive or not (for conversions).
    T* Raw() const { return m_ptr; }
    const LifetimeRef& Life() const { return m_life; }

    // A gone object equals null, never a new object made at the same address.
    friend bool operator==(const Handle& h, const T* p) { return h.get() == p; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

private:
    template <typename U>
    static LifetimeRef LifeOf(const U& x) {
        if constexpr (requires { x.gameObject().Life(); }) return x.gameObject().Life();
        else return x.Life();
    }
    template <typename U>
    static bool Marked(const U& x) {
        if constexpr (requires { x.gameObject().IsDestroyed(); }) return x.gameObject().IsDestroyed();
        else return x.IsDestroyed();
    }

    T* m_ptr = nullptr;
    LifetimeRef m_life;
};

} // namespace hs
