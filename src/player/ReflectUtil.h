#pragma once
// Making objects from a type name known only at run time (a dialogue line names its
// effect class in a table). Types are registered once by name with the bases they
// may be asked for; the player records are known from the start.
//
//   ReflectUtil::Register<AddLoveEffect, IStorySegmentEffect>("AddLoveEffect");
//   auto effect = ReflectUtil::CreateObject<IStorySegmentEffect>("AddLoveEffect");
#include "platform/core/type_key.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace hs {

class ReflectUtil {
public:
    // Registers T (made with its no-argument construction) under `name`, answerable as
    // T or as any of Bases. A second registration of a name replaces the first.
    template <class T, class... Bases>
    static void Register(std::string name) {
        static_assert((std::is_base_of_v<Bases, T> && ...), "every base must be a base of T");
        Entry e;
        e.create = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        e.views.push_back({KeyOf<T>(), [](const std::shared_ptr<void>& p) { return p; }});
        (e.views.push_back({KeyOf<Bases>(),
                            [](const std::shared_ptr<void>& p) {
                                return std::shared_ptr<void>(std::static_pointer_cast<Bases>(std::static_pointer_cast<T>(p)));
                            }}),
         ...);
        Add(std::move(name), std::move(e));
    }

    // A new object of the type registered as `name` if it is a T; nullptr otherwise.
    // An unknown name logs the error "Reflect name is null {0}".
    template <class T>
    static std::shared_ptr<T> CreateObject(std::string_view name) {
        return std::static_pointer_cast<T>(Create(name, KeyOf<std::remove_cv_t<T>>()));
    }

    static bool IsRegistered(std::string_view name);

    // Kept public for the registry's own storage; not for callers.
    struct View {
        TypeKey key;
        std::shared_ptr<void> (*cast)(const std::shared_ptr<void>&);
    };
    struct Entry {
        std::function<std::shared_ptr<void>()> create;
        std::vector<View> views;
    };

private:
    static void Add(std::string name, Entry e);
    static std::shared_ptr<void> Create(std::string_view name, TypeKey as);
};

} // namespace hs
