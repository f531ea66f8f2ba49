#include <atomic>

#include "engine/console/Console.h"

namespace engine::console {
namespace {

// Ids are process-wide so that the console can order options of different containers by when they came.
std::atomic<int> g_nextOptionId{1};

}  // namespace

int OptionsContainer::AddOption(std::string name, std::string category, int sortPriority,
                                std::function<void()> action) {
    int id = g_nextOptionId++;
    _options.push_back({id, std::move(name), std::move(category), sortPriority, std::move(action)});
    return id;
}

bool OptionsContainer::RemoveOption(int id) {
    return std::erase_if(_options, [id](const Option& o) { return o.Id == id; }) > 0;
}

size_t OptionsContainer::RemoveOption(std::string_view name) {
    return std::erase_if(_options, [name](const Option& o) { return o.Name == name; });
}

}  // namespace engine::console
