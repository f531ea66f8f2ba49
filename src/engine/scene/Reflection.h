#pragma once
// The reflection registry: component, record and asset types register their authored fields by name (one line
// per field, next to the type), so content loaders can fill them from JSON, template instantiation can clone
// components and remap their references, and tools can write them back out.
//
//     static const auto kRigidbody = engine::RegisterComponent<Rigidbody>("Rigidbody")
//         .Field("Mass", &Rigidbody::Mass)
//         .Field("IsKinematic", &Rigidbody::IsKinematic);
//
// Field kinds: bool, integers, floats, double, std::string, glm vectors and quaternions, Color, enums (by
// name or number, see RegisterEnum), std::vector of any kind, registered records (nested objects), Ref<T>
// to objects / transforms / components inside the same template ("@Path/To/Child", "@" is the root), and
// AssetRef<T> to assets by id ("items/bone"). Every content error names the file, the object path and the
// field.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Json.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

class Assets;
class Asset;
class LayerTable;

/// Bad content: the message names the file, the object path and the field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where a value is being read from, for error messages and for resolving references.
struct ReadContext {
    std::string File;
    std::string ObjectPath;
    std::string Component;
    std::string FieldPath;
    const Assets* AssetsDb = nullptr;
    const LayerTable* Layers = nullptr;
    /// Resolves a template-relative path ("" is the root) to an object of the template being built.
    std::function<SceneObject*(std::string_view)> ResolveObject;
    /// Reference fix-ups run once the whole hierarchy exists.
    std::vector<std::function<void()>>* Fixups = nullptr;
    /// Members that no field knows are skipped instead of refused (a save written by a newer build).
    bool IgnoreUnknownMembers = false;

    /// "content/templates/shovel.json: object 'Shovel/View', component 'Rigidbody', field 'Mass': <what>"
    std::string Describe(std::string_view what) const;
    [[noreturn]] void Fail(std::string_view what) const { throw ContentError(Describe(what)); }
};

/// Old-to-new object map used when a subtree is copied.
struct RemapTable {
    std::unordered_map<const Object*, Object*> Map;
    Object* Find(const Object* from) const {
        auto it = Map.find(from);
        return it == Map.end() ? nullptr : it->second;
    }
};

/// The registered content name of a type, or its readable C++ name.
std::string ContentTypeName(const std::type_info& type);

/// A reference to an asset of the database by its id. Assets live for the whole run.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string id, T* asset) : _id(std::move(id)), _asset(asset) {}
    T* Get() const { return _asset; }
    T* operator->() const {
        if (!_asset) {
            throw MissingReferenceError("asset reference is empty");
        }
        return _asset;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return _asset != nullptr; }
    const std::string& Id() const { return _id; }
    bool operator==(const AssetRef& o) const { return _asset == o._asset; }

private:
    std::string _id;
    T* _asset = nullptr;
};

// ---------------------------------------------------------------------------------------------------------
// Field descriptions

struct FieldInfo {
    std::string Name;
    std::function<void(void* object, const Json& value, ReadContext& ctx)> Read;
    std::function<Json(const void* object)> Write;
    std::function<void(void* object, const RemapTable& table)> Remap;
};

struct TypeInfo {
    std::string Name;
    std::type_index Type = typeid(void);
    std::vector<FieldInfo> OwnFields;
    std::vector<std::type_index> Bases;
    bool IsComponent = false;
    bool IsAsset = false;
    std::function<std::unique_ptr<SceneComponent>()> CreateComponent;
    std::function<std::unique_ptr<SceneComponent>(const SceneComponent&)> CloneComponent;
    std::function<std::unique_ptr<Asset>()> CreateAsset;

    /// Own fields and those of registered bases (bases first).
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(std::string_view name) const;
    /// Reads every member of `object` except the skipped keys; an unknown member is an error.
    void ReadFields(void* target, const Json& object, ReadContext& ctx,
                    std::initializer_list<std::string_view> skip = {}) const;
    Json WriteFields(const void* target) const;
    void RemapFields(void* target, const RemapTable& table) const;
};

