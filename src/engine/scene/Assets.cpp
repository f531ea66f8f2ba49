/*
 * Turns JSON documents into assets and prebuilt object trees. Text from a folder or from the
 * caller goes through three passes: every document is parsed and registered under its id, then
 * configuration assets are filled by their registered loaders, then templates are built, so a
 * document may refer to one that comes later in the list. Building a template recurses through its
 * objects and, where an object names another template, builds that one first and copies its root.
 * One ReadContext travels along with the current file, object path, component and field, which
 * each step must keep up to date because error messages are worded from it. Loaders have to be
 * registered before documents of their type are loaded.
 */
#include "engine/scene/Assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/JsonErrorPlace.h"

namespace engine {
namespace {

// The deepest shipped document nests under twenty levels. One nested far deeper is refused before anything
// walks it recursively (copying the document, building its objects), which would run out of stack.
constexpr size_t kMaxNesting = 256;

// False when no value of the document lies more than kMaxNesting arrays and objects deep. Otherwise true,
// with the place where it first does in `ctx`: the objects of a template on the way there, the component and
// the field below the last of them. The walk keeps its own stack.
bool FindTooDeep(const Json& doc, bool isTemplate, ReadContext& ctx) {
    // One open array or object on the way down. Next stays on the child being visited until that
    // child is finished, so when the walk stops, the Next iterators together spell the path to the
    // deepest container. Index counts along with Next, because only objects have keys.
    struct Level {
        const Json* Value;
        Json::const_iterator Next;
        size_t Index = 0;
    };
    std::vector<Level> way;
    if (doc.is_structured()) {
        way.push_back({&doc, doc.begin()});
    }
    // Ends in one of two ways: the stack runs empty, so the whole document was walked and is
    // shallow enough, or it holds kMaxNesting + 1 containers. The document itself counts as the
    // first, so 256 nested containers pass and the 257th stops the walk.
    while (!way.empty() && way.size() <= kMaxNesting) {
        Level& level = way.back();
        if (level.Next == level.Value->end()) {
            way.pop_back();
            if (!way.empty()) {
                // The parent moves on only now that its child is done; advancing it when the child
                // was pushed would lose the key or index needed for the error place.
                ++way.back().Next;
                ++way.back().Index;
            }
        } else if (const Json& child = *level.Next; child.is_structured()) {
            way.push_back({&child, child.begin()});
        } else {
            ++level.Next;
            ++level.Index;
        }
    }
    // Returning here leaves `ctx` untouched, so the caller can go on using it for its later
    // checks.
    if (way.empty()) {
        return false;
    }
    // The way down read as the loader reads it: "root", "objects" and "children" hold objects, "components"
    // holds components, and any other member is a field that holds everything below it.
    enum class Place { Document, Objects, Object, Components, Component, Field };
    Place place = isTemplate ? Place::Document : Place::Field;
    // Each step looks at a container and the one opened inside it, hence the bound i + 1. For root
    // > components > [0] > "Waves" > [2], the place goes Object, Components, Component, Field,
    // Field, and the field path ends as "Waves[2]".
    for (size_t i = 0; i + 1 < way.size(); ++i) {
        const Level& level = way[i];
        const Json& next = *way[i + 1].Value;
        const bool byKey = level.Value->is_object();
        const std::string key = byKey ? level.Next.key() : std::string();
        if ((place == Place::Document && key == "objects") || (place == Place::Object && key == "children")) {
            place = Place::Objects;
            ctx.FieldPath = key;
        } else if ((place == Place::Document && key == "root") || (place == Place::Objects && !byKey)) {
            place = Place::Object;
            // On a value that is not an object, find gives end(), so a misshapen document still
            // gets a path here, with "Object" as the name, the same fallback ReadObjectName uses.
            auto name = next.find("name");
            ctx.ObjectPath += (ctx.ObjectPath.empty() ? "" : "/") +
                              (name != next.end() && name->is_string() ? name->get<std::string>() : "Object");
            ctx.FieldPath.clear();
        } else if (place == Place::Object && key == "components") {
            place = Place::Components;
            ctx.FieldPath = key;
        } else if (place == Place::Components && !byKey) {
            place = Place::Component;
            auto type = next.find("type");
            ctx.Component = type != next.end() && type->is_string() ? type->get<std::string>() : "";
            ctx.FieldPath.clear();
        } else {
            place = Place::Field;
            // Keys are joined with dots and array positions are put in brackets, as in
            // "Waves[2].Delay". Once the place is Field it stays Field, because no branch above
            // accepts it.
            ctx.FieldPath +=
                byKey ? (ctx.FieldPath.empty() ? "" : ".") + key : "[" + std::to_string(level.Index) + "]";
        }
    }
    return true;
}

// The map is created on first use, so a loader can be registered from the initializer of a static
// object in another source file, whatever order those run in.
std::unordered_map<std::string, AssetLoader>& Loaders() {
    static std::unordered_map<std::string, AssetLoader> loaders;
    return loaders;
}

// Layer names: either an array of up to 32 names (index = layer) or an object {"8": "Player"}.
class LayerSettings : public Asset {};

// A document that is not valid JSON, or that holds a number no double can hold: one error naming the object,
// component and field where reading stopped. Inside a template, objects are what "root", "objects" and
// "children" hold, and components the elements of "components".
[[noreturn]] void FailUnreadable(const std::string& file, std::string_view text, const Json::exception& e) {
    ReadContext ctx;
    ctx.File = file;
    std::optional<JsonErrorPlace> place = FindJsonError(text);
    // When the place cannot be found again in the text, the parser's own message is all there is
    // to report.
    if (!place) {
        ctx.Fail(std::string("malformed JSON: ") + e.what());
    }
    const std::vector<JsonErrorPlace::Container>& path = place->Path;
    const bool isTemplate = !path.empty() && (path[0].Type == "Template" || path[0].Type == "Scene");
    enum class Role { Other, Object, Component };
    // roles[i] records what path[i] is. An element's container is an array, so the object that
    // holds that array is two steps up, and its role must already be known; that is why the loop
    // runs from the outside in.
    std::vector<Role> roles(path.size(), Role::Other);
    size_t fieldsFrom = 0;
    for (size_t i = 1; isTemplate && i < path.size(); ++i) {
        if (path[i].IsArray) {
            continue;
        }
        const JsonErrorPlace::Container& parent = path[i - 1];
        const JsonErrorPlace::Container* holder = i >= 2 && parent.IsArray ? &path[i - 2] : nullptr;
        const bool inObject = holder && roles[i - 2] == Role::Object;
        // The three ways to be an object: the value of "root" directly below the document, an
        // element of the document's "objects" array, or an element of the "children" array of
        // something already known to be an object. A "children" array inside a component's fields
        // therefore does not count.
        if ((i == 1 && parent.Key == "root") || (i == 2 && holder && holder->Key == "objects") ||
            (inObject && holder->Key == "children")) {
            roles[i] = Role::Object;
            ctx.ObjectPath +=
                (ctx.ObjectPath.empty() ? "" : "/") + (path[i].Name.empty() ? "Object" : path[i].Name);
            // A component belongs to one object, so entering a child object drops whatever
            // component was noted before.
            ctx.Component.clear();
            fieldsFrom = i;
        } else if (inObject && holder->Key == "components") {
            roles[i] = Role::Component;
            ctx.Component = path[i].Type;
            fieldsFrom = i;
        }
    }
    // The field path starts at the innermost object or component, since everything above it is
    // already told by the object path and the component. Outside templates fieldsFrom is still 0
    // and the whole path is written out.
    for (size_t i = fieldsFrom; i < path.size(); ++i) {
        if (path[i].IsArray) {
            ctx.FieldPath += "[" + std::to_string(path[i].Index) + "]";
        } else if (!path[i].Key.empty()) {
            ctx.FieldPath += (ctx.FieldPath.empty() ? "" : ".") + path[i].Key;
        }
    }
    // 406 is the JSON library's id for a number out of range. The text is well-formed in that
    // case, so the message gives the place without calling the JSON malformed.
    if (e.id == 406) {
        ctx.Fail(place->What + " (line " + std::to_string(place->Line) + ", column " +
                 std::to_string(place->Column) + ")");
    }
    ctx.Fail("malformed JSON: " + place->What);
}

}  // namespace

// Registering a type name again replaces its earlier loader. "Template", "Scene" and
// "LayerSettings" are handled before this table is consulted, so a loader under one of those names
// would not be used.
void RegisterAssetLoader(std::string typeName, AssetLoader loader) {
    Loaders()[std::move(typeName)] = std::move(loader);
}

// Gives the first root only; a scene document with several roots needs InstantiateAll. It throws
// while the template is not built yet, since the roots are filled in at the end of BuildTemplate.
SceneObject& Template::Root() const {
    if (_roots.empty() || !_roots.front()) {
        throw ContentError("template '" + Id() + "' has no root object");
    }
    return *_roots.front();
}

SceneObject& Template::Instantiate(Scene& scene, SceneObject* parent) const {
    return scene.Instantiate(Root(), parent);
}

// All roots go to the scene in a single call rather than one by one through Instantiate; empty
// references are left out.
std::vector<SceneObject*> Template::InstantiateAll(Scene& scene) const {
    std::vector<const SceneObject*> sources;
    for (const auto& root : _roots) {
        if (root) {
            sources.push_back(root.Get());
        }
    }
    return scene.InstantiateRoots(sources);
}

Assets::Assets() = default;
Assets::~Assets() = default;

void Assets::LoadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<Document> docs;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        throw ContentError("content folder '" + folder + "' does not exist");
    }
    std::vector<fs::path> files;
    // A content folder may gather its parts through links (the build tree's links the authored folders in
    // beside the sounds it generates).
    for (auto it =
             fs::recursive_directory_iterator(folder, fs::directory_options::follow_directory_symlink, ec);
         it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    if (files.empty()) {
        throw ContentError("content folder '" + folder + "' holds no content documents (*.json)");
    }
    // Directory iteration has no defined order. Sorting makes the load order, and with it which
    // error is reported first, the same on every machine.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        fs::path rel = path.lexically_relative(folder);  // not through links: the id is where it lies here
        // The id is the path below the content folder with forward slashes and without the last
        // extension: "enemies/boss.json" becomes "enemies/boss".
        rel.replace_extension();
        docs.push_back({rel.generic_string(), path.string(), text.str()});
    }
    LoadDocuments(docs);
}

