#pragma once
// Injected system fields.

#include <type_traits>

#include "engine/ecs/FieldCollector.h"

namespace engine::ecs {

/// A system member filled by its group at Init: Inject<World> gets the group's world; any other Inject<T>
/// gets the first object injected into the group (parent groups' objects first) that is a T or derives
/// publicly from T. Empty before Init and when nothing matches.
template <class T>
class Inject {
public:
    Inject() { detail::FieldCollector::Register(this, &Fill); }
    Inject(const Inject&) = default;
    Inject& operator=(const Inject&) = default;

    T* Get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }

private:
    static void Fill(void* field, const detail::InjectContext& context) {
        auto* self = static_cast<Inject*>(field);
        if constexpr (std::is_same_v<std::remove_cv_t<T>, World>) {
            self->_object = context.GroupWorld;
        } else {
            self->_object = context.template Find<T>();
        }
    }

    T* _object = nullptr;
};

}  // namespace engine::ecs
