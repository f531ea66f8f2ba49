// The boosters in the real game: a level of the shipped content is played, boosters are fired from the game
// screen's buttons (or asked for as the screen asks for them), and what they do is read back through the
// automation's answers and the world.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Outline.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Providers.h"
#include "game/core/Timer.h"
#include "game/data/BalanceData.h"
#include "game/data/BoosterData.h"
#include "game/data/PlayerData.h"
#include "game/data/StaticData.h"
#include "game/digging/BoosterComponents.h"
#include "game/digging/DigSystem.h"
#include "game/digging/DiggingComponents.h"
#include "game/digging/SensorDetector.h"
#include "game/flow/GameBootFixture.h"
#include "game/flow/LevelComponents.h"

namespace game {
namespace {

// The first level played from the main menu with five of every booster in stock.
class Boosters : public GameBootFixture {
protected:
    void SetUp() override {
        GameBootFixture::SetUp();
        for (const auto& booster : Data().StaticData->Boosters) {
            Data().PlayerData->Boosters.At(booster->BoosterType) = 5;
            Data().PlayerData->OpenBoosters.At(booster->BoosterType) = 1;
        }
        Frames(1);
        ASSERT_NE(Run("tap GameUI/MainMenuScreen/PlayButton")["ok"], false);
        for (int i = 0; i < 300 && !Runtime().IsReadyToDig; ++i) {
            Frames(1);
        }
        ASSERT_TRUE(Runtime().IsReadyToDig) << "the level never got ready";
        Frames(5);
    }

    engine::Json Run(const std::string& line) { return *engine->GetAutomation().Execute(line); }
    engine::Json State() { return Run("get boosters"); }
    engine::Json Brush() { return Run("get shovel")["brush"]; }
    const BoosterData& Booster(BoosterType type) { return *Data().StaticData->BoosterByType.At(type); }
    /// Taps the booster's button on the game screen, as a player would.
    void Tap(BoosterType type) {
        const auto& list = Data().StaticData->Boosters;
        auto it =
            std::find_if(list.begin(), list.end(), [type](const auto& b) { return b->BoosterType == type; });
        ASSERT_NE(it, list.end());
        const std::string path =
            "GameUI/GameScreen/BoosterButtons/BoosterButton" + std::to_string(it - list.begin()) + "/Button";
        engine::Json tap = Run("tap " + path);
        ASSERT_NE(tap["ok"], false) << tap.dump();
        Frames(1);  // the tap is handled, the request made
    }
    /// Asks for a booster the way the game screen does, without the button.
    void Request(BoosterType type) { World().NewEntity().Get<UseBoosterRequest>().Type = type; }
    void Seconds(float s) { Frames(static_cast<int>(std::ceil(s * 60.0f))); }

    /// The clip names playing now, and the effect templates on show.
    std::multiset<std::string> Sounds() {
        std::multiset<std::string> out;
        const engine::Json audio = Run("get audio");
        for (const auto& source : audio["sources"]) {
            out.insert(source["clip"].get<std::string>());
        }
        return out;
    }
    std::multiset<std::string> Effects() {
        std::multiset<std::string> out;
        const engine::Json effects = Run("get effects");
        for (const auto& effect : effects["effects"]) {
            out.insert(effect["template"].get<std::string>());
        }
        return out;
    }

