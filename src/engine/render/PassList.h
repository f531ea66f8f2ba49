#pragma once
// The renderer's ordered lists of drawing callbacks (the world passes and the screen overlays): added with an
// order and removed by id, and run so that one callback that throws is logged while the others still draw.

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

/// Named callbacks drawing with a `Context`, run lower order first.
template <class Context>
class PassList {
public:
    using DrawFunction = std::function<void(Context&)>;

    /// Adds a callback after those of a lower or equal order; returns its id.
    int Add(std::string name, int order, DrawFunction draw) {
        int id = _nextId++;
        auto at = std::upper_bound(_passes.begin(), _passes.end(), order,
                                   [](int o, const Entry& e) { return o < e.Order; });
        _passes.insert(at, Entry{id, std::move(name), order, std::move(draw)});
        return id;
    }
    void Remove(int id) {
        std::erase_if(_passes, [id](const Entry& e) { return e.Id == id; });
    }
    bool Empty() const { return _passes.empty(); }
    void Clear() { _passes.clear(); }

    /// Calls every callback with `context` in order, `before()` ahead of each and `after()` behind it; a
    /// throw is logged as a failed `kind` of that name.
    template <class Before, class After>
    void Run(Context& context, std::string_view kind, Before&& before, After&& after) {
        for (size_t i = 0; i < _passes.size(); ++i) {
            before();
            try {
                _passes[i].Draw(context);
            } catch (const std::exception& e) {
                Log::Error(std::string(kind) + " '" + _passes[i].Name + "' failed: " + e.what());
            }
            after();
        }
    }

private:
    struct Entry {
        int Id;
        std::string Name;
        int Order;
        DrawFunction Draw;
    };
    std::vector<Entry> _passes;
    int _nextId = 1;
};

}  // namespace engine
