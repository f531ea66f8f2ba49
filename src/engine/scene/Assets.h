#pragma once
// The asset database: every authored document under content/ (configuration assets, object templates,
// scenes, animation controllers, layer settings), addressed by its path without extension ("items/bone").
//
// A content document is one JSON object with a "type". Loading runs in three passes so documents may refer
// to each other in any order: create every asset, fill configuration assets, then build templates (nested
// templates on demand). The first bad document stops the load with one ContentError naming the file, the
// object path and the field.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Layers.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine {

/// Base of everything the database holds.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& Id() const { return _id; }
    /// The file the asset was read from ("<id>.json" for documents given as text without one).
    const std::string& File() const { return _file; }

private:
    friend class Assets;
    std::string _id;
    std::string _file;
};

/// An object hierarchy authored in content, kept as an inactive prototype and copied on instantiation.
/// Scene documents are templates with several roots.
class Template : public Asset {
public:
    /// The first root.
    SceneObject& Root() const;
    const std::vector<Ref<SceneObject>>& Roots() const { return _roots; }
    /// Copies the first root into `scene` under `parent` (null = scene root).
    SceneObject& Instantiate(Scene& scene, SceneObject* parent = nullptr) const;
    /// Copies every root into `scene` in order (loading a scene document).
    std::vector<SceneObject*> InstantiateAll(Scene& scene) const;

private:
    friend class Assets;
    std::vector<Ref<SceneObject>> _roots;
    Json _document;
    bool _built = false;
    bool _building = false;
};

/// How a document type becomes an asset: `Create` in the first pass, `Fill` in the second.
struct AssetLoader {
    std::function<std::unique_ptr<Asset>()> Create;
    std::function<void(Asset&, const Json&, ReadContext&)> Fill;
};

/// Registers a loader for a document type. Reflected asset types use RegisterAsset instead.
void RegisterAssetLoader(std::string typeName, AssetLoader loader);

/// Registers a configuration asset type whose fields are read by name.
template <class T>
TypeBuilder<T> RegisterAsset(std::string name) {
    static_assert(std::is_base_of_v<Asset, T>);
    TypeInfo& info = TypeRegistry::Instance().Add(name, typeid(T));
    info.IsAsset = true;
    info.CreateAsset = [] { return std::unique_ptr<Asset>(std::make_unique<T>()); };
    RegisterAssetLoader(name, AssetLoader{
                                  [] { return std::unique_ptr<Asset>(std::make_unique<T>()); },
                                  [&info](Asset& asset, const Json& doc, ReadContext& ctx) {
                                      info.ReadFields(static_cast<T*>(&asset), doc, ctx, {"type"});
                                  },
                              });
    return TypeBuilder<T>(info);
}

class Assets {
public:
    Assets();
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    /// Loads every *.json below `folder` (ids relative to it). Throws ContentError on the first bad document,
    /// and for a folder that holds none.
    void LoadFolder(const std::string& folder);
    struct Document {
        std::string Id;
        std::string File;
        std::string Text;
    };
    /// Loads documents given as text (tests, generated content). Same passes and errors as LoadFolder.
    void LoadDocuments(const std::vector<Document>& documents);

    Asset* FindAsset(std::string_view id) const;
    template <class T>
    T* Find(std::string_view id) const {
        return dynamic_cast<T*>(FindAsset(id));
    }
    /// The asset, or a ContentError naming the missing id.
    template <class T>
    T& Get(std::string_view id) const {
        T* asset = Find<T>(id);
        if (!asset) {
            throw ContentError("missing asset '" + std::string(id) + "' of type " + ReadableTypeName<T>());
        }
        return *asset;
    }
    /// Every asset of type T, in id order.
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        for (const auto& [id, asset] : _assets) {
            if (auto* t = dynamic_cast<T*>(asset.get())) {
                out.push_back(t);
            }
        }
        return out;
    }
    size_t Count() const { return _assets.size(); }

    const LayerTable& Layers() const { return _layers; }
    LayerTable& Layers() { return _layers; }
    /// The hook-less scene that holds template prototypes.
    Scene& PrototypeStore() { return _store; }

private:
    struct Parsed {
        std::string Id;
        std::string File;
        Json Doc;
        Asset* Target = nullptr;
    };
    void BuildTemplate(Template& t);
    SceneObject& BuildObject(const Json& j, SceneObject* parent, ReadContext& ctx, std::string path);
    static std::string ReadObjectName(const Json& j, ReadContext& ctx, const std::string& path);
    SceneObject& InstantiateNested(const Json& j, const std::string& name, SceneObject* parent,
                                   ReadContext& ctx);
    void ReadObjectMembers(const Json& j, SceneObject& object, ReadContext& ctx);
    int ReadLayer(const Json& v, ReadContext& ctx) const;
    static void ReadComponents(const Json& j, SceneObject& object, bool nestedInstance, ReadContext& ctx);
    void BuildChildren(const Json& j, SceneObject& object, ReadContext& ctx, const std::string& path);

    LayerTable _layers;
    Scene _store{false};
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> _assets;
};

}  // namespace engine
