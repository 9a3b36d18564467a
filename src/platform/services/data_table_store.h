#pragma once
// Data table store: owns every loaded table for the run. (Being filled in.)
namespace hs {
class ResourceLoader;
class EventBus;
class DataTableStore {
public:
    DataTableStore(ResourceLoader&, EventBus&) {}
};
} // namespace hs