// Documents are added to those already held, so ids must be unique across calls too. Errors in a
// document are raised through a ReadContext that carries its file name.
void Assets::LoadDocuments(const std::vector<Document>& documents) {
    std::vector<Parsed> parsed;
    parsed.reserve(documents.size());
    // Pass 1: parse and create.
    for (const auto& d : documents) {
        Parsed p{d.Id, d.File.empty() ? d.Id + ".json" : d.File, {}, nullptr};
        try {
            p.Doc = Json::parse(d.Text);
        } catch (const Json::exception& e) {
            FailUnreadable(p.File, d.Text, e);
        }
        ReadContext ctx;
        ctx.File = p.File;
        if (!p.Doc.is_object()) {
            ctx.Fail("a content document must be a JSON object");
        }
        auto type = p.Doc.find("type");
        if (type == p.Doc.end() || !type->is_string()) {
            ctx.FieldPath = "type";
            ctx.Fail("missing document type");
        }
        std::string typeName = type->get<std::string>();
        const bool isTemplate = typeName == "Template" || typeName == "Scene";
        // Must come before the document is copied into a Template below, because copying a JSON
        // value recurses as deep as it is nested.
        if (FindTooDeep(p.Doc, isTemplate, ctx)) {
            ctx.Fail("nested deeper than " + std::to_string(kMaxNesting) + " levels");
        }
        if (_assets.count(p.Id)) {
            ctx.Fail("two documents with the id '" + p.Id + "'");
        }
        std::unique_ptr<Asset> asset;
        if (typeName == "Template" || typeName == "Scene") {
            auto t = std::make_unique<Template>();
            t->_document = p.Doc;
            asset = std::move(t);
        } else if (typeName == "LayerSettings") {
            auto names = p.Doc.find("Layers");
            ctx.FieldPath = "Layers";
            if (names == p.Doc.end()) {
                ctx.Fail("missing");
            }
            if (names->is_array()) {
                if (names->size() > LayerTable::kCount) {
                    ctx.Fail("more than 32 layers");
                }
                for (size_t i = 0; i < names->size(); ++i) {
                    if (!(*names)[i].is_string()) {
                        ctx.Fail("layer names must be strings");
                    }
                    // Names go into the table during pass 1, so loaders and templates in the later
                    // passes can use layer names wherever the settings document stands in the
                    // list.
                    _layers.SetName(static_cast<int>(i), (*names)[i].get<std::string>());
                }
            } else if (names->is_object()) {
                for (auto it = names->begin(); it != names->end(); ++it) {
                    // A key that is no number, or one too large for an int, makes stoi throw; the
                    // index then stays -1 and the range check below rejects the entry with a
                    // proper message.
                    int index = -1;
                    try {
                        index = std::stoi(it.key());
                    } catch (...) {
                    }
                    if (index < 0 || index >= LayerTable::kCount || !it->is_string()) {
                        ctx.Fail("bad layer entry '" + it.key() + "'");
                    }
                    _layers.SetName(index, it->get<std::string>());
                }
            } else {
                ctx.Fail("expected an array or object of layer names");
            }
            asset = std::make_unique<LayerSettings>();
        } else {
            auto loader = Loaders().find(typeName);
            if (loader == Loaders().end()) {
                ctx.FieldPath = "type";
                ctx.Fail("unknown document type '" + typeName + "'");
            }
            asset = loader->second.Create();
        }
        asset->_id = p.Id;
        asset->_file = p.File;
        // Target only borrows the asset. The database takes ownership on the next line, and moving
        // the unique_ptr does not move the asset, so the pointer stays good for passes 2 and 3.
        p.Target = asset.get();
        _assets.emplace(p.Id, std::move(asset));
        parsed.push_back(std::move(p));
    }
    // Pass 2: fill configuration assets.
    for (auto& p : parsed) {
        std::string typeName = p.Doc["type"].get<std::string>();
        // Layer settings were read completely in pass 1 and templates wait for pass 3, when the
        // configuration assets their components may refer to have been filled.
        if (typeName == "Template" || typeName == "Scene" || typeName == "LayerSettings") {
            continue;
        }
        ReadContext ctx;
        ctx.File = p.File;
        ctx.AssetsDb = this;
        ctx.Layers = &_layers;
        Loaders().at(typeName).Fill(*p.Target, p.Doc, ctx);
    }
    // Pass 3: build templates.
    for (auto& p : parsed) {
        // A template that an earlier one nests has been built by then, and BuildTemplate returns
        // at once for it.
        if (auto* t = dynamic_cast<Template*>(p.Target)) {
            BuildTemplate(*t);
        }
    }
}

