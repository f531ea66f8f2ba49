// Loads the content/ folder that ships with the game and checks what the rules rely on, so bad content fails
// the build's tests instead of a play session.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "DataTestContent.h"
#include "engine/physics/Physics.h"
#include "engine/render/BuiltinAssets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/terrain/AuthoredGround.h"
#include "engine/terrain/Terrain.h"
#include "game/core/MonoEntitiesContainer.h"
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

// Fails on a missing asset as well as on a second one, since the shared data needs exactly one of
// its kind. It throws because the ASSERT macros work only in functions returning void. The
// reference points into the asset store and is valid as long as that is.
template <class T>
T& OnlyAsset(engine::Assets& db) {
    std::vector<T*> all = db.All<T>();
    if (all.size() != 1) {
        throw std::runtime_error("expected one " + engine::ContentTypeName(typeid(T)) + " asset, found " +
                                 std::to_string(all.size()));
    }
    return *all.front();
}

// "templates/levels/level_1" gives "level_1". Without a slash find_last_of returns npos, adding 1
// wraps to 0, and the whole id comes back.
std::string LastSegment(const std::string& id) {
    return id.substr(id.find_last_of('/') + 1);
}

// The content is loaded once for the whole suite, while scene, hub, folder and log are new for
// each test. SetUp runs ManualStart on the same asset objects again and again, so a test must not
// change an asset that later tests read.
class ShippedContent : public ::testing::Test {
protected:
    // googletest runs this once before the first test of the suite. An ASSERT failing here would
    // not give each test its own message, so a load error is stored and checked in SetUp.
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
        // A failed ASSERT in SetUp fails the test and skips its body, so no test goes on to use
        // half-loaded content.
        ASSERT_EQ(s_loadError, "");
        engine::SceneObject& object = _scene.CreateObject("SharedData");
        _hub = &object.AddComponent<SharedData>();
        StaticData& s = OnlyAsset<StaticData>(*s_db);
        BalanceData& b = OnlyAsset<BalanceData>(*s_db);
        PlayerData& p = OnlyAsset<PlayerData>(*s_db);
        // The references are filled by hand because no scene file is loaded here. They must be set
        // before ManualStart, which works on the data behind them. Each carries the asset's id
        // besides the pointer, and tests print that id in their messages.
        _hub->StaticData = engine::AssetRef<StaticData>(s.Id(), &s);
        _hub->BalanceData = engine::AssetRef<BalanceData>(b.Id(), &b);
        _hub->PlayerData = engine::AssetRef<PlayerData>(p.Id(), &p);
        _hub->ManualStart();
    }
    StaticData& Static() { return *_hub->StaticData; }
    PlayerData& Player() { return *_hub->PlayerData; }

    // Static because the suite's set-up runs before any fixture object exists. Created in
    // SetUpTestSuite and deleted in TearDownTestSuite.
    inline static engine::Assets* s_db = nullptr;
    inline static std::string s_loadError;
    // Members are destroyed in reverse order: the scene with its hub goes first, while the log
    // catcher and the save folder are still there.
    TempDataFolder _folder;
    LogCatcher _log;
    engine::Scene _scene;
    // Owned by the scene's object, so it is not deleted here.
    SharedData* _hub = nullptr;
};

// The log catcher is made after the suite has loaded the content, so this covers the lines of the
// hub's start; a load error fails in SetUp instead.
TEST_F(ShippedContent, StartsWithoutErrors) {
    EXPECT_TRUE(_log.Lines(engine::LogLevel::Error).empty());
    // Compares addresses: the static data must refer to the very shovel asset in the store.
    EXPECT_EQ(&OnlyAsset<ShovelData>(*s_db), Static().ShovelData.Get());
    EXPECT_NO_THROW(OnlyAsset<AudioData>(*s_db));
    EXPECT_NO_THROW(OnlyAsset<IdleRewardsData>(*s_db));
}