/// All registered types and enums. Filled by static registration before main; read-only afterwards.
class TypeRegistry {
public:
    static TypeRegistry& Instance();
    TypeInfo& Add(std::string name, std::type_index type);
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* FindByName(std::string_view name) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }

    struct EnumInfo {
        std::string Name;
        std::vector<std::pair<std::string, long long>> Values;
    };
    void AddEnum(std::type_index type, EnumInfo info) { _enums[type] = std::move(info); }
    const EnumInfo* FindEnum(std::type_index type) const {
        auto it = _enums.find(type);
        return it == _enums.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
    std::unordered_map<std::type_index, EnumInfo> _enums;
};

// ---------------------------------------------------------------------------------------------------------
// Codecs: how one C++ type is read from, written to and remapped in JSON.

template <class T, class Enable = void>
struct Codec;

/// True for class types that have a codec of their own rather than the registered-record codec. A type that
/// specialises Codec for itself (a keyed table, say) specialises this too.
template <class T>
struct HasOwnCodec : std::false_type {};
template <class T>
struct HasOwnCodec<std::vector<T>> : std::true_type {};
template <class T>
struct HasOwnCodec<Ref<T>> : std::true_type {};
template <class T>
struct HasOwnCodec<AssetRef<T>> : std::true_type {};
template <>
struct HasOwnCodec<std::string> : std::true_type {};
template <>
struct HasOwnCodec<glm::vec2> : std::true_type {};
template <>
struct HasOwnCodec<glm::vec3> : std::true_type {};
template <>
struct HasOwnCodec<glm::vec4> : std::true_type {};
template <>
struct HasOwnCodec<glm::ivec2> : std::true_type {};
template <>
struct HasOwnCodec<glm::quat> : std::true_type {};
template <>
struct HasOwnCodec<Color> : std::true_type {};

namespace detail {
std::string JsonKind(const Json& v);
[[noreturn]] void Expected(const Json& v, std::string_view what, ReadContext& ctx);
Object* ResolveReference(const Json& v, ReadContext& ctx, SceneObject*& object);
}  // namespace detail

template <>
struct Codec<bool> {
    static void Read(const Json& v, bool& out, ReadContext& ctx) {
        if (!v.is_boolean()) {
            detail::Expected(v, "true or false", ctx);
        }
        out = v.get<bool>();
    }
    static Json Write(const bool& v) { return v; }
    static void Remap(bool&, const RemapTable&) {}
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& v, T& out, ReadContext& ctx) {
        if (v.is_number_unsigned()) {
            if (auto n = v.get<unsigned long long>(); std::in_range<T>(n)) {
                out = static_cast<T>(n);
                return;
            }
        } else if (v.is_number_integer()) {
            if (auto n = v.get<long long>(); std::in_range<T>(n)) {
                out = static_cast<T>(n);
                return;
            }
        } else if (v.is_number_float()) {
            // Compared as doubles before the cast: a value past the type's range has no integer to become.
            // The upper bound is max + 1, a power of two that a double holds exactly.
            const double d = v.get<double>();
            const double below = static_cast<double>(std::numeric_limits<T>::min());
            const double above = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
            if (std::isfinite(d) && std::trunc(d) == d && d >= below && d < above) {
                out = static_cast<T>(d);
                return;
            }
        }
        if (!v.is_number()) {
            detail::Expected(v, "an integer", ctx);
        }
        detail::Expected(v,
                         "an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                             std::to_string(std::numeric_limits<T>::max()),
                         ctx);
    }
    static Json Write(const T& v) { return v; }
    static void Remap(T&, const RemapTable&) {}
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& v, T& out, ReadContext& ctx) {
        if (!v.is_number()) {
            detail::Expected(v, "a number", ctx);
        }
        const double d = v.get<double>();
        // A float takes every number that rounds to a finite float: below the midpoint between the largest
        // float and 2^128.
        constexpr bool kIsFloat = std::is_same_v<T, float>;
        if (!std::isfinite(d) || (kIsFloat && std::abs(d) >= 0x1.ffffffp+127)) {
            detail::Expected(v, kIsFloat ? "a number in float range" : "a finite number", ctx);
        }
        out = static_cast<T>(d);
    }
    /// A value that is not finite has no JSON form: it is written as the nearest finite one (NaN as 0), so
    /// what is written always reads back.
    static Json Write(const T& value) {
        const T v = std::isnan(value)
                        ? T(0)
                        : std::clamp(value, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max());
        if constexpr (std::is_same_v<T, float>) {
            // Written as the shortest decimal that reads back as the same float (0.1f as 0.1, not
            // 0.100000001).
            char text[32];
            auto end = std::to_chars(text, text + sizeof(text), v).ptr;
            *end = 0;
            return std::strtod(text, nullptr);
        } else {
            return v;
        }
    }
    static void Remap(T&, const RemapTable&) {}
};