// Builds the roots of one template into the database's own object store, from where they are later
// copied. It is called by pass 3 and, through InstantiateNested, by itself for templates named
// inside others.
void Assets::BuildTemplate(Template& t) {
    if (t._built) {
        return;
    }
    ReadContext ctx;
    ctx.File = t.File();
    ctx.AssetsDb = this;
    ctx.Layers = &_layers;
    // Still building means the call came from inside this same template's build. If A nests B and
    // B nests A, the second call for A ends here instead of recursing forever.
    if (t._building) {
        ctx.Fail("template '" + t.Id() + "' contains itself");
    }
    t._building = true;
    const Json& doc = t._document;
    // These point into t._document, so the document has to stay unchanged until all objects are
    // built.
    std::vector<const Json*> roots;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "type") {
            continue;
        }
        if (it.key() == "root") {
            roots.push_back(&it.value());
        } else if (it.key() == "objects") {
            ctx.FieldPath = "objects";
            if (!it->is_array()) {
                ctx.Fail("expected an array of objects");
            }
            for (const auto& o : *it) {
                roots.push_back(&o);
            }
        } else {
            ctx.FieldPath = it.key();
            ctx.Fail("unknown member of a template (expected \"root\" or \"objects\")");
        }
    }
    ctx.FieldPath.clear();
    // An empty "objects" array ends here as well, not only a document with neither member.
    if (roots.empty()) {
        ctx.Fail("a template needs a \"root\" object");
    }
    // A template resolves "@Path" from its root; a scene document (several roots) from the scene, so the
    // first name of a path is a root's name.
    bool sceneDocument = doc.contains("objects");
    // References to objects are put off as fixups and run after all roots exist, so a path may
    // name an object that stands later in the document.
    std::vector<std::function<void()>> fixups;
    std::vector<SceneObject*> built;
    ctx.Fixups = &fixups;
    // Captures `built` by reference and so sees every root by the time the fixups run. In a scene
    // document "Canvas/Panel/Button" is split at the first slash: a root named "Canvas" is looked
    // for, then "Panel/Button" below it. If several roots share the name, the next one is tried
    // when the rest of the path is not found.
    ctx.ResolveObject = [&built, sceneDocument](std::string_view path) -> SceneObject* {
        if (built.empty()) {
            return nullptr;
        }
        if (!sceneDocument) {
            Transform* found = built.front()->GetTransform().Find(path);
            return found ? &found->GetObject() : nullptr;
        }
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        for (SceneObject* root : built) {
            if (root->Name() != rootName) {
                continue;
            }
            if (slash == std::string_view::npos) {
                return root;
            }
            if (Transform* found = root->GetTransform().Find(path.substr(slash + 1))) {
                return &found->GetObject();
            }
        }
        return nullptr;
    };
    try {
        for (const Json* rootJson : roots) {
            built.push_back(&BuildObject(*rootJson, nullptr, ctx, ""));
        }
        for (auto& fix : fixups) {
            fix();
        }
    } catch (...) {
        // The finished roots are not yet held by the template, so they are destroyed here.
        // Clearing the building flag keeps a later attempt from being mistaken for a template that
        // contains itself.
        for (SceneObject* root : built) {
            _store.Destroy(*root);
        }
        _store.FlushDestroyed();
        t._building = false;
        throw;
    }
    for (SceneObject* root : built) {
        t._roots.emplace_back(root);
    }
    // The objects now stand for the document, so its memory is released. From here on the built
    // flag must be set, as there is nothing left to build from.
    t._document = Json();
    t._building = false;
    t._built = true;
}

