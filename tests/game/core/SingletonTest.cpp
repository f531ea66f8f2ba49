/*
 * Checks how per-type instances are found, cached, refused and released, for scene singletons,
 * singletons that outlive later rivals, and asset singletons. Tests create components in a local
 * scene, then compare the static accessor with the created object and read what was logged as an
 * error. Because the cached instance is static, it carries over between tests in the same process,
 * so each test has to end with its type's cache empty.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/log/Log.h"
#include "game/core/DontDestroySingleton.h"
#include "game/core/SceneSingleton.h"
#include "game/core/SingletonAsset.h"

namespace game {
namespace {

// Captures error log lines for as long as it lives: the constructor registers a memory sink and
// the destructor removes that same sink. Declaring it before the scene keeps it listening while
// the scene is torn down.
class Errors {
public:
    Errors() : _sink(std::make_shared<engine::MemoryLogSink>()) { engine::Log::AddSink(_sink); }
    ~Errors() { engine::Log::RemoveSink(_sink.get()); }
    std::vector<std::string> Lines() const {
        std::vector<engine::LogRecord> records;
        _sink->Read(0, records);
        std::vector<std::string> out;
        for (const auto& r : records) {
            // Other levels are dropped, so an informational message cannot break the exact
            // comparisons below.
            if (r.Level == engine::LogLevel::Error) {
                out.push_back(r.Text);
            }
        }
        return out;
    }

private:
    std::shared_ptr<engine::MemoryLogSink> _sink;
};

// One concrete type per test: the cached instance is per type.
class LonelyHub : public SceneSingleton<LonelyHub> {};
class CrowdedHub : public SceneSingleton<CrowdedHub> {};
class MissingHub : public SceneSingleton<MissingHub> {};
class CachedHub : public SceneSingleton<CachedHub> {};
class Keeper : public DontDestroySingleton<Keeper> {};
class Settings : public SingletonAsset<Settings> {};

TEST(SceneSingleton, TheOnlyInstanceIsCachedWhenItWakes) {
    Errors errors;
    engine::Scene scene;
    LonelyHub& hub = scene.CreateObject("Hub").AddComponent<LonelyHub>();
    EXPECT_TRUE(LonelyHub::IsInstanceExist());
    EXPECT_EQ(LonelyHub::Instance(scene), &hub);
    EXPECT_TRUE(errors.Lines().empty());
}

TEST(SceneSingleton, SeveralInstancesAreAnError) {
    engine::Scene scene;
    {
        Errors errors;
        // Both wake in turn: the first finds only itself and is cached, so the second removes itself.
        scene.CreateObject("A").AddComponent<CrowdedHub>();
        scene.CreateObject("B").AddComponent<CrowdedHub>();
        scene.FlushDestroyed();
        EXPECT_EQ(scene.FindObjectsOfType<CrowdedHub>().size(), 1u);
        EXPECT_TRUE(errors.Lines().empty());
    }
    // Two in the scene before any is cached: the search refuses to choose.
    engine::Scene other;
    engine::SceneObject& holder = other.CreateObject("Holder");
    // An inactive holder keeps both components from waking, so neither caches itself and neither
    // removes the other. The later lookup then has to search and finds two.
    holder.SetActive(false);
    holder.AddComponent<MissingHub>();
    holder.AddComponent<MissingHub>();
    Errors errors;
    EXPECT_EQ(MissingHub::Instance(other), nullptr);
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{"На сцене больше одного экземпляра MissingHub"});
}

TEST(SceneSingleton, NoInstanceIsAnError) {
    engine::Scene scene;
    Errors errors;
    // This relies on an empty cache. The other test that uses CachedHub destroys its instance
    // before ending, so the two can run in either order.
    EXPECT_EQ(CachedHub::Instance(scene), nullptr);
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{"Нет ни одного экземпляра CachedHub на сцене!"});
}

TEST(SceneSingleton, TheCacheEmptiesWhenTheInstanceIsDestroyed) {
    engine::Scene scene;
    engine::SceneObject& object = scene.CreateObject("Hub");
    object.AddComponent<CachedHub>();
    ASSERT_TRUE(CachedHub::IsInstanceExist());
    scene.Destroy(object);
    scene.FlushDestroyed();
    EXPECT_FALSE(CachedHub::IsInstanceExist());
}

TEST(DontDestroySingleton, TheFirstInstanceSurvivesLaterOnes) {
    engine::Scene scene;
    Keeper& first = scene.CreateObject("First").AddComponent<Keeper>();
    engine::SceneObject& second = scene.CreateObject("Second");
    second.AddComponent<Keeper>();
    scene.FlushDestroyed();
    EXPECT_EQ(Keeper::Instance(), &first);
    // The rejected duplicate takes its whole scene object with it, not just the component.
    EXPECT_EQ(scene.Find("Second"), nullptr);

    scene.Destroy(first.GetObject());
    scene.FlushDestroyed();
    EXPECT_EQ(Keeper::Instance(), nullptr);
    // Destroying the holder emptied the slot, so a later component can claim it.
    Keeper& next = scene.CreateObject("Next").AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), &next);
}

TEST(SingletonAsset, CreateInstanceFillsTheSlot) {
    EXPECT_EQ(Settings::Instance, nullptr);
    {
        Settings settings;
        // CreateInstance publishes the object, and the end of the scope clears the slot, leaving
        // no dangling pointer.
        settings.CreateInstance();
        EXPECT_EQ(Settings::Instance, &settings);
    }
    EXPECT_EQ(Settings::Instance, nullptr);
}

}  // namespace
}  // namespace game
