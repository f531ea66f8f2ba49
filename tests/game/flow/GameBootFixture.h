/*
 * Starts the game afresh for a test and lets the test step it frame by frame. SetUp empties the
 * data folder and points storage at it before Boot builds the engine, loads the content and starts
 * the game. A test can call Boot again to restart in the same folder, whose files Boot itself does
 * not clear.
 */
#pragma once
// The real game scene and content in an engine of its own, with a private data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/storage/Storage.h"
#include "game/GameBoot.h"
#include "game/core/EntryPoint.h"
#include "game/data/RuntimeData.h"
#include "game/data/SharedData.h"
#include "support/GameModules.h"
#include "support/TempFolder.h"

namespace game {

class GameBootFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = (engine::testing_support::ProcessTempFolder() /
                  (std::string("spadework-boot-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                     .string();
        std::filesystem::remove_all(folder);
        engine::Storage::SetDataFolder(folder);
        Boot();
    }
    void TearDown() override {
        // The engine goes first, so its shutdown cannot touch the folder after the removal.
        engine.reset();
        std::filesystem::remove_all(folder);
    }
    void Boot() {
        // Destroys the old engine before the new one is constructed; assignment alone would have
        // both alive at once.
        engine.reset();
        engine = std::make_unique<game::testing_support::GameEngine>();
        engine->LoadContent();
        StartGame(*engine);
    }
    // Steps are fixed, so 60 frames pass the engine one second whatever the real speed.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Frame(1.0 / 60.0);
        }
    }
    // Looked up anew on each call, as a reference kept from before a Boot would dangle.
    SharedData& Data() { return *engine->GetScene().FindObjectOfType<SharedData>(); }
    RuntimeData& Runtime() { return *Data().RuntimeData; }
    EntryPoint& Entry() { return *engine->GetScene().FindObjectOfType<EntryPoint>(); }
    engine::ecs::World& World() { return *Entry().World(); }
    std::string SavePath() { return folder + "/SaveData/Data.PlayerData.json"; }

    std::string folder;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace game