// Builds one object of a template document and its subtree: the object itself (or an instance of the template
// it names), its own members, its components, then its children.
SceneObject& Assets::BuildObject(const Json& j, SceneObject* parent, ReadContext& ctx, std::string path) {
    // `path` is the parent's path, empty for a root. The context still describes whatever was read
    // last, so component and field are cleared before anything can fail here.
    ctx.Component.clear();
    ctx.FieldPath.clear();
    if (!j.is_object()) {
        ctx.ObjectPath = path;
        detail::Expected(j, "an object", ctx);
    }
    const std::string name = ReadObjectName(j, ctx, path);
    const std::string myPath = path.empty() ? name : path + "/" + name;
    ctx.ObjectPath = myPath;

    const bool nestedInstance = j.contains("template");
    SceneObject& object =
        nestedInstance ? InstantiateNested(j, name, parent, ctx) : _store.CreateObject(name, parent);
    // Members come before components and children. On a copy of another template, members that the
    // document leaves out keep the values that came with the copy.
    ReadObjectMembers(j, object, ctx);
    ReadComponents(j, object, nestedInstance, ctx);
    // Recurses once per level of children. Each level takes two nestings of JSON, the array and
    // the object in it, so the limit checked at load keeps this below about 128 calls deep.
    BuildChildren(j, object, ctx, myPath);
    ctx.Component.clear();
    ctx.FieldPath.clear();
    return object;
}