template <>
struct Codec<std::string> {
    static void Read(const Json& v, std::string& out, ReadContext& ctx) {
        if (!v.is_string()) {
            detail::Expected(v, "a string", ctx);
        }
        out = v.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
    static void Remap(std::string&, const RemapTable&) {}
};

template <int N>
struct VectorCodec {
    template <class V>
    static void Read(const Json& v, V& out, ReadContext& ctx) {
        static constexpr const char* kNames[] = {"x", "y", "z", "w"};
        if (v.is_array() && v.size() == N) {
            for (int i = 0; i < N; ++i) {
                if (!v[i].is_number()) {
                    detail::Expected(v, "an array of numbers", ctx);
                }
                out[i] = v[i].get<float>();
            }
            return;
        }
        if (v.is_object() && v.size() == N) {
            for (int i = 0; i < N; ++i) {
                auto it = v.find(kNames[i]);
                if (it == v.end() || !it->is_number()) {
                    detail::Expected(v, "an object with numbers x, y, z, w", ctx);
                }
                out[i] = it->template get<float>();
            }
            return;
        }
        detail::Expected(v,
                         N == 2   ? "an array of 2 numbers"
                         : N == 3 ? "an array of 3 numbers"
                                  : "an array of 4 numbers",
                         ctx);
    }
    template <class V>
    static Json Write(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) {
            a.push_back(v[i]);
        }
        return a;
    }
};

template <>
struct Codec<glm::vec2> : VectorCodec<2> {
    static void Remap(glm::vec2&, const RemapTable&) {}
};
template <>
struct Codec<glm::vec3> : VectorCodec<3> {
    static void Remap(glm::vec3&, const RemapTable&) {}
};
template <>
struct Codec<glm::vec4> : VectorCodec<4> {
    static void Remap(glm::vec4&, const RemapTable&) {}
};
template <>
struct Codec<glm::ivec2> {
    static void Read(const Json& v, glm::ivec2& out, ReadContext& ctx);
    static Json Write(const glm::ivec2& v) { return Json::array({v.x, v.y}); }
    static void Remap(glm::ivec2&, const RemapTable&) {}
};
/// Quaternions are authored as Euler angles in degrees [x, y, z] or as [x, y, z, w].
template <>
struct Codec<glm::quat> {
    static void Read(const Json& v, glm::quat& out, ReadContext& ctx);
    static Json Write(const glm::quat& q) { return Json::array({q.x, q.y, q.z, q.w}); }
    static void Remap(glm::quat&, const RemapTable&) {}
};
/// Colours: "#RRGGBB", "#RRGGBBAA", a colour name, or [r, g, b] / [r, g, b, a] in 0..1.
template <>
struct Codec<Color> {
    static void Read(const Json& v, Color& out, ReadContext& ctx);
    static Json Write(const Color& c);
    static void Remap(Color&, const RemapTable&) {}
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& v, E& out, ReadContext& ctx) {
        using U = std::underlying_type_t<E>;
        const auto* info = TypeRegistry::Instance().FindEnum(typeid(E));
        if (v.is_number_integer()) {
            U number{};
            Codec<U>::Read(v, number, ctx);  // a number past the underlying type is refused, not cut down
            const long long n = static_cast<long long>(number);
            if (info) {
                bool known = false;
                for (const auto& [name, value] : info->Values) {
                    known = known || value == n;
                }
                if (!known) {
                    ctx.Fail("unknown value " + std::to_string(n) + " of " + info->Name);
                }
            }
            out = static_cast<E>(number);
            return;
        }
        if (v.is_string() && info) {
            for (const auto& [name, value] : info->Values) {
                if (name == v.get<std::string>()) {
                    out = static_cast<E>(static_cast<U>(value));
                    return;
                }
            }
            ctx.Fail("unknown " + info->Name + " '" + v.get<std::string>() + "'");
        }
        detail::Expected(v, info ? "a name or number of " + info->Name : std::string("a number"), ctx);
    }
    static Json Write(const E& v) { return static_cast<long long>(v); }
    static void Remap(E&, const RemapTable&) {}
};

