#pragma once
// The corner points written into an item template's document: four children of the root named "Point 1" to
// "Point 4" (any old ones replaced) and the root's ItemMonoProvider listing them as its CornerPoints.

#include <glm/mat4x4.hpp>

#include <string>

#include "engine/core/Json.h"
#include "meshcornerpoints/MeshCornerPoints.h"

namespace engine {
class Assets;
}

namespace meshcornerpoints {

/// The name of corner point `index` (0 .. 3): "Point 1" .. "Point 4".
std::string PointName(int index);

/// Writes the points (in the template's space) into the document as the root's last four children, placed
/// in the root's local space (`rootToWorld` is the root's own matrix), and sets the CornerPoints of the
/// root's ItemMonoProvider. Coordinates are kept to 0.1 mm. False, the document untouched, when the root has
/// no ItemMonoProvider: only item templates have corner points.
bool WriteCornerPoints(engine::Json& document, const CornerPoints& points, const glm::mat4& rootToWorld);

/// The document as the content files are written: two-space indents, arrays of plain values on one line,
/// a newline at the end.
std::string FormatContent(const engine::Json& document);

/// What became of one template.
struct TemplateOutcome {
    bool Ok = false;
    /// The file's text changed (or, when only checking, would change).
    bool Changed = false;
    std::string Message;
};

/// Runs the authoring action on the template `id` of a loaded database, whose document is `file`: computes
/// the corner points of its model and rewrites the file with them (unless `checkOnly`).
TemplateOutcome UpdateTemplate(const engine::Assets& db, const std::string& id, const std::string& file,
                               bool checkOnly);

}  // namespace meshcornerpoints
