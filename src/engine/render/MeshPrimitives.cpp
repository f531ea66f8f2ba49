/*
 * Generates the built-in shapes as positions, normals, UVs and indices. Round shapes are profiles
 * turned about the y axis by Lathe, with Cap closing flat ends, while the cube and the quad are
 * put together from Quad. The helpers append to a MeshData and offset their indices by the
 * vertices already there, so one shape can combine several. Triangles are wound so that cross(b -
 * a, c - a) points along the outward normal. MakePrimitive maps content names to these builders.
 */
#include "engine/render/MeshPrimitives.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace engine {
namespace {

// A point of a profile turned about the y axis: radius, height and the normal's radial and vertical parts.
struct ProfilePoint {
    // The normal is given separately from the position, so a profile can be smooth, straight or
    // slanted. Lathe normalises it, so it must not be zero.
    float Radius, Y, NormalRadial, NormalY;
};

// Turns a profile (top to bottom) about the y axis into quads facing outward.
void Lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    // The profile needs at least two rows and segments must be above 0, since both are used in
    // divisors below.
    uint32_t base = static_cast<uint32_t>(m.Positions.size());
    int rows = static_cast<int>(profile.size());
    for (int k = 0; k < rows; ++k) {
        ProfilePoint p = profile[k];
        // In float, sin(pi) is not exactly 0, which would leave a tiny ring at the bottom pole of
        // a sphere.
        if (std::abs(p.Radius) < 1e-6f) {
            p.Radius = 0;  // the poles meet exactly
        }
        // The last column repeats the first position with u = 1 instead of 0; without it the
        // texture would run backwards across the final segment.
        for (int j = 0; j <= segments; ++j) {
            float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
            float c = std::cos(phi), s = std::sin(phi);
            m.Positions.push_back({p.Radius * c, p.Y, p.Radius * s});
            m.Normals.push_back(glm::normalize(glm::vec3(p.NormalRadial * c, p.NormalY, p.NormalRadial * s)));
            m.UVs.push_back({static_cast<float>(j) / static_cast<float>(segments),
                             static_cast<float>(k) / static_cast<float>(rows - 1)});
        }
    }
    uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int k = 0; k + 1 < rows; ++k) {
        for (int j = 0; j < segments; ++j) {
            // Columns run along a row, so the next row is one stride further. With 24 segments the
            // stride is 25, and k = 1, j = 2 gives p0 = 27, p1 = 28, p2 = 53 and p3 = 52 from a
            // base of 0. On a zero-radius row two corners coincide and one of the two triangles
            // has no area.
            uint32_t p0 = base + k * stride + j, p1 = p0 + 1, p2 = p1 + stride, p3 = p0 + stride;
            m.Indices.insert(m.Indices.end(), {p0, p1, p2, p0, p2, p3});
        }
    }
}

// A flat disc at height y facing up (+y) or down.
void Cap(MeshData& m, float radius, float y, bool up, int segments) {
    // The cap has its own rim vertices, apart from those of the side, because they need a vertical
    // normal for a hard edge.
    uint32_t centre = static_cast<uint32_t>(m.Positions.size());
    glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    m.Positions.push_back({0, y, 0});
    m.Normals.push_back(n);
    m.UVs.push_back({0.5f, 0.5f});
    for (int j = 0; j <= segments; ++j) {
        float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
        float c = std::cos(phi), s = std::sin(phi);
        m.Positions.push_back({radius * c, y, radius * s});
        m.Normals.push_back(n);
        m.UVs.push_back({0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int j = 0; j < segments; ++j) {
        uint32_t a = centre + 1 + j, b = a + 1;
        // Growing angles run from +x towards +z, so centre, b, a faces up and the reverse order
        // faces down.
        if (up) {
            m.Indices.insert(m.Indices.end(), {centre, b, a});
        } else {
            m.Indices.insert(m.Indices.end(), {centre, a, b});
        }
    }
}

// A quad from four corners wound so that cross(p1 - p0, p2 - p0) is its facing.
void Quad(MeshData& m, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 normal) {
    uint32_t b = static_cast<uint32_t>(m.Positions.size());
    m.Positions.insert(m.Positions.end(), {p0, p1, p2, p3});
    m.Normals.insert(m.Normals.end(), {normal, normal, normal, normal});
    m.UVs.insert(m.UVs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m.Indices.insert(m.Indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

}  // namespace

MeshData MakeCube(float size) {
    MeshData m;
    float h = size * 0.5f;
    // Each face: its normal n and two in-plane axes u, v with cross(u, v) = n.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
    };
    for (const auto& f : faces) {
        glm::vec3 n = f[0], u = f[1], v = f[2];
        // Moves from the cube's centre to the face's centre; the corners then lie h away along u
        // and v. Each face has four vertices of its own, 24 in all, so that edges stay sharp.
        glm::vec3 c = n * h;
        Quad(m, c + (-u - v) * h, c + (u - v) * h, c + (u + v) * h, c + (-u + v) * h, n);
    }
    return m;
}

MeshData MakeSphere(float radius, int segments, int rings) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= rings; ++k) {
        // The angle runs from the top pole at 0 to the bottom one at pi. On a sphere the normal is
        // the position divided by the radius, hence the bare s and c.
        float theta = glm::pi<float>() * static_cast<float>(k) / static_cast<float>(rings);
        float s = std::sin(theta), c = std::cos(theta);
        profile.push_back({radius * s, radius * c, s, c});
    }
    Lathe(m, profile, segments);
    return m;
}

MeshData MakeCylinder(float radius, float height, int segments) {
    MeshData m;
    float h = height * 0.5f;
    Lathe(m, {{radius, h, 1, 0}, {radius, -h, 1, 0}}, segments);
    Cap(m, radius, h, true, segments);
    Cap(m, radius, -h, false, segments);
    return m;
}

MeshData MakeCapsule(float radius, float height, int segments, int capRings) {
    MeshData m;
    // Height counts the round ends, so body is half the straight part: radius 0.5 and height 2
    // give 0.5, with the tips at y = 1 and -1. A height below twice the radius gives 0 and the
    // shape becomes a sphere.
    float body = std::max(height * 0.5f - radius, 0.0f);
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= capRings; ++k) {
        float theta = glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(capRings);
        float s = std::sin(theta), c = std::cos(theta);
        profile.push_back({radius * s, body + radius * c, s, c});
    }
    // The lower half starts at the equator again, so that ring appears twice, at +body and -body.
    // The quads between the two rings form the straight side.
    for (int k = 0; k <= capRings; ++k) {
        float theta = glm::half_pi<float>() +
                      glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(capRings);
        float s = std::sin(theta), c = std::cos(theta);
        profile.push_back({radius * s, -body + radius * c, s, c});
    }
    Lathe(m, profile, segments);
    return m;
}

