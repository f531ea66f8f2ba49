/*
 * Packs sprite pictures into 2048 x 1024 atlas pages and finds them again by id. Place does the
 * packing for the constructor, Add and AddSheet: it copies the pixels into the last page and
 * records their position in a Sprite. Placing only marks the page dirty; PageTexture uploads it
 * when the texture is next asked for. Unknown ids and pictures too large for a page get the shared
 * placeholder.
 */
#include "engine/ui/SpriteLibrary.h"

#include "engine/log/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldLabel.h"
#include "engine/scene/Assets.h"
#include "engine/ui/SpriteArt.h"
#include "engine/ui/SpriteSheet.h"

namespace engine::ui {

// One atlas page, filled in rows: ShelfX and ShelfY are the next free corner and ShelfHeight the
// tallest sprite in the current row, padding included. Dirty starts true so that the first use
// uploads the picture.
struct SpriteLibrary::Page {
    engine::Image Picture;
    mutable engine::Texture Tex;
    int ShelfX = 0, ShelfY = 0, ShelfHeight = 0;
    bool Dirty = true;
};

SpriteLibrary::SpriteLibrary() {
    // These two come first: Place returns the placeholder for an oversized picture, so the pointer
    // must be set before a sheet is added.
    _white = &Place("white", engine::Image(4, 4, {1, 1, 1, 1}), glm::vec4(0.0f));
    _placeholder = &Place("placeholder", engine::Image(16, 16, {0.6f, 0.6f, 0.6f, 1}), glm::vec4(0.0f));
    // Painting takes tens of milliseconds and gives the same pictures every time: the sheet paints once per
    // process and every library packs copies.
    AddSheet(EngineSprites());
}

// Defined here, where Page is complete, because destroying the pages' unique_ptrs needs the full
// type.
SpriteLibrary::~SpriteLibrary() = default;

const Sprite& SpriteLibrary::Place(std::string id, const engine::Image& picture, glm::vec4 border) {
    constexpr int kPageWidth = 2048, kPageHeight = 1024, kPad = 2;
    int w = picture.Width + kPad * 2, h = picture.Height + kPad * 2;
    if (w > kPageWidth || h > kPageHeight) {
        Log::Error("Sprite '" + id + "' is " + std::to_string(picture.Width) + " x " +
                   std::to_string(picture.Height) + " pixels, more than a " + std::to_string(kPageWidth) +
                   " x " + std::to_string(kPageHeight) + " page holds: drawing a placeholder");
        return *_placeholder;
    }
    if (_pages.empty()) {
        _pages.push_back(std::make_unique<Page>());
        _pages.back()->Picture = engine::Image(kPageWidth, kPageHeight);
    }
    Page* page = _pages.back().get();
    // A sprite 96 pixels wide takes 100 with its padding, so twenty fill a row up to 2000 and the
    // next, needing 2100, opens a new row past the tallest. If that row doesn't fit either, a new
    // page starts; earlier pages are not searched for room.
    if (page->ShelfX + w > kPageWidth) {
        page->ShelfX = 0;
        page->ShelfY += page->ShelfHeight;
        page->ShelfHeight = 0;
    }
    if (page->ShelfY + h > kPageHeight) {
        _pages.push_back(std::make_unique<Page>());
        page = _pages.back().get();
        page->Picture = engine::Image(kPageWidth, kPageHeight);
    }
    int x0 = page->ShelfX + kPad, y0 = page->ShelfY + kPad;
    for (int y = 0; y < picture.Height; ++y) {
        std::copy_n(&picture.Pixels[size_t(y) * picture.Width * 4], size_t(picture.Width) * 4,
                    &page->Picture.Pixels[(size_t(y0 + y) * kPageWidth + x0) * 4]);
    }
    page->ShelfX += w;
    page->ShelfHeight = std::max(page->ShelfHeight, h);
    page->Dirty = true;
    // A replaced id keeps its Sprite object: White(), Placeholder() and callers hold references to it.
    std::unique_ptr<Sprite>& slot = _sprites[id];
    if (!slot) {
        slot = std::make_unique<Sprite>();
    }
    Sprite& sprite = *slot;
    sprite.Id = std::move(id);
    sprite.Page = static_cast<int>(_pages.size()) - 1;
    sprite.Pixels = {float(x0), float(y0), float(picture.Width), float(picture.Height)};
    sprite.UV = {x0 / float(kPageWidth), y0 / float(kPageHeight), picture.Width / float(kPageWidth),
                 picture.Height / float(kPageHeight)};
    sprite.Border = border;
    return sprite;
}

const Sprite* SpriteLibrary::Find(std::string_view id) const {
    auto it = _sprites.find(id);
    return it == _sprites.end() ? nullptr : it->second.get();
}

const Sprite& SpriteLibrary::Get(std::string_view id) {
    if (const Sprite* s = Find(id)) {
        return *s;
    }
    // The insert reports true only for a new id, so a sprite asked for every frame is logged once.
    if (_warned.insert(std::string(id)).second) {
        Log::Warning("Unknown sprite '" + std::string(id) + "': drawing a placeholder");
    }
    return *_placeholder;
}

const Sprite& SpriteLibrary::Inline(int index) {
    const char* id = engine::InlineSpriteId(index);
    return *id ? Get(id) : *_placeholder;
}

std::vector<std::string> SpriteLibrary::Ids() const {
    std::vector<std::string> ids;
    for (const auto& [id, s] : _sprites) {
        ids.push_back(id);
    }
    return ids;
}

const engine::Image& SpriteLibrary::PageImage(int page) const {
    return _pages.at(page)->Picture;
}

const engine::Texture& SpriteLibrary::PageTexture(int page) const {
    Page& p = *_pages.at(page);
    // A later Place on this page sets Dirty again, and the next call uploads the whole picture
    // anew.
    if (p.Dirty) {
        p.Tex.SetImage(p.Picture, {TextureWrap::Clamp, TextureFilter::Linear, false});
        p.Dirty = false;
    }
    return p.Tex;
}

const Sprite& SpriteLibrary::Add(std::string id, const engine::Image& picture, glm::vec4 border) {
    return Place(std::move(id), picture, border);
}

void SpriteLibrary::AddSheet(const SpriteSheet& sheet) {
    for (const SpriteSheet::Entry& entry : sheet.Pictures()) {
        // An empty picture is skipped, which leaves a sprite already stored under that id as it
        // was.
        if (!entry.Sprite.Picture.Empty()) {
            Place(entry.Id, entry.Sprite.Picture, entry.Sprite.Border);
        }
    }
}

}  // namespace engine::ui
