/*
 * Turns JSON members into C++ fields and back by way of the registry. ReadFields looks each key up
 * among a type's own and inherited fields and hands the value to that field's codec, which may
 * call ReadFields again for a nested record. The ReadContext travels along and carries the path of
 * the current field, so a failure deep inside can name its place. Writing, remapping and cloning
 * start from the same registered type descriptions.
 */
#include "engine/scene/Reflection.h"

#include <cstdlib>

#include "engine/scene/Assets.h"

namespace engine {

// Empty parts are left out: with only FieldPath set to "Mass", the text begins "content, field
// 'Mass': ".
std::string ReadContext::Describe(std::string_view what) const {
    std::string out = File.empty() ? std::string("content") : File;
    if (!ObjectPath.empty()) {
        out += ": object '" + ObjectPath + "'";
    }
    if (!Component.empty()) {
        out += ", component '" + Component + "'";
    }
    if (!FieldPath.empty()) {
        out += ", field '" + FieldPath + "'";
    }
    out += ": ";
    out += what;
    return out;
}

std::string ContentTypeName(const std::type_info& type) {
    if (const TypeInfo* info = TypeRegistry::Instance().Find(type)) {
        return info->Name;
    }
    return ReadableTypeName(type);
}

namespace detail {

std::string JsonKind(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case Json::value_t::string:
            // The quotes let an error tell the string "5" from the number 5.
            return "\"" + v.get<std::string>() + "\"";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return v.dump();
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

void Expected(const Json& v, std::string_view what, ReadContext& ctx) {
    ctx.Fail("expected " + std::string(what) + ", got " + JsonKind(v));
}

Object* ResolveReference(const Json& v, ReadContext& ctx, SceneObject*& object) {
    // The caller has already checked for a string that starts with "@". Dropping that character
    // turns "@View/Grip" into "View/Grip" and a lone "@" into the empty path of the root.
    std::string path = v.get<std::string>().substr(1);
    object = ctx.ResolveObject(path);
    if (!object) {
        // Fail throws, so callers can use the object without a null check.
        ctx.Fail("missing reference '" + v.get<std::string>() + "'");
    }
    return object;
}

Asset* FindAsset(const Assets* db, std::string_view id) {
    // Without a database the result is null, which the asset codec reports as an unknown asset.
    return db ? db->FindAsset(id) : nullptr;
}

}  // namespace detail

void Codec<glm::ivec2>::Read(const Json& v, glm::ivec2& out, ReadContext& ctx) {
    // The size is tested before the elements are indexed. A float such as 2.0 is refused here,
    // although the plain integer codec would accept it.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer()) {
        detail::Expected(v, "an array of 2 integers", ctx);
    }
    Codec<int>::Read(v[0], out.x, ctx);
    Codec<int>::Read(v[1], out.y, ctx);
}

// The element count picks the form: three numbers are Euler angles, four are a quaternion.
void Codec<glm::quat>::Read(const Json& v, glm::quat& out, ReadContext& ctx) {
    if (v.is_array() && v.size() == 3) {
        glm::vec3 e;
        Codec<glm::vec3>::Read(v, e, ctx);
        out = QuatFromEuler(e);
        return;
    }
    if (v.is_array() && v.size() == 4) {
        glm::vec4 q;
        Codec<glm::vec4>::Read(v, q, ctx);
        // JSON puts w last while the glm constructor takes it first. Normalizing lets content give
        // any scale: [0, 0, 0, 2] becomes the identity rotation.
        out = glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
        return;
    }
    detail::Expected(v, "Euler angles [x, y, z] or a quaternion [x, y, z, w]", ctx);
}

void Codec<Color>::Read(const Json& v, Color& out, ReadContext& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // Text with a leading "#" is never tried as a name, so a mistyped hex value gets the
        // message that shows the hex forms.
        if (s.starts_with("#")) {
            if (ParseHexColor(s, out)) {
                return;
            }
            ctx.Fail("bad colour '" + s + "' (expected #RRGGBB or #RRGGBBAA)");
        }
        if (std::optional<Color> named = ParseNamedColor(s)) {
            out = *named;
            return;
        }
        ctx.Fail("unknown colour '" + s + "'");
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Alpha starts at 1, so [0.2, 0.4, 0.6] reads as an opaque colour.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) {
                detail::Expected(v, "a colour", ctx);
            }
            c[i] = v[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return;
    }
    detail::Expected(v, "a colour (\"#RRGGBB\", a name or [r, g, b, a])", ctx);
}