MeshData MakePlane(float size, int subdivisions) {
    MeshData m;
    int n = std::max(subdivisions, 1);
    float step = size / static_cast<float>(n);
    for (int k = 0; k <= n; ++k) {
        for (int i = 0; i <= n; ++i) {
            // Rows start at +z and move towards -z, which makes the winding used below face up.
            m.Positions.push_back(
                {-size * 0.5f + step * static_cast<float>(i), 0, size * 0.5f - step * static_cast<float>(k)});
            m.Normals.push_back({0, 1, 0});
            m.UVs.push_back({static_cast<float>(i) / static_cast<float>(n),
                             static_cast<float>(k) / static_cast<float>(n)});
        }
    }
    uint32_t stride = static_cast<uint32_t>(n + 1);
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < n; ++i) {
            uint32_t p0 = k * stride + i, p1 = p0 + 1, p2 = p1 + stride, p3 = p0 + stride;
            m.Indices.insert(m.Indices.end(), {p0, p1, p2, p0, p2, p3});
        }
    }
    return m;
}

MeshData MakeCone(float radius, float height, int segments) {
    MeshData m;
    float h = height * 0.5f;
    // The side runs along (radius, -height) in profile, so its normal is (height, radius) divided
    // by this length. For radius 0.5 and height 1 that is about (0.894, 0.447).
    float len = std::sqrt(height * height + radius * radius);
    // The tip is a ring of zero radius so each side quad gets its own normal direction.
    Lathe(m, {{0, h, height / len, radius / len}, {radius, -h, height / len, radius / len}}, segments);
    Cap(m, radius, -h, false, segments);
    return m;
}

MeshData MakeQuad(float size) {
    MeshData m;
    float h = size * 0.5f;
    // The corners start at the top left as seen from -z, the side it faces, so v grows downwards.
    Quad(m, {-h, h, 0}, {h, h, 0}, {h, -h, 0}, {-h, -h, 0}, {0, 0, -1});
    return m;
}

MeshData MakePrimitive(std::string_view name, int detail) {
    // Detail sets the segments of the round shapes and the subdivisions of the plane; the cube and
    // the quad ignore it.
    int segments = detail > 0 ? detail : 24;
    if (name == "Cube") {
        return MakeCube();
    }
    if (name == "Sphere") {
        // The default 24 segments give 16 rings; the minimum of 4 matters for low details, where 3
        // would give only 2.
        return MakeSphere(0.5f, segments, std::max(segments * 2 / 3, 4));
    }
    if (name == "Cylinder") {
        return MakeCylinder(0.5f, 2.0f, segments);
    }
    if (name == "Capsule") {
        return MakeCapsule(0.5f, 2.0f, segments, std::max(segments / 4, 2));
    }
    if (name == "Plane") {
        return MakePlane(10.0f, detail > 0 ? detail : 10);
    }
    if (name == "Cone") {
        return MakeCone(0.5f, 1.0f, segments);
    }
    if (name == "Quad") {
        return MakeQuad();
    }
    return {};
}

}  // namespace engine
