#pragma once
// The provider components: plain records that a scene object's mono providers write onto its entity, filled
// with the values authored on the provider. A tag provider has no fields. Every record is registered for
// content under its own name, so a template can author it as the "Value" of its mono provider.
//
// A reference names the kind of component it holds, so "@Path" binds the first component of that kind on the
// object (not merely its first component). The few kinds the game does not have yet are held as plain
// component references through the aliases below, so narrowing one later is a one-line change. The kinds are
// only declared here; code that reaches into a referenced component includes its header.

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ecs/Entity.h"
#include "engine/physics/Physics.h"
#include "engine/render/Outline.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/core/LayerMask.h"
#include "game/data/ContentRefs.h"
#include "game/data/ItemData.h"
#include "game/data/TutorialStep.h"

namespace engine {
class Mesh;
class MeshRenderer;
class Outline;
class ParticleSystem;
class WorldLabel;
}  // namespace engine
namespace engine::terrain {
class Terrain;
}
namespace engine::ui {
class Canvas;
class Image;
class Label;
class RectTransform;
}  // namespace engine::ui

namespace game {

class ActionButton;
class DiggableBase;
class SensorDetector;
class TutorialMonoProvider;

using ObjectRef = engine::Ref<engine::SceneObject>;
using TransformRef = engine::Ref<engine::Transform>;
using RigidbodyRef = engine::Ref<engine::Rigidbody>;
using ColliderRef = engine::Ref<engine::Collider>;
using AnimatorRef = engine::Ref<engine::anim::Animator>;
using MeshRendererRef = engine::Ref<engine::MeshRenderer>;
using TerrainRef = engine::Ref<engine::terrain::Terrain>;
using ParticleSystemRef = engine::Ref<engine::ParticleSystem>;
using ImageRef = engine::Ref<engine::ui::Image>;
using TextRef = engine::Ref<engine::ui::Label>;        // screen text
using WorldTextRef = engine::Ref<engine::WorldLabel>;  // world-space text
using RectTransformRef = engine::Ref<engine::ui::RectTransform>;
using CanvasRef = engine::Ref<engine::ui::Canvas>;
using OutlineRef = engine::Ref<engine::Outline>;
using ActionButtonRef = engine::Ref<ActionButton>;
// The engine has no mesh filter: a mesh renderer holds the mesh it draws, so a mesh filter reference names
// the renderer, and a mesh itself is an asset named by its id ("meshes/cube").
using MeshFilterRef = engine::Ref<engine::MeshRenderer>;
using MeshRef = engine::AssetRef<engine::Mesh>;
using DiggableRef = engine::Ref<game::DiggableBase>;
using SensorDetectorRef = engine::Ref<game::SensorDetector>;

// Kinds still to come, each named for what it will become.
using NavMeshAgentRef = engine::Ref<engine::SceneComponent>;  // navigation agent

/// Village building kinds of the template systems; the game authors them by number only.
enum class BuildingType : int {};
/// Interaction kinds of the template systems; the game authors them by number only.
enum class InteractionType : int {};

/// One spawn group of a level: the children of `ParentTransform` are its spawn points, and `ItemData` is what
/// spawns there (a pickable group takes the level's needed item number `ItemLevelIdx` instead).
struct SpawnStruct {
    TransformRef ParentTransform;
    engine::AssetRef<game::ItemData> ItemData;
    bool IsPickable = false;
    int ItemLevelIdx = 0;
};

/// A particle system with the name effects look it up by.
struct ParticleSystemWithName {
    std::string Name;
    ParticleSystemRef ParticleSystem;
};

/// The entity's own scene object.
struct GameObjectProvider {
    ObjectRef Value;
};

/// The animation controller of the entity's object.
struct AnimatorProvider {
    AnimatorRef Value;
};

/// The rigid body of the entity's object.
struct RigidbodyProvider {
    RigidbodyRef Value;
};

/// A point where a level spawns something.
struct SpawnPointProvider {
    TransformRef Value;
};

/// What a spawn point spawns, and its number.
struct SpawnPointDataProvider {
    TemplateRef Prefab;
    int Id = 0;
};

/// The level root: its ground, its terrain, the points where the terrain is pre-dug and reset, and the groups
/// of item spawn points.
struct LevelProvider {
    MeshRendererRef Ground;
    TerrainRef Terrain;
    std::vector<TransformRef> UpdatePoints;
    std::vector<TransformRef> GridPoints;
    std::vector<SpawnStruct> SpawnStructs;
};

/// The shovel's parts: its view and skins, the digging brush, the scanner sensor, effect points and effects,
/// and the small canvas above it with the level bar and label.
struct ShovelProvider {
    ObjectRef View;
    DiggableRef Diggable;
    std::vector<ObjectRef> ShovelSkins;
    ObjectRef MovementArrow;
    SensorDetectorRef SensorDetector;
    TransformRef DustVfxPoint;
    TransformRef UpgradeVfxPoint;
    ParticleSystemRef GroundVfx;
    ParticleSystemRef WindlinesVfx;
    ImageRef LevelProgressBar;
    TextRef LevelText;
    ObjectRef ShovelCanvas;
};

/// Marks the player's object.
struct PlayerTagProvider {
    TransformRef ArenaMoveTarget;
};

/// A buried item: the corner points of the uncovering test and its outline.
struct ItemProvider {
    std::vector<TransformRef> CornerPoints;
    OutlineRef Outline;
};

/// Marks a buried decor object.
struct DecorProvider {};

/// Marks an explosion source.
struct ExplosionSourceProvider {};

/// The icon that flies from a dug-out item to its counter.
struct DropItemUiProvider {
    RectTransformRef RectTransform;
    ImageRef Image;
};

/// The parts of a character of the template systems.
struct CharacterProvider {
    ObjectRef View;
    ColliderRef Collider;
    ColliderRef DeathCollider;
    ObjectRef InFireVfx;
    TransformRef ShootPoint;
    TransformRef MovePoint;
    TransformRef HitPoint;
    TransformRef HipsPoint;
    OutlineRef OutlineEffect;
    ObjectRef AttackStateGo;
};

/// The state canvas above an object: health and armour bars and texts.
struct StateCanvasProvider {
    ObjectRef Canvas;
    ImageRef HpBar;
    ImageRef HpHighlightBar;
    TextRef HpText;
    ObjectRef ArmorPanel;
    TextRef ArmorText;
};

/// A world-space text with its panel (floating experience texts).
struct WorldUiTextProvider {
    WorldTextRef Text;
    ObjectRef MainPanel;
};

/// One element of the tutorial: the step it belongs to, its hand pointer and, for interface steps, the
/// highlighted canvas and button. `MonoProvider` is the provider that made the entity.
struct TutorialProvider {
    game::TutorialStep TutorialStep = game::TutorialStep::None;
    ObjectRef TutorialHand;
    bool IsStopTime = false;
    bool IsUiTutorial = false;
    CanvasRef UiElementCanvas;
    ActionButtonRef Button;
    int SavedSortingOrder = 0;
    engine::Ref<TutorialMonoProvider> MonoProvider;
    // Never called by the game; kept so tutorial content keeps its shape.
    std::function<void()> Callback;
};

/// Marks an object that shows earnings.
struct EarnInfoTagProvider {};

/// A navigation agent.
struct NavMeshAgentProvider {
    NavMeshAgentRef Value;
};

/// A path of points to walk along.
struct PathProvider {
    int Id = 0;
    std::vector<TransformRef> Value;
    bool IsLoop = false;
    bool IsPoolingInTheEnd = false;
};

/// How an object moves along a path.
struct PathMovementProvider {
    bool IsIdleAtPathEnd = false;
};

/// A ray cast from a point.
struct RaycastProvider {
    TransformRef StartRaycastPoint;
    float RaycastLength = 0;
};

/// A world-space text.
struct WorldTextProvider {
    WorldTextRef Value;
};

/// A skeleton: its root bone and the bodies of its parts.
struct TProvider {
    TransformRef RootBone;
    std::vector<RigidbodyRef> BodyParts;
};

/// A village building of the template systems.
struct BuildingProvider {
    BuildingType Type{};
    ObjectRef BuidlingPlace;
    std::vector<ObjectRef> BuidlingGoByLevel;
    ObjectRef TimerPanel;
    TextRef TimeText;
    ActionButtonRef OpenBuildingScreenButton;
    ActionButtonRef OpenBuildScreenButton;
    ParticleSystemRef BuildDustVFX;
};

/// A springy cartoon wobble of an object.
struct CartoonSpringProvider {
    TransformRef SpringTransform;
    TransformRef ObjectTransform;
    TransformRef ObjectBody;
    bool IsRotate = false;
    bool IsScale = false;
    glm::vec3 ScaleDown{0.0f};
    glm::vec3 ScaleUp{0.0f};
    float ScaleCoef = 0;
    float RotationCoef = 0;
};

/// Loot dropped on the ground.
struct DropItemProvider {
    ObjectRef VFX;
};

/// The level of an entity of the template systems.
struct EntityLevelProvider {
    int Level = 0;
};

/// The level panel of an entity of the template systems.
struct EntityLevelViewProvider {
    ObjectRef Panel;
    TextRef LevelText;
    ObjectRef LockImage;
};

/// A field of view cone and its mesh.
struct FieldOfViewProvider {
    ObjectRef FieldOfViewGo;
    float ViewRadius = 0;
    float ViewAngle = 0;
    LayerMask TargetMask;
    LayerMask ObstacleMask;
    std::vector<TransformRef> VisibleTargets;
    float MeshResolution = 0;
    int EdgeResolveIterations = 0;
    float EdgeDstThreshold = 0;
    float MaskCutawayDst = 0;
    MeshFilterRef ViewMeshFilter;
    MeshRef ViewMesh;
};

/// An interaction place of the template systems.
struct InteractionProvider {
    game::InteractionType InteractionType{};
    ObjectRef Trigger;
    float InteractionTime = 0;
    int Level = 0;
};

/// The progress view of an interaction.
struct InteractionViewProvider {
    ObjectRef InteractionViewGameObject;
    ImageRef ProgressImage;
    TextRef ProgressPercentText;
};

/// Marks a vehicle target.
struct CarTargetTagProvider {};

/// An arrow that points to a place.
struct NavigationArrowProvider {
    ObjectRef ArrowGameObject;
    TransformRef ToPoint;
};

/// The parts of a ragdoll.
struct RagdollProvider {
    AnimatorRef Animator;
    ColliderRef MainCollider;
    RigidbodyRef MainRigidbody;
    TransformRef RootBone;
    std::vector<RigidbodyRef> BodyParts;
};

/// Interchangeable skins of an object.
struct SkinViewProvider {
    int SkinViewNum = 0;
    std::vector<ObjectRef> SkinViews;
    bool IsRandomSkin = false;
};

/// A stack of carried objects laid out on a grid. `Objects` is filled at run time only.
struct ObjectStackProvider {
    int Rows = 0;
    int Columns = 0;
    int ObjectsInColumn = 0;
    glm::vec3 ObjectsOffset{0.0f};
    std::vector<TransformRef> Grid;
    int Capacity = 0;
    std::vector<engine::ecs::Entity> Objects;
};

/// Named particle systems of an object.
struct ParticleSystemProvider {
    std::vector<ParticleSystemWithName> ParticleSystems;
};

/// Marks an object that turns in place.
struct RotateObjectProvider {};

/// A health bar.
struct HealthViewProvider {
    ObjectRef HealthViewPanel;
    ImageRef HealthBarImage;
};

}  // namespace game
