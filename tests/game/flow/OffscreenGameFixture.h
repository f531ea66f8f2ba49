#pragma once
// The real game drawn offscreen at a phone size (540 × 960 unless the test picks another): the boot fixture
// with a window session, and what the picture tests ask of a frame: colours at points of the UI elements'
// laid-out rects.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Image.h"
#include "engine/platform/WindowedLoop.h"
#include "engine/ui/Ui.h"
#include "game/flow/GameBootFixture.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class OffscreenGameFixture : public GameBootFixture {
protected:
    void SetUp() override {
        GameBootFixture::SetUp();
        engine::WindowOptions options;
        options.Offscreen = true;
        options.Width = windowSize.x;
        options.Height = windowSize.y;
        std::string error;
        session = engine::WindowSession::Open(*engine, options, &error);
        if (!session) {
            GTEST_SKIP() << "no offscreen GL ES context: " << error;
        }
        // The frames here are run one by one, without the window's event pump that tells the input (and so
        // the UI) the window's size: tell it once, as the offscreen window never changes size.
        engine->GetInput().SetWindowSize(session->GetWindow().WindowSize());
        Frames(2);
        ui = engine->GetScene().FindObjectOfType<GameUI>();
    }
    void TearDown() override {
        session.reset();
        GameBootFixture::TearDown();
    }

    /// The last frame through the automation driver's screenshot; SPADEWORK_SHOTS_DIR keeps the picture.
    engine::Image Shot(const std::string& name) {
        const char* keep = std::getenv("SPADEWORK_SHOTS_DIR");
        std::filesystem::path folder = keep ? keep : std::filesystem::temp_directory_path();
        std::string path = (folder / ("spadework_" + name + ".png")).string();
        engine::Json answer = *engine->GetAutomation().Execute("screenshot \"" + path + "\"");
        EXPECT_NE(answer["ok"], false) << answer.dump();
        auto image = engine::Image::Load(path);
        if (!keep) {
            std::remove(path.c_str());
        }
        return image ? *image : engine::Image{};
    }
    /// Distinct colours in a coarse grid: a flat or blank frame has a handful.
    static size_t Variety(const engine::Image& image) {
        std::set<uint32_t> colours;
        for (int y = 0; y < image.Height; y += 8) {
            for (int x = 0; x < image.Width; x += 8) {
                glm::u8vec4 p = image.At(x, y);
                colours.insert((p.x >> 3) << 10 | (p.y >> 3) << 5 | (p.z >> 3));
            }
        }
        return colours.size();
    }
    static int Brightness(glm::u8vec4 p) { return p.x + p.y + p.z; }
    static std::string Rgb(glm::u8vec4 p) {
        return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
    }

    /// An element's rect in window pixels (y down) as the UI lays it out: where the picture shows it.
    static engine::Rect RectOf(const engine::SceneObject& element) {
        const auto* layout = element.GetComponent<engine::ui::RectTransform>();
        EXPECT_NE(layout, nullptr) << element.Path() << " has no rect";
        return layout ? layout->ScreenRect() : engine::Rect{};
    }
    engine::Rect RectOf(const std::string& path) {
        engine::SceneObject* element = engine->GetScene().Find(path);
        EXPECT_NE(element, nullptr) << path;
        return element ? RectOf(*element) : engine::Rect{};
    }
    /// The picture's colour at a point of a rect given as fractions of its width and height from its
    /// top-left corner. The picture must be of the window the rect was laid out in.
    glm::u8vec4 At(const engine::Image& image, const engine::Rect& r, glm::vec2 fraction) {
        EXPECT_EQ(glm::vec2(image.Width, image.Height),
                  engine::ui::UiSystem::Of(engine->GetScene())->WindowSize());
        return image.At(static_cast<int>(r.X + r.Width * fraction.x),
                        static_cast<int>(r.Y + r.Height * fraction.y));
    }

    /// The window drawn into; a test may set another before SetUp.
    glm::ivec2 windowSize{540, 960};
    std::unique_ptr<engine::WindowSession> session;
    GameUI* ui = nullptr;
};

}  // namespace game