template <class T>
struct Codec<std::vector<T>> {
    static void Read(const Json& v, std::vector<T>& out, ReadContext& ctx) {
        if (!v.is_array()) {
            detail::Expected(v, "an array", ctx);
        }
        out.clear();
        out.resize(v.size());  // sized once: reference fix-ups keep pointers to the elements
        std::string base = ctx.FieldPath;
        for (size_t i = 0; i < v.size(); ++i) {
            ctx.FieldPath = base + "[" + std::to_string(i) + "]";
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                Codec<bool>::Read(v[i], b, ctx);
                out[i] = b;
            } else {
                Codec<T>::Read(v[i], out[i], ctx);
            }
        }
        ctx.FieldPath = base;
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) {
            if constexpr (std::is_same_v<T, bool>) {
                a.push_back(static_cast<bool>(e));
            } else {
                a.push_back(Codec<T>::Write(e));
            }
        }
        return a;
    }
    static void Remap(std::vector<T>& v, const RemapTable& table) {
        if constexpr (!std::is_same_v<T, bool>) {
            for (auto& e : v) {
                Codec<T>::Remap(e, table);
            }
        }
    }
};

/// References to objects, transforms or components inside the template being read. A component reference
/// binds the named object's first component that is a T (a subclass counts), in component order; content
/// naming an object without one is refused.
template <class T>
struct Codec<Ref<T>> {
    static void Read(const Json& v, Ref<T>& out, ReadContext& ctx) {
        out.Reset();
        if (v.is_null()) {
            return;
        }
        if (!v.is_string() || !v.get<std::string>().starts_with("@")) {
            detail::Expected(v, "a reference \"@Path/To/Object\" or null", ctx);
        }
        if (!ctx.Fixups || !ctx.ResolveObject) {
            ctx.Fail("object references are only allowed inside templates");
        }
        ReadContext saved = ctx;
        saved.Fixups = nullptr;
        Ref<T>* slot = &out;
        Json value = v;
        ctx.Fixups->push_back([slot, saved, value]() mutable {
            SceneObject* object = nullptr;
            detail::ResolveReference(value, saved, object);
            if constexpr (std::is_same_v<T, SceneObject>) {
                *slot = Ref<T>(object);
            } else if constexpr (std::is_same_v<T, Transform>) {
                *slot = Ref<T>(&object->GetTransform());
            } else {
                T* component = object->GetComponent<T>();
                if (!component) {
                    saved.Fail("object '" + object->Name() + "' has no " + ContentTypeName(typeid(T)));
                }
                *slot = Ref<T>(component);
            }
        });
    }
    static Json Write(const Ref<T>& r) {
        if (!r) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            return "@" + r->Path();
        } else {
            return "@" + r->GetObject().Path();
        }
    }
    static void Remap(Ref<T>& r, const RemapTable& table) {
        T* target = r.Get();
        if (!target) {
            return;
        }
        if constexpr (std::is_same_v<T, Transform>) {
            if (Object* mapped = table.Find(&target->GetObject())) {
                r = Ref<T>(&static_cast<SceneObject*>(mapped)->GetTransform());
            }
        } else {
            if (Object* mapped = table.Find(target)) {
                r = Ref<T>(static_cast<T*>(mapped));
            }
        }
    }
};

namespace detail {
Asset* FindAsset(const Assets* db, std::string_view id);
}

