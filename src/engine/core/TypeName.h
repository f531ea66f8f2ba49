#pragma once

#include <string>
#include <typeinfo>

namespace engine {

/// The demangled name of a type without namespaces or enclosing classes, also inside template arguments:
/// `game::TimerSystem<game::DelayTimer>` reads "TimerSystem<DelayTimer>". For logs, errors and debug tools.
std::string ReadableTypeName(const std::type_info& type);

/// The same for T, worked out once.
template <class T>
std::string ReadableTypeName() {
    static const std::string name = ReadableTypeName(typeid(T));
    return name;
}

}  // namespace engine
