/*
 * Builds, in the fixture's constructor, the small world that screen tests run in, then lets a test
 * add screens and move time on. The documents are loaded first because MakeScreen later looks its
 * template up among them. The hub points at the fixture's own player, so a test changes what a
 * screen shows by writing to player. A test calls MakeScreen, shows the screen with SetShowState
 * and steps the engine with Frames or Seconds; no frame runs between those calls.
 */
#pragma once
// A small UI scene for the main menu, game screen and joystick tests: a headless engine with only the
// screen templates and the UI animation controllers loaded, a canvas, a data hub over a player of the
// test's own, and four boosters and three items made in code.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"
#include "game/data/BoosterData.h"
#include "game/data/ItemData.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"
#include "game/ui/framework/BaseScreen.h"
#include "support/GameModules.h"
#include "support/ShippedContent.h"

namespace game::testing {

class GameplayTestScene : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    GameplayTestScene() {
        engine::Assets& assets = engine->GetAssets();
        std::vector<engine::Assets::Document> documents;
        for (const char* id :
             {"anim/ui_element", "anim/ui_button", "anim/tutorial_hand_tap", "anim/tutorial_hand_swipe",
              "templates/ui/screens/main_menu", "templates/ui/screens/game", "templates/ui/screens/joystick",
              "templates/ui/screens/missions", "templates/ui/screens/idle_reward",
              "templates/ui/widgets/booster_button", "templates/ui/widgets/item_panel"}) {
            documents.push_back(engine::testing_support::ShippedDocument(id));
        }
        assets.LoadDocuments(documents);

        engine::Scene& scene = engine->GetScene();
        hub = &scene.CreateObject("SharedData").AddComponent<SharedData>();
        hub->PlayerData = {"player", &player};
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();

        const char* names[] = {"Big Shovel", "Dynamite", "Scanner", "Speed Up"};
        const float times[] = {10, 0, 0, 10};
        for (int i = 0; i < 4; ++i) {
            auto booster = std::make_unique<BoosterData>();
            // The index is cast straight to the enum, so names and times are paired with the enum
            // values 0 to 3 and have to stay in that order.
            booster->BoosterType = static_cast<BoosterType>(i);
            booster->BoosterName = names[i];
            booster->WorkingTime = times[i];
            booster->Sprite = std::string("sprites/boosters/b") + std::to_string(i);
            booster->SharedData = engine::Ref<SharedData>(hub);
            // Starts unlocked with none in stock; a test that needs some sets the amount itself.
            player.Boosters.Set(booster->BoosterType, 0);
            player.OpenBoosters.Set(booster->BoosterType, 1);
            // The data sits behind a unique_ptr, so this raw pointer stays valid when the boosters
            // vector grows.
            boosterRefs.push_back({"boosters/" + std::to_string(i), booster.get()});
            boosters.push_back(std::move(booster));
        }
        for (const char* id : {"bone", "skull", "coin"}) {
            auto item = std::make_unique<ItemData>();
            item->Id = id;
            item->ItemSprite = std::string("sprites/items/") + id;
            items.push_back(std::move(item));
        }
    }

    /// Makes a screen from its template under the canvas and sets it up as GameUI.Init does.
    template <class T>
    T& MakeScreen(const std::string& templateName) {
        auto& source = engine->GetAssets().Get<engine::Template>("templates/ui/screens/" + templateName);
        engine::SceneObject& object = source.Instantiate(engine->GetScene(), canvas);
        T* screen = object.GetComponent<T>();
        EXPECT_NE(screen, nullptr) << templateName;
        // Init runs on an active object with Data already set. The screen is handed back inactive,
        // so a test has to call SetShowState(true) before looking at it.
        object.SetActive(true);
        screen->Data = engine::Ref<SharedData>(hub);
        screen->Init();
        object.SetActive(false);
        return *screen;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Frame(kFrame);
        }
    }
    // Rounds to the nearest whole frame: 0.35 s is 21 frames. Without the added half, a quotient
    // just under 21 would be cut to 20.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

    // Picks an item by index: 0 is bone, 1 is skull, 2 is coin. The reference is given a plain
    // pointer, so the items vector remains the owner.
    ItemAmount Need(int item, int amount) { return {{items[item]->Id, items[item].get()}, amount}; }
    BoosterData& Booster(int i) { return *boosters[i]; }

    std::unique_ptr<engine::Engine> engine = std::make_unique<game::testing_support::GameEngine>();
    PlayerData player;
    SharedData* hub = nullptr;
    engine::SceneObject* canvas = nullptr;
    std::vector<std::unique_ptr<BoosterData>> boosters;
    std::vector<engine::AssetRef<BoosterData>> boosterRefs;
    std::vector<std::unique_ptr<ItemData>> items;
};

}  // namespace game::testing