std::string Assets::ReadObjectName(const Json& j, ReadContext& ctx, const std::string& path) {
    auto n = j.find("name");
    if (n == j.end()) {
        return "Object";
    }
    if (!n->is_string()) {
        // The object has no usable name yet, so the error is placed at its parent.
        ctx.ObjectPath = path;
        ctx.FieldPath = "name";
        detail::Expected(*n, "a string", ctx);
    }
    return n->get<std::string>();
}

// An object that names another template is a copy of that template's root (built first if need be).
SceneObject& Assets::InstantiateNested(const Json& j, const std::string& name, SceneObject* parent,
                                       ReadContext& ctx) {
    const Json& nested = j.at("template");
    ctx.FieldPath = "template";
    if (!nested.is_string()) {
        detail::Expected(nested, "a template id", ctx);
    }
    auto* other = Find<Template>(nested.get<std::string>());
    if (!other) {
        ctx.Fail("unknown template '" + nested.get<std::string>() + "'");
    }
    ReadContext saved = ctx;
    // The other template is built with a context and fixups of its own, so its object references
    // are resolved before its root is copied.
    BuildTemplate(*other);
    ctx = saved;
    SceneObject& object = _store.Instantiate(other->Root(), parent);
    // Without a "name" in the document the copy keeps the name it got from the template; the
    // `name` passed in is then just the fallback "Object" and must not overwrite it.
    if (j.contains("name")) {
        object.SetName(name);
    }
    ctx.FieldPath.clear();
    return object;
}

// The object's own members: active flag, layer, tag and local transform.
void Assets::ReadObjectMembers(const Json& j, SceneObject& object, ReadContext& ctx) {
    Transform& t = object.GetTransform();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        ctx.Component.clear();
        ctx.FieldPath = key;
        // These are read by the other steps of BuildObject. They are listed so that the last
        // branch can reject any other key, which catches misspelled members.
        if (key == "name" || key == "template" || key == "components" || key == "children") {
            continue;
        } else if (key == "active") {
            bool active = true;
            Codec<bool>::Read(v, active, ctx);
            object.SetActive(active);
        } else if (key == "layer") {
            object.SetLayer(ReadLayer(v, ctx));
        } else if (key == "tag") {
            std::string tag;
            Codec<std::string>::Read(v, tag, ctx);
            object.SetTag(tag);
        } else if (key == "position") {
            glm::vec3 p;
            Codec<glm::vec3>::Read(v, p, ctx);
            t.SetLocalPosition(p);
        } else if (key == "rotation") {
            glm::quat q;
            Codec<glm::quat>::Read(v, q, ctx);
            t.SetLocalRotation(q);
        } else if (key == "scale") {
            glm::vec3 scale;
            // A single number scales evenly: 2 becomes (2, 2, 2). Anything else is read as a
            // vector.
            if (v.is_number()) {
                scale = glm::vec3(v.get<float>());
            } else {
                Codec<glm::vec3>::Read(v, scale, ctx);
            }
            t.SetLocalScale(scale);
        } else {
            ctx.Fail("unknown member of an object");
        }
    }
}

