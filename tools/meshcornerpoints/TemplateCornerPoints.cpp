/*
 * Brings a template's JSON document in line with the corner points of its model. UpdateTemplate
 * takes the model from the loaded database but the text from the file, edits the parsed document
 * through WriteCornerPoints, formats it again and compares the result with the old text. That
 * comparison decides whether anything is written, so the steps between must give the same text for
 * the same input: old points are replaced, coordinates rounded and the layout fixed.
 */
#include "meshcornerpoints/TemplateCornerPoints.h"

#include <glm/mat4x4.hpp>

#include <fmt/format.h>
#include <cmath>

#include "engine/scene/Assets.h"
#include "engine/storage/Storage.h"

namespace meshcornerpoints {
namespace {

constexpr const char* kProvider = "ItemMonoProvider";

// A coordinate to 0.1 mm, without a negative zero.
double Rounded(float v) {
    // For example 0.12344 becomes 1234.4, rounds to 1234 and gives 0.1234.
    double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
    // A tiny negative such as -0.00001 rounds to -0.0, which equals 0.0 and is replaced by the
    // positive one, so the sign of noise never reaches the file.
    return r == 0.0 ? 0.0 : r;
}

// Only the four exact names match: a child called "Point 5" is kept. The type checks come first
// because reading a missing or non-string name as a string would fail.
bool IsPointName(const engine::Json& child) {
    if (!child.is_object() || !child.contains("name") || !child["name"].is_string()) {
        return false;
    }
    const std::string name = child["name"].get<std::string>();
    for (int i = 0; i < 4; ++i) {
        if (name == PointName(i)) {
            return true;
        }
    }
    return false;
}

bool IsPlain(const engine::Json& v) {
    return !v.is_object() && !v.is_array();
}

// Appends the value at the current position: the caller has already written the indentation or key
// before it, so only inner lines and the closing bracket are padded here.
void Format(const engine::Json& v, int indent, std::string& out) {
    const std::string pad(static_cast<size_t>(indent) * 2, ' ');
    const std::string inner(static_cast<size_t>(indent + 1) * 2, ' ');
    if (v.is_object()) {
        if (v.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            out += first ? "" : ",\n";
            first = false;
            // Dumping the key as a JSON string adds its quotes and escapes.
            out += inner + engine::Json(it.key()).dump() + ": ";
            Format(it.value(), indent + 1, out);
        }
        out += "\n" + pad + "}";
    } else if (v.is_array()) {
        // One object or array among the elements puts each element on its own line: [1, 2] stays
        // on one line, while [[1, 2], [3]] is broken at the outer level only.
        bool plain = std::all_of(v.begin(), v.end(), IsPlain);
        if (v.empty() || plain) {
            out += "[";
            for (size_t i = 0; i < v.size(); ++i) {
                out += (i ? ", " : "") + v[i].dump();
            }
            out += "]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < v.size(); ++i) {
            out += i ? ",\n" : "";
            out += inner;
            Format(v[i], indent + 1, out);
        }
        out += "\n" + pad + "]";
    } else {
        out += v.dump();
    }
}

// The root's ItemMonoProvider in the document (the last one), or null.
engine::Json* FindProvider(engine::Json& document) {
    if (!document.contains("root") || !document["root"].contains("components")) {
        return nullptr;
    }
    engine::Json* provider = nullptr;
    for (engine::Json& c : document["root"]["components"]) {
        if (c.is_object() && c.value("type", "") == kProvider) {
            provider = &c;
        }
    }
    return provider;
}

}  // namespace

// The writer and IsPointName both take the names from here, which is how the points of an earlier
// run are recognised and replaced.
std::string PointName(int index) {
    return "Point " + std::to_string(index + 1);
}

bool WriteCornerPoints(engine::Json& document, const CornerPoints& points, const glm::mat4& rootToWorld) {
    engine::Json* provider = FindProvider(document);
    if (!provider) {
        return false;
    }
    engine::Json& root = document["root"];
    // The other children keep their order and the new points follow them, so a second run on the
    // result yields the same list.
    engine::Json children = engine::Json::array();
    if (root.contains("children")) {
        for (const engine::Json& child : root["children"]) {
            if (!IsPointName(child)) {
                children.push_back(child);
            }
        }
    }
    // A child's position is relative to its root, so the root's own transform is taken out, which
    // needs an invertible matrix. With a root moved by (0, 1, 0), the point (2, 1, 0) is stored as
    // (2, 0, 0).
    const glm::mat4 toRoot = glm::inverse(rootToWorld);
    engine::Json names = engine::Json::array();
    for (int i = 0; i < 4; ++i) {
        glm::vec3 local = glm::vec3(toRoot * glm::vec4(points[static_cast<size_t>(i)], 1.0f));
        engine::Json point = engine::Json::object();
        point["name"] = PointName(i);
        point["position"] = {Rounded(local.x), Rounded(local.y), Rounded(local.z)};
        children.push_back(point);
        names.push_back("@" + PointName(i));
    }
    root["children"] = children;
    (*provider)["Value"]["CornerPoints"] = names;
    return true;
}

std::string FormatContent(const engine::Json& document) {
    std::string out;
    Format(document, 0, out);
    return out + "\n";
}

TemplateOutcome UpdateTemplate(const engine::Assets& db, const std::string& id, const std::string& file,
                               bool checkOnly) {
    TemplateOutcome outcome;
    const auto* asset = db.Find<engine::Template>(id);
    if (!asset) {
        outcome.Message = id + ": no such template";
        return outcome;
    }
    std::optional<std::string> text = engine::Storage::ReadFile(file);
    if (!text) {
        outcome.Message = id + ": cannot read " + file;
        return outcome;
    }
    std::string error;
    const engine::SceneObject& root = asset->Root();
    std::optional<CornerPoints> points = GenerateCornerPoints(root, &error);
    if (!points) {
        outcome.Message = id + ": " + error;
        return outcome;
    }
    engine::Json document = engine::Json::parse(*text);
    if (!WriteCornerPoints(document, *points, root.GetTransform().LocalToWorldMatrix())) {
        outcome.Message = id + ": not an item template (its root has no " + kProvider + ")";
        return outcome;
    }
    std::string written = FormatContent(document);
    // Text is compared, not values, so a file that differs only in layout also counts as changed.
    outcome.Changed = written != *text;
    // A failed write returns with Changed set but Ok false, which the tool's main counts as failed
    // and not as stale.
    if (outcome.Changed && !checkOnly && !engine::Storage::WriteFileAtomic(file, written)) {
        outcome.Message = id + ": cannot write " + file;
        return outcome;
    }
    outcome.Ok = true;
    outcome.Message = id + ":";
    // These are the points in the template's space; the file holds them relative to the root, so
    // the numbers differ when the root has a transform of its own.
    for (int i = 0; i < 4; ++i) {
        const glm::vec3& p = (*points)[static_cast<size_t>(i)];
        outcome.Message += fmt::format(" ({}, {}, {})", Rounded(p.x), Rounded(p.y), Rounded(p.z));
    }
    if (outcome.Changed) {
        outcome.Message += checkOnly ? " (out of date)" : " (written)";
    }
    return outcome;
}

}  // namespace meshcornerpoints
