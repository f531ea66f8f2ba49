#include <gtest/gtest.h>

#include <string>

#include "engine/core/Image.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/core/EntryPoint.h"
#include "game/data/RuntimeData.h"
#include "game/data/StaticData.h"
#include "game/flow/OffscreenGameFixture.h"
#include "game/services/WorldTextService.h"

namespace game {
namespace {

// An experience text over a level's ground, drawn offscreen as the player sees it.
class FeedbackPicture : public OffscreenGameFixture {
protected:
    /// Taps PLAY and runs frames until the level is ready to dig.
    void PlayALevel() {
        engine::Json tap = *engine->GetAutomation().Execute("tap GameUI/MainMenuScreen/PlayButton");
        ASSERT_NE(tap["ok"], false) << tap.dump();
        for (int i = 0; i < 300 && !Runtime().IsReadyToDig; ++i) {
            Frames(1);
        }
        ASSERT_TRUE(Runtime().IsReadyToDig);
    }
    /// A point in the middle of the picture, as far from the camera as the shovel it follows.
    glm::vec3 InMidView(const engine::Camera& camera) {
        const glm::vec2 size(windowSize);
        const engine::Ray ray = camera.ScreenPointToRay({size.x * 0.5f, size.y * 0.4f}, size);
        return ray.At(glm::length(camera.GetTransform().Position()));
    }
};

TEST_F(FeedbackPicture, PlusTwelveIsAChunkyYellowLabelWithADarkOutline) {
    PlayALevel();
    auto* camera = engine->GetScene().FindObjectOfType<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 spot = InMidView(*camera);
    Entry().GetWorldTextService()->CreateWorldTextWithFadeAndSettings(
        Data().StaticData->PrefabData.WorldUiPrefab, "+12", spot, glm::quat(1, 0, 0, 0), nullptr);
    Frames(3);  // 0.05 s in: barely risen, nearly opaque
    engine::Image image = Shot("plus_twelve");
    ASSERT_EQ(image.Width, windowSize.x);

    engine::SceneObject* text = nullptr;
    for (const auto& ref : Entry().ui->WorldUiScreens()) {
        if (ref && ref->ActiveInHierarchy()) {
            text = ref.Get();
        }
    }
    ASSERT_NE(text, nullptr);
    const glm::vec2 centre =
        camera->WorldToScreenPoint(text->GetTransform().Position(), glm::vec2(image.Width, image.Height));

    // Around the label's centre: plenty of bright yellow glyph pixels, and dark outline pixels beside them.
    int yellow = 0, dark = 0;
    const int reach = image.Width / 8;
    for (int y = static_cast<int>(centre.y) - reach; y <= static_cast<int>(centre.y) + reach; ++y) {
        for (int x = static_cast<int>(centre.x) - reach; x <= static_cast<int>(centre.x) + reach; ++x) {
            if (x < 0 || y < 0 || x >= image.Width || y >= image.Height) {
                continue;
            }
            glm::u8vec4 p = image.At(x, y);
            yellow += p.x > 200 && p.y > 170 && p.z < 130 ? 1 : 0;
            dark += Brightness(p) < 200 ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, reach * reach / 10) << "the label's yellow glyphs";
    EXPECT_GT(dark, reach * reach / 40) << "the label's dark outline";
}

}  // namespace
}  // namespace game
