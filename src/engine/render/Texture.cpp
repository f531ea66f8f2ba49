/*
 * Holds a picture in memory, or a function that will make it, and turns it into a GL texture on
 * demand. Every setter replaces the picture source and options together and marks the texture
 * dirty; Handle later runs a pending generator through GetImage, uploads and clears the mark. The
 * second half reads a JSON document into such a texture, from an image file or a named generator.
 * Loading therefore needs no GL context, only Handle does.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/render/Gl.h"
#include "engine/render/ProceduralTextures.h"

namespace engine {

// Copying runs a pending generator of the source, so both hold finished pixels. The GL name is not
// shared: the copy starts dirty and uploads its own.
Texture::Texture(const Texture& other) : Asset(other), _image(other.GetImage()), _options(other._options) {}

// A GL name means something only in the context that made it. Deleting it while another is current
// could remove an unrelated texture that has the same number.
Texture::~Texture() {
    if (_handle != 0 && _context == gl::CurrentContext()) {
        glDeleteTextures(1, &_handle);
    }
}

void Texture::Create(int width, int height, const uint8_t* pixels, TextureOptions options) {
    Image image(width, height);
    // The copy length comes from the new image, so the caller's buffer must hold at least width ×
    // height RGBA8 pixels.
    if (pixels) {
        std::memcpy(image.Pixels.data(), pixels, image.Pixels.size());
    }
    SetImage(std::move(image), options);
}

void Texture::SetImage(Image image, TextureOptions options) {
    _image = std::move(image);
    // A generator left pending here would overwrite the new picture at the next GetImage.
    _generator = nullptr;
    _options = options;
    Changed();
}

// Nothing is generated yet; the old picture is released and the function kept until GetImage.
// Whatever it captures must stay valid until then.
void Texture::SetGenerator(std::function<Image()> generator, TextureOptions options) {
    _image = {};
    _generator = std::move(generator);
    _options = options;
    Changed();
}

// On failure the earlier picture, options and GL texture stay as they were, because SetImage is
// reached only with a loaded image.
bool Texture::LoadFile(const std::string& path, TextureOptions options, std::string* error) {
    auto image = Image::Load(path, error);
    if (!image) {
        return false;
    }
    SetImage(std::move(*image), options);
    return true;
}

const Image& Texture::GetImage() const {
    // Dropping the generator after its run makes this a one-time cost, and frees what it captured.
    // Width and Height come through here too, so merely asking for the size can trigger
    // generation.
    if (_generator) {
        _image = _generator();
        _generator = nullptr;
    }
    return _image;
}

void Texture::Changed() {
    _dirty = true;
}

// With no current context this returns 0 and leaves the texture dirty or clean as it was. An
// upload leaves the texture bound on the active unit, but the cached path binds nothing, so
// callers must bind the result themselves.
unsigned Texture::Handle() const {
    uint64_t context = gl::CurrentContext();
    if (context == 0) {
        return 0;
    }
    if (_context != context) {
        // The old name is forgotten without a delete, since it does not belong to the current
        // context. Marking it dirty forces a fresh upload from the picture in memory.
        _handle = 0;  // made in a context that is gone
        _context = context;
        _dirty = true;
    }
    if (!_dirty && _handle != 0) {
        return _handle;
    }
    const Image& image = GetImage();
    if (_handle == 0) {
        glGenTextures(1, &_handle);
    }
    glBindTexture(GL_TEXTURE_2D, _handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An empty picture still gets a valid 1 × 1 transparent texel, so drawing with it samples
    // something defined.
    if (image.Empty()) {
        const uint8_t transparent[4] = {0, 0, 0, 0};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, transparent);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width, image.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.Pixels.data());
    }
    GLint wrap = _options.Wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    bool linear = _options.Filter == TextureFilter::Linear;
    // Mipmaps are built from level 0, so this must follow the upload. Without them the minifying
    // filter has to be a plain one: GL's default expects mipmaps, and the texture would be
    // incomplete.
    if (_options.Mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    _dirty = false;
    return _handle;
}

namespace {

// Settings missing from the document keep the TextureOptions defaults: repeat, linear, mipmaps on.
// FieldPath is set before each value is read so that an error names the right setting, and cleared
// at the end.
TextureOptions ReadOptions(const Json& doc, ReadContext& ctx) {
    TextureOptions o;
    if (auto it = doc.find("Wrap"); it != doc.end()) {
        ctx.FieldPath = "Wrap";
        if (*it == "Repeat") {
            o.Wrap = TextureWrap::Repeat;
        } else if (*it == "Clamp") {
            o.Wrap = TextureWrap::Clamp;
        } else {
            ctx.Fail("expected \"Repeat\" or \"Clamp\"");
        }
    }
    if (auto it = doc.find("Filter"); it != doc.end()) {
        ctx.FieldPath = "Filter";
        if (*it == "Linear") {
            o.Filter = TextureFilter::Linear;
        } else if (*it == "Nearest") {
            o.Filter = TextureFilter::Nearest;
        } else {
            ctx.Fail("expected \"Linear\" or \"Nearest\"");
        }
    }
    if (auto it = doc.find("Mipmaps"); it != doc.end()) {
        ctx.FieldPath = "Mipmaps";
        Codec<bool>::Read(*it, o.Mipmaps, ctx);
    }
    ctx.FieldPath.clear();
    return o;
}

// A missing key gives the fallback and leaves FieldPath alone. A present one leaves it empty
// afterwards, so a caller that reports its own error must set it again.
template <class T>
T ReadOr(const Json& doc, const char* key, T fallback, ReadContext& ctx) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        return fallback;
    }
    ctx.FieldPath = key;
    T value = fallback;
    Codec<T>::Read(*it, value, ctx);
    ctx.FieldPath.clear();
    return value;
}

// {"type": "Texture", "File": "bone.png"} or {"type": "Texture", "Generator": "Noise", "Size": 128, ...}
void FillTexture(Asset& asset, const Json& doc, ReadContext& ctx) {
    // The cast relies on the registration at the end, which pairs this function with a factory
    // that makes a Texture.
    auto& texture = static_cast<Texture&>(asset);
    static const std::vector<std::string> kKnown = {"type",  "File",    "Generator", "Size",
                                                    "Cells", "Octaves", "Seed",      "Colors",
                                                    "Wrap",  "Filter",  "Mipmaps"};
    // Checking keys up front catches misspellings, which would otherwise silently fall back to
    // defaults.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (std::find(kKnown.begin(), kKnown.end(), it.key()) == kKnown.end()) {
            ctx.FieldPath = it.key();
            ctx.Fail("unknown texture setting");
        }
    }
    TextureOptions options = ReadOptions(doc, ctx);
    auto file = doc.find("File");
    auto generator = doc.find("Generator");
    // The two tests are equal when both keys are missing or both are present, so exactly one of
    // them gets through.
    if ((file == doc.end()) == (generator == doc.end())) {
        ctx.Fail("a texture needs either a File or a Generator");
    }
    if (file != doc.end()) {
        ctx.FieldPath = "File";
        std::string name;
        Codec<std::string>::Read(*file, name, ctx);
        // The name is relative to the document's own folder: "bone.png" in "textures/bone.json"
        // becomes "textures/bone.png". An absolute name replaces the folder.
        std::filesystem::path path = std::filesystem::path(ctx.File).parent_path() / name;
        std::string error;
        if (!texture.LoadFile(path.string(), options, &error)) {
            ctx.Fail(error);
        }
        return;
    }
    ctx.FieldPath = "Generator";
    std::string kind;
    Codec<std::string>::Read(*generator, kind, ctx);
    int size = ReadOr<int>(doc, "Size", 128, ctx);
    if (size < 1 || size > 4096) {
        ctx.FieldPath = "Size";
        ctx.Fail("the size must be between 1 and 4096");
    }
    std::vector<Color> colors = ReadOr<std::vector<Color>>(doc, "Colors", {}, ctx);
    // Missing colours default to black, then white, so a list holding only red gives red and
    // white. Entries after the second are ignored.
    Color a = colors.size() > 0 ? colors[0] : Color{0, 0, 0, 1};
    Color b = colors.size() > 1 ? colors[1] : Color{1, 1, 1, 1};
    NoiseSettings noise;
    noise.Size = size;
    noise.Cells = ReadOr<int>(doc, "Cells", 8, ctx);
    noise.Octaves = ReadOr<int>(doc, "Octaves", 4, ctx);
    noise.Seed = ReadOr<int>(doc, "Seed", 0, ctx);
    noise.Low = a;
    noise.High = b;
    int cells = noise.Cells;
    if (kind == "Noise") {
        // Each generator captures by value, because it runs long after these locals are gone.
        texture.SetGenerator([noise] { return MakeNoise(noise); }, options);
    } else if (kind == "Gradient") {
        texture.SetGenerator([size, a, b] { return MakeGradient(1, size, a, b); }, options);
    } else if (kind == "Checker") {
        texture.SetGenerator([size, cells, a, b] { return MakeChecker(size, cells, a, b); }, options);
    } else if (kind == "Solid") {
        texture.SetGenerator([a] { return MakeSolid(1, a); }, options);
    } else if (kind == "Soil" || kind == "DarkSoil" || kind == "Clay" || kind == "Grass") {
        // The last arm takes whatever is left, so a new ground kind must be added to both the
        // condition above and this chain, or it would come out as grass.
        GroundLayer layer = kind == "Soil"       ? GroundLayer::Soil
                            : kind == "DarkSoil" ? GroundLayer::DarkSoil
                            : kind == "Clay"     ? GroundLayer::Clay
                                                 : GroundLayer::Grass;
        texture.SetGenerator([layer, size] { return MakeGroundTexture(layer, size); }, options);
    } else {
        ctx.Fail("unknown generator '" + kind +
                 "' (Noise, Gradient, Checker, Solid, Soil, DarkSoil, Clay or Grass)");
    }
}

}  // namespace

/// Registers the authored types of this file with the reflection registry.
void RegisterTextureTypes() {
    RegisterAssetLoader(
        "Texture",
        AssetLoader{[] { return std::unique_ptr<Asset>(std::make_unique<Texture>()); }, FillTexture});
}

}  // namespace engine