Json Codec<Color>::Write(const Color& c) {
    return Json::array({c.r, c.g, c.b, c.a});
}

// Bases are looked up at each call, so a base may be registered after the types that name it; one
// that is not registered adds no fields. The returned pointers point into the OwnFields vectors
// and last only until a field is added there.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    for (const auto& base : Bases) {
        if (const TypeInfo* b = TypeRegistry::Instance().Find(base)) {
            for (const FieldInfo* f : b->AllFields()) {
                out.push_back(f);
            }
        }
    }
    for (const auto& f : OwnFields) {
        // A field redeclared by the subclass replaces the base's one of the same name.
        std::erase_if(out, [&](const FieldInfo* other) { return other->Name == f.Name; });
        out.push_back(&f);
    }
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const FieldInfo* f : AllFields()) {
        if (f->Name == name) {
            return f;
        }
    }
    return nullptr;
}

// Walks the members of the JSON object, not the fields of the type, so a field that the content
// leaves out keeps the value the target already had.
void TypeInfo::ReadFields(void* target, const Json& object, ReadContext& ctx,
                          std::initializer_list<std::string_view> skip) const {
    // Nested records and lists extend the path they are given, so it is saved here and put back
    // after the loop. Under "Stats" the key "Max" becomes "Stats.Max".
    std::string base = ctx.FieldPath;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        bool skipped = false;
        for (auto s : skip) {
            skipped = skipped || s == key;
        }
        if (skipped) {
            continue;
        }
        // Set before the lookup so that the error for an unknown key names that key.
        ctx.FieldPath = base.empty() ? key : base + "." + key;
        const FieldInfo* field = FindField(key);
        if (!field && ctx.IgnoreUnknownMembers) {
            continue;
        }
        if (!field) {
            ctx.Fail("unknown field of " + Name);
        }
        field->Read(target, it.value(), ctx);
    }
    ctx.FieldPath = base;
}

Json TypeInfo::WriteFields(const void* target) const {
    // Starting from an object makes a type without fields write {} rather than null.
    Json out = Json::object();
    for (const FieldInfo* f : AllFields()) {
        out[f->Name] = f->Write(target);
    }
    return out;
}

// Only fields whose codec holds object references change. A reference to something outside the
// table keeps its target.
void TypeInfo::RemapFields(void* target, const RemapTable& table) const {
    for (const FieldInfo* f : AllFields()) {
        f->Remap(target, table);
    }
}

TypeRegistry& TypeRegistry::Instance() {
    // Built on first use, so registrations that run during static initialization find it ready
    // whatever order the source files start in.
    static TypeRegistry registry;
    return registry;
}

// Adding a type again returns its existing entry and ignores the new name, whereas a second type
// under a taken name throws.
TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    auto it = _byType.find(type);
    if (it != _byType.end()) {
        return *it->second;
    }
    if (_byName.count(name)) {
        throw std::logic_error("two types registered as '" + name + "'");
    }
    auto info = std::make_unique<TypeInfo>();
    info->Name = name;
    info->Type = type;
    // The entry lives on the heap, so this address stays valid as the maps grow. Builders and
    // asset loaders hold on to it.
    TypeInfo* raw = info.get();
    _byName.emplace(std::move(name), std::move(info));
    _byType[type] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindByName(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second.get();
}

std::unique_ptr<SceneComponent> CloneComponent(const SceneComponent& component) {
    // typeid gives the object's actual class, so a subclass must be registered itself; a
    // registered base is not enough, and copying through it would lose the subclass's part.
    const TypeInfo* info = TypeRegistry::Instance().Find(typeid(component));
    if (!info || !info->CloneComponent) {
        throw std::logic_error("cannot copy component " + ReadableTypeName(typeid(component)) +
                               ": its type is not registered");
    }
    return info->CloneComponent(component);
}

}  // namespace engine
