// Loads the content/ folder that ships with the game and checks what the rules rely on, so bad content fails
// the build's tests instead of a play session.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "DataTestContent.h"
#include "engine/physics/Physics.h"
#include "engine/render/BuiltinAssets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/MonoEntity.h"
#include "game/core/MonoProviders.h"
#include "game/core/Utility.h"
#include "game/data/AudioData.h"
#include "game/data/Sounds.h"
#include "game/digging/SensorDetector.h"
#include "game/ui/art/GameSprites.h"
#include "support/ShippedContent.h"

namespace game {
namespace {

using testing::LogCatcher;
using testing::TempDataFolder;

template <class T>
T& OnlyAsset(engine::Assets& db) {
    std::vector<T*> all = db.All<T>();
    if (all.size() != 1) {
        throw std::runtime_error("expected one " + engine::ContentTypeName(typeid(T)) + " asset, found " +
                                 std::to_string(all.size()));
    }
    return *all.front();
}

std::string LastSegment(const std::string& id) {
    return id.substr(id.find_last_of('/') + 1);
}

class ShippedContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_db = new engine::Assets();
        engine::AddBuiltinRenderAssets(*s_db);  // the scenes name the built-in meshes, as in a real start
        // The sounds the build generates come first, as the engine loads them.
        // A content error fails every test with its message instead of skipping them.
        try {
            s_db->LoadFolder(engine::testing_support::ShippedContentFolder());
        } catch (const std::exception& e) {
            s_loadError = e.what();
        }
    }
    static void TearDownTestSuite() {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(s_loadError, "");
        engine::SceneObject& object = _scene.CreateObject("SharedData");
        _hub = &object.AddComponent<SharedData>();
        StaticData& s = OnlyAsset<StaticData>(*s_db);
        BalanceData& b = OnlyAsset<BalanceData>(*s_db);
        PlayerData& p = OnlyAsset<PlayerData>(*s_db);
        _hub->StaticData = engine::AssetRef<StaticData>(s.Id(), &s);
        _hub->BalanceData = engine::AssetRef<BalanceData>(b.Id(), &b);
        _hub->PlayerData = engine::AssetRef<PlayerData>(p.Id(), &p);
        _hub->ManualStart();
    }
    StaticData& Static() { return *_hub->StaticData; }
    PlayerData& Player() { return *_hub->PlayerData; }

    inline static engine::Assets* s_db = nullptr;
    inline static std::string s_loadError;
    TempDataFolder _folder;
    LogCatcher _log;
    engine::Scene _scene;
    SharedData* _hub = nullptr;
};

TEST_F(ShippedContent, StartsWithoutErrors) {
    EXPECT_TRUE(_log.Lines(engine::LogLevel::Error).empty());
    EXPECT_EQ(&OnlyAsset<ShovelData>(*s_db), Static().ShovelData.Get());
    EXPECT_NO_THROW(OnlyAsset<AudioData>(*s_db));
    EXPECT_NO_THROW(OnlyAsset<IdleRewardsData>(*s_db));
}

TEST_F(ShippedContent, LevelsAreComplete) {
    const StaticData& s = Static();
    ASSERT_GE(s.Levels.size(), 3u);
    std::set<const ItemData*> known;
    for (const auto& item : s.AllItems) {
        known.insert(item.Get());
    }
    for (const auto& level : s.Levels) {
        SCOPED_TRACE(level.Id());
        ASSERT_TRUE(level);
        ASSERT_TRUE(level->Prefab);
        EXPECT_TRUE(level->Prefab.Id().starts_with("templates/levels/"));
        EXPECT_NO_THROW(level->Prefab->Root());
        EXPECT_GE(level->TimeInSec, 60);
        EXPECT_LE(level->TimeInSec, 120);
        EXPECT_GT(level->RewardCoins, 0);
        ASSERT_FALSE(level->NeededItems.empty());
        for (const ItemAmount& needed : level->NeededItems) {
            EXPECT_TRUE(known.count(needed.ItemData.Get())) << needed.ItemData.Id();
            EXPECT_GT(needed.Amount, 0);
        }
        for (const auto& [type, count] : level->RewardBoosters) {
            EXPECT_TRUE(s.BoosterByType.ContainsKey(type));
            EXPECT_GT(count, 0);
        }
    }
    EXPECT_EQ(s.AlwaysLoadWorldId, -1);
}

