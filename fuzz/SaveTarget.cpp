// The save loader under fuzzing: the input is the whole save file, read by the data hub's start as the game
// reads it, over the shipped content's configuration.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/BuiltinAssets.h"
#include "engine/scene/Assets.h"
#include "engine/storage/Storage.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"

namespace fuzz {
namespace {

// The shipped content and a data hub wired as the game scene wires its own, made once a process. The data
// folder is the scratch folder.
class SaveBench {
public:
    static SaveBench& Get() {
        static SaveBench bench;
        return bench;
    }

    /// Empties the save folder, puts the player's authored start values back and writes `text` as the save
    /// file.
    void PutSave(const std::string& text) {
        std::error_code ec;
        std::filesystem::remove_all(SaveFolder(), ec);
        *_player = _authored;
        std::string error;
        if (!engine::Storage::WriteFileAtomic(SavePath(), text, &error)) {
            throw std::runtime_error(error);
        }
    }
    /// The hub's start, which loads the save.
    void Start() { _hub->ManualStart(); }

    game::PlayerData& Player() { return *_player; }
    std::string SavePath() const { return _player->SavePath(); }
    std::string SaveFolder() const { return std::filesystem::path(SavePath()).parent_path().string(); }
    /// The texts of the files beside the save.
    std::vector<std::string> OtherFiles() const {
        std::vector<std::string> texts;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(SaveFolder(), ec)) {
            if (entry.path().string() != SavePath()) {
                texts.push_back(engine::Storage::ReadFile(entry.path().string()).value_or(""));
            }
        }
        return texts;
    }

private:
    SaveBench() {
        RegisterEveryType();
        engine::Storage::SetDataFolder(ScratchFolder());
        engine::AddBuiltinRenderAssets(_assets);
        _assets.LoadFolder(ContentFolder());
        const game::SharedData* wired = nullptr;
        for (const auto& root : _assets.Get<engine::Template>("scenes/game").Roots()) {
            wired = wired ? wired : root->GetComponent<game::SharedData>();
        }
        if (!wired) {
            throw std::runtime_error("the game scene holds no SharedData");
        }
        _hub = &_scene.CreateObject("SharedData").AddComponent<game::SharedData>(*wired);
        _player = _hub->PlayerData.Get();
        _authored = *_player;
    }

    engine::Assets _assets;
    engine::Scene _scene{false};
    game::SharedData* _hub = nullptr;
    game::PlayerData* _player = nullptr;
    game::PlayerData _authored;
};

}  // namespace

void LoadSave(std::string_view input) {
    SaveBench& bench = SaveBench::Get();
    LogLines log;
    const std::string text(input);
    bench.PutSave(text);
    bench.Start();
    game::PlayerData& player = bench.Player();
    if (!player.CanOverwriteSave()) {
        throw BrokenPromise("a save in a folder the game may write was not taken: the game would never save");
    }
    // Nothing is lost: the file in place is the player's own, or the repaired save with the player's file
    // kept beside it.
    const std::string loaded = player.ToJson();
    const std::string onDisk = engine::Storage::ReadFile(bench.SavePath()).value_or("");
    if (onDisk != text) {
        if (onDisk != loaded) {
            throw BrokenPromise("the save file was replaced by something else than the repaired save: " +
                                Quote(onDisk));
        }
        bool kept = false;
        for (const std::string& other : bench.OtherFiles()) {
            kept = kept || other == text;
        }
        if (!kept) {
            throw BrokenPromise("the save file was replaced and the player's file was not kept");
        }
    }

    // What the game saves of the loaded progress reads back as it is, with nothing to repair.
    bench.PutSave(loaded);
    log.Clear();
    bench.Start();
    if (std::vector<std::string> problems = log.Problems(); !problems.empty()) {
        throw BrokenPromise("the save the game writes does not read back cleanly: " +
                            Quote(problems.front()) + "\nthe save: " + Quote(loaded, 2000));
    }
    if (const std::string again = player.ToJson(); again != loaded) {
        throw BrokenPromise("the save the game writes reads back different:\n" + Quote(loaded, 2000) +
                            "\nread back as\n" + Quote(again, 2000));
    }
}

}  // namespace fuzz
