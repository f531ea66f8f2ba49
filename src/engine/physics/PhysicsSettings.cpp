/*
 * Reads gravity and ignored layer pairs from a "PhysicsSettings" document and applies them to a
 * world. RegisterPhysicsSettingsTypes installs the loader, which creates a default asset and lets
 * ReadSettings fill it. Layer names become numbers during that read, so ApplySettings works with
 * numbers alone.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layers.h"

namespace engine {
namespace {

int ReadLayer(const Json& name, ReadContext& ctx) {
    if (!name.is_string()) {
        detail::Expected(name, "a layer name", ctx);
    }
    // Without layer settings in the context, every name counts as unknown.
    const int layer = ctx.Layers ? ctx.Layers->NameToLayer(name.get<std::string>()) : -1;
    if (layer < 0) {
        ctx.Fail("unknown layer '" + name.get<std::string>() + "'");
    }
    return layer;
}

// Members absent from the document keep the value the asset already has. FieldPath is set before
// each read so that an error names the member at fault.
void ReadSettings(PhysicsSettings& settings, const Json& doc, ReadContext& ctx) {
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        ctx.FieldPath = it.key();
        if (it.key() == "type") {
            continue;
        }
        if (it.key() == "Gravity") {
            Codec<glm::vec3>::Read(*it, settings.Gravity, ctx);
        } else if (it.key() == "IgnoreCollisions") {
            if (!it->is_array()) {
                detail::Expected(*it, "an array of layer pairs", ctx);
            }
            // The document's list replaces the pairs already in the asset instead of adding to
            // them.
            settings.IgnoredLayerPairs.clear();
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& pair = (*it)[i];
                ctx.FieldPath = "IgnoreCollisions[" + std::to_string(i) + "]";
                if (!pair.is_array() || pair.size() != 2) {
                    detail::Expected(pair, "a pair of layer names", ctx);
                }
                settings.IgnoredLayerPairs.emplace_back(ReadLayer(pair[0], ctx), ReadLayer(pair[1], ctx));
            }
        } else {
            ctx.Fail("unknown member of PhysicsSettings");
        }
    }
    ctx.FieldPath.clear();
}

}  // namespace

// Enables every pair first, so ignores left from earlier settings or SetLayerCollision calls do
// not survive. Starting b at a visits each unordered pair once, a layer with itself included:
// three layers would give 00, 01, 02, 11, 12 and 22.
void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
    SetGravity(settings.Gravity);
    for (int a = 0; a < kLayerCount; ++a) {
        for (int b = a; b < kLayerCount; ++b) {
            SetLayerCollision(a, b, true);
        }
    }
    for (const auto& [a, b] : settings.IgnoredLayerPairs) {
        SetLayerCollision(a, b, false);
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterPhysicsSettingsTypes() {
    RegisterAssetLoader("PhysicsSettings",
                        AssetLoader{
                            [] { return std::unique_ptr<Asset>(std::make_unique<PhysicsSettings>()); },
                            [](Asset& asset, const Json& doc, ReadContext& ctx) {
                                ReadSettings(static_cast<PhysicsSettings&>(asset), doc, ctx);
                            },
                        });
}

}  // namespace engine