TEST_F(ShippedContent, ItemsCoverEveryGroup) {
    const StaticData& s = Static();
    for (ItemsGroupType group : {ItemsGroupType::Small, ItemsGroupType::Medium, ItemsGroupType::Big}) {
        ASSERT_TRUE(s.ItemsByGroup.ContainsKey(group)) << static_cast<int>(group);
        EXPECT_FALSE(s.ItemsByGroup.At(group).empty());
    }
    for (const auto& item : s.AllItems) {
        SCOPED_TRACE(item.Id());
        std::string name = LastSegment(item.Id());
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(item->Id, name);
        ASSERT_TRUE(item->Prefab);
        EXPECT_NO_THROW(item->Prefab->Root());
        EXPECT_GT(item->Points, 0);
        EXPECT_FALSE(item->ItemName.empty());
    }
    EXPECT_TRUE(s.TutorialItemData);
}

// The box around the vertices of every mesh at or below an object, in the template's space.
engine::Bounds ModelBounds(const engine::SceneObject& root) {
    engine::Bounds box;
    for (const engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (const engine::Mesh* mesh = r->GetMesh()) {
            const glm::mat4& toWorld = r->GetTransform().LocalToWorldMatrix();
            for (const glm::vec3& p : mesh->Data().Positions) {
                box.Encapsulate(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
            }
        }
    }
    return box;
}

// No collider of a buried object may stop the uncovering probe, a ray down through the ground layers.
void ExpectNoColliderOnTheGroundLayers(const engine::SceneObject& root, const StaticData& s) {
    for (const engine::Collider* c : root.GetComponentsInChildren<engine::Collider>()) {
        int layer = c->GetObject().Layer();
        EXPECT_TRUE(c->IsTrigger || (!s.GroundMask.Contains(layer) && !s.UndergroundMask.Contains(layer)))
            << c->GetObject().Path() << " blocks the uncovering probe";
    }
}

TEST_F(ShippedContent, ItemsAreReadyToBeDugOutAndScanned) {
    const StaticData& s = Static();
    ASSERT_GE(s.AllItems.size(), 15u);
    const int itemsLayer = s_db->Layers().NameToLayer("Items");
    std::vector<std::string> sprites = GameSprites().Ids();
    std::set<std::string> rootNames;
    // Largest extent of the model per group, metres: small finds fit in a hand, big ones need both arms.
    const std::map<ItemsGroupType, std::pair<float, float>> sizes = {{ItemsGroupType::Small, {0.35f, 0.8f}},
                                                                     {ItemsGroupType::Medium, {0.5f, 1.0f}},
                                                                     {ItemsGroupType::Big, {0.85f, 1.3f}}};
    std::map<ItemsGroupType, std::pair<int, int>> points;  // least and most per group
    int lastOpenLevel = 0;
    for (const auto& item : s.AllItems) {
        SCOPED_TRACE(item.Id());
        ASSERT_TRUE(item->Prefab);
        const engine::SceneObject& root = item->Prefab->Root();
        EXPECT_TRUE(rootNames.insert(root.Name()).second) << "two items named " << root.Name();
        EXPECT_EQ(root.Layer(), itemsLayer);
        EXPECT_NE(std::find(sprites.begin(), sprites.end(), item->ItemSprite), sprites.end())
            << "no icon " << item->ItemSprite;
        ASSERT_TRUE(sizes.count(item->Group)) << static_cast<int>(item->Group);
        EXPECT_GE(item->OpenLevel, 0);
        EXPECT_LT(item->OpenLevel, static_cast<int>(s.Levels.size()) + 1);
        lastOpenLevel = std::max(lastOpenLevel, item->OpenLevel);
        auto& [least, most] = points.try_emplace(item->Group, item->Points, item->Points).first->second;
        least = std::min(least, item->Points);
        most = std::max(most, item->Points);

        EXPECT_NE(root.GetComponent<MonoEntity>(), nullptr);
        EXPECT_NE(root.GetComponent<GameObjectMonoProvider>(), nullptr);
        const auto* provider = root.GetComponent<ItemMonoProvider>();
        ASSERT_NE(provider, nullptr);
        const ItemProvider& value = provider->Value;
        ASSERT_EQ(value.CornerPoints.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            ASSERT_TRUE(value.CornerPoints[i]) << i;
            EXPECT_EQ(value.CornerPoints[i]->GetObject().Name(), "Point " + std::to_string(i + 1));
            EXPECT_EQ(value.CornerPoints[i]->Parent(), &root.GetTransform());
        }
        const engine::Outline* outline = root.GetComponent<engine::Outline>();
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(value.Outline.Get(), outline);
        EXPECT_FALSE(outline->Enabled()) << "the scanner switches the outline on";
        EXPECT_TRUE(outline->IncludeChildren);
        EXPECT_GT(outline->Width, 0);

        engine::Bounds box = ModelBounds(root);
        ASSERT_TRUE(box.Valid);
        glm::vec3 size = box.Max - box.Min;
        float extent = std::max({size.x, size.y, size.z});
        EXPECT_GE(extent, sizes.at(item->Group).first);
        EXPECT_LE(extent, sizes.at(item->Group).second);
        ExpectNoColliderOnTheGroundLayers(root, s);
    }
    EXPECT_GE(lastOpenLevel, static_cast<int>(s.Levels.size()) - 1) << "the last levels open no new kind";
    EXPECT_LT(points[ItemsGroupType::Small].second, points[ItemsGroupType::Medium].first);
    EXPECT_LT(points[ItemsGroupType::Medium].second, points[ItemsGroupType::Big].first);
}

TEST_F(ShippedContent, DecorPiecesWaitKinematicAndPopOut) {
    const StaticData& s = Static();
    int pieces = 0;
    for (const engine::Template* t : s_db->All<engine::Template>()) {
        if (!t->Id().starts_with("templates/decor/")) {
            continue;
        }
        SCOPED_TRACE(t->Id());
        ++pieces;
        const engine::SceneObject& root = t->Root();
        EXPECT_NE(root.GetComponent<MonoEntity>(), nullptr);
        EXPECT_NE(root.GetComponent<GameObjectMonoProvider>(), nullptr);
        EXPECT_NE(root.GetComponent<DecorMonoProvider>(), nullptr);
        const engine::Rigidbody* body = root.GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->IsKinematic) << "it waits in the ground until dug out";
        EXPECT_TRUE(body->UseGravity);
        // Dug out, it is pushed by 200 N for one 0.02 s step: light enough to rise half a metre at least.
        float speed = 200.0f * 0.02f / body->Mass;
        EXPECT_GE(speed * speed / (2 * 9.81f), 0.5f) << "too heavy to pop out";
        std::vector<engine::Collider*> colliders = root.GetComponentsInChildren<engine::Collider>();
        ASSERT_FALSE(colliders.empty());
        EXPECT_TRUE(std::any_of(colliders.begin(), colliders.end(), [](auto* c) { return !c->IsTrigger; }));
        ExpectNoColliderOnTheGroundLayers(root, s);
        engine::Bounds box = ModelBounds(root);
        ASSERT_TRUE(box.Valid);
        EXPECT_LE(glm::length(box.Max - box.Min), 1.2f) << "decor stays small beside the items";
    }
    EXPECT_GE(pieces, 3);
}

