#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Ui.h"
#include "game/bot/HighlightedButton.h"
#include "game/ui/FrameworkTestScene.h"

namespace game {
namespace {

// A screen canvas with a step canvas nested in it and a button on the step: what a tutorial step shows when
// it lifts a button over the rest of the interface, and the near misses that are not such a button.
struct HighlightCase {
    std::string Name;
    bool OverrideSorting = true;
    int StepOrder = 10;
    bool Interactable = true;
    bool ButtonActive = true;
    bool WorldSpace = false;
    bool Found = true;
};

class HighlightedButtons : public testing::FrameworkScene,
                           public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(HighlightedButtons, OnlyAButtonLiftedOverTheInterfaceCounts) {
    const HighlightCase& c = GetParam();
    engine::SceneObject& root = Scene().CreateObject("UI");
    root.AddComponent<engine::ui::RectTransform>();
    auto& rootCanvas = root.AddComponent<engine::ui::Canvas>();
    rootCanvas.SortingOrder = 2;
    rootCanvas.RenderMode =
        c.WorldSpace ? engine::ui::CanvasRenderMode::WorldSpace : engine::ui::CanvasRenderMode::ScreenSpace;
    engine::SceneObject& step = Scene().CreateObject("Step", &root);
    step.AddComponent<engine::ui::RectTransform>();
    auto& stepCanvas = step.AddComponent<engine::ui::Canvas>();
    stepCanvas.OverrideSorting = c.OverrideSorting;
    stepCanvas.SortingOrder = c.StepOrder;
    // A plain button beside the step is never the one to press.
    MakeButton("Other", &root);
    ActionButton& button = MakeButton("Next", &step);
    button.GetObject().GetComponent<engine::ui::Button>()->SetInteractable(c.Interactable);
    button.GetObject().SetActive(c.ButtonActive);
    Frames(1);

    EXPECT_EQ(FindHighlightedButton(Scene()), c.Found ? &button : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, HighlightedButtons,
    ::testing::Values(HighlightCase{.Name = "Lifted"},
                      HighlightCase{
                          .Name = "NestedWithoutItsOwnSorting", .OverrideSorting = false, .Found = false},
                      HighlightCase{.Name = "SortedAtTheRootsOrder", .StepOrder = 2, .Found = false},
                      HighlightCase{.Name = "SortedBelowTheRoot", .StepOrder = 1, .Found = false},
                      HighlightCase{.Name = "NotInteractable", .Interactable = false, .Found = false},
                      HighlightCase{.Name = "Hidden", .ButtonActive = false, .Found = false},
                      HighlightCase{.Name = "InAWorldCanvas", .WorldSpace = true, .Found = false}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace game
