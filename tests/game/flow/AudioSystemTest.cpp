#include <gtest/gtest.h>

#include "game/flow/GameBootFixture.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/ecs/Ecs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "engine/time/Clock.h"
#include "game/GameBoot.h"
#include "game/core/Timer.h"
#include "game/core/TimerSystems.h"
#include "game/data/AudioData.h"
#include "game/data/BalanceData.h"
#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"
#include "game/data/StaticData.h"
#include "game/services/AudioService.h"
#include "game/services/AudioSystem.h"
#include "support/ShippedContent.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::AudioGroup;

float GroupVolume(const engine::AudioEngine& audio, AudioGroup group) {
    float value = NAN;
    audio.Mixer().GetFloat(engine::AudioGroupName(group), "AudioVolume", &value);
    return value;
}

// AudioSystem before the timer group, as the update group holds them, over a hub with saved volumes of 0.1
// (music) and 0.05 (effects) and both switches off. Every frame lasts 1/60 s.
class AudioSystemTest : public ::testing::Test {
protected:
    AudioSystemTest() {
        audio.Start(true);
        scene.SetService<engine::AudioEngine>(&audio);
        assets.LoadDocuments({{"templates/empty", "", R"({"type": "Template", "root": {"name": "Empty"}})"}});
        statics.PrefabData.EmptyPrefab = {"templates/empty",
                                          &assets.Get<engine::Template>("templates/empty")};
        player.MusicVolume = 0.1f;
        player.EffectsVolume = 0.05f;
        player.IsMusicOn = false;
        player.IsEffectsOn = false;
        hub = &scene.CreateObject("SharedData").AddComponent<SharedData>();
        hub->StaticData = {"static", &statics};
        hub->BalanceData = {"balance", &balance};
        hub->PlayerData = {"player", &player};
        hub->AudioData = {"audio", &audioData};
        service = std::make_unique<AudioService>(*hub);

        update.Add<AudioSystem>();
        auto timers = std::make_unique<engine::ecs::Systems>(world, "TimerSystems");
        AddTimerSystems(*timers);
        update.Add(std::move(timers));
        update.Inject(*hub).Inject(*service).Inject(clock);
        update.Init();
    }
    void Frame() {
        clock.BeginFrame(1.0 / 60.0);
        update.Run();
    }

    engine::AudioEngine audio;
    engine::Assets assets;
    StaticData statics;
    BalanceData balance;
    PlayerData player;
    AudioData audioData;
    engine::Scene scene;
    SharedData* hub = nullptr;
    std::unique_ptr<AudioService> service;
    engine::Clock clock;
    engine::ecs::World world;
    engine::ecs::Systems update{world, " - UPDATE"};
};

TEST_F(AudioSystemTest, AppliesTheSavedVolumesOnceOnTheFirstFrame) {
    // Initialisation only asks; the request entity also carries the half-second delay.
    EXPECT_EQ(world.Count<InitVolumeRequest>(), 1u);
    ASSERT_EQ(world.Count<Timer<DelayTimer>>(), 1u);
    EXPECT_FLOAT_EQ(GroupVolume(audio, AudioGroup::Music), 0);
    EXPECT_FLOAT_EQ(GroupVolume(audio, AudioGroup::Effects), 0);

    // The request does not wait for its delay: the saved sliders apply at once, the saved switches do not.
    Frame();
    EXPECT_NEAR(GroupVolume(audio, AudioGroup::Music), -20, 1e-3f);
    EXPECT_FLOAT_EQ(GroupVolume(audio, AudioGroup::Effects), -80);
    EXPECT_EQ(world.Count<InitVolumeRequest>(), 0u);
    EXPECT_EQ(world.Count<Timer<DelayTimer>>(), 1u);

    // Once only: later changes of the saved values are not picked up by this system.
    player.MusicVolume = 1;
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    EXPECT_NEAR(GroupVolume(audio, AudioGroup::Music), -20, 1e-3f);
}

TEST_F(AudioSystemTest, TheRequestEntityEndsOnceItsDelayHasRunOut) {
    int frames = 0;
    while (world.Count<Timer<DelayTimer>>() > 0 && frames < 100) {
        Frame();
        ++frames;
    }
    // 0.5 s at 1/60 s a frame, give or take a frame of float rounding.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
    EXPECT_EQ(world.EntityCount(), 1u);  // only the done event is left, for one frame
    Frame();
    EXPECT_EQ(world.EntityCount(), 0u);
}

// The real game, booted with its generated sounds.
class AudioBootTest : public GameBootFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(engine::testing_support::ShippedContentFolder() + "/sounds/ost_menu.json"))
            << "the game's sounds are not generated; build the `sounds` target";
        GameBootFixture::SetUp();
    }
    engine::Json Audio() { return *engine->GetAutomation().Execute("get audio"); }
};

TEST_F(AudioBootTest, TheGameStartsWithTheMenuMusicAndOpenFilters) {
    Frames(1);
    engine::Json audio = Audio();
    ASSERT_EQ(audio["playing"], 1u) << audio.dump(2);
    EXPECT_EQ(audio["sources"][0]["clip"], "sounds/ost_menu");
    EXPECT_EQ(audio["sources"][0]["object"], "AudioContainer");
    EXPECT_EQ(audio["sources"][0]["group"], "Music");
    EXPECT_EQ(audio["sources"][0]["loop"], true);

    const float open = std::min(22000 * Data().BalanceData->CutOffCurve.Evaluate(1), 22000.0f);
    for (const char* group : {"Music", "Effects"}) {
        SCOPED_TRACE(group);
        EXPECT_NEAR(audio["groups"][group]["LowpassCutoff"].get<float>(), open, 0.5f);
        // A fresh player's sliders stand at 0.5.
        EXPECT_NEAR(audio["groups"][group]["AudioVolume"].get<float>(), 20 * std::log10(0.5f), 1e-3f);
    }
    Frames(60);
    EXPECT_EQ(Audio()["sources"][0]["clip"], "sounds/ost_menu");
}

TEST_F(AudioBootTest, TheNextRunAppliesTheSavedVolumes) {
    Frames(1);
    Data().PlayerData->MusicVolume = 0.1f;
    Data().PlayerData->EffectsVolume = 0.05f;
    engine->NotifyPause(true);
    engine->NotifyPause(false);
    Boot();
    Frames(1);
    engine::Json groups = Audio()["groups"];
    EXPECT_NEAR(groups["Music"]["AudioVolume"].get<float>(), -20, 1e-3f);
    EXPECT_NEAR(groups["Effects"]["AudioVolume"].get<float>(), -80, 1e-3f);
}

}  // namespace
}  // namespace game