TEST_F(ShippedContent, BoostersAreNumberedByPosition) {
    const StaticData& s = Static();
    ASSERT_EQ(s.Boosters.size(), 4u);
    for (size_t i = 0; i < s.Boosters.size(); ++i) {
        EXPECT_TRUE(s.BoosterByType.ContainsKey(static_cast<BoosterType>(i))) << i;
        EXPECT_GT(s.Boosters[i]->Value, 0);
        EXPECT_FALSE(s.Boosters[i]->BoosterName.empty());
    }
    for (BoosterType timed : {BoosterType::BigShovel, BoosterType::SpeedUp}) {
        EXPECT_GT(s.BoosterByType.At(timed)->WorkingTime, 0);
    }
}

TEST_F(ShippedContent, EveryUpgradeTheGameAsksForHasALevel) {
    const StaticData& s = Static();
    ASSERT_FALSE(s.AllUpgrades.empty());
    for (const auto& upgrade : s.AllUpgrades) {
        EXPECT_TRUE(Player().UpgradesLevel.ContainsKey(upgrade->UpgradeType)) << upgrade.Id();
        EXPECT_GT(upgrade->MaxLevel, 0);
    }
    ASSERT_FALSE(s.Missions.empty());
    for (const auto& mission : s.Missions) {
        SCOPED_TRACE(mission.Id());
        EXPECT_TRUE(Player().UpgradesLevel.ContainsKey(mission->RewardCarUpgrade));
        EXPECT_TRUE(s.AllUpgradeDataByUpgradeType.ContainsKey(mission->RewardCarUpgrade));
        ASSERT_FALSE(mission->Tasks.empty());
        for (const TaskData& task : mission->Tasks) {
            EXPECT_GT(task.GoalValue, 0);
        }
    }
}

TEST_F(ShippedContent, AFirstUpgradeIsReachableInAFewLevels) {
    const StaticData& s = Static();
    double earned = _hub->BalanceData->StartMoney;
    for (size_t i = 0; i < 3 && i < s.Levels.size(); ++i) {
        earned += s.Levels[i]->RewardCoins;
    }
    double cheapest = 1e300;
    for (const auto& upgrade : s.AllUpgrades) {
        cheapest = std::min(cheapest, static_cast<double>(upgrade->Price.GetValueByLevel(0)));
    }
    EXPECT_LE(cheapest, earned);
    EXPECT_GT(cheapest, _hub->BalanceData->StartMoney);
}

