#pragma once
// How injected fields find their system: while Systems::Add constructs a system, a thread-local collector is
// active and every Inject<T> or Filter<...> member registers itself with it. Only fields that lie inside the
// new system object are kept; the group fills them at Init.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::ecs {

class World;

namespace detail {

/// One object handed to a group with Systems::Inject. `Throw` throws the object's typed pointer, so a field
/// can test "is this a T or derived from T" with a catch clause, without the objects sharing a base class.
struct InjectedObject {
    void* Object = nullptr;
    void (*Throw)(void* object) = nullptr;
};

template <class T>
[[noreturn]] void ThrowTypedPointer(void* object) {
    throw static_cast<T*>(object);
}

/// What a field is filled from: the group's world and its injected objects (parent groups' first).
struct InjectContext {
    World* GroupWorld = nullptr;
    const std::vector<InjectedObject>* Objects = nullptr;

    /// The first object that is a T or derives publicly from T, or nullptr.
    template <class T>
    T* Find() const {
        if (!Objects) {
            return nullptr;
        }
        for (const InjectedObject& candidate : *Objects) {
            try {
                candidate.Throw(candidate.Object);
            } catch (T* match) {
                return match;
            } catch (...) {
            }
        }
        return nullptr;
    }
};

/// A field waiting to be filled.
struct FieldBinding {
    void* Field = nullptr;
    void (*Fill)(void* field, const InjectContext& context) = nullptr;
};

/// Collects the fields of the system under construction; scopes nest (the previous collector comes back).
class FieldCollector {
public:
    FieldCollector() : _previous(Current()) { Current() = this; }
    ~FieldCollector() { Current() = _previous; }
    FieldCollector(const FieldCollector&) = delete;
    FieldCollector& operator=(const FieldCollector&) = delete;

    /// Called by field constructors; does nothing outside Systems::Add.
    static void Register(void* field, void (*fill)(void*, const InjectContext&)) {
        if (FieldCollector* collector = Current()) {
            collector->_fields.push_back({field, fill});
        }
    }

    /// The registered fields that lie inside [object, object + size): members of the new system. Fields
    /// made elsewhere during its construction (locals, heap objects) are dropped.
    std::vector<FieldBinding> TakeFieldsWithin(const void* object, size_t size) {
        std::vector<FieldBinding> kept;
        auto begin = reinterpret_cast<uintptr_t>(object);
        for (const FieldBinding& binding : _fields) {
            auto at = reinterpret_cast<uintptr_t>(binding.Field);
            if (at >= begin && at < begin + size) {
                kept.push_back(binding);
            }
        }
        _fields.clear();
        return kept;
    }

private:
    static FieldCollector*& Current() {
        static thread_local FieldCollector* current = nullptr;
        return current;
    }

    FieldCollector* _previous;
    std::vector<FieldBinding> _fields;
};

}  // namespace detail
}  // namespace engine::ecs
