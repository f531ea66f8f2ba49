#pragma once
// An RGBA8 picture in memory, rows from the top: what procedural textures make, PNG files load into and
// screenshots come out as.

#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

/// Width × height RGBA8 pixels, row 0 at the top.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;

    Image() = default;
    /// A picture filled with one colour.
    Image(int width, int height, Color fill = {0, 0, 0, 0});

    bool Empty() const { return Width <= 0 || Height <= 0; }
    /// The pixel at (x, y) as 0..255 channels; coordinates are clamped to the picture.
    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 rgba);
    void Set(int x, int y, const Color& c);

    /// The picture shrunk by a whole factor, each pixel the average of a factor × factor block (edge
    /// blocks that run past the picture average what is there). A factor below 2 gives a copy.
    Image Downscaled(int factor) const;

    /// Writes a PNG file; false and *error when it cannot.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;
    /// Reads a PNG (or any format stb_image knows) as RGBA8.
    static std::optional<Image> Load(const std::string& path, std::string* error = nullptr);
};

/// 0..1 colour to 0..255 channels.
glm::u8vec4 ToBytes(const Color& c);

}  // namespace engine
