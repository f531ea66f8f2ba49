#pragma once
// The UI's sprite atlas: sprites drawn procedurally on the CPU in one bright casual style (rounded shapes,
// soft drop shadows, two or three tones, white outlines on icons), packed into atlas pages. A library holds
// the engine's own sprites and those of every sheet added to it (the game's, when the game's module
// attaches).

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Image.h"
#include "engine/render/QuadBatch.h"

namespace engine {
class Texture;
class Assets;
}  // namespace engine

namespace engine::ui {

class SpriteSheet;

/// One sprite: where it lies in its page and its nine-slice borders.
struct Sprite {
    std::string Id;
    int Page = 0;
    /// Pixels of the page (X, Y = top-left).
    engine::Rect Pixels;
    /// UVs of the page (X, Y = top-left).
    engine::Rect UV;
    /// Nine-slice borders in sprite pixels: left, bottom, right, top (all zero = not sliced).
    glm::vec4 Border{0.0f};
    bool IsSliced() const { return Border.x > 0 || Border.y > 0 || Border.z > 0 || Border.w > 0; }
    glm::vec2 Size() const { return {Pixels.Width, Pixels.Height}; }
};

/// The sprite atlas (a scene service of the UI).
class SpriteLibrary {
public:
    /// Packs the white region, the placeholder and the engine's own sprites.
    SpriteLibrary();
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    /// The sprite of an id, or null.
    const Sprite* Find(std::string_view id) const;
    /// The sprite of an id; an unknown id gives the neutral grey placeholder and logs one warning per id.
    const Sprite& Get(std::string_view id);
    /// A pure white pixel region of page 0 (plain rectangles and untextured shapes).
    const Sprite& White() const { return *_white; }
    /// The placeholder drawn for unknown ids.
    const Sprite& Placeholder() const { return *_placeholder; }
    /// The sprite of an inline <sprite=N> (0 coin, 1 star, 2 clock, 3 lock); placeholder otherwise.
    const Sprite& Inline(int index);

    /// Every id the library holds.
    std::vector<std::string> Ids() const;
    int PageCount() const { return static_cast<int>(_pages.size()); }
    const engine::Image& PageImage(int page) const;
    /// The page as a texture (uploaded when first drawn).
    const engine::Texture& PageTexture(int page) const;

    /// Adds (or replaces) a sprite from a picture (a PNG loaded with engine::Image::Load, say).
    const Sprite& Add(std::string id, const engine::Image& picture, glm::vec4 border = glm::vec4(0.0f));
    /// Adds (or replaces) copies of every sprite of a sheet, painting the sheet first if no library has yet.
    /// A sprite whose painter failed is left out (its id then draws the placeholder).
    void AddSheet(const SpriteSheet& sheet);

private:
    struct Page;
    const Sprite& Place(std::string id, const engine::Image& picture, glm::vec4 border);

    std::vector<std::unique_ptr<Page>> _pages;
    // Looked up by string_view (every image, every frame) without making a string.
    struct IdHash {
        using is_transparent = void;
        size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
    };
    std::unordered_map<std::string, std::unique_ptr<Sprite>, IdHash, std::equal_to<>> _sprites;
    std::set<std::string, std::less<>> _warned;
    const Sprite* _white = nullptr;
    const Sprite* _placeholder = nullptr;
};

}  // namespace engine::ui