// A layer by its name in the layer table, or by its number.
int Assets::ReadLayer(const Json& v, ReadContext& ctx) const {
    if (v.is_string()) {
        int layer = _layers.NameToLayer(v.get<std::string>());
        if (layer < 0) {
            ctx.Fail("unknown layer '" + v.get<std::string>() + "'");
        }
        return layer;
    }
    int layer = 0;
    Codec<int>::Read(v, layer, ctx);
    if (layer < 0 || layer >= LayerTable::kCount) {
        ctx.Fail("layer out of range");
    }
    return layer;
}

// The listed components, added to the object, or on an instance of another template overriding the fields of
// the template's own component of that type (the first one).
void Assets::ReadComponents(const Json& j, SceneObject& object, bool nestedInstance, ReadContext& ctx) {
    auto comps = j.find("components");
    if (comps == j.end()) {
        return;
    }
    ctx.FieldPath = "components";
    if (!comps->is_array()) {
        detail::Expected(*comps, "an array of components", ctx);
    }
    for (const Json& c : *comps) {
        ctx.Component.clear();
        ctx.FieldPath = "components";
        if (!c.is_object()) {
            detail::Expected(c, "a component object", ctx);
        }
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) {
            ctx.Fail("a component needs a \"type\"");
        }
        std::string typeName = type->get<std::string>();
        ctx.Component = typeName;
        ctx.FieldPath.clear();
        // The type must be registered, be a component, and have a factory; a component type
        // without a factory is taken as abstract and refused.
        const TypeInfo* info = TypeRegistry::Instance().FindByName(typeName);
        if (!info || !info->IsComponent) {
            ctx.Fail("unknown component type");
        }
        if (!info->CreateComponent) {
            ctx.Fail("abstract component type");
        }
        SceneComponent* existing = nullptr;
        if (nestedInstance) {
            for (const auto& own : object.Components()) {
                // Compares the exact runtime type, so a component of a derived class does not
                // match an entry for its base. Two entries of one type on an instance both write
                // to the template's first component of that type, while on a plain object each
                // entry adds a component.
                if (std::type_index(typeid(*own)) == info->Type) {
                    existing = own.get();
                    break;
                }
            }
        }
        SceneComponent& component = existing ? *existing : object.AddComponent(info->CreateComponent());
        // Without "enabled" the state is left alone, so an override of other fields does not
        // switch on a component the template has switched off.
        if (auto enabled = c.find("enabled"); enabled != c.end()) {
            ctx.FieldPath = "enabled";
            bool e = true;
            Codec<bool>::Read(*enabled, e, ctx);
            component.SetEnabled(e);
            ctx.FieldPath.clear();
        }
        // "type" and "enabled" are passed along because they have been dealt with above and are
        // not fields of the component.
        info->ReadFields(&component, c, ctx, {"type", "enabled"});
    }
}

void Assets::BuildChildren(const Json& j, SceneObject& object, ReadContext& ctx, const std::string& path) {
    auto children = j.find("children");
    if (children == j.end()) {
        return;
    }
    ctx.Component.clear();
    ctx.FieldPath = "children";
    if (!children->is_array()) {
        detail::Expected(*children, "an array of objects", ctx);
    }
    for (const Json& child : *children) {
        // Here `path` is the full path of the object that holds the children, and BuildObject
        // appends the child's name to it. It leaves the context at the child, so the object path
        // is set back afterwards.
        BuildObject(child, &object, ctx, path);
        ctx.ObjectPath = path;
    }
}

// Gives null for an unknown id. The asset stays owned by the database.
Asset* Assets::FindAsset(std::string_view id) const {
    auto it = _assets.find(id);
    return it == _assets.end() ? nullptr : it->second.get();
}

}  // namespace engine
