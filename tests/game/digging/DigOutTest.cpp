// What is dug out and what it does: an item comes out when no ground is left over (or just under) any of its
// corner points; it jumps, and then either sends its icon to its counter on the game screen, where the count
// goes down, or shrinks away when the level does not ask for it. Icons of items dug out together leave one
// after another. The pulses of the scrape and of the dig-out follow the vibration switch.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/Ui.h"
#include "game/data/BalanceData.h"
#include "game/data/PlayerData.h"
#include "game/digging/CaseNames.h"
#include "game/digging/DigOutSystem.h"
#include "game/digging/DiggingLevelFixture.h"
#include "game/digging/ShovelRig.h"

namespace game {
namespace {

using engine::ecs::Entity;

// The uncovering probe on its own, over flat slabs: from 7 above the point to 2 below it, on the ground's
// layer only.
struct ProbeCase {
    const char* Name;
    float GroundTop;  // relative to the point
    int Layer;
    bool DugOut;
};

class UncoveringProbe : public testing::ShovelRig, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(UncoveringProbe, APointIsDugOutWithNoGroundFromSevenAboveToTwoBelow) {
    const ProbeCase& c = GetParam();
    const glm::vec3 point{3.0f, 1.0f, -2.0f};
    // Thin slabs, so that ground above the probe's start lies wholly above it.
    Slab({point.x, point.z}, {4, 4}, point.y + c.GroundTop, c.Layer, 0.05f);
    Schedule<DigOutSystem>();
    EXPECT_EQ(systems.Find<DigOutSystem>()->IsObjectDugOut(point), c.DugOut);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UncoveringProbe,
    ::testing::Values(ProbeCase{"ground over the point", 0.5f, testing::ShovelRig::kGroundLayer, false},
                      ProbeCase{"ground just below", -1.9f, testing::ShovelRig::kGroundLayer, false},
                      ProbeCase{"ground more than two below", -2.1f, testing::ShovelRig::kGroundLayer, true},
                      ProbeCase{"ground high above", 6.9f, testing::ShovelRig::kGroundLayer, false},
                      ProbeCase{"ground above the probe", 7.1f, testing::ShovelRig::kGroundLayer, true},
                      ProbeCase{"the underground layer is no ground", -0.5f,
                                testing::ShovelRig::kUndergroundLayer, true}),
    [](const auto& info) { return testing::CaseName(info.param.Name); });

TEST_F(UncoveringProbe, NoGroundAtAllIsDugOut) {
    Schedule<DigOutSystem>();
    EXPECT_TRUE(systems.Find<DigOutSystem>()->IsObjectDugOut({0, 0, 0}));
}

// An item clear of the ground beside the shovel, with one corner point put somewhere else.
struct CornerCase {
    const char* Name;
    glm::vec3 At;       // the item
    float CornerAbove;  // the first corner's height over the ground under it; NaN leaves it with the item
    bool DugOut;
};

class DigOutCorners : public DiggingLevel, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(DigOutCorners, AnItemComesOutOnlyWhenEveryCornerIsClear) {
    const CornerCase& c = GetParam();
    Entity bone = Bones().front();
    Place(bone, c.At);
    engine::Transform& corner = *bone.Get<ItemProvider>().CornerPoints.at(0);
    if (!std::isnan(c.CornerAbove)) {
        const glm::vec3 at = corner.Position();
        engine::Json probe = Run("probe " + std::to_string(at.x) + " " + std::to_string(at.z));
        ASSERT_EQ(probe["layer"], "Ground") << probe.dump();
        corner.SetPosition({at.x, probe["y"].get<float>() + c.CornerAbove, at.z});
    }
    const int tests = 3;  // uncovering tests, one every 0.25 s
    const int frames = UntilDugOut(bone, tests * 15 + 1);
    EXPECT_EQ(frames > 0, c.DugOut) << frames;
    if (c.DugOut) {
        EXPECT_LE(frames, 16) << "the next test finds it";
        return;
    }
    EXPECT_TRUE(ObjectOf(bone).ActiveSelf());
    EXPECT_EQ(Missing("bone"), 3);
    if (!std::isnan(c.CornerAbove)) {
        // With that corner clear as well, the next test finds it.
        corner.SetPosition(ObjectOf(bone).GetTransform().Position() + glm::vec3(0, 0.1f, 0));
        EXPECT_GT(UntilDugOut(bone, 16), 0);
    }
}

constexpr float kWithItem = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Table, DigOutCorners,
    ::testing::Values(
        CornerCase{"every corner clear", DiggingLevel::kClear, kWithItem, true},
        CornerCase{"buried where it lies", DiggingLevel::kBuried, kWithItem, false},
        CornerCase{"one corner in the ground", DiggingLevel::kClear, -0.3f, false},
        CornerCase{"one corner with the ground just below it", DiggingLevel::kClear, 1.8f, false},
        CornerCase{"one corner with the ground out of reach below", DiggingLevel::kClear, 2.3f, true},
        CornerCase{"clear but beyond the shovel's reach", {7.0f, 3.0f, 0.0f}, kWithItem, false}),
    [](const auto& info) { return testing::CaseName(info.param.Name); });

// What one item does once it is out, frame by frame after the test that found it. The dig-out sequence
// starts in the frame of the test, which already advances it: entry i is the frame i + 2 of the sequence.
struct Timeline {
    std::vector<bool> Visible;
    std::vector<float> Y, Scale;
    std::vector<int> Icons, Missing;
    std::vector<std::string> Counter;
    /// The first frame from which the item is hidden, or -1.
    int HiddenFrom() const {
        auto it = std::find(Visible.begin(), Visible.end(), false);
        return it == Visible.end() ? -1 : static_cast<int>(it - Visible.begin());
    }
};

/// The entry of the timeline at that many seconds into the dig-out sequence.
constexpr int At(float seconds) {
    return static_cast<int>(seconds * 60.0f + 0.5f) - 2;
}

struct KindCase {
    const char* Name;
    const char* Template;
    bool Needed;
};

class DigOutKinds : public DiggingLevel, public ::testing::WithParamInterface<KindCase> {};

TEST_P(DigOutKinds, NeededItemsFlyToTheirCounterAndOthersShrinkAway) {
    const KindCase& c = GetParam();
    Entity item = SpawnItem(c.Template, kBuried);
    Frames(1);
    ASSERT_TRUE(item.Has<InitedMarker>());
    Place(item, kClear);
    ASSERT_GT(UntilDugOut(item), 0);
    const int points = DataOf(item).Points;

    Timeline t;
    glm::vec3 iconStart{0.0f}, iconEnd{0.0f};
    int iconFrom = -1, iconGone = -1;
    engine::Ref<engine::SceneObject> icon;
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        engine::SceneObject& object = ObjectOf(item);
        t.Visible.push_back(object.ActiveSelf());
        t.Y.push_back(object.GetTransform().Position().y);
        t.Scale.push_back(object.GetTransform().LocalScale().x);
        const std::vector<Entity> icons = Icons();
        t.Icons.push_back(static_cast<int>(icons.size()));
        t.Missing.push_back(Missing("bone"));
        t.Counter.push_back(BonePanel().amountText->GetText());
        if (!icons.empty() && iconFrom < 0) {
            iconFrom = frame;
            icon = engine::Ref<engine::SceneObject>(&ObjectOf(icons[0]));
            iconStart = icon->GetTransform().Position();
            EXPECT_EQ(icons[0].Get<DropItemUiProvider>().Image->Sprite, DataOf(item).ItemSprite);
        }
        if (icon && !icons.empty()) {
            iconEnd = icon->GetTransform().Position();
            if (frame == iconFrom + 1) {
                // The flight starts where the item was seen: the icon's first layout on the canvas keeps it.
                EXPECT_LT(glm::distance(iconEnd, iconStart), 2.0f);
            }
        }
        if (iconFrom >= 0 && icons.empty() && iconGone < 0) {
            iconGone = frame;
        }
        if (frame == 0) {
            EXPECT_TRUE(item.Has<FoundState>()) << "found the frame after the test";
            engine::Json texts = Run("get effects")["texts"];
            ASSERT_EQ(texts.size(), 1u) << texts.dump();
            EXPECT_EQ(texts[0]["text"], "+" + std::to_string(points));
        }
    }