    engine::ecs::Entity Shovel() {
        std::vector<engine::ecs::Entity> all;
        World().GetAliveEntities(all);
        for (engine::ecs::Entity e : all) {
            if (e.Has<ShovelProvider>() && e.Has<DrivingByPlayerMarker>()) {
                return e;
            }
        }
        ADD_FAILURE() << "no shovel";
        return {};
    }
    SensorDetector& Sensor() { return *Shovel().Get<ShovelProvider>().SensorDetector; }
    glm::vec3 ShovelPosition() { return Shovel().Get<GameObjectProvider>().Value->GetTransform().Position(); }
    std::vector<engine::ecs::Entity> Items() {
        std::vector<engine::ecs::Entity> all, items;
        World().GetAliveEntities(all);
        for (engine::ecs::Entity e : all) {
            if (e.Has<ItemProvider>() && e.Has<InitedMarker>()) {
                items.push_back(e);
            }
        }
        return items;
    }
    static bool Outlined(engine::ecs::Entity item) {
        const engine::Outline* outline = item.Get<ItemProvider>().Outline.Get();
        return outline && outline->IsActiveAndEnabled();
    }
    int Count(const std::function<bool(engine::ecs::Entity)>& which) {
        std::vector<engine::ecs::Entity> all;
        World().GetAliveEntities(all);
        return static_cast<int>(std::count_if(all.begin(), all.end(), which));
    }
};

// One booster from its button: what holds while it works and what is back once it has ended.
struct BoosterCase {
    const char* Name;
    BoosterType Type;
    // While it works: whether the brush has grown by the booster's Value, whether the dig animation's
    // multiplier is the Value (else 1), the wind lines, the sound and the effect of its start, and whether a
    // countdown runs.
    bool BrushGrows;
    bool MultiplierIsValue;
    bool WindLines;
    const char* StartSound;
    const char* StartEffect;  // "" = none
    bool Timed;
    // After its working time (or its scan) has passed: the sound of its end ("" = none).
    const char* EndSound;
};

void PrintTo(const BoosterCase& c, std::ostream* os) {
    *os << c.Name;
}

class EachBooster : public Boosters, public ::testing::WithParamInterface<BoosterCase> {};

TEST_P(EachBooster, StartsAndEnds) {
    const BoosterCase& c = GetParam();
    const BoosterData& booster = Booster(c.Type);
    const float base = Brush()["base"].get<float>();
    const int strokes = Brush()["strokes"].get<int>();

    Tap(c.Type);
    engine::Json during = State();
    EXPECT_EQ(Data().PlayerData->Boosters.At(c.Type), 4) << "the button spends one";
    EXPECT_EQ(Count([](engine::ecs::Entity e) { return e.Has<UseBoosterRequest>(); }), 0)
        << "the request is handled by its system in the frame it is made";
    const float brush = Brush()["size"].get<float>();
    if (c.BrushGrows) {
        EXPECT_FLOAT_EQ(brush, std::min(base * booster.Value, 3.5f));
        EXPECT_TRUE(Brush()["boosted"].get<bool>());
    } else {
        EXPECT_FLOAT_EQ(brush, base);
    }
    EXPECT_FLOAT_EQ(during["digMultiplier"].get<float>(), c.MultiplierIsValue ? booster.Value : 1.0f);
    EXPECT_EQ(during["windLines"].get<bool>(), c.WindLines);
    EXPECT_EQ(Sounds().count(std::string("sounds/") + c.StartSound), 1u) << c.StartSound;
    if (*c.StartEffect) {
        EXPECT_EQ(Effects().count(c.StartEffect), 1u) << c.StartEffect;
    }
    if (c.Timed) {
        ASSERT_EQ(during["timers"].size(), 1u) << during.dump();
        EXPECT_EQ(during["timers"][0]["kind"], c.Name);
        EXPECT_NEAR(during["timers"][0]["timeLeft"].get<float>(), booster.WorkingTime, 2.0f / 60.0f);
    } else {
        EXPECT_TRUE(during["timers"].empty()) << during.dump();
    }
    if (c.Type == BoosterType::Dynamite) {
        EXPECT_EQ(Brush()["strokes"].get<int>(), strokes + 1) << "one crater";
    }
    if (c.Type == BoosterType::Scanner) {
        EXPECT_EQ(during["sensor"]["state"], "sweeping");
        ASSERT_EQ(during["scanners"].size(), 1u);
    }

    // Just before a timed booster's end nothing has changed back; just after, all has. The scan ends once its
    // radius has passed Value; dynamite has nothing to end.
    const float working =
        c.Timed ? booster.WorkingTime : booster.Value / Data().BalanceData->ScannerSpeed + 2.0f / 60.0f;
    Seconds(working - 0.1f);
    if (c.Timed) {
        engine::Json late = State();
        EXPECT_EQ(late["timers"].size(), 1u) << "still working";
        EXPECT_EQ(Brush()["boosted"].get<bool>(), c.BrushGrows);
        EXPECT_FLOAT_EQ(late["digMultiplier"].get<float>(), c.MultiplierIsValue ? booster.Value : 1.0f);
        EXPECT_EQ(late["windLines"].get<bool>(), c.WindLines);
    }
    Seconds(0.2f);
    engine::Json after = State();
    EXPECT_TRUE(after["timers"].empty()) << after.dump();
    EXPECT_TRUE(after["scanners"].empty()) << after.dump();
    EXPECT_FLOAT_EQ(Brush()["size"].get<float>(), base);
    EXPECT_FALSE(Brush()["boosted"].get<bool>());
    EXPECT_FLOAT_EQ(after["digMultiplier"].get<float>(), 1.0f);
    EXPECT_FALSE(after["windLines"].get<bool>());
    if (*c.EndSound) {
        EXPECT_EQ(Sounds().count(std::string("sounds/") + c.EndSound), 1u) << c.EndSound;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EachBooster,
    ::testing::Values(BoosterCase{"BigShovel", BoosterType::BigShovel, true, false, false, "buff",
                                  "templates/effects/upgrade_vfx", true, "disable_powerup"},
                      BoosterCase{"SpeedUp", BoosterType::SpeedUp, false, true, true, "powerup",
                                  "templates/effects/speed_up_vfx", true, "disable_powerup"},
                      BoosterCase{"Dynamite", BoosterType::Dynamite, false, false, false, "explosion",
                                  "templates/effects/explosion_vfx", false, ""},
                      BoosterCase{"Scanner", BoosterType::Scanner, false, false, false, "scan", "", false,
                                  ""}),
    [](const ::testing::TestParamInfo<BoosterCase>& info) { return std::string(info.param.Name); });

TEST_F(Boosters, SpeedUpQuickensTheDigButNotTheDrive) {
    // One stab, from the stick's first dig to its carve, and the shovel's speed with the stick held.
    struct Drive {
        int StabFrames = 0;
        float Speed = 0;
    };
    auto drive = [&](float x) {
        Drive d;
        Run("stick " + std::to_string(x) + " 1");
        for (int i = 0; i < 300 && !Shovel().Has<InDigState>(); ++i) {
            Frames(1);
        }
        EXPECT_TRUE(Shovel().Has<InDigState>()) << "no dig started";
        while (Shovel().Has<InDigState>() && d.StabFrames < 300) {
            Frames(1);
            ++d.StabFrames;
        }
        Seconds(0.5f);
        const engine::Json velocity = Run("get shovel")["velocity"];
        d.Speed = glm::length(glm::vec2(velocity[0].get<float>(), velocity[2].get<float>()));
        Run("release");
        Seconds(1.0f);
        return d;
    };
    const Drive normal = drive(0.3f);
    Tap(BoosterType::SpeedUp);
    const Drive fast = drive(-0.3f);
    const float factor = Booster(BoosterType::SpeedUp).Value;
    EXPECT_NEAR(static_cast<float>(fast.StabFrames), normal.StabFrames / factor, 2.0f)
        << normal.StabFrames << " frames a stab before, " << fast.StabFrames << " with the speed-up";
    EXPECT_NEAR(fast.Speed, normal.Speed, 0.05f * normal.Speed);
}

TEST_F(Boosters, TwoBigShovelsThreeSecondsApartRestoreAtTheFirstTimersEnd) {
    const BoosterData& booster = Booster(BoosterType::BigShovel);
    ASSERT_GT(booster.WorkingTime, 3.5f);
    const float base = Brush()["base"].get<float>();
    const glm::vec3 start = Shovel().Get<GameObjectProvider>().Value->GetTransform().LocalScale();
    Tap(BoosterType::BigShovel);
    Seconds(3.0f);
    Tap(BoosterType::BigShovel);
    EXPECT_EQ(State()["timers"].size(), 2u);
    EXPECT_FLOAT_EQ(Brush()["size"].get<float>(), std::min(base * booster.Value, 3.5f))
        << "the second use enlarges the base size again, not the enlarged one";

    Seconds(booster.WorkingTime - 3.0f + 0.1f);
    engine::Json running = State();
    ASSERT_EQ(running["timers"].size(), 1u) << running.dump();
    EXPECT_NEAR(running["timers"][0]["timeLeft"].get<float>(), 2.9f, 0.1f);
    EXPECT_FALSE(Brush()["boosted"].get<bool>()) << "the first countdown to end restores the size";
    EXPECT_FLOAT_EQ(Brush()["size"].get<float>(), base);

    Seconds(3.0f);
    EXPECT_TRUE(State()["timers"].empty());
    EXPECT_FLOAT_EQ(Brush()["size"].get<float>(), base);
    Seconds(0.6f);  // the last punch settles
    const glm::vec3 scale = Shovel().Get<GameObjectProvider>().Value->GetTransform().LocalScale();
    EXPECT_NEAR(glm::distance(scale, start), 0.0f, 1e-4f) << "four punches, and the shovel is back";
}

TEST_F(Boosters, PunchesThatOverlapLeaveTheShovelAtItsSize) {
    // A second big shovel while the first one's punch still runs: the older punch is put back first, so the
    // new one does not start from (and settle at) a half-punched size.
    engine::Transform& transform = Shovel().Get<GameObjectProvider>().Value->GetTransform();
    const glm::vec3 start = transform.LocalScale();
    Tap(BoosterType::BigShovel);
    Frames(6);
    ASSERT_GT(glm::distance(transform.LocalScale(), start), 0.01f) << "the punch runs";
    Tap(BoosterType::BigShovel);
    Seconds(1.0f);
    EXPECT_NEAR(glm::distance(transform.LocalScale(), start), 0.0f, 1e-4f);
}

TEST_F(Boosters, TwoDynamitesInOneFrameCarveTwice) {
    const int strokes = Brush()["strokes"].get<int>();
    Request(BoosterType::Dynamite);
    Request(BoosterType::Dynamite);
    Frames(1);
    EXPECT_EQ(Brush()["strokes"].get<int>(), strokes + 2);
    EXPECT_EQ(Effects().count("templates/effects/explosion_vfx"), 2u);
    EXPECT_EQ(Count([](engine::ecs::Entity e) { return e.Has<UseBoosterRequest>(); }), 0);
    EXPECT_EQ(Count([](engine::ecs::Entity e) { return e.Has<ExplosionRequest>(); }), 0)
        << "the blast lives one frame";
}

TEST_F(Boosters, DynamiteOpensTheGroundAroundTheShovelDownToTheFloor) {
    // The shovel stands on the floor under the soil: the crater must open the soil above, not under, it.
    const glm::vec3 at = ShovelPosition();
    auto groundAt = [&](float dx) {
        const engine::Json probe =
            Run("probe " + std::to_string(at.x + dx) + " " + std::to_string(at.z + 0.0f));
        EXPECT_TRUE(probe["hit"].get<bool>()) << probe.dump();
        return probe.value("y", 0.0f);
    };
    const float radius = Booster(BoosterType::Dynamite).Value;
    const float nearBefore = groundAt(radius * 0.5f);
    const float farBefore = groundAt(radius * 1.6f);
    Tap(BoosterType::Dynamite);
    Frames(5);
    EXPECT_LT(groundAt(radius * 0.5f), nearBefore - 0.5f) << "inside the crater";
    EXPECT_NEAR(groundAt(radius * 1.6f), farBefore, 0.05f) << "beyond it";
}

TEST_F(Boosters, FourRequestsOfDifferentTypesInOneFrameEachReachTheirOwnSystem) {
    // Each system takes only its own type: one that took every request would starve the systems after it.
    const float base = Brush()["base"].get<float>();
    const int strokes = Brush()["strokes"].get<int>();
    for (BoosterType type :
         {BoosterType::Scanner, BoosterType::SpeedUp, BoosterType::Dynamite, BoosterType::BigShovel}) {
        Request(type);
    }
    Frames(1);
    engine::Json state = State();
    EXPECT_EQ(Count([](engine::ecs::Entity e) { return e.Has<UseBoosterRequest>(); }), 0);
    EXPECT_GT(Brush()["size"].get<float>(), base);
    EXPECT_FLOAT_EQ(state["digMultiplier"].get<float>(), Booster(BoosterType::SpeedUp).Value);
    EXPECT_EQ(Brush()["strokes"].get<int>(), strokes + 1);
    EXPECT_EQ(state["scanners"].size(), 1u);
    EXPECT_EQ(state["timers"].size(), 2u);
    for (const auto& booster : Data().StaticData->Boosters) {
        EXPECT_EQ(Data().PlayerData->Boosters.At(booster->BoosterType), 5)
            << "a request spends nothing itself";
    }
}

TEST_F(Boosters, ScanOutlinesExactlyTheItemsInsideTheRadiusAndClearsThemAfterTheirTimers) {
    // A scan that does not grow, at a radius exactly as far as the first item: that item is on the radius and
    // stays plain; one just inside is outlined; one just outside is not.
    Data().BalanceData->ScannerSpeed = 0;
    std::vector<engine::ecs::Entity> items = Items();
    ASSERT_GE(items.size(), 3u);
    const glm::vec3 start = ShovelPosition();
    auto place = [&](engine::ecs::Entity item, float x) {
        ObjectOf(item)->GetTransform().SetPosition(start + glm::vec3(x, 0.3f, 1.0f));
        return glm::distance(ObjectOf(item)->GetTransform().Position(), start);
    };
    const float onRadius = place(items[0], 4.0f);
    place(items[1], 3.9f);
    place(items[2], 4.1f);
    for (size_t i = 3; i < items.size(); ++i) {
        place(items[i], 40.0f);
    }
    Scanner& scanner = World().NewEntity().Get<Scanner>();
    scanner.StartPoint = start;
    scanner.Radius = onRadius;
    Frames(1);
    EXPECT_FALSE(Outlined(items[0])) << "at exactly the radius";
    EXPECT_TRUE(Outlined(items[1])) << "just inside";
    EXPECT_FALSE(Outlined(items[2])) << "just outside";
    for (size_t i = 3; i < items.size(); ++i) {
        EXPECT_FALSE(Outlined(items[i]));
    }
    ASSERT_TRUE(items[1].Has<Timer<ScanTimer>>());
    EXPECT_FALSE(items[0].Has<Timer<ScanTimer>>());

    // The scan passes its stop radius and goes; the outline lasts ScanTime after the last touch.
    std::vector<engine::ecs::Entity> scanners;
    World().GetAliveEntities(scanners);
    for (engine::ecs::Entity e : scanners) {
        if (e.Has<Scanner>()) {
            e.Get<Scanner>().Radius = Booster(BoosterType::Scanner).Value + 0.01f;
        }
    }
    Frames(1);
    EXPECT_EQ(Count([](engine::ecs::Entity e) { return e.Has<Scanner>(); }), 0);
    EXPECT_TRUE(Outlined(items[1]));
    const float scanTime = Data().BalanceData->ScanTime;
    Seconds(scanTime - 0.1f);
    EXPECT_TRUE(Outlined(items[1])) << "still within its scan time";
    Seconds(0.2f);
    EXPECT_FALSE(Outlined(items[1])) << "its scan time is up";
    EXPECT_FALSE(items[1].Has<Timer<ScanTimer>>());
}

TEST_F(Boosters, ScannerSweepOutlinesWhatItReachesAndTheShovelsSensorRuns) {
    // Items moved in a line away from the shovel are outlined in the order the sweep reaches them.
    std::vector<engine::ecs::Entity> items = Items();
    ASSERT_GE(items.size(), 2u);
    const glm::vec3 start = ShovelPosition();
    ObjectOf(items[0])->GetTransform().SetPosition(start + glm::vec3(2, 0.3f, 0));
    ObjectOf(items[1])->GetTransform().SetPosition(start + glm::vec3(8, 0.3f, 0));
    for (size_t i = 2; i < items.size(); ++i) {
        ObjectOf(items[i])->GetTransform().SetPosition(start + glm::vec3(0, 0.3f, 60));
    }
    const float speed = Data().BalanceData->ScannerSpeed;
    Tap(BoosterType::Scanner);
    Seconds(3.0f / speed);  // the radius near 3
    EXPECT_TRUE(Outlined(items[0]));
    EXPECT_FALSE(Outlined(items[1]));
    Seconds(6.0f / speed);  // near 9
    EXPECT_TRUE(Outlined(items[1]));
    EXPECT_FALSE(Outlined(items[2])) << "beyond the scanner's Value";
    engine::Json during = State();
    EXPECT_EQ(during["outlined"].size(), 2u) << during.dump();
    EXPECT_EQ(during["sensor"]["state"], "sweeping");
    EXPECT_TRUE(during["cameraEffect"]["enabled"].get<bool>());
    EXPECT_FLOAT_EQ(during["cameraEffect"]["emission"].get<float>(), 5.0f);
    EXPECT_FLOAT_EQ(during["cameraEffect"]["radius"].get<float>(), during["sensor"]["radius"].get<float>());
}

TEST_F(Boosters, SensorIgnoresAStartWhileSweepingOrFading) {
    SensorDetector& sensor = Sensor();
    ASSERT_EQ(sensor.CurrentState(), SensorDetector::State::Idle);
    Run("key E press");
    Frames(1);
    ASSERT_EQ(sensor.CurrentState(), SensorDetector::State::Sweeping);
    const glm::vec3 origin = sensor.Origin();
    Frames(20);
    const float radius = sensor.Radius();
    EXPECT_GT(radius, 0.0f);

    // A start while sweeping, from somewhere else: the sweep goes on from where it was.
    Shovel().Get<GameObjectProvider>().Value->GetTransform().SetPosition(origin + glm::vec3(5, 0, 0));
    sensor.StartSensor();
    Frames(1);
    EXPECT_EQ(sensor.Origin(), origin);
    EXPECT_GT(sensor.Radius(), radius);
    EXPECT_EQ(sensor.CurrentState(), SensorDetector::State::Sweeping);

    for (int i = 0; i < 600 && sensor.CurrentState() == SensorDetector::State::Sweeping; ++i) {
        Frames(1);
    }
    ASSERT_EQ(sensor.CurrentState(), SensorDetector::State::Fading);
    EXPECT_FLOAT_EQ(sensor.Radius(), sensor._maxDistance);
    sensor.StartSensor();
    Frames(1);
    EXPECT_EQ(sensor.CurrentState(), SensorDetector::State::Fading) << "a start while fading is ignored too";
    EXPECT_EQ(sensor.Origin(), origin);

    Seconds(sensor._killTime + 0.1f);
    EXPECT_EQ(sensor.CurrentState(), SensorDetector::State::Idle);
    EXPECT_EQ(sensor.Radius(), 0.0f);
    EXPECT_FALSE(State()["cameraEffect"]["enabled"].get<bool>());
    sensor.StartSensor();
    EXPECT_EQ(sensor.CurrentState(), SensorDetector::State::Sweeping) << "idle again: a start starts";
    EXPECT_NE(sensor.Origin(), origin);
}

TEST_F(Boosters, ShovelGoingMidSweepTakesTheRevealWithIt) {
    Tap(BoosterType::Scanner);
    Frames(10);
    ASSERT_TRUE(State()["cameraEffect"]["attached"].get<bool>());
    engine::SceneObject& shovel = *Shovel().Get<GameObjectProvider>().Value;
    SensorDetector& sensor = Sensor();
    shovel.SetActive(false);
    EXPECT_FALSE(State()["cameraEffect"]["attached"].get<bool>()) << "no pass left on the camera";
    shovel.SetActive(true);
    EXPECT_EQ(sensor.CurrentState(), SensorDetector::State::Idle);
    sensor.StartSensor();
    EXPECT_EQ(sensor.CurrentState(), SensorDetector::State::Sweeping) << "and it starts again";
}

TEST_F(Boosters, KeyEStartsTheRevealWithoutAScan) {
    Run("key E press");
    Frames(30);
    engine::Json state = State();
    EXPECT_EQ(state["sensor"]["state"], "sweeping");
    EXPECT_TRUE(state["scanners"].empty());
    EXPECT_TRUE(state["outlined"].empty());
    EXPECT_EQ(Data().PlayerData->Boosters.At(BoosterType::Scanner), 5) << "no booster spent";
}

}  // namespace
}  // namespace game
