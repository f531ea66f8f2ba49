#include "engine/ui/SpriteSheet.h"

#include <algorithm>
#include <exception>
#include <thread>

#include "engine/log/Log.h"

namespace engine::ui {

bool SpriteSheet::Register(std::string id, Painter paint) {
    std::lock_guard lock(_mutex);
    auto refuse = [&](const std::string& why) {
        Log::Error("Sprite '" + id + "' not registered: " + why);
        return false;
    };
    if (_painted) {
        return refuse("its sheet has already been painted");
    }
    if (!paint) {
        return refuse("no painter");
    }
    for (const Registered& r : _painters) {
        if (r.Id == id) {
            return refuse("the sheet already has a painter for it");
        }
    }
    _painters.push_back({std::move(id), std::move(paint)});
    return true;
}

std::vector<std::string> SpriteSheet::Ids() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> ids;
    for (const Registered& r : _painters) {
        ids.push_back(r.Id);
    }
    return ids;
}

const std::vector<SpriteSheet::Entry>& SpriteSheet::Pictures() const {
    std::call_once(_paintOnce, [this] { PaintAll(); });
    return _pictures;
}

// Painting takes tens of milliseconds for a sheet; the sprites are independent, so a few workers take them
// in turn. Each picture lands in its own slot: the result does not depend on which worker painted it.
void SpriteSheet::PaintAll() const {
    std::lock_guard lock(_mutex);
    _painted = true;
    _pictures.resize(_painters.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < _painters.size(); i = next++) {
            _pictures[i].Id = _painters[i].Id;
            ++_painterCalls;
            try {
                _pictures[i].Sprite = _painters[i].Paint();
            } catch (const std::exception& e) {
                Log::Error("Painting sprite '" + _painters[i].Id + "' failed: " + e.what());
                _pictures[i].Sprite = {};
            }
        }
    };
    size_t workers =
        std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()), 8, _painters.size()});
    std::vector<std::thread> threads;
    for (size_t i = 1; i < workers; ++i) {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& t : threads) {
        t.join();
    }
}

}  // namespace engine::ui
