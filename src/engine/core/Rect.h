#pragma once

namespace engine {

/// A rectangle: position of its top-left corner and its size.
struct Rect {
    float X = 0, Y = 0, Width = 0, Height = 0;
};

}  // namespace engine
