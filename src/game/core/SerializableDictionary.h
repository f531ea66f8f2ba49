#pragma once
// The game's keyed tables (booster stock, upgrade levels, tutorial flags, reward tables ...): a dictionary
// that is stored as two parallel lists, `keyData` and `valueData`, so that authored assets and the save file
// can hold it. At run time only the dictionary is used; the lists are filled just before writing and read
// back just after reading.
//
// Entries keep the order in which their keys were first added, so a table written out and read back keeps
// its order (the save file lists `Tasks` as 0 .. 99, the boosters by position).

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/Reflection.h"

namespace game {

/// Adding a key that the dictionary already holds.
class DuplicateKeyError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// Looking up a key that the dictionary does not hold.
class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

/// Hashes the key kinds the game's tables use: enums, numbers, strings, pointers and asset references.
template <class K>
struct DictionaryKeyHash {
    size_t operator()(const K& key) const {
        if constexpr (std::is_enum_v<K>) {
            return std::hash<std::underlying_type_t<K>>{}(static_cast<std::underlying_type_t<K>>(key));
        } else {
            return std::hash<K>{}(key);
        }
    }
};
template <class T>
struct DictionaryKeyHash<engine::AssetRef<T>> {
    size_t operator()(const engine::AssetRef<T>& key) const { return std::hash<const T*>{}(key.Get()); }
};

/// Readable form of a key for error messages.
template <class K>
std::string DescribeKey(const K& key) {
    if constexpr (std::is_enum_v<K>) {
        long long value = static_cast<long long>(key);
        if (const auto* info = engine::TypeRegistry::Instance().FindEnum(typeid(K))) {
            for (const auto& [name, v] : info->Values) {
                if (v == value) {
                    return name;
                }
            }
        }
        return std::to_string(value);
    } else if constexpr (std::is_arithmetic_v<K>) {
        return std::to_string(key);
    } else if constexpr (std::is_convertible_v<K, std::string>) {
        return std::string(key);
    } else {
        return "(key)";
    }
}

/// A dictionary from TKey to TValue that the engine's serializer stores as the lists `keyData` and
/// `valueData` (position i of both lists is one entry).
template <class TKey, class TValue>
class SerializableDictionary {
public:
    using Entry = std::pair<TKey, TValue>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    // Stored form, in this order; filled by OnBeforeSerialize and read by OnAfterDeserialize.
    std::vector<TKey> keyData;
    std::vector<TValue> valueData;

    SerializableDictionary() = default;
    SerializableDictionary(std::initializer_list<Entry> entries) {
        for (const auto& [key, value] : entries) {
            Set(key, value);
        }
    }

    size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    bool ContainsKey(const TKey& key) const { return _index.count(key) != 0; }

    /// Adds a new entry; a key that is already present raises DuplicateKeyError.
    void Add(const TKey& key, TValue value) {
        if (ContainsKey(key)) {
            throw DuplicateKeyError("An item with the same key has already been added. Key: " +
                                    DescribeKey(key));
        }
        _index.emplace(key, _entries.size());
        _entries.emplace_back(key, std::move(value));
    }
    /// Sets the value of a key, adding the entry when it is missing.
    void Set(const TKey& key, TValue value) {
        if (TValue* existing = Find(key)) {
            *existing = std::move(value);
        } else {
            _index.emplace(key, _entries.size());
            _entries.emplace_back(key, std::move(value));
        }
    }
    /// The value of a key, added with its default when missing.
    TValue& operator[](const TKey& key) {
        if (TValue* existing = Find(key)) {
            return *existing;
        }
        _index.emplace(key, _entries.size());
        _entries.emplace_back(key, TValue{});
        return _entries.back().second;
    }
    /// The value of a key; a missing key raises KeyNotFoundError.
    TValue& At(const TKey& key) {
        if (TValue* existing = Find(key)) {
            return *existing;
        }
        throw KeyNotFoundError("The given key '" + DescribeKey(key) + "' was not present in the dictionary.");
    }
    const TValue& At(const TKey& key) const { return const_cast<SerializableDictionary*>(this)->At(key); }
    /// The value of a key, or nullptr.
    TValue* Find(const TKey& key) {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }
    const TValue* Find(const TKey& key) const { return const_cast<SerializableDictionary*>(this)->Find(key); }
    /// Copies the value into `out` when the key is present.
    bool TryGetValue(const TKey& key, TValue& out) const {
        const TValue* value = Find(key);
        if (value) {
            out = *value;
        }
        return value != nullptr;
    }
    /// Removes the entry of a key; false when it was not present. The other entries keep their order.
    bool Remove(const TKey& key) {
        auto it = _index.find(key);
        if (it == _index.end()) {
            return false;
        }
        size_t at = it->second;
        _index.erase(it);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [k, position] : _index) {
            if (position > at) {
                --position;
            }
        }
        return true;
    }
    void Clear() {
        _entries.clear();
        _index.clear();
    }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    /// Before writing: the two lists become the entries in dictionary order.
    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : _entries) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }
    /// After reading: the dictionary becomes the pairs of the two lists by position, up to the shorter list;
    /// a key that occurs twice keeps its later value.
    void OnAfterDeserialize() {
        Clear();
        for (size_t i = 0; i < keyData.size() && i < valueData.size(); ++i) {
            Set(keyData[i], valueData[i]);
        }
    }

    bool operator==(const SerializableDictionary& other) const { return _entries == other._entries; }

