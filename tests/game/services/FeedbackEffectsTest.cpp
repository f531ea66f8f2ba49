/*
 * Checks the game's brief feedback: floating world texts, particle effects, vibration pulses and
 * slow motion. Most tests spawn something through a service of the booted game, step whole frames
 * of 1/60 s, and compare position, scale, alpha or time scale with values worked out for that
 * frame. Lifetimes come from the balance data, so a test turns seconds into frames and looks on
 * both sides of the despawn. The slow motion table test instead drives its own clock and
 * scheduler, which lets it pick frame lengths that hit or miss the end of a ramp.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldLabel.h"
#include "engine/time/Clock.h"
#include "engine/time/RoutineScheduler.h"
#include "game/core/EntryPoint.h"
#include "game/core/ICoroutineRunner.h"
#include "game/core/Providers.h"
#include "game/core/Timer.h"
#include "game/data/BalanceData.h"
#include "game/data/PlayerData.h"
#include "game/data/StaticData.h"
#include "game/flow/GameBootFixture.h"
#include "game/services/SlowMotionService.h"
#include "game/services/VfxService.h"
#include "game/services/VibrationService.h"
#include "game/services/WorldTextService.h"
#include "game/ui/framework/GameUI.h"

namespace game {
namespace {

using engine::ecs::Entity;

// The three coordinates differ and none is zero, so a swapped or dropped axis shows up in the
// position checks.
constexpr glm::vec3 kSpot{2.0f, 1.0f, -3.0f};
// glm takes w first, so this is the identity rotation.
constexpr glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};
constexpr float kNear = 1e-3f;

// The real game, one frame in, with the feedback services the entry point made.
class Feedback : public GameBootFixture {
protected:
    void SetUp() override {
        // The base class must boot the game first; stepping a frame and all the accessors below
        // depend on it.
        GameBootFixture::SetUp();
        Frames(1);
    }
    const PrefabData& Prefabs() { return Data().StaticData->PrefabData; }
    const BalanceData& Balance() { return *Data().BalanceData; }
    WorldTextService& Texts() { return *Entry().GetWorldTextService(); }
    VfxService& Vfx() { return *Entry().GetVfxService(); }
    engine::Json Run(const std::string& line) { return *engine->GetAutomation().Execute(line); }

    // These helpers dereference the providers without a check, so the entity must still be alive.
    // Tests that look at the object after its despawn take the reference beforehand.
    static engine::SceneObject& ObjectOf(Entity e) { return *e.Get<GameObjectProvider>().Value; }
    static engine::WorldLabel& LabelOf(Entity e) { return *e.Get<WorldUiTextProvider>().Text; }
    static glm::vec3 PositionOf(Entity e) { return ObjectOf(e).GetTransform().Position(); }
    // Reads x alone, which stands for the whole scale as long as texts scale evenly on all axes.
    static float ScaleOf(Entity e) { return ObjectOf(e).GetTransform().LocalScale().x; }
    /// The frames of 1/60 s in which `seconds` of game time have surely passed.
    static int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds * 60.0f)) + 1; }
    static bool InAPool(const engine::SceneObject& object) {
        // A parked object is both inactive and a child of a pool's root. The parent is tested for
        // null before its name is read, since a root object has none.
        const engine::Transform* parent = object.GetTransform().Parent();
        return !object.ActiveSelf() && parent && parent->GetObject().Name().starts_with("Pool - ");
    }
    // Returns a count rather than a yes or no, so that an object registered twice, for instance
    // after being reused, shows as 2.
    size_t Listings(const engine::SceneObject& object) {
        size_t n = 0;
        for (const auto& ref : Entry().ui->WorldUiScreens()) {
            n += ref.Get() == &object ? 1 : 0;
        }
        return n;
    }
};

TEST_F(Feedback, PlusTwelveStartsOpaqueRisesGrowsAndFadesThenGoesBackToItsPool) {
    Entity text =
        Texts().CreateWorldTextWithFadeAndSettings(Prefabs().WorldUiPrefab, "+12", kSpot, kNoTurn, nullptr);
    engine::SceneObject& object = ObjectOf(text);
    engine::WorldLabel& label = LabelOf(text);
    EXPECT_EQ(label.Text, "+12");
    EXPECT_EQ(label.TextColor.a, 1.0f);
    EXPECT_EQ(PositionOf(text), kSpot);
    EXPECT_EQ(ScaleOf(text), 1.0f);
    EXPECT_EQ(Listings(object), 1u);
    // No frame has run since the spawn, so the countdown must still hold its full time.
    EXPECT_FLOAT_EQ(text.Get<Timer<DespawnTimer>>().Value, Balance().HideWorldUiTime);

    // 0.9 s: steadily up, bigger and fainter every frame, without snapping.
    glm::vec3 last = kSpot;
    float lastScale = 1.0f, lastAlpha = 1.0f;
    // 54 frames are 0.9 s, the length of the rise and the fade. The strict comparisons fail on a
    // frame that stands still as well as on one that goes backwards.
    for (int frame = 1; frame <= 54; ++frame) {
        Frames(1);
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_GT(PositionOf(text).y, last.y);
        EXPECT_GT(ScaleOf(text), lastScale);
        EXPECT_LT(label.TextColor.a, lastAlpha);
        last = PositionOf(text);
        lastScale = ScaleOf(text);
        lastAlpha = label.TextColor.a;
    }
    EXPECT_NEAR(last.y, kSpot.y + 1.3f, kNear);
    EXPECT_NEAR(last.x, kSpot.x, kNear);
    EXPECT_NEAR(last.z, kSpot.z, kNear);
    EXPECT_NEAR(lastScale, 1.5f, kNear);
    EXPECT_NEAR(lastAlpha, 0.0f, kNear);
    EXPECT_TRUE(text.IsAlive());

    // Runs what is left of the lifetime after the 54 frames already played. A hide time of 1 s,
    // for example, would give 61 - 54 = 7 more frames.
    Frames(FramesFor(Balance().HideWorldUiTime) - 54);
    EXPECT_FALSE(text.IsAlive());
    EXPECT_TRUE(InAPool(object));

    // The faded copy comes out of its pool again opaque, at its template's size, and is listed once.
    for (int i = 0; i < 9; ++i) {
        // No frames run between requests, so each copy taken stays out and the pool has to go on
        // to another one. The first copy must turn up within nine requests.
        Entity next = Texts().CreateWorldTextWithFadeAndSettings(Prefabs().WorldUiPrefab, "+3", kSpot,
                                                                 kNoTurn, nullptr);
        // Objects are compared by address, because the respawned text is a new entity on the old
        // object. The label reference taken earlier is still valid here, since pooling parks the
        // object instead of destroying it.
        if (&ObjectOf(next) == &object) {
            EXPECT_EQ(label.TextColor.a, 1.0f);
            EXPECT_EQ(label.Text, "+3");
            EXPECT_EQ(ScaleOf(next), 1.0f);
            EXPECT_EQ(Listings(object), 1u);
            return;
        }
    }
    ADD_FAILURE() << "the pool never handed the first copy out again";
}

// Every variant, sampled as it plays: where it has risen to, its size, its text and its fade.
struct TextCase {
    const char* Name;
    // Takes the service and the prefabs as arguments because the table is built at program start,
    // before a fixture has booted a game.
    std::function<Entity(WorldTextService&, const PrefabData&)> Make;
    std::string Text;  // "" keeps the template's
    // Height gained above kSpot, and the second at which it must be reached. The height is checked
    // again at 0.9 s, so the text has to stay up there.
    float Rise, RiseTime;
    // Each time must fall on a whole frame to be compared: 0.3 s is frame 18, while 0.31 s lies
    // between frames 18 and 19 and would match neither.
    std::vector<std::pair<float, float>> Scales;  // (seconds, scale)
    // The test asks only whether this is above zero and reads the alpha at frame 54, so a fade has
    // to be over by 0.9 s.
    float FadeTime;                               // 0: no fade
};

const TextCase kTextCases[] = {
    {"Plain",
     [](WorldTextService& s, const PrefabData& p) {
         return s.CreateWorldText(p.WorldUiPrefab, kSpot, kNoTurn, nullptr);
     },
     "",
     0.0f,
     0.5f,
     {{0.0f, 1.0f}, {0.5f, 1.5f}, {0.9f, 1.5f}},
     0.0f},
    {"Fade",
     [](WorldTextService& s, const PrefabData& p) {
         return s.CreateWorldTextWithFade(p.WorldUiPrefab, kSpot, kNoTurn, nullptr);
     },
     "",
     0.3f,
     0.9f,
     {{0.0f, 1.0f}, {0.9f, 1.5f}},
     0.9f},
    {"FadeAndSettings",
     [](WorldTextService& s, const PrefabData& p) {
         return s.CreateWorldTextWithFadeAndSettings(p.WorldUiPrefab, "+7", kSpot, kNoTurn, nullptr);
     },
     "+7",
     1.3f,
     0.9f,
     {{0.0f, 1.0f}, {0.9f, 1.5f}},
     0.9f},
    {"SinSize",
     [](WorldTextService& s, const PrefabData& p) {
         // The size runs as a pulse: 0 at the spawn, 1.5 at 0.3 s (frame 18), 0 again at 0.6 s
         // (frame 36). It then stays 0 although the entity lives on until its countdown ends.
         return s.CreateWorldTextWithSinSize(p.DamageWorldUiPrefab, kSpot, kNoTurn, nullptr);
     },
     "",
     0.3f,
     0.5f,
     {{0.0f, 0.0f}, {0.3f, 1.5f}, {0.6f, 0.0f}, {0.9f, 0.0f}},
     0.0f},
    {"SinSizeAndSettings",
     [](WorldTextService& s, const PrefabData& p) {
         return s.CreateWorldTextWithSinSizeAndSettings(p.DamageWorldUiPrefab, "-7", kSpot, kNoTurn, nullptr,
                                                        engine::Color(0, 0, 0, 0));
     },
     "-7",
     0.3f,
     0.5f,
     {{0.0f, 0.0f}, {0.3f, 1.5f}, {0.6f, 0.0f}, {0.9f, 0.0f}},
     0.9f},
};

TEST_F(Feedback, EveryWorldTextVariantRisesScalesAndFadesOnItsTimes) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.Name);
        Entity text = c.Make(Texts(), Prefabs());
        engine::WorldLabel& label = LabelOf(text);
        // A row without a text of its own takes what the label shows right after the spawn as its
        // reference; the same check after the loop proves that playing did not change it.
        const std::string templateText = c.Text.empty() ? label.Text : c.Text;
        const float startAlpha = label.TextColor.a;
        EXPECT_EQ(label.Text, templateText);
        EXPECT_EQ(Listings(ObjectOf(text)), 1u);
        float peak = 0.0f;
        for (int frame = 0; frame <= 54; ++frame) {
            // Frame 0 samples the text as spawned, before any time has passed.
            if (frame > 0) {
                Frames(1);
            }
            const float seconds = frame / 60.0f;
            // The peak is kept over every frame, so an overshoot between the listed times is
            // caught too.
            peak = std::max(peak, ScaleOf(text));
            for (auto [at, scale] : c.Scales) {
                // Frames lie about 0.0167 s apart, so this tolerance absorbs float rounding but
                // can match one frame at most.
                if (std::abs(at - seconds) < 1e-4f) {
                    EXPECT_NEAR(ScaleOf(text), scale, kNear) << "at " << at << " s";
                }
            }
            if (std::abs(seconds - c.RiseTime) < 1e-4f) {
                EXPECT_NEAR(PositionOf(text).y, kSpot.y + c.Rise, kNear);
            }
        }
        EXPECT_NEAR(peak, 1.5f, kNear) << "never larger than full size";
        EXPECT_NEAR(PositionOf(text).y, kSpot.y + c.Rise, kNear);
        EXPECT_NEAR(label.TextColor.a, c.FadeTime > 0 ? 0.0f : startAlpha, kNear);
        EXPECT_EQ(label.Text, templateText);
        EXPECT_TRUE(text.IsAlive());
        Frames(FramesFor(Balance().HideWorldUiTime) - 54);
        EXPECT_FALSE(text.IsAlive());
    }
}

TEST_F(Feedback, SinSizeWithTheEmptyColourKeepsTheTemplatesColour) {
    const engine::Color templateColor =
        Prefabs().DamageWorldUiPrefab->Root().GetComponentInChildren<engine::WorldLabel>()->TextColor;
    const engine::Color red{1, 0, 0, 1};
    struct Case {
        const char* Name;
        // Given goes to the service and Shown is what the label must carry. White with alpha 0 has
        // to arrive unchanged, so a zero alpha alone does not count as the empty colour.
        engine::Color Given, Shown;
    } cases[] = {{"empty colour", {0, 0, 0, 0}, templateColor},
                 {"red", red, red},
                 {"transparent white", {1, 1, 1, 0}, {1, 1, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Entity text = Texts().CreateWorldTextWithSinSizeAndSettings(Prefabs().DamageWorldUiPrefab, "-3",
                                                                    kSpot, kNoTurn, nullptr, c.Given);
        // Read before any frame runs, because this variant also fades and the alpha would no
        // longer equal the given one.
        EXPECT_EQ(LabelOf(text).TextColor, c.Shown);
        EXPECT_EQ(LabelOf(text).Text, "-3");
    }
}

// While the game stands still (time scale 0) a text neither moves nor fades, and its countdown waits.
TEST_F(Feedback, TextsStandStillWhileTheGameIsPaused) {
    Entity text =
        Texts().CreateWorldTextWithFadeAndSettings(Prefabs().WorldUiPrefab, "+12", kSpot, kNoTurn, nullptr);
    // Ten frames bring the text to the middle of its rise and fade, so the frozen values differ
    // from both the start and the end.
    Frames(10);
    const glm::vec3 at = PositionOf(text);
    const float alpha = LabelOf(text).TextColor.a;
    engine->Time().SetTimeScale(0);
    // As many frames as a whole lifetime: if the countdown ignored the time scale, the text would
    // be gone by now.
    Frames(FramesFor(Balance().HideWorldUiTime));
    EXPECT_EQ(PositionOf(text), at);
    EXPECT_EQ(LabelOf(text).TextColor.a, alpha);
    EXPECT_TRUE(text.IsAlive());
    engine->Time().SetTimeScale(1);
    Frames(FramesFor(Balance().HideWorldUiTime));
    EXPECT_FALSE(text.IsAlive());
}

TEST_F(Feedback, EffectsPlayAndReturnAfterTheirDespawnTime) {
    struct Case {
        const char* Name;
        const TemplateRef& Prefab;
        bool Timed;
        bool Pooled;
    } cases[] = {{"dust (pooled)", Prefabs().DustVfxPrefab, true, true},
                 {"explosion", Prefabs().ExplosionVfxPrefab, true, false},
                 {"upgrade without a timer", Prefabs().UpgradeVfxPrefab, false, false}};
    const float despawn = Balance().DespawnVfxTime;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Entity effect = c.Timed ? Vfx().CreateVFX(c.Prefab, kSpot, kNoTurn, nullptr)
                                : Vfx().CreateVFXWithoutDespawnTimer(c.Prefab, kSpot, kNoTurn, nullptr);
        // The object may be destroyed while the test still holds it. The Ref then tests as false,
        // where a plain reference would dangle.
        engine::Ref<engine::SceneObject> object(&ObjectOf(effect));
        EXPECT_EQ(object->GetTransform().Position(), kSpot);
        EXPECT_EQ(effect.Has<DespawnAtTimerRequest>(), c.Timed);
        EXPECT_EQ(effect.Has<Timer<DespawnTimer>>(), c.Timed);
        // Particles are counted after one frame, and a single live one in any system of the
        // hierarchy is enough.
        Frames(1);
        bool playing = false;
        for (auto* particles : object->GetComponentsInChildren<engine::ParticleSystem>()) {
            playing = playing || particles->ParticleCount() > 0;
        }
        EXPECT_TRUE(playing);

        // Together with the frame above this stops two frames short of FramesFor. With 2 s,
        // FramesFor is 121: the effect must be alive after 1 + 118 = 119 frames and, if timed,
        // gone after 121.
        Frames(FramesFor(despawn) - 3);
        EXPECT_TRUE(effect.IsAlive());
        Frames(2);
        EXPECT_EQ(effect.IsAlive(), !c.Timed);
        if (!c.Timed) {
            EXPECT_TRUE(object && object->ActiveSelf());
        } else if (c.Pooled) {
            // Must be an ASSERT, since the next line dereferences the Ref.
            ASSERT_TRUE(object);
            EXPECT_TRUE(InAPool(*object));
        } else {
            EXPECT_FALSE(object) << "destroyed";
        }
    }
}

TEST_F(Feedback, AMissingTemplateSpawnsNothing) {
    // A failed spawn still returns an Entity, so callers have to ask IsAlive to notice it.
    EXPECT_FALSE(Vfx().CreateVFX(Prefabs().InitTerrainPrefab, kSpot, kNoTurn, nullptr).IsAlive());
    EXPECT_FALSE(Texts().CreateWorldText(Prefabs().InitTerrainPrefab, kSpot, kNoTurn, nullptr).IsAlive());
}

TEST_F(Feedback, EffectsQueryListsLiveEffectsAndTexts) {
    engine::Json none = Run("get effects");
    // With nothing live the answer holds empty arrays, not null or absent keys.
    EXPECT_EQ(none["effects"], engine::Json::array());
    EXPECT_EQ(none["texts"], engine::Json::array());

    Vfx().CreateVFX(Prefabs().DustVfxPrefab, kSpot, kNoTurn, nullptr);
    Texts().CreateWorldTextWithFadeAndSettings(Prefabs().WorldUiPrefab, "+12", kSpot, kNoTurn, nullptr);
    // 30 frames are 0.5 s, hence the 0.5 taken off the time left below; the 0.02 tolerance is a
    // little over one frame. The text is then partway through its 0.9 s fade.
    Frames(30);
    engine::Json live = Run("get effects");
    ASSERT_EQ(live["effects"].size(), 1u) << live.dump();
    EXPECT_EQ(live["effects"][0]["template"], "templates/effects/dust_vfx");
    EXPECT_EQ(live["effects"][0]["position"], engine::Json::parse("[2.0, 1.0, -3.0]"));
    EXPECT_NEAR(live["effects"][0]["timeLeft"].get<float>(), Balance().DespawnVfxTime - 0.5f, 0.02f);
    ASSERT_EQ(live["texts"].size(), 1u) << live.dump();
    EXPECT_EQ(live["texts"][0]["text"], "+12");
    EXPECT_GT(live["texts"][0]["position"][1].get<float>(), kSpot.y);
    const float alpha = live["texts"][0]["alpha"].get<float>();
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);

    // The text must have gone by this point as well, so its hide time has to fit into the 30
    // frames above plus these.
    Frames(FramesFor(Balance().DespawnVfxTime));
    engine::Json gone = Run("get effects");
    EXPECT_EQ(gone["effects"], engine::Json::array());
    EXPECT_EQ(gone["texts"], engine::Json::array());
}

// The start vibration plays whatever the saved switch says; the rules' pulses only with the switch on.
TEST_F(Feedback, PulsesPlayOnlyWithTheSwitchOnButTheStartVibrationAlways) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        // Set before the reboot, and the switch reported afterwards has to match, so the value
        // must outlive the Boot below.
        Data().PlayerData->IsVibrationOn = on;
        engine->NotifyPause(true);
        Boot();
        Frames(1);
        engine::Json start = Run("get haptics");
        EXPECT_EQ(start["switch"], on);
        EXPECT_EQ(start["device"], "none");
        // The single pulse carries frame 0 although a frame has run since, which places it in the
        // boot itself.
        EXPECT_EQ(start["pulses"], engine::Json::parse(R"([{"kind":"Vibrate","frame":0,"rumbled":false}])"));

        // Fetched after Boot in each pass, so that it is the service of the game now running.
        VibrationService& vibration = *Entry().GetVibrationService();
        vibration.Vibrate(HapticTypes::LightImpact);
        Frames(1);
        // No frame follows before the query, so a pulse must be listed as soon as it is played,
        // here with frame 2.
        vibration.Vibrate(HapticTypes::MediumImpact);
        engine::Json pulses = Run("get haptics")["pulses"];
        if (on) {
            EXPECT_EQ(pulses, engine::Json::parse(R"([{"kind":"Vibrate","frame":0,"rumbled":false},
                                                       {"kind":"LightImpact","frame":1,"rumbled":false},
                                                       {"kind":"MediumImpact","frame":2,"rumbled":false}])"));
        } else {
            EXPECT_EQ(pulses.size(), 1u) << pulses.dump();
        }
    }
}

// Runs routines the way the entry point does, on a scheduler of its own.
class SchedulerRunner : public ICoroutineRunner {
public:
    // Keeps only a reference, so the scheduler must outlive the runner.
    explicit SchedulerRunner(engine::RoutineScheduler& scheduler) : _scheduler(scheduler) {}
    engine::RoutineHandle StartCoroutine(engine::Routine routine) override {
        return _scheduler.Start(std::move(routine));
    }
    void StopCoroutine(engine::RoutineHandle handle) override { _scheduler.Stop(handle); }

private:
    engine::RoutineScheduler& _scheduler;
};

struct RampCase {
    const char* Name;
    float Start, End, Time;
    // Seconds handed to the clock for each frame.
    double Frame;
    std::vector<float> Scales;  // the time scale after each frame, the first the one it starts in
};

// Started in a frame's update, the ramp sets the start value and then one value a frame while its progress
// has not passed 1; the end value is reached only when a frame lands on 1 exactly.
TEST(SlowMotion, RampsTheTimeScaleFrameByFrame) {
    // The first row gains 0.125 / 0.5 = 0.25 progress a frame, so 0.2 becomes 0.2 + 0.8 * 0.25 =
    // 0.4. The second goes 0.4, 0.8, then 1.2, which is past 1, and stays at 0.2. The third jumps
    // to 2.5 at once. Equal steps also require unscaled time: at scale 0.2 a frame would count
    // only 0.025 s.
    const RampCase cases[] = {
        {"lands on the end", 0.2f, 1.0f, 0.5f, 0.125, {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f, 1.0f}},
        {"stops short of the end", 1.0f, 0.0f, 0.5f, 0.2, {1.0f, 0.6f, 0.2f, 0.2f, 0.2f}},
        {"shorter than a frame: the start value only", 0.0f, 1.0f, 0.05f, 0.125, {0.0f, 0.0f, 0.0f}},
    };
    for (const RampCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The scheduler and the service share this clock, so it is declared first and destroyed
        // last.
        engine::Clock clock;
        engine::RoutineScheduler scheduler(&clock);
        SchedulerRunner runner(scheduler);
        SlowMotionService slowMotion(runner, clock);
        std::vector<float> scales;
        clock.BeginFrame(c.Frame);
        engine::RoutineHandle ramp = slowMotion.StartSlowMotion(c.Start, c.End, c.Time);
        // Resuming within the frame that started the ramp must not advance it: the first recorded
        // scale is the start value.
        scheduler.ResumeFrame(clock);
        scales.push_back(clock.TimeScale());
        for (size_t i = 1; i < c.Scales.size(); ++i) {
            clock.BeginFrame(c.Frame);
            scheduler.ResumeFrame(clock);
            scales.push_back(clock.TimeScale());
        }
        ASSERT_EQ(scales.size(), c.Scales.size());
        for (size_t i = 0; i < scales.size(); ++i) {
            EXPECT_NEAR(scales[i], c.Scales[i], 1e-5f) << "frame " << i;
        }
        // The routine must have ended by the last listed frame, also when the ramp never reached
        // its end value.
        EXPECT_FALSE(scheduler.IsRunning(ramp));
    }
}

// The entry point's service ramps the engine's own clock, on its own routines.
TEST_F(Feedback, SlowMotionRampsTheGamesTimeScale) {
    // The ramp lasts two frames. The start value applies within the call, before any frame, then
    // the scale gains 0.25 a frame: 0.5, 0.75, 1.0.
    Entry().GetSlowMotionService()->StartSlowMotion(0.5f, 1.0f, 2.0f / 60.0f);
    EXPECT_EQ(engine->Time().TimeScale(), 0.5f);
    Frames(1);
    EXPECT_EQ(engine->Time().TimeScale(), 0.75f);
    Frames(1);
    EXPECT_EQ(engine->Time().TimeScale(), 1.0f);
}

}  // namespace
}  // namespace game
