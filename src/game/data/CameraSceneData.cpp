/*
 * Reads, writes and remaps the table of virtual cameras by type, and registers the scene's camera
 * types. In content the table is two parallel lists, keyData and valueData, joined by index. Read
 * checks the shape first, then creates all entries, and only then reads the references into them;
 * Write produces the same two lists.
 */
#include "game/data/CameraSceneData.h"

#include "engine/render/Render.h"

namespace game {

const char* CameraTypeName(CameraType type) {
    switch (type) {
        case CameraType::None:
            return "None";
        case CameraType::Level:
            return "Level";
        case CameraType::Menu:
            return "Menu";
    }
    // Reached only by a number outside the enum, such as one made by a cast.
    return "?";
}

}  // namespace game

namespace engine {

using CameraRef = Ref<camera::VirtualCamera>;

void Codec<game::VirtualCameraByType>::Read(const Json& v, game::VirtualCameraByType& out, ReadContext& ctx) {
    if (!v.is_object()) {
        detail::Expected(v, "an object with \"keyData\" and \"valueData\" arrays", ctx);
    }
    // FieldPath tells error messages where in the content they apply. The steps below overwrite
    // it, so the original is kept to build each longer path and is put back at the end.
    std::string base = ctx.FieldPath;
    for (auto it = v.begin(); it != v.end(); ++it) {
        // A misspelt member is reported here; otherwise it would look the same as a missing list,
        // which counts as empty.
        if (it.key() != "keyData" && it.key() != "valueData") {
            ctx.FieldPath = base + "." + it.key();
            ctx.Fail("unknown member of a keyed table (expected \"keyData\" and \"valueData\")");
        }
    }
    std::vector<game::CameraType> keys;
    if (auto k = v.find("keyData"); k != v.end()) {
        ctx.FieldPath = base + ".keyData";
        Codec<std::vector<game::CameraType>>::Read(*k, keys, ctx);
    }
    // Static, so the reference below can stand for a missing valueData without copying the list.
    static const Json kNoValues = Json::array();
    auto valuesAt = v.find("valueData");
    const Json& values = valuesAt != v.end() ? *valuesAt : kNoValues;
    ctx.FieldPath = base + ".valueData";
    if (!values.is_array()) {
        detail::Expected(values, "an array", ctx);
    }
    // Entries pair up by index, so the lengths must agree. Two keys with no valueData are reported
    // as 2 against 0, while leaving out both lists gives an empty table.
    if (values.size() != keys.size()) {
        ctx.FieldPath = base;
        ctx.Fail("keyData has " + std::to_string(keys.size()) + " cameras but valueData " +
                 std::to_string(values.size()));
    }

    out.Clear();
    // Every entry exists before any reference is handed its slot: later entries would move earlier ones.
    for (game::CameraType key : keys) {
        out.Set(key, CameraRef());
    }
    // A type listed twice keeps its later camera, as the fix-ups run in order.
    for (size_t i = 0; i < keys.size(); ++i) {
        ctx.FieldPath = base + ".valueData[" + std::to_string(i) + "]";
        // Find returns the entry inside the table, so the reference is read into its final place
        // and not into a temporary.
        Codec<CameraRef>::Read(values[i], *out.Find(keys[i]), ctx);
    }
    ctx.FieldPath = base;
}

// One pass fills both lists, which keeps each camera at the same index as its type, as Read
// requires.
Json Codec<game::VirtualCameraByType>::Write(const game::VirtualCameraByType& table) {
    Json keys = Json::array();
    Json values = Json::array();
    for (const auto& [type, camera] : table) {
        keys.push_back(Codec<game::CameraType>::Write(type));
        values.push_back(Codec<CameraRef>::Write(camera));
    }
    Json out = Json::object();
    out["keyData"] = std::move(keys);
    out["valueData"] = std::move(values);
    return out;
}

// The loop binds by reference so that the table's own cameras are remapped; the keys are plain
// enum values and need no remapping.
void Codec<game::VirtualCameraByType>::Remap(game::VirtualCameraByType& table, const RemapTable& remap) {
    for (auto& [type, camera] : table) {
        Codec<CameraRef>::Remap(camera, remap);
    }
}

}  // namespace engine

namespace game {

/// Registers the authored types of this file with the reflection registry.
void RegisterCameraSceneDataTypes() {
    // CameraTypeName spells out the same names, so a new camera type has to be added in both
    // places.
    engine::RegisterEnum<CameraType>(
        "CameraType", {{"None", CameraType::None}, {"Level", CameraType::Level}, {"Menu", CameraType::Menu}});
    engine::RegisterRecord<CameraSceneData>("CameraSceneData")
        .Field("MainCamera", &CameraSceneData::MainCamera)
        .Field("ShakeSource", &CameraSceneData::ShakeSource)
        .Field("Cameras", &CameraSceneData::Cameras)
        .Field("ShovelCameras", &CameraSceneData::ShovelCameras);
}

}  // namespace game
