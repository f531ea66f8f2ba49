#pragma once
// The link between a scene object and its entity.

#include <vector>

#include "engine/ecs/Ecs.h"
#include "engine/scene/Object.h"
#include "game/core/MonoProvider.h"

namespace game {

/// Makes its scene object take part in the game: bound to a fresh entity, it lets every other provider on the
/// same object write its component onto that entity. A copy of the object starts unbound.
class MonoEntity final : public MonoProviderBase {
public:
    /// The entity the object is bound to (a null handle before the first Provide).
    engine::ecs::Entity Entity;

    MonoEntity() = default;
    MonoEntity(const MonoEntity& other) : MonoProviderBase(other) {}

    /// Binds the object to `entity` and runs every other provider of the object, in component order.
    void Provide(engine::ecs::Entity entity) override;

    /// The first provider of T (or of a subclass of it) on the object, or nullptr. Valid after Provide.
    template <class T>
    MonoProvider<T>* Get() const {
        for (const auto& provider : _monoProviders) {
            if (auto* typed = dynamic_cast<MonoProvider<T>*>(provider.Get())) {
                return typed;
            }
        }
        return nullptr;
    }

private:
    std::vector<engine::Ref<MonoProviderBase>> _monoProviders;
};

}  // namespace game