TEST_F(ShippedContent, TutorialChainsMovementIntoDigIt) {
    const auto& steps = Static().TutorDependenceByStep;
    // The player's tutorial flags are keyed 0 .. n-1 by this table, so it lists every step in order.
    int expected = 0;
    for (const auto& [step, chained] : steps) {
        EXPECT_EQ(static_cast<int>(step), expected++);
    }
    EXPECT_EQ(steps.Count(), 4u);
    EXPECT_TRUE(steps.At(TutorialStep::Movement));
    EXPECT_TRUE(steps.At(TutorialStep::DigIt));
    EXPECT_FALSE(steps.At(TutorialStep::Booster));
    EXPECT_TRUE(Player().TutrorialStates.ContainsKey(TutorialStep::Booster));
}

TEST_F(ShippedContent, IdleTableCoversTheStartLevel) {
    const auto& rewards = Static().IdleRewardsData->Rewards;
    ASSERT_GT(rewards.size(), static_cast<size_t>(Player().IdleRewardLevel));
    for (size_t i = 1; i < rewards.size(); ++i) {
        EXPECT_GE(rewards[i].MoneyPerMinute, rewards[i - 1].MoneyPerMinute);
        EXPECT_GT(rewards[i].MaxMinutes, 0);
    }
}

TEST_F(ShippedContent, ShovelAndLayersAreSet) {
    const StaticData& s = Static();
    const ShovelData& shovel = *s.ShovelData;
    EXPECT_TRUE(shovel.Prefab);
    EXPECT_GT(shovel.ShovelMaxLevel, 0);
    EXPECT_GT(shovel.ShovelSize.y, shovel.ShovelSize.x);
    EXPECT_GT(shovel.LevelMultiCoef, 1);
    EXPECT_GT(shovel.DigInterval, 0);
    // The wind lines belong to the speed-up booster: they wait, still, until it starts them.
    const auto* provider = shovel.Prefab->Root().GetComponent<ShovelMonoProvider>();
    ASSERT_NE(provider, nullptr);
    ASSERT_TRUE(provider->Value.WindlinesVfx);
    EXPECT_FALSE(provider->Value.WindlinesVfx->PlayOnAwake);
    // The scanner's sensor sits on the shovel with the reveal's material.
    ASSERT_TRUE(provider->Value.SensorDetector);
    ASSERT_TRUE(provider->Value.SensorDetector->_sensorMaterial);
    EXPECT_EQ(provider->Value.SensorDetector->_sensorMaterial->ShaderName(), "scan_reveal");
    EXPECT_GT(provider->Value.SensorDetector->_maxDistance, 0);
    EXPECT_GT(provider->Value.SensorDetector->_speed, 0);

    const engine::LayerTable& layers = s_db->Layers();
    for (const char* name : {"Default", "Player", "Ground", "Underground", "Items", "Decor", "UI"}) {
        EXPECT_GE(layers.NameToLayer(name), 0) << name;
    }
    EXPECT_EQ(s.GetPlayerLayer(), layers.NameToLayer("Player"));
    EXPECT_EQ(s.GetGroundLayer(), layers.NameToLayer("Ground"));
    EXPECT_NE(s.UndergroundMask.Value, 0u);
}

TEST_F(ShippedContent, EverySoundNameHasASound) {
    const AudioData& audio = OnlyAsset<AudioData>(*s_db);
    std::set<std::string> names;
    for (const auto* list :
         {&audio.sounds, &audio.soundtrackSounds, &audio.uiSounds, &audio.shootingLevelSounds}) {
        for (const Sound& sound : *list) {
            EXPECT_TRUE(names.insert(sound.name).second) << "two sounds named " << sound.name;
            EXPECT_TRUE(sound.clip) << sound.name;
        }
    }
    for (std::string_view name :
         {Sounds::MusicGameplaySound, Sounds::MusicMenuSound, Sounds::UiClickSound, Sounds::ExplosionSound,
          Sounds::DigSound, Sounds::DugSound, Sounds::PowerUpSound, Sounds::DisablePowerUpSound,
          Sounds::LevelCompleteSound, Sounds::LevelFailedSound, Sounds::ScanSound, Sounds::BuffSound}) {
        EXPECT_TRUE(names.count(std::string(name))) << name;
    }
    EXPECT_TRUE(audio.stackSound.clip);
}

TEST_F(ShippedContent, EffectTemplatesAreSet) {
    const PrefabData& prefabs = Static().PrefabData;
    for (const TemplateRef* t : {&prefabs.EmptyPrefab, &prefabs.UpgradeVfxPrefab,
                                 &prefabs.SpeedUpUpgradeVfxPrefab, &prefabs.ExplosionVfxPrefab,
                                 &prefabs.DustVfxPrefab, &prefabs.DropItemUiPrefab, &prefabs.WorldUiPrefab}) {
        EXPECT_TRUE(*t);
    }
}

}  // namespace
}  // namespace game