template <class T>
struct Codec<AssetRef<T>> {
    static void Read(const Json& v, AssetRef<T>& out, ReadContext& ctx) {
        if (v.is_null()) {
            out = {};
            return;
        }
        if (!v.is_string()) {
            detail::Expected(v, "an asset id", ctx);
        }
        std::string id = v.get<std::string>();
        Asset* asset = detail::FindAsset(ctx.AssetsDb, id);
        if (!asset) {
            ctx.Fail("unknown asset '" + id + "'");
        }
        T* typed = dynamic_cast<T*>(asset);
        if (!typed) {
            ctx.Fail("asset '" + id + "' is not a " + ContentTypeName(typeid(T)));
        }
        out = AssetRef<T>(id, typed);
    }
    static Json Write(const AssetRef<T>& r) { return r ? Json(r.Id()) : Json(nullptr); }
    static void Remap(AssetRef<T>&, const RemapTable&) {}
};

/// Registered records (plain structs, components, assets) as JSON objects of their fields.
template <class T>
struct Codec<T, std::enable_if_t<std::is_class_v<T> && !HasOwnCodec<T>::value>> {
    static const TypeInfo& Info(ReadContext* ctx) {
        const TypeInfo* info = TypeRegistry::Instance().Find<T>();
        if (!info) {
            std::string what = "the type " + ReadableTypeName<T>() + " is not registered for content";
            if (ctx) {
                ctx->Fail(what);
            }
            throw std::logic_error(what);
        }
        return *info;
    }
    static void Read(const Json& v, T& out, ReadContext& ctx) {
        if (!v.is_object()) {
            detail::Expected(v, "an object", ctx);
        }
        Info(&ctx).ReadFields(&out, v, ctx);
    }
    static Json Write(const T& v) { return Info(nullptr).WriteFields(&v); }
    static void Remap(T& v, const RemapTable& table) { Info(nullptr).RemapFields(&v, table); }
};

// ---------------------------------------------------------------------------------------------------------
// Registration

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(&info) {}

    /// Registers an authored field; `member` may belong to a base class of T.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or one of its bases");
        FieldInfo f;
        f.Name = name;
        f.Read = [member, name](void* object, const Json& value, ReadContext& ctx) {
            Codec<M>::Read(value, static_cast<C*>(static_cast<T*>(object))->*member, ctx);
        };
        f.Write = [member](const void* object) {
            return Codec<M>::Write(static_cast<const C*>(static_cast<const T*>(object))->*member);
        };
        f.Remap = [member](void* object, const RemapTable& table) {
            Codec<M>::Remap(static_cast<C*>(static_cast<T*>(object))->*member, table);
        };
        _info->OwnFields.push_back(std::move(f));
        return *this;
    }
    /// Declares a registered base whose fields T carries too.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        static_assert(std::is_same_v<B*, decltype(static_cast<B*>(static_cast<T*>(nullptr)))>);
        _info->Bases.push_back(typeid(B));
        return *this;
    }
    const TypeInfo& Info() const { return *_info; }

private:
    TypeInfo* _info;
};

/// Registers a scene component type (default- and copy-constructible) under its content name.
template <class T>
TypeBuilder<T> RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<SceneComponent, T>);
    TypeInfo& info = TypeRegistry::Instance().Add(std::move(name), typeid(T));
    info.IsComponent = true;
    if constexpr (!std::is_abstract_v<T>) {
        info.CreateComponent = [] { return std::unique_ptr<SceneComponent>(std::make_unique<T>()); };
        info.CloneComponent = [](const SceneComponent& c) {
            return std::unique_ptr<SceneComponent>(std::make_unique<T>(static_cast<const T&>(c)));
        };
    }
    return TypeBuilder<T>(info);
}

/// Registers a plain record type (nested objects in content, lists of structs).
template <class T>
TypeBuilder<T> RegisterRecord(std::string name) {
    return TypeBuilder<T>(TypeRegistry::Instance().Add(std::move(name), typeid(T)));
}

/// Registers an enum's names for content (values may also be given as numbers).
template <class E>
void RegisterEnum(std::string name, std::vector<std::pair<std::string, E>> values) {
    TypeRegistry::EnumInfo info{std::move(name), {}};
    for (auto& [n, v] : values) {
        info.Values.emplace_back(std::move(n), static_cast<long long>(v));
    }
    TypeRegistry::Instance().AddEnum(typeid(E), std::move(info));
}

/// Copies a component through the registry and remaps nothing (the caller remaps once the copy is complete).
std::unique_ptr<SceneComponent> CloneComponent(const SceneComponent& component);

}  // namespace engine
