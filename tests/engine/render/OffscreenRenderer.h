#pragma once
// An offscreen GL ES context and renderer for the render tests, and helpers that build small scenes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/Render.h"
#include "engine/scene/Scene.h"

namespace engine::testing {

/// Opens a small offscreen window per test; tests skip (with the reason) where no context can be made.
class OffscreenRenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 160;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.Offscreen = true;
        options.Width = kWidth;
        options.Height = kHeight;
        options.Vsync = false;
        std::string error;
        window = Window::Open(options, &error);
        if (!window) {
            GTEST_SKIP() << "no offscreen GL ES 3.0 context: " << error;
        }
        renderer = Renderer::Create(&error);
        if (!renderer) {
            GTEST_SKIP() << "no renderer: " << error;
        }
        renderer->SetOutputSize(window->DrawableSize());
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    /// A camera at `position` looking along +z (or at `target` when given).
    Camera& AddCamera(glm::vec3 position = {0, 0, 0}, Color clear = Color::FromHex(0x203040)) {
        SceneObject& o = scene.CreateObject("Camera");
        o.GetTransform().SetPosition(position);
        Camera& c = o.AddComponent<Camera>();
        c.ClearColor = clear;
        c.FieldOfView = 60;
        return c;
    }
    /// A mesh renderer of `mesh` with a material of its own.
    MeshRenderer& AddObject(const char* name, Mesh& mesh, Material& material, glm::vec3 position) {
        SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(position);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(&mesh);
        r.SetMaterial(&material);
        return r;
    }
    Image Frame() {
        renderer->Render(scene);
        return renderer->ReadFrame();
    }
    static glm::ivec4 Pixel(const Image& image, int x, int y) { return glm::ivec4(image.At(x, y)); }
    static bool Near(glm::ivec4 a, glm::ivec4 b, int tolerance = 6) {
        return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
               std::abs(a.z - b.z) <= tolerance;
    }
    static glm::ivec4 Bytes(const Color& c) { return glm::ivec4(ToBytes(c)); }
    static int Luma(glm::ivec4 p) { return (p.x * 3 + p.y * 6 + p.z) / 10; }

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    Scene scene;
};

}  // namespace engine::testing