    // The jump takes the item 1.5 up in 0.5 s, a punch follows; then it is hidden.
    const int hidden = t.HiddenFrom();
    ASSERT_GT(hidden, 0);
    EXPECT_NEAR(t.Y[At(0.5f)], kClear.y + 1.5f, 0.02f);
    EXPECT_TRUE(std::all_of(t.Visible.begin() + hidden, t.Visible.end(), [](bool v) { return !v; }));
    if (c.Needed) {
        EXPECT_NEAR(hidden, At(0.7f), 1) << "hidden after the jump and the punch";
        EXPECT_GT(*std::min_element(t.Scale.begin(), t.Scale.begin() + hidden), 0.5f) << "it does not shrink";
        EXPECT_EQ(iconFrom, hidden) << "its icon takes over";
        ASSERT_GT(iconGone, iconFrom);
        EXPECT_NEAR(iconGone - iconFrom, 30, 1) << "a flight of 0.5 s";
        const glm::vec3 target = Entry().ui->GameScreen->GetItemPanelImageWorldPosition(DataOf(item));
        EXPECT_GT(glm::distance(iconStart, target), 10.0f);
        EXPECT_LT(glm::distance(iconEnd, target), glm::distance(iconStart, target) * 0.02f);
        // The count goes down as the icon lands, not before.
        EXPECT_EQ(t.Missing[iconGone - 1], 3);
        EXPECT_EQ(t.Missing[iconGone], 2);
        EXPECT_EQ(t.Counter[iconGone - 1], "3");
        EXPECT_EQ(t.Counter[iconGone], "2");
    } else {
        EXPECT_NEAR(hidden, At(0.9f), 1) << "hidden once it has shrunk after the jump and the punch";
        EXPECT_NEAR(t.Scale[hidden - 1], 0.0f, 0.05f);
        EXPECT_EQ(*std::max_element(t.Icons.begin(), t.Icons.end()), 0) << "no icon";
        EXPECT_EQ(t.Missing.back(), 3);
        EXPECT_EQ(t.Counter.back(), "3");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DigOutKinds,
                         ::testing::Values(KindCase{"bone the level asks for", "templates/items/bone", true},
                                           KindCase{"coin it does not", "templates/items/coin", false}),
                         [](const auto& info) { return testing::CaseName(info.param.Name); });

// Three bones dug out by one test: their icons leave FlyItemToUiTimeCoef (0.6 s) apart and land in that
// rhythm, each lowering the count; the stack's counters restart ResetStackTime after the last icon left.
TEST_F(DiggingLevel, IconsOfItemsDugOutTogetherLeaveOneAfterAnother) {
    const std::vector<Entity> bones = Bones();
    const glm::vec3 spots[] = {kClear, {-1.5f, 3.0f, 1.0f}, {0.0f, 3.0f, 2.5f}};
    for (size_t i = 0; i < bones.size(); ++i) {
        Place(bones[i], spots[i]);
    }
    ASSERT_GT(UntilDugOut(bones[0]), 0);
    for (Entity bone : bones) {
        EXPECT_TRUE(bone.Has<ItemFoundRequest>()) << "all three in the same test";
    }
    const BalanceData& balance = *Data().BalanceData;
    const int apart = static_cast<int>(balance.FlyItemToUiTimeCoef * 60.0f + 0.5f);

    struct Flight {
        engine::Ref<engine::SceneObject> Icon;
        glm::vec3 Start{0.0f};
        int Leaves = -1, Lands = -1;
    };
    std::vector<Flight> flights;
    int spawned = -1;
    std::vector<int> missingAtLanding;
    std::vector<std::string> counterAtLanding;
    for (int frame = 0; frame < 240; ++frame) {
        Frames(1);
        const std::vector<Entity> icons = Icons();
        if (spawned < 0 && !icons.empty()) {
            spawned = frame;
            ASSERT_EQ(icons.size(), 3u) << "the three icons come out together";
            for (Entity icon : icons) {
                flights.push_back({engine::Ref<engine::SceneObject>(&ObjectOf(icon)),
                                   ObjectOf(icon).GetTransform().Position()});
            }
            EXPECT_EQ(Runtime().StackItemCounter, 3);
            EXPECT_EQ(Runtime().StackItemSoundCounter, 3);
            for (Entity bone : bones) {
                EXPECT_FALSE(ObjectOf(bone).ActiveSelf());
            }
        }
        for (Flight& f : flights) {
            const bool flying = f.Icon && f.Icon->ActiveInHierarchy();
            if (f.Leaves < 0 && flying && glm::distance(f.Icon->GetTransform().Position(), f.Start) > 1e-3f) {
                f.Leaves = frame;
            }
            if (f.Lands < 0 && !flying) {
                f.Lands = frame;
                missingAtLanding.push_back(Missing("bone"));
                counterAtLanding.push_back(BonePanel().amountText->GetText());
            }
        }
        if (spawned >= 0 && frame == spawned + 90 + 1) {
            EXPECT_EQ(Runtime().StackItemCounter, 0) << "the stack restarts after 1.5 s without a new icon";
            EXPECT_EQ(Runtime().StackItemSoundCounter, 0);
        }
    }
    ASSERT_EQ(flights.size(), 3u);
    std::sort(flights.begin(), flights.end(),
              [](const Flight& a, const Flight& b) { return a.Leaves < b.Leaves; });
    for (size_t i = 0; i < flights.size(); ++i) {
        SCOPED_TRACE("icon " + std::to_string(i));
        ASSERT_GE(flights[i].Leaves, 0);
        ASSERT_GE(flights[i].Lands, 0);
        EXPECT_NEAR(flights[i].Leaves - flights[0].Leaves, static_cast<int>(i) * apart, 1);
        EXPECT_NEAR(flights[i].Lands - flights[i].Leaves, 30, 1) << "each flies 0.5 s";
    }
    EXPECT_LE(flights[0].Leaves, spawned + 1) << "the first leaves at once";
    EXPECT_EQ(missingAtLanding, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(counterAtLanding[0], "2");
    EXPECT_EQ(counterAtLanding[1], "1");
    EXPECT_TRUE(BonePanel().doneImage->ActiveSelf()) << "none left to find";
    EXPECT_FALSE(BonePanel().amountText->GetObject().ActiveSelf());
}

// The scrape buzzes lightly when it touches something buried, the dig-out firmly; both only while the
// vibration switch is on. A scrape that touches nothing is silent to the hand.
TEST_F(DiggingLevel, PulsesOfTheScrapeAndTheDigOutFollowTheVibrationSwitch) {
    auto pulses = [this] {
        std::vector<std::string> kinds;
        const engine::Json haptics = Run("get haptics");
        for (const auto& pulse : haptics["pulses"]) {
            if (pulse["kind"] != "Vibrate") {
                kinds.push_back(pulse["kind"].get<std::string>());
            }
        }
        return kinds;
    };
    const std::vector<Entity> bones = Bones();
    struct Case {
        bool On;
        std::vector<std::string> Pulses;
    } cases[] = {{false, {}}, {true, {"LightImpact", "MediumImpact"}}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.On ? "switch on" : "switch off");
        Data().PlayerData->IsVibrationOn = c.On;
        const size_t before = pulses().size();

        Shovel().Get<DigRequest>();
        Frames(1);
        EXPECT_FALSE(Shovel().Has<DigRequest>());
        EXPECT_EQ(pulses().size(), before) << "nothing within reach of the scrape";

        Entity bone = bones[i];
        Place(bone, {0.5f, -0.6f, 0.0f});
        Shovel().Get<DigRequest>();
        Frames(15);  // the touched bone's jolt is over
        Place(bone, kClear);
        ASSERT_GT(UntilDugOut(bone), 0);
        const std::vector<std::string> all = pulses();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
                  c.Pulses);
    }
}

}  // namespace
}  // namespace game
