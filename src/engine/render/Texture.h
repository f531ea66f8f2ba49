#pragma once
// A texture: an RGBA8 picture kept in memory and copied to the GPU the first time a draw needs it (and again
// after it changes). Content documents of type "Texture" make one from a PNG file or a generator.

#include <functional>
#include <string>

#include "engine/core/Image.h"
#include "engine/scene/Assets.h"

namespace engine {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Linear, Nearest };

/// Sampling options of a texture.
struct TextureOptions {
    TextureWrap Wrap = TextureWrap::Repeat;
    TextureFilter Filter = TextureFilter::Linear;
    bool Mipmaps = true;
};

/// An RGBA8 texture; usable without a GL context until it is drawn.
class Texture : public Asset {
public:
    Texture() = default;
    Texture(const Texture& other);
    Texture& operator=(const Texture&) = delete;
    ~Texture() override;

    /// Sets the pixels (RGBA8, `width` × `height`, rows from the top; null = transparent black).
    void Create(int width, int height, const uint8_t* pixels, TextureOptions options = {});
    /// Sets the picture.
    void SetImage(Image image, TextureOptions options = {});
    /// Sets a generator that makes the picture the first time it is needed.
    void SetGenerator(std::function<Image()> generator, TextureOptions options = {});
    /// Loads a PNG file; false and *error when it cannot be read.
    bool LoadFile(const std::string& path, TextureOptions options = {}, std::string* error = nullptr);

    /// The picture (made by the generator on first call).
    const Image& GetImage() const;
    int Width() const { return GetImage().Width; }
    int Height() const { return GetImage().Height; }
    const TextureOptions& Options() const { return _options; }

    /// The GL texture name, uploading first when needed. Needs a live GL context.
    unsigned Handle() const;

private:
    void Changed();

    mutable Image _image;
    mutable std::function<Image()> _generator;
    TextureOptions _options;
    mutable unsigned _handle = 0;
    mutable uint64_t _context = 0;
    mutable bool _dirty = true;
};

}  // namespace engine