TEST_F(ShippedContent, LevelsAreComplete) {
    const StaticData& s = Static();
    ASSERT_GE(s.Levels.size(), 3u);
    // Holds addresses, so a needed item counts as known only if it is the same asset that AllItems
    // lists, not one that looks alike.
    std::set<const ItemData*> known;
    for (const auto& item : s.AllItems) {
        known.insert(item.Get());
    }
    for (const auto& level : s.Levels) {
        SCOPED_TRACE(level.Id());
        // The id is read from the reference before this check, so a reference that leads nowhere
        // is still named in the failure.
        ASSERT_TRUE(level);
        ASSERT_TRUE(level->Prefab);
        EXPECT_TRUE(level->Prefab.Id().starts_with("templates/levels/"));
        EXPECT_NO_THROW(level->Prefab->Root());
        // Both ends are allowed: a level lasts from 60 to 120 seconds.
        EXPECT_GE(level->TimeInSec, 60);
        EXPECT_LE(level->TimeInSec, 120);
        EXPECT_GT(level->RewardCoins, 0);
        ASSERT_FALSE(level->NeededItems.empty());
        for (const ItemAmount& needed : level->NeededItems) {
            EXPECT_TRUE(known.count(needed.ItemData.Get())) << needed.ItemData.Id();
            EXPECT_GT(needed.Amount, 0);
        }
        // A reward of a type missing from BoosterByType could not be looked up when it is handed
        // out.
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
        // Stops the test before At is asked for a group that is not there.
        ASSERT_TRUE(s.ItemsByGroup.ContainsKey(group)) << static_cast<int>(group);
        EXPECT_FALSE(s.ItemsByGroup.At(group).empty());
    }
    for (const auto& item : s.AllItems) {
        SCOPED_TRACE(item.Id());
        std::string name = LastSegment(item.Id());
        // The cast to unsigned char in the lambda matters because tolower is undefined for
        // negative char values.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // The item's own Id is its asset id's last segment in lower case, so an id ending in
        // "/Coin" asks for "coin". Renaming an asset means changing this field with it.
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
    // The box starts out not valid and becomes so with its first vertex, so a model without meshes
    // can be told from a flat one.
    engine::Bounds box;
    for (const engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        // Renderers without a mesh add nothing to the box.
        if (const engine::Mesh* mesh = r->GetMesh()) {
            // A level's or item's root is the top of its template, so the result is in template
            // space. For a piece placed inside a level the same matrix gives the level's space,
            // which is why the tests below add a find's position to its box but compare a buried
            // decor piece's box directly.
            const glm::mat4& toWorld = r->GetTransform().LocalToWorldMatrix();
            for (const glm::vec3& p : mesh->Data().Positions) {
                // Every vertex is transformed, not just the corners of the mesh's own box, so a
                // rotated part does not make the result too large.
                box.Encapsulate(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
            }
        }
    }
    return box;
}

// No collider of a buried object may stop the uncovering probe, a ray down through the ground layers.
void ExpectNoColliderOnTheGroundLayers(const engine::SceneObject& root, const StaticData& s) {
    // Children are searched too, since a child may sit on another layer than its root.
    for (const engine::Collider* c : root.GetComponentsInChildren<engine::Collider>()) {
        int layer = c->GetObject().Layer();
        // Triggers are let through; a solid collider must lie outside both masks.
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
    // Filled while the items are walked and compared between groups after the loop.
    std::map<ItemsGroupType, std::pair<int, int>> points;  // least and most per group
    int lastOpenLevel = 0;
    for (const auto& item : s.AllItems) {
        SCOPED_TRACE(item.Id());
        ASSERT_TRUE(item->Prefab);
        const engine::SceneObject& root = item->Prefab->Root();
        // insert reports whether the name was new, so the second item of a name fails here.
        EXPECT_TRUE(rootNames.insert(root.Name()).second) << "two items named " << root.Name();
        EXPECT_EQ(root.Layer(), itemsLayer);
        EXPECT_NE(std::find(sprites.begin(), sprites.end(), item->ItemSprite), sprites.end())
            << "no icon " << item->ItemSprite;
        ASSERT_TRUE(sizes.count(item->Group)) << static_cast<int>(item->Group);
        EXPECT_GE(item->OpenLevel, 0);
        // With 12 levels the value may go up to 12, one more than the last index.
        EXPECT_LT(item->OpenLevel, static_cast<int>(s.Levels.size()) + 1);
        lastOpenLevel = std::max(lastOpenLevel, item->OpenLevel);
        // try_emplace starts both numbers at the first item's points and afterwards returns the
        // stored pair. A default pair of zeros would hold the least at 0. The bindings refer into
        // the map, so the two lines below update it.
        auto& [least, most] = points.try_emplace(item->Group, item->Points, item->Points).first->second;
        least = std::min(least, item->Points);
        most = std::max(most, item->Points);

        EXPECT_NE(root.GetComponent<MonoEntity>(), nullptr);
        EXPECT_NE(root.GetComponent<GameObjectMonoProvider>(), nullptr);
        const auto* provider = root.GetComponent<ItemMonoProvider>();
        ASSERT_NE(provider, nullptr);
        const ItemProvider& value = provider->Value;
        // An ASSERT, because the loop below indexes four points. They must be direct children of
        // the root, named "Point 1" to "Point 4" in list order.
        ASSERT_EQ(value.CornerPoints.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            ASSERT_TRUE(value.CornerPoints[i]) << i;
            EXPECT_EQ(value.CornerPoints[i]->GetObject().Name(), "Point " + std::to_string(i + 1));
            EXPECT_EQ(value.CornerPoints[i]->Parent(), &root.GetTransform());
        }
        const engine::Outline* outline = root.GetComponent<engine::Outline>();
        ASSERT_NE(outline, nullptr);
        // The provider must point at the outline on this root, or switching it through the
        // provider would light up something else.
        EXPECT_EQ(value.Outline.Get(), outline);
        EXPECT_FALSE(outline->Enabled()) << "the scanner switches the outline on";
        EXPECT_TRUE(outline->IncludeChildren);
        EXPECT_GT(outline->Width, 0);

        engine::Bounds box = ModelBounds(root);
        ASSERT_TRUE(box.Valid);
        glm::vec3 size = box.Max - box.Min;
        // The longest side of the box along the axes. The allowed ranges of the groups overlap, so
        // 0.6 m may be small or medium; the size alone does not settle the group.
        float extent = std::max({size.x, size.y, size.z});
        EXPECT_GE(extent, sizes.at(item->Group).first);
        EXPECT_LE(extent, sizes.at(item->Group).second);
        ExpectNoColliderOnTheGroundLayers(root, s);
    }
    // With 12 levels some item must open at 11 or later.
    EXPECT_GE(lastOpenLevel, static_cast<int>(s.Levels.size()) - 1) << "the last levels open no new kind";
    // The groups may not share a point value: the dearest small item pays less than the cheapest
    // medium one, and the same holds between medium and big. ItemsCoverEveryGroup sees to it that
    // no group is missing, which here would read as zeros.
    EXPECT_LT(points[ItemsGroupType::Small].second, points[ItemsGroupType::Medium].first);
    EXPECT_LT(points[ItemsGroupType::Medium].second, points[ItemsGroupType::Big].first);
}

// Every shipped level in play order. A new level gets a row here, so it is checked like the others.
constexpr const char* kLevelTemplates[] = {
    "templates/levels/level_1",  "templates/levels/level_2",  "templates/levels/level_3",
    "templates/levels/level_4",  "templates/levels/level_5",  "templates/levels/level_6",
    "templates/levels/level_7",  "templates/levels/level_8",  "templates/levels/level_9",
    "templates/levels/level_10", "templates/levels/level_11", "templates/levels/level_12",
};
// The set-up runs one stroke a frame under the loading cover; more than this keeps the player waiting.
constexpr size_t kMaxSetupStrokes = 58;
// The most different kinds of find one level may ask for.
constexpr size_t kMaxNeededKinds = 4;
// The shovel starts at the level's origin and needs soil under it to dig.
constexpr float kLeastSoilAtTheStart = 0.5f;
// The shovel stops short of the soil's edge (it looks ahead for ground), so a find needs room to drive round.
constexpr float kLeastRoomAtTheEdge = 1.5f;
// The set-up's trench brush per unit of a trench point's scale.
constexpr float kTrenchSizePerScale = 0.62f;

// The authored ground of a level's terrain: the surface height (world y) over any point of its footprint.
class AuthoredSurface {
public:
    // The ground is built from the description, so _desc has to stay declared before _ground:
    // members are initialised in the order of their declaration.
    explicit AuthoredSurface(const engine::terrain::Terrain& terrain)
        : _desc(terrain.Describe()), _ground(_desc, VoxelsUp(_desc)) {}

    // Looks from above: x and z count and the height is ignored. The margin pulls in all four
    // sides, so with 1.5 a point 1 m inside the edge is not covered. The edge itself counts as
    // inside.
    bool Covers(glm::vec3 p, float margin = 0) const {
        return p.x >= _desc.Origin.x + margin && p.x <= _desc.Origin.x + _desc.ExtentX - margin &&
               p.z >= _desc.Origin.z + margin && p.z <= _desc.Origin.z + _desc.ExtentZ - margin;
    }
    // Takes the nearest column and does not blend between neighbours: at a voxel size of 0.1, a
    // point 0.26 from the origin reads column 3. Column heights are in voxels above the terrain's
    // origin. Meant for points that Covers accepts.
    float HeightAt(glm::vec3 p) const {
        const float vs = _desc.VoxelSize;
        const auto column = _ground.At(static_cast<int>(std::lround((p.x - _desc.Origin.x) / vs)),
                                       static_cast<int>(std::lround((p.z - _desc.Origin.z) / vs)));
        return _desc.Origin.y + column.Height * vs;
    }

private:
    static int VoxelsUp(const engine::terrain::TerrainDesc& d) {
        // The small amount taken off absorbs float error. A depth of 3 at a voxel size of 0.1 may
        // divide to slightly over 30, and without it ceil would add a 31st voxel.
        const int voxels = static_cast<int>(std::ceil(d.Depth / d.VoxelSize - 1e-3f));
        // Integer division rounds up to whole chunks: 30 voxels in chunks of 16 give (30 + 15) /
        // 16 = 2 chunks, so 32.
        return (voxels + d.ChunkSize - 1) / d.ChunkSize * d.ChunkSize;
    }
    engine::terrain::TerrainDesc _desc;
    engine::terrain::AuthoredGround _ground;
};

// The top of the floor the shovel drives on: the Underground box under the soil.
float FloorTop(const engine::SceneObject& root, int undergroundLayer) {
    // The first box on that layer decides, so a level should have one such floor.
    for (const engine::BoxCollider* box : root.GetComponentsInChildren<engine::BoxCollider>()) {
        if (box->GetObject().Layer() == undergroundLayer) {
            const engine::Transform& t = box->GetTransform();
            // Half the height is scaled to the level's size: a box 2 high at scale 0.5 reaches 0.5
            // above its centre. Rotation is not taken into account, so the floor must lie level.
            return t.Position().y + box->Center.y + 0.5f * box->Size.y * t.LocalScale().y;
        }
    }
    // No floor gives NAN. Comparisons with it are false, so even a test that does not ask for it
    // by isnan fails at its height checks.
    return NAN;
}

// Leaves the height out, so a deep find does not seem farther away than it is for the shovel
// driving above: (0, 5, 0) and (3, -1, 4) are 5 apart.
float FlatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

TEST_F(ShippedContent, EveryLevelIsSetUpQuicklyOverSoftGroundWithItsFindsUnderTheSoil) {
    const StaticData& s = Static();
    // An ASSERT, since the loop uses one index for both the table and the levels.
    ASSERT_EQ(s.Levels.size(), std::size(kLevelTemplates)) << "every level has a row in the table";
    const int underground = s_db->Layers().NameToLayer("Underground");
    const std::vector<std::string> sprites = GameSprites().Ids();
    for (size_t i = 0; i < s.Levels.size(); ++i) {
        const LevelData& level = *s.Levels[i];
        SCOPED_TRACE(kLevelTemplates[i]);
        // Compares position by position, so swapped levels fail even when all of them are present.
        ASSERT_EQ(level.Prefab.Id(), kLevelTemplates[i]);
        // Ids count from 1 while the list counts from 0.
        EXPECT_EQ(level.Id, static_cast<int>(i) + 1);
        EXPECT_NE(std::find(sprites.begin(), sprites.end(), level.LevelSprite), sprites.end())
            << "no badge " << level.LevelSprite;
        const engine::SceneObject& root = level.Prefab->Root();
        const auto* provider = root.GetComponent<LevelMonoProvider>();
        ASSERT_NE(provider, nullptr);
        const LevelProvider& parts = provider->Value;
        // A grid point costs two strokes and an update point one: 20 grid points and 18 update
        // points make 58, the most allowed.
        EXPECT_LE(2 * parts.GridPoints.size() + parts.UpdatePoints.size(), kMaxSetupStrokes);
        ASSERT_TRUE(parts.Terrain);
        const AuthoredSurface surface(*parts.Terrain);
        const float floor = FloorTop(root, underground);
        ASSERT_FALSE(std::isnan(floor)) << "no floor under the soil";

        const glm::vec3 start(0.0f);
        EXPECT_TRUE(surface.Covers(start, 1.0f)) << "the shovel starts off the soil";
        // Measures the soil's thickness at the origin, from the top of the floor to the surface.
        EXPECT_GE(surface.HeightAt(start) - floor, kLeastSoilAtTheStart) << "the shovel starts on thin soil";
        for (const auto& point : parts.GridPoints) {
            ASSERT_TRUE(point);
        }
        for (const auto& point : parts.UpdatePoints) {
            ASSERT_TRUE(point);
            const glm::vec3 p = point->Position();
            SCOPED_TRACE(point->GetObject().Name());
            EXPECT_TRUE(surface.Covers(p));
            // The cut opens the surface: a centre deep in the soil would leave a hidden hollow.
            const float above = p.y - surface.HeightAt(p);
            // The centre may lie up to 0.2 under the surface and up to 0.5 over it.
            EXPECT_GT(above, -0.2f);
            EXPECT_LT(above, 0.5f);
            // The brush's reach plus half a metre. A point at scale 2 cuts 1.24 wide from its
            // centre, so it must be more than 1.74 from the start.
            EXPECT_GT(FlatDistance(p, start), point->LocalScale().x * kTrenchSizePerScale + 0.5f)
                << "a trench under the shovel's start";
        }

        ASSERT_FALSE(level.NeededItems.empty());
        EXPECT_LE(level.NeededItems.size(), kMaxNeededKinds);
        std::set<const ItemData*> kinds;
        // Collects the finds of all kinds in this level, so two different kinds in one spot are
        // caught as well.
        std::vector<glm::vec3> spots;
        for (size_t k = 0; k < level.NeededItems.size(); ++k) {
            const ItemAmount& needed = level.NeededItems[k];
            EXPECT_TRUE(kinds.insert(needed.ItemData.Get()).second) << needed.ItemData.Id() << " twice";
            int buried = 0;
            for (const SpawnStruct& spawn : parts.SpawnStructs) {
                // ItemLevelIdx is the position in NeededItems. Several spawn entries may serve one
                // needed item, so their children are added up; entries that cannot be picked up do
                // not help to finish the level and are left out.
                if (spawn.ParentTransform && spawn.IsPickable && spawn.ItemLevelIdx == static_cast<int>(k)) {
                    EXPECT_EQ(spawn.ItemData.Get(), needed.ItemData.Get());
                    // Each child of the parent transform marks one buried find.
                    buried += static_cast<int>(spawn.ParentTransform->Children().size());
                }
            }
            EXPECT_GE(buried, needed.Amount) << needed.ItemData.Id() << ": fewer buried than needed";
        }
        // This pass takes in the entries that cannot be picked up too, because they must be just
        // as well hidden.
        for (const SpawnStruct& spawn : parts.SpawnStructs) {
            ASSERT_TRUE(spawn.ParentTransform);
            ASSERT_TRUE(spawn.ItemData);
            EXPECT_LT(spawn.ItemLevelIdx, static_cast<int>(level.NeededItems.size()));
            // Measured once for each spawn entry, in the item template's own space.
            const engine::Bounds model = ModelBounds(spawn.ItemData->Prefab->Root());
            for (const engine::Transform* point : spawn.ParentTransform->Children()) {
                const glm::vec3 p = point->Position();
                SCOPED_TRACE(spawn.ItemData.Id() + " at " + point->GetObject().Path());
                EXPECT_TRUE(surface.Covers(p, kLeastRoomAtTheEdge)) << "too near the edge to dig round";
                EXPECT_GT(p.y, floor) << "under the floor";
                // The box's top is relative to the item's origin, so it is added to the spot's
                // height: a spot at -0.8 with a model reaching 0.3 up has its top at -0.5. The
                // surface is read at the spot's centre.
                EXPECT_LT(p.y + model.Max.y, surface.HeightAt(p)) << "shows above the ground";
                EXPECT_GT(FlatDistance(p, start), 1.5f) << "found before the first move";
                // Compares with the finds before this one. The spot is added after the loop, since
                // otherwise it would be compared with itself at distance 0 and fail.
                for (const glm::vec3& other : spots) {
                    EXPECT_GT(FlatDistance(p, other), 1.2f) << "two finds in one spot";
                }
                spots.push_back(p);
            }
        }
    }
}

// Pieces of decor stand on the rim round the soil, where digging never undercuts them, on a rim piece's top.
TEST_F(ShippedContent, LevelDecorStandsOnTheRim) {
    for (const auto& level : Static().Levels) {
        SCOPED_TRACE(level.Id());
        const engine::SceneObject& root = level->Prefab->Root();
        const engine::Transform* decor = root.GetTransform().Find("Decor");
        const engine::Transform* rim = root.GetTransform().Find("Rim");
        // Decor is optional, so a level without it is skipped; once there is some, a rim is
        // required.
        if (!decor || decor->Children().empty()) {
            continue;
        }
        ASSERT_NE(rim, nullptr);
        const AuthoredSurface surface(*root.GetComponent<LevelMonoProvider>()->Value.Terrain);
        for (const engine::Transform* piece : decor->Children()) {
            const glm::vec3 p = piece->Position();
            SCOPED_TRACE(piece->GetObject().Name());
            // No margin here: a piece may stand close to the soil's edge but not on it.
            EXPECT_FALSE(surface.Covers(p)) << "on the soil";
            // Stays at minus infinity when no rim piece lies below, and the comparison at the end
            // then fails.
            float top = -INFINITY;
            for (const engine::MeshRenderer* r :
                 rim->GetObject().GetComponentsInChildren<engine::MeshRenderer>()) {
                const engine::Transform& box = r->GetTransform();
                // Treats rim pieces as unit cubes stretched by their scale and not rotated, so
                // half the scale is half the size.
                const glm::vec3 half = 0.5f * box.LocalScale(), c = box.Position();
                if (std::abs(p.x - c.x) <= half.x && std::abs(p.z - c.z) <= half.z) {
                    // Where rim pieces overlap, the highest top counts, as that is the one the
                    // decor would stand on.
                    top = std::max(top, c.y + half.y);
                }
            }
            EXPECT_NEAR(p.y, top, 0.05f) << "floating or sunk";
        }
    }
}

// The small things a level buries besides its finds (pieces of decor its container gives entities) lie in
// the soil, where the digging brings them up, not on show.
TEST_F(ShippedContent, LevelsBuryTheirDecorPiecesUnderTheSoil) {
    const int underground = s_db->Layers().NameToLayer("Underground");
    for (const auto& level : Static().Levels) {
        SCOPED_TRACE(level.Id());
        const engine::SceneObject& root = level->Prefab->Root();
        const auto* container = root.GetComponent<MonoEntitiesContainer>();
        ASSERT_NE(container, nullptr) << "the level's entity-bearing children get no entities";
        const AuthoredSurface surface(*root.GetComponent<LevelMonoProvider>()->Value.Terrain);
        const float floor = FloorTop(root, underground);
        for (const auto& entity : container->MonoEntities) {
            ASSERT_TRUE(entity);
            const engine::SceneObject& piece = entity->GetObject();
            SCOPED_TRACE(piece.Path());
            // Whatever the container lists must be decor; finds are placed through the spawn
            // entries instead.
            EXPECT_NE(piece.GetComponent<DecorMonoProvider>(), nullptr);
            const glm::vec3 p = piece.GetTransform().Position();
            // The piece already stands in the level, so this box is in the level's space and its
            // top is compared with the surface without adding the position.
            const engine::Bounds model = ModelBounds(piece);
            EXPECT_TRUE(surface.Covers(p, kLeastRoomAtTheEdge));
            // NAN from a level without a floor fails here too.
            EXPECT_GT(p.y, floor);
            EXPECT_LT(model.Max.y, surface.HeightAt(p)) << "shows above the ground";
        }
    }
}

// The first level is the gentle one; after it the finds grow in number and the coins paid with them.
TEST_F(ShippedContent, LevelsGrowHarderAndPayMore) {
    const auto& levels = Static().Levels;
    // Counts the single finds, not the kinds: two of one kind and three of another make 5.
    auto finds = [](const LevelData& level) {
        int total = 0;
        for (const ItemAmount& needed : level.NeededItems) {
            total += needed.Amount;
        }
        return total;
    };
    ASSERT_GE(levels.size(), 2u);
    // The opening level asks for one kind, the item the tutorial is about.
    EXPECT_EQ(levels[0]->NeededItems.size(), 1u);
    EXPECT_EQ(levels[0]->NeededItems[0].ItemData.Get(), Static().TutorialItemData.Get());
    for (size_t i = 1; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i].Id());
        // The number of finds may stay the same from one level to the next, but the coins must
        // rise at each step.
        EXPECT_GE(finds(*levels[i]), finds(*levels[i - 1]));
        EXPECT_GT(levels[i]->RewardCoins, levels[i - 1]->RewardCoins);
    }
    // The steps above would accept the same number throughout, so this asks for growth over the
    // whole run.
    EXPECT_GT(finds(*levels.back()), finds(*levels.front()));
    std::set<const ItemData*> used;
    for (const auto& level : levels) {
        for (const ItemAmount& needed : level->NeededItems) {
            used.insert(needed.ItemData.Get());
        }
    }
    // LevelsAreComplete shows that needed items come from AllItems, so equal counts mean that no
    // item is left out.
    EXPECT_EQ(used.size(), Static().AllItems.size()) << "a kind no level asks for";
}

TEST_F(ShippedContent, DecorPiecesWaitKinematicAndPopOut) {
    const StaticData& s = Static();
    int pieces = 0;
    for (const engine::Template* t : s_db->All<engine::Template>()) {
        // The store holds templates of levels and items too; decor is told by its folder.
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
        const auto* bodyProvider = root.GetComponent<RigidbodyMonoProvider>();
        ASSERT_NE(bodyProvider, nullptr) << "digging it out finds its body here to let it go";
        // The provider must lead to the body on this root, since that is the one being released.
        EXPECT_EQ(bodyProvider->Value.Value.Get(), body);
        EXPECT_TRUE(body->UseGravity);
        // Dug out, it is pushed by 200 N for one 0.02 s step: light enough to rise half a metre at least.
        float speed = 200.0f * 0.02f / body->Mass;
        EXPECT_GE(speed * speed / (2 * 9.81f), 0.5f) << "too heavy to pop out";
        std::vector<engine::Collider*> colliders = root.GetComponentsInChildren<engine::Collider>();
        ASSERT_FALSE(colliders.empty());
        // At least one solid collider is needed, because a released body with only triggers would
        // fall through the ground.
        EXPECT_TRUE(std::any_of(colliders.begin(), colliders.end(), [](auto* c) { return !c->IsTrigger; }));
        ExpectNoColliderOnTheGroundLayers(root, s);
        engine::Bounds box = ModelBounds(root);
        ASSERT_TRUE(box.Valid);
        // The diagonal of the box, so it limits all three sides together.
        EXPECT_LE(glm::length(box.Max - box.Min), 1.2f) << "decor stays small beside the items";
    }
    // Without this the test would pass when the folder is empty or renamed.
    EXPECT_GE(pieces, 3);
}

TEST_F(ShippedContent, BoostersAreNumberedByPosition) {
    const StaticData& s = Static();
    // Together with the loop this ties the list to the enum: positions 0 to 3 must be booster
    // types found in BoosterByType.
    ASSERT_EQ(s.Boosters.size(), 4u);
    for (size_t i = 0; i < s.Boosters.size(); ++i) {
        EXPECT_TRUE(s.BoosterByType.ContainsKey(static_cast<BoosterType>(i))) << i;
        EXPECT_GT(s.Boosters[i]->Value, 0);
        EXPECT_FALSE(s.Boosters[i]->BoosterName.empty());
    }
    // These two work for a while, so a time of zero would end them as they start.
    for (BoosterType timed : {BoosterType::BigShovel, BoosterType::SpeedUp}) {
        EXPECT_GT(s.BoosterByType.At(timed)->WorkingTime, 0);
    }
}

TEST_F(ShippedContent, EveryUpgradeTheGameAsksForHasALevel) {
    const StaticData& s = Static();
    ASSERT_FALSE(s.AllUpgrades.empty());
    for (const auto& upgrade : s.AllUpgrades) {
        // The player's levels are looked at after ManualStart, as the game would find them.
        EXPECT_TRUE(Player().UpgradesLevel.ContainsKey(upgrade->UpgradeType)) << upgrade.Id();
        EXPECT_GT(upgrade->MaxLevel, 0);
    }
    ASSERT_FALSE(s.Missions.empty());
    for (const auto& mission : s.Missions) {
        SCOPED_TRACE(mission.Id());
        // The reward needs both entries: the player's level to raise and the upgrade's data to
        // read.
        EXPECT_TRUE(Player().UpgradesLevel.ContainsKey(mission->RewardCarUpgrade));
        EXPECT_TRUE(s.AllUpgradeDataByUpgradeType.ContainsKey(mission->RewardCarUpgrade));
        ASSERT_FALSE(mission->Tasks.empty());
        for (const TaskData& task : mission->Tasks) {
            // A goal of zero would leave the player nothing to do.
            EXPECT_GT(task.GoalValue, 0);
        }
    }
}

TEST_F(ShippedContent, AFirstUpgradeIsReachableInAFewLevels) {
    const StaticData& s = Static();
    double earned = _hub->BalanceData->StartMoney;
    // The second condition keeps the sum valid if the game ships fewer than three levels.
    for (size_t i = 0; i < 3 && i < s.Levels.size(); ++i) {
        earned += s.Levels[i]->RewardCoins;
    }
    // Larger than any float price, so the first upgrade replaces it. With no upgrades it stays and
    // the comparison with the earnings fails.
    double cheapest = 1e300;
    for (const auto& upgrade : s.AllUpgrades) {
        cheapest = std::min(cheapest, static_cast<double>(upgrade->Price.GetValueByLevel(0)));
    }
    EXPECT_LE(cheapest, earned);
    // The first upgrade must be earned: with 100 coins at the start and 180 from three levels, its
    // price has to be over 100 and at most 280.
    EXPECT_GT(cheapest, _hub->BalanceData->StartMoney);
}

TEST_F(ShippedContent, TutorialChainsMovementIntoDigIt) {
    const auto& steps = Static().TutorDependenceByStep;
    // The player's tutorial flags are keyed 0 .. n-1 by this table, so it lists every step in order.
    int expected = 0;
    for (const auto& [step, chained] : steps) {
        // Counts along with the table, so a gap, a repeated key or a different order fails at the
        // first step concerned.
        EXPECT_EQ(static_cast<int>(step), expected++);
    }
    EXPECT_EQ(steps.Count(), 4u);
    // True means that the next step follows on directly.
    EXPECT_TRUE(steps.At(TutorialStep::Movement));
    // Digging does not chain on: the booster step waits for the second level, when the first level's reward
    // has put a booster in the player's hands.
    EXPECT_FALSE(steps.At(TutorialStep::DigIt));
    EXPECT_FALSE(steps.At(TutorialStep::Booster));
    EXPECT_TRUE(Player().TutrorialStates.ContainsKey(TutorialStep::Booster));
}

TEST_F(ShippedContent, IdleTableCoversTheStartLevel) {
    const auto& rewards = Static().IdleRewardsData->Rewards;
    // The player's level is an index into this table, so the table must be longer than that
    // number.
    ASSERT_GT(rewards.size(), static_cast<size_t>(Player().IdleRewardLevel));
    for (size_t i = 1; i < rewards.size(); ++i) {
        // Neighbouring rows may pay the same but not less, so raising the idle level does not cost
        // the player money.
        EXPECT_GE(rewards[i].MoneyPerMinute, rewards[i - 1].MoneyPerMinute);
        EXPECT_GT(rewards[i].MaxMinutes, 0);
    }
}

TEST_F(ShippedContent, ShovelAndLayersAreSet) {
    const StaticData& s = Static();
    const ShovelData& shovel = *s.ShovelData;
    EXPECT_TRUE(shovel.Prefab);
    EXPECT_GT(shovel.ShovelMaxLevel, 0);
    // The shovel's y size must exceed its x size.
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
    // Checked before the material's shader name is read on the next line.
    ASSERT_TRUE(provider->Value.SensorDetector->_sensorMaterial);
    EXPECT_EQ(provider->Value.SensorDetector->_sensorMaterial->ShaderName(), "scan_reveal");
    EXPECT_GT(provider->Value.SensorDetector->_maxDistance, 0);
    EXPECT_GT(provider->Value.SensorDetector->_speed, 0);

    const engine::LayerTable& layers = s_db->Layers();
    for (const char* name : {"Default", "Player", "Ground", "Underground", "Items", "Decor", "UI"}) {
        // NameToLayer is expected to give a negative number for a name the layer table lacks.
        EXPECT_GE(layers.NameToLayer(name), 0) << name;
    }
    // The numbers the game reads from the static data must agree with the layer table that the
    // scenes use.
    EXPECT_EQ(s.GetPlayerLayer(), layers.NameToLayer("Player"));
    EXPECT_EQ(s.GetGroundLayer(), layers.NameToLayer("Ground"));
    // An empty mask would contain no layer, and ExpectNoColliderOnTheGroundLayers could then not
    // catch a collider on the underground.
    EXPECT_NE(s.UndergroundMask.Value, 0u);
}

TEST_F(ShippedContent, EverySoundNameHasASound) {
    const AudioData& audio = OnlyAsset<AudioData>(*s_db);
    std::set<std::string> names;
    // One set for all four lists, so a name may not come twice even in different lists.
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
        // The set holds std::string and its default comparison takes no string_view, hence the
        // conversion.
        EXPECT_TRUE(names.count(std::string(name))) << name;
    }
    // This sound stands outside the four lists, so the loop above does not reach it.
    EXPECT_TRUE(audio.stackSound.clip);
}

TEST_F(ShippedContent, EffectTemplatesAreSet) {
    const PrefabData& prefabs = Static().PrefabData;
    // Addresses are listed so that the references themselves are checked and not copies of them. A
    // new effect template has to be added here to be covered.
    for (const TemplateRef* t : {&prefabs.EmptyPrefab, &prefabs.UpgradeVfxPrefab,
                                 &prefabs.SpeedUpUpgradeVfxPrefab, &prefabs.ExplosionVfxPrefab,
                                 &prefabs.DustVfxPrefab, &prefabs.DropItemUiPrefab, &prefabs.WorldUiPrefab}) {
        EXPECT_TRUE(*t);
    }
}

}  // namespace
}  // namespace game
