/*
 * Describes the provider records to the reflection registry, so that authored content can fill
 * them by name. One function makes a run of independent calls, each pairing a record's type name
 * with its text name and chaining one key and member pointer per field. The compiler checks the
 * member pointers but not the strings, so renaming a member leaves the old key in force until its
 * string is changed too, and content has to change with it. Two members are left without a key:
 * the callback of the tutorial record and the run-time entity list of the object stack. The
 * includes supply the full component types that the header only declares.
 */
#include "game/core/Providers.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldLabel.h"
#include "engine/scene/Reflection.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MonoProviders.h"
#include "game/digging/DiggableBase.h"
#include "game/digging/SensorDetector.h"
#include "game/ui/framework/ActionButton.h"

namespace game {
namespace {

using engine::RegisterRecord;

}  // namespace

/// Registers the authored types of this file with the reflection registry.
void RegisterProvidersTypes() {
    // Not a component itself: LevelProvider holds a list of these, so its fields are authored as
    // elements of `SpawnStructs`. A group with `IsPickable` true and `ItemLevelIdx` 2 takes the
    // level's needed item number 2, and its `ItemData` plays no part.
    RegisterRecord<SpawnStruct>("SpawnStruct")
        .Field("ParentTransform", &SpawnStruct::ParentTransform)
        .Field("ItemData", &SpawnStruct::ItemData)
        .Field("IsPickable", &SpawnStruct::IsPickable)
        .Field("ItemLevelIdx", &SpawnStruct::ItemLevelIdx);
    // Registered on its own because ParticleSystemProvider lists these pairs. Nothing here checks
    // that names differ within one list.
    RegisterRecord<ParticleSystemWithName>("ParticleSystemWithName")
        .Field("Name", &ParticleSystemWithName::Name)
        .Field("ParticleSystem", &ParticleSystemWithName::ParticleSystem);

    // The key exists like any other, but GameObjectMonoProvider puts the entity's own object in
    // place of whatever content wrote here.
    RegisterRecord<GameObjectProvider>("GameObjectProvider").Field("Value", &GameObjectProvider::Value);
    // Content may leave this empty: AnimatorMonoProvider then fills it from its own `animator`
    // field when the object is enabled.
    RegisterRecord<AnimatorProvider>("AnimatorProvider").Field("Value", &AnimatorProvider::Value);
    RegisterRecord<RigidbodyProvider>("RigidbodyProvider").Field("Value", &RigidbodyProvider::Value);
    RegisterRecord<SpawnPointProvider>("SpawnPointProvider").Field("Value", &SpawnPointProvider::Value);
    // Unlike SpawnPointProvider, which refers to a transform in the scene, `Prefab` refers to a
    // template, and `Id` starts at 0 in the struct.
    RegisterRecord<SpawnPointDataProvider>("SpawnPointDataProvider")
        .Field("Prefab", &SpawnPointDataProvider::Prefab)
        .Field("Id", &SpawnPointDataProvider::Id);
    // `Ground` and `Terrain` are different kinds of component, a mesh renderer and a terrain. The
    // two point lists hold transforms, while `SpawnStructs` holds nested records, which is why
    // that struct has a registration of its own.
    RegisterRecord<LevelProvider>("LevelProvider")
        .Field("Ground", &LevelProvider::Ground)
        .Field("Terrain", &LevelProvider::Terrain)
        .Field("UpdatePoints", &LevelProvider::UpdatePoints)
        .Field("GridPoints", &LevelProvider::GridPoints)
        .Field("SpawnStructs", &LevelProvider::SpawnStructs);
    // `ShovelCanvas` refers to the scene object that carries the canvas, not to the canvas
    // component, and `View`, `ShovelSkins` and `MovementArrow` are scene objects too. `LevelText`
    // is a screen label, so a world-space label does not fit it.
    RegisterRecord<ShovelProvider>("ShovelProvider")
        .Field("View", &ShovelProvider::View)
        .Field("Diggable", &ShovelProvider::Diggable)
        .Field("ShovelSkins", &ShovelProvider::ShovelSkins)
        .Field("MovementArrow", &ShovelProvider::MovementArrow)
        .Field("SensorDetector", &ShovelProvider::SensorDetector)
        .Field("DustVfxPoint", &ShovelProvider::DustVfxPoint)
        .Field("UpgradeVfxPoint", &ShovelProvider::UpgradeVfxPoint)
        .Field("GroundVfx", &ShovelProvider::GroundVfx)
        .Field("WindlinesVfx", &ShovelProvider::WindlinesVfx)
        .Field("LevelProgressBar", &ShovelProvider::LevelProgressBar)
        .Field("LevelText", &ShovelProvider::LevelText)
        .Field("ShovelCanvas", &ShovelProvider::ShovelCanvas);
    // Carries a transform besides marking the player, so it is not an empty tag like
    // DecorProvider.
    RegisterRecord<PlayerTagProvider>("PlayerTagProvider")
        .Field("ArenaMoveTarget", &PlayerTagProvider::ArenaMoveTarget);
    RegisterRecord<ItemProvider>("ItemProvider")
        .Field("CornerPoints", &ItemProvider::CornerPoints)
        .Field("Outline", &ItemProvider::Outline);
    // No fields to author: the presence of the record on an entity is the whole message. It is
    // still registered, since a template has to be able to name it as the `Value` of its mono
    // provider.
    RegisterRecord<DecorProvider>("DecorProvider");
    RegisterRecord<ExplosionSourceProvider>("ExplosionSourceProvider");
    RegisterRecord<DropItemUiProvider>("DropItemUiProvider")
        .Field("RectTransform", &DropItemUiProvider::RectTransform)
        .Field("Image", &DropItemUiProvider::Image);
    RegisterRecord<CharacterProvider>("CharacterProvider")
        .Field("View", &CharacterProvider::View)
        .Field("Collider", &CharacterProvider::Collider)
        .Field("DeathCollider", &CharacterProvider::DeathCollider)
        .Field("InFireVfx", &CharacterProvider::InFireVfx)
        .Field("ShootPoint", &CharacterProvider::ShootPoint)
        .Field("MovePoint", &CharacterProvider::MovePoint)
        .Field("HitPoint", &CharacterProvider::HitPoint)
        .Field("HipsPoint", &CharacterProvider::HipsPoint)
        .Field("OutlineEffect", &CharacterProvider::OutlineEffect)
        .Field("AttackStateGo", &CharacterProvider::AttackStateGo);
    // `Canvas` is a scene object reference here, whereas `UiElementCanvas` of TutorialProvider
    // refers to the canvas component itself.
    RegisterRecord<StateCanvasProvider>("StateCanvasProvider")
        .Field("Canvas", &StateCanvasProvider::Canvas)
        .Field("HpBar", &StateCanvasProvider::HpBar)
        .Field("HpHighlightBar", &StateCanvasProvider::HpHighlightBar)
        .Field("HpText", &StateCanvasProvider::HpText)
        .Field("ArmorPanel", &StateCanvasProvider::ArmorPanel)
        .Field("ArmorText", &StateCanvasProvider::ArmorText);
    // `Text` is a world-space label despite the Ui in the record's name; it is the same kind that
    // WorldTextProvider keeps under the key `Value`.
    RegisterRecord<WorldUiTextProvider>("WorldUiTextProvider")
        .Field("Text", &WorldUiTextProvider::Text)
        .Field("MainPanel", &WorldUiTextProvider::MainPanel);
    // `Callback` has no key because a function cannot be written in content. `SavedSortingOrder`
    // matters beyond loading: TutorialMonoProvider puts the canvas back to this order when the
    // lift ends, so with a saved order of 3 the canvas goes from 10 back to 3. `MonoProvider`
    // refers to the provider that made the entity, which lets code holding only the record reach
    // the lifting state kept there.
    RegisterRecord<TutorialProvider>("TutorialProvider")
        .Field("TutorialStep", &TutorialProvider::TutorialStep)
        .Field("TutorialHand", &TutorialProvider::TutorialHand)
        .Field("IsStopTime", &TutorialProvider::IsStopTime)
        .Field("IsUiTutorial", &TutorialProvider::IsUiTutorial)
        .Field("UiElementCanvas", &TutorialProvider::UiElementCanvas)
        .Field("Button", &TutorialProvider::Button)
        .Field("SavedSortingOrder", &TutorialProvider::SavedSortingOrder)
        .Field("MonoProvider", &TutorialProvider::MonoProvider);
    RegisterRecord<EarnInfoTagProvider>("EarnInfoTagProvider");
    // The reference type is the general scene component, so it does not narrow the choice to one
    // kind as the other component references do. Narrowing the alias in the header changes what
    // this key accepts without an edit here.
    RegisterRecord<NavMeshAgentProvider>("NavMeshAgentProvider").Field("Value", &NavMeshAgentProvider::Value);
    // `Value` is a list here, not a single reference as in the other records with that key. What
    // happens at the end of the path is authored with the path, apart from the idle flag, which
    // belongs to PathMovementProvider.
    RegisterRecord<PathProvider>("PathProvider")
        .Field("Id", &PathProvider::Id)
        .Field("Value", &PathProvider::Value)
        .Field("IsLoop", &PathProvider::IsLoop)
        .Field("IsPoolingInTheEnd", &PathProvider::IsPoolingInTheEnd);
    RegisterRecord<PathMovementProvider>("PathMovementProvider")
        .Field("IsIdleAtPathEnd", &PathMovementProvider::IsIdleAtPathEnd);
    RegisterRecord<RaycastProvider>("RaycastProvider")
        .Field("StartRaycastPoint", &RaycastProvider::StartRaycastPoint)
        .Field("RaycastLength", &RaycastProvider::RaycastLength);
    RegisterRecord<WorldTextProvider>("WorldTextProvider").Field("Value", &WorldTextProvider::Value);
    RegisterRecord<TProvider>("TProvider")
        .Field("RootBone", &TProvider::RootBone)
        .Field("BodyParts", &TProvider::BodyParts);
    // `Type` is an enum without named values, so content gives a plain number. The keys
    // `BuidlingPlace` and `BuidlingGoByLevel` must be written in content with exactly this
    // spelling.
    RegisterRecord<BuildingProvider>("BuildingProvider")
        .Field("Type", &BuildingProvider::Type)
        .Field("BuidlingPlace", &BuildingProvider::BuidlingPlace)
        .Field("BuidlingGoByLevel", &BuildingProvider::BuidlingGoByLevel)
        .Field("TimerPanel", &BuildingProvider::TimerPanel)
        .Field("TimeText", &BuildingProvider::TimeText)
        .Field("OpenBuildingScreenButton", &BuildingProvider::OpenBuildingScreenButton)
        .Field("OpenBuildScreenButton", &BuildingProvider::OpenBuildScreenButton)
        .Field("BuildDustVFX", &BuildingProvider::BuildDustVFX);
    // `IsRotate` and `IsScale` are separate switches that both start false, and the scale vectors
    // and coefficients start at zero.
    RegisterRecord<CartoonSpringProvider>("CartoonSpringProvider")
        .Field("SpringTransform", &CartoonSpringProvider::SpringTransform)
        .Field("ObjectTransform", &CartoonSpringProvider::ObjectTransform)
        .Field("ObjectBody", &CartoonSpringProvider::ObjectBody)
        .Field("IsRotate", &CartoonSpringProvider::IsRotate)
        .Field("IsScale", &CartoonSpringProvider::IsScale)
        .Field("ScaleDown", &CartoonSpringProvider::ScaleDown)
        .Field("ScaleUp", &CartoonSpringProvider::ScaleUp)
        .Field("ScaleCoef", &CartoonSpringProvider::ScaleCoef)
        .Field("RotationCoef", &CartoonSpringProvider::RotationCoef);
    RegisterRecord<DropItemProvider>("DropItemProvider").Field("VFX", &DropItemProvider::VFX);
    RegisterRecord<EntityLevelProvider>("EntityLevelProvider").Field("Level", &EntityLevelProvider::Level);
    RegisterRecord<EntityLevelViewProvider>("EntityLevelViewProvider")
        .Field("Panel", &EntityLevelViewProvider::Panel)
        .Field("LevelText", &EntityLevelViewProvider::LevelText)
        .Field("LockImage", &EntityLevelViewProvider::LockImage);
    // `ViewMeshFilter` takes a mesh renderer, as the engine has no separate filter component,
    // while `ViewMesh` is an asset named by its id and not found on an object. `VisibleTargets`
    // has a key, so content can give it starting entries, unlike the run-time list of
    // ObjectStackProvider.
    RegisterRecord<FieldOfViewProvider>("FieldOfViewProvider")
        .Field("FieldOfViewGo", &FieldOfViewProvider::FieldOfViewGo)
        .Field("ViewRadius", &FieldOfViewProvider::ViewRadius)
        .Field("ViewAngle", &FieldOfViewProvider::ViewAngle)
        .Field("TargetMask", &FieldOfViewProvider::TargetMask)
        .Field("ObstacleMask", &FieldOfViewProvider::ObstacleMask)
        .Field("VisibleTargets", &FieldOfViewProvider::VisibleTargets)
        .Field("MeshResolution", &FieldOfViewProvider::MeshResolution)
        .Field("EdgeResolveIterations", &FieldOfViewProvider::EdgeResolveIterations)
        .Field("EdgeDstThreshold", &FieldOfViewProvider::EdgeDstThreshold)
        .Field("MaskCutawayDst", &FieldOfViewProvider::MaskCutawayDst)
        .Field("ViewMeshFilter", &FieldOfViewProvider::ViewMeshFilter)
        .Field("ViewMesh", &FieldOfViewProvider::ViewMesh);
    // `InteractionType` is authored as a number, like the building type, and `Trigger` is a scene
    // object, not a collider.
    RegisterRecord<InteractionProvider>("InteractionProvider")
        .Field("InteractionType", &InteractionProvider::InteractionType)
        .Field("Trigger", &InteractionProvider::Trigger)
        .Field("InteractionTime", &InteractionProvider::InteractionTime)
        .Field("Level", &InteractionProvider::Level);
    RegisterRecord<InteractionViewProvider>("InteractionViewProvider")
        .Field("InteractionViewGameObject", &InteractionViewProvider::InteractionViewGameObject)
        .Field("ProgressImage", &InteractionViewProvider::ProgressImage)
        .Field("ProgressPercentText", &InteractionViewProvider::ProgressPercentText);
    RegisterRecord<CarTargetTagProvider>("CarTargetTagProvider");
    RegisterRecord<NavigationArrowProvider>("NavigationArrowProvider")
        .Field("ArrowGameObject", &NavigationArrowProvider::ArrowGameObject)
        .Field("ToPoint", &NavigationArrowProvider::ToPoint);
    // Shares the keys `RootBone` and `BodyParts` with TProvider, but the two are separate records:
    // an entity carrying both has two lists, and changing one leaves the other as it was.
    RegisterRecord<RagdollProvider>("RagdollProvider")
        .Field("Animator", &RagdollProvider::Animator)
        .Field("MainCollider", &RagdollProvider::MainCollider)
        .Field("MainRigidbody", &RagdollProvider::MainRigidbody)
        .Field("RootBone", &RagdollProvider::RootBone)
        .Field("BodyParts", &RagdollProvider::BodyParts);
    RegisterRecord<SkinViewProvider>("SkinViewProvider")
        .Field("SkinViewNum", &SkinViewProvider::SkinViewNum)
        .Field("SkinViews", &SkinViewProvider::SkinViews)
        .Field("IsRandomSkin", &SkinViewProvider::IsRandomSkin);
    // Objects holds entity handles made at run time; it is not authored.
    RegisterRecord<ObjectStackProvider>("ObjectStackProvider")
        .Field("Rows", &ObjectStackProvider::Rows)
        .Field("Columns", &ObjectStackProvider::Columns)
        .Field("ObjectsInColumn", &ObjectStackProvider::ObjectsInColumn)
        .Field("ObjectsOffset", &ObjectStackProvider::ObjectsOffset)
        .Field("Grid", &ObjectStackProvider::Grid)
        .Field("Capacity", &ObjectStackProvider::Capacity);
    // The record's name is singular though its mono provider is called
    // ParticleSystemsMonoProvider; content has to use each name as registered.
    RegisterRecord<ParticleSystemProvider>("ParticleSystemProvider")
        .Field("ParticleSystems", &ParticleSystemProvider::ParticleSystems);
    RegisterRecord<RotateObjectProvider>("RotateObjectProvider");
    RegisterRecord<HealthViewProvider>("HealthViewProvider")
        .Field("HealthViewPanel", &HealthViewProvider::HealthViewPanel)
        .Field("HealthBarImage", &HealthViewProvider::HealthBarImage);
}

}  // namespace game