private:
    std::vector<Entry> _entries;
    std::unordered_map<TKey, size_t, DictionaryKeyHash<TKey>> _index;
};

}  // namespace game

namespace engine {

template <class K, class V>
struct HasOwnCodec<game::SerializableDictionary<K, V>> : std::true_type {};

/// A keyed table in content and in the save file: {"keyData": [...], "valueData": [...]}. Enum keys and
/// values are written as numbers; in content they may also be given by name. Keys read as numbers are taken
/// as they are, so a table may hold enum values that have no name (the save's task counters are keyed 0 ..
/// 99).
template <class K, class V>
struct Codec<game::SerializableDictionary<K, V>> {
    using Dictionary = game::SerializableDictionary<K, V>;

    static void Read(const Json& v, Dictionary& out, ReadContext& ctx) {
        if (!v.is_object()) {
            detail::Expected(v, "an object with \"keyData\" and \"valueData\" arrays", ctx);
        }
        std::string base = ctx.FieldPath;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() != "keyData" && it.key() != "valueData" && !ctx.IgnoreUnknownMembers) {
                ctx.FieldPath = base + "." + it.key();
                ctx.Fail("unknown member of a keyed table (expected \"keyData\" and \"valueData\")");
            }
        }
        Dictionary read;
        const size_t fixupsBefore = ctx.Fixups ? ctx.Fixups->size() : 0;
        if (auto keys = v.find("keyData"); keys != v.end()) {
            ctx.FieldPath = base + ".keyData";
            ReadKeys(*keys, read.keyData, ctx);
        }
        if (auto values = v.find("valueData"); values != v.end()) {
            ctx.FieldPath = base + ".valueData";
            Codec<std::vector<V>>::Read(*values, read.valueData, ctx);
        }
        ctx.FieldPath = base;
        read.OnAfterDeserialize();
        out = std::move(read);
        // Object references in the lists resolve once the whole template is built: their fix-ups write into
        // valueData (whose buffer moved into `out` with it), so the entries are rebuilt after them.
        if (ctx.Fixups && ctx.Fixups->size() > fixupsBefore) {
            ctx.Fixups->push_back([&out]() { out.OnAfterDeserialize(); });
        }
    }

    static Json Write(const Dictionary& d) {
        Json keys = Json::array();
        Json values = Json::array();
        for (const auto& [key, value] : d) {
            keys.push_back(Codec<K>::Write(key));
            if constexpr (std::is_same_v<V, bool>) {
                values.push_back(static_cast<bool>(value));
            } else {
                values.push_back(Codec<V>::Write(value));
            }
        }
        Json out = Json::object();
        out["keyData"] = std::move(keys);
        out["valueData"] = std::move(values);
        return out;
    }

    static void Remap(Dictionary& d, const RemapTable& table) {
        Dictionary remapped;
        for (auto [key, value] : d) {
            Codec<K>::Remap(key, table);
            if constexpr (!std::is_same_v<V, bool>) {
                Codec<V>::Remap(value, table);
            }
            remapped.Set(key, std::move(value));
        }
        d = std::move(remapped);
    }

private:
    static void ReadKeys(const Json& v, std::vector<K>& out, ReadContext& ctx) {
        if constexpr (std::is_enum_v<K>) {
            if (!v.is_array()) {
                detail::Expected(v, "an array", ctx);
            }
            out.clear();
            std::string base = ctx.FieldPath;
            for (size_t i = 0; i < v.size(); ++i) {
                ctx.FieldPath = base + "[" + std::to_string(i) + "]";
                if (v[i].is_number_integer()) {
                    // A number past the key type's range is refused, not cut down to another key.
                    std::underlying_type_t<K> number{};
                    Codec<std::underlying_type_t<K>>::Read(v[i], number, ctx);
                    out.push_back(static_cast<K>(number));
                } else {
                    K key{};
                    Codec<K>::Read(v[i], key, ctx);
                    out.push_back(key);
                }
            }
            ctx.FieldPath = base;
        } else {
            Codec<std::vector<K>>::Read(v, out, ctx);
        }
    }
};

}  // namespace engine
