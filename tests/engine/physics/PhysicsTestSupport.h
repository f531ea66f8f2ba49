#pragma once
// Shared pieces of the physics tests: a scene with its own world, body builders, a flat ground made of
// triangles with holes that can be punched at run time, and a component that records contact calls.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

namespace engine::physics_test {

inline constexpr float kDt = 0.02f;
inline constexpr float kG = 9.81f;

/// A flat square of cells at height `Height` (two triangles each); holes can be punched while it is in use.
class FlatGround : public ITriangleSource {
public:
    FlatGround(int cells, float cellSize, float height = 0.0f)
        : Cells(cells), CellSize(cellSize), Height(height), Holes(cells * cells, false) {}

    int Cells;
    float CellSize;
    float Height;
    std::vector<bool> Holes;
    /// Answer rays analytically instead of through the default triangle walk.
    bool OwnRaycast = false;
    mutable int Queries = 0;
    mutable int OwnRays = 0;

    float Half() const { return Cells * CellSize * 0.5f; }
    /// Removes every cell whose centre lies in the x/z box.
    void Punch(float minX, float minZ, float maxX, float maxZ) {
        for (int i = 0; i < Cells; ++i) {
            for (int j = 0; j < Cells; ++j) {
                float cx = -Half() + (i + 0.5f) * CellSize;
                float cz = -Half() + (j + 0.5f) * CellSize;
                if (cx >= minX && cx <= maxX && cz >= minZ && cz <= maxZ) {
                    Holes[i * Cells + j] = true;
                }
            }
        }
    }
    bool IsHole(float x, float z) const {
        int i = static_cast<int>(std::floor((x + Half()) / CellSize));
        int j = static_cast<int>(std::floor((z + Half()) / CellSize));
        return i < 0 || j < 0 || i >= Cells || j >= Cells || Holes[i * Cells + j];
    }

    void QueryTriangles(const glm::vec3& aabbMin, const glm::vec3& aabbMax,
                        const std::function<void(const glm::vec3* tri)>& cb) const override {
        ++Queries;
        if (aabbMin.y > Height || aabbMax.y < Height) {
            return;
        }
        auto index = [&](float v) {
            return std::clamp(static_cast<int>(std::floor((v + Half()) / CellSize)), 0, Cells - 1);
        };
        for (int i = index(aabbMin.x); i <= index(aabbMax.x); ++i) {
            for (int j = index(aabbMin.z); j <= index(aabbMax.z); ++j) {
                if (Holes[i * Cells + j]) {
                    continue;
                }
                float x0 = -Half() + i * CellSize, z0 = -Half() + j * CellSize;
                float x1 = x0 + CellSize, z1 = z0 + CellSize;
                glm::vec3 a(x0, Height, z0), b(x1, Height, z0), c(x1, Height, z1), d(x0, Height, z1);
                glm::vec3 first[3] = {a, c, b};
                glm::vec3 second[3] = {a, d, c};
                cb(first);
                cb(second);
            }
        }
    }
    void Bounds(glm::vec3& min, glm::vec3& max) const override {
        min = glm::vec3(-Half(), Height, -Half());
        max = glm::vec3(Half(), Height, Half());
    }
    bool Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance, RaycastHit& hit) const override {
        if (!OwnRaycast) {
            return ITriangleSource::Raycast(origin, dir, maxDistance, hit);
        }
        ++OwnRays;
        if (std::abs(dir.y) < 1e-6f) {
            return false;
        }
        float t = (Height - origin.y) / dir.y;
        glm::vec3 p = origin + dir * t;
        if (t < 0.0f || t > maxDistance || IsHole(p.x, p.z)) {
            return false;
        }
        hit.Distance = t;
        hit.Point = p;
        hit.Normal = glm::vec3(0.0f, dir.y < 0.0f ? 1.0f : -1.0f, 0.0f);
        return true;
    }
};

/// A scene with a physics world attached; Step runs fixed steps as the engine does.
class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() { world.Attach(scene); }
    ~PhysicsFixture() override {
        // As on scene unload: the world first, so tearing the scene down makes no exit calls.
        world.Clear();
        scene.Clear();
    }

    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            scene.RunFixedUpdate();
            world.Step(kDt);
            world.DispatchContacts();
            scene.FlushDestroyed();
        }
    }

    /// A static box whose top face is at `top`.
    SceneObject& Floor(float top = 0.0f, glm::vec3 size = {40.0f, 1.0f, 40.0f}) {
        SceneObject& floor = scene.CreateObject("Floor");
        floor.GetTransform().SetPosition({0.0f, top - size.y * 0.5f, 0.0f});
        floor.AddComponent<BoxCollider>().Size = size;
        return floor;
    }
    SceneObject& Ball(const glm::vec3& position, float radius = 0.5f, float mass = 1.0f,
                      const std::string& name = "Ball") {
        SceneObject& ball = scene.CreateObject(name);
        ball.GetTransform().SetPosition(position);
        ball.AddComponent<SphereCollider>().Radius = radius;
        ball.AddComponent<Rigidbody>().Mass = mass;
        return ball;
    }
    SceneObject& Crate(const glm::vec3& position, glm::vec3 size = glm::vec3(1.0f),
                       const std::string& name = "Crate", bool dynamic = true) {
        SceneObject& crate = scene.CreateObject(name);
        crate.GetTransform().SetPosition(position);
        crate.AddComponent<BoxCollider>().Size = size;
        if (dynamic) {
            crate.AddComponent<Rigidbody>();
        }
        return crate;
    }
    static Rigidbody& Body(SceneObject& object) { return *object.GetComponent<Rigidbody>(); }
    static float Height(SceneObject& object) { return object.GetTransform().Position().y; }

    PhysicsWorld world;
    Scene scene;
};

/// Records the contact calls its object receives as "Enter:Other", "Stay:Other", "TriggerExit:Other" ...
class ContactRecorder : public SceneComponent {
public:
    std::vector<std::string> Calls;
    std::vector<Collision> Enters;
    /// Runs after recording each call (event name, other object).
    std::function<void(ContactRecorder&, const std::string&, SceneObject&)> Then;

    void OnCollisionEnter(const Collision& c) override {
        Enters.push_back(c);
        Record("Enter", *c.Object);
    }
    void OnCollisionStay(const Collision& c) override { Record("Stay", *c.Object); }
    void OnCollisionExit(const Collision& c) override { Record("Exit", *c.Object); }
    void OnTriggerEnter(Collider& other) override { Record("TriggerEnter", other.GetObject()); }
    void OnTriggerStay(Collider& other) override { Record("TriggerStay", other.GetObject()); }
    void OnTriggerExit(Collider& other) override { Record("TriggerExit", other.GetObject()); }

    /// The calls with repeats in a row folded into one ("Enter:A", "Stay:A", "Exit:A").
    std::vector<std::string> Folded() const {
        std::vector<std::string> out = Calls;
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(Calls.begin(), Calls.end(), call));
    }

private:
    void Record(const std::string& event, SceneObject& other) {
        Calls.push_back(event + ":" + other.Name());
        if (Then) {
            Then(*this, event, other);
        }
    }
};

}  // namespace engine::physics_test
