#pragma once
// The real game drawn offscreen at the phone size (540 × 960): the boot fixture with a window session, and
// what the picture tests ask of a frame.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Image.h"
#include "engine/platform/WindowedLoop.h"
#include "game/flow/GameBootFixture.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class OffscreenGameFixture : public GameBootFixture {
protected:
    void SetUp() override {
        GameBootFixture::SetUp();
        engine::WindowOptions options;
        options.Offscreen = true;
        std::string error;
        session = engine::WindowSession::Open(*engine, options, &error);
        if (!session) {
            GTEST_SKIP() << "no offscreen GL ES context: " << error;
        }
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

    std::unique_ptr<engine::WindowSession> session;
    GameUI* ui = nullptr;
};

}  // namespace game
