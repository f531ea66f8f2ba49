/*
 * Keeps a picture as one tightly packed run of RGBA bytes, with pixel (x, y) starting at byte (y *
 * Width + x) * 4. The constructor and Load size the buffer to match Width and Height, and the
 * other methods index it on that promise, so the three must change together. Float colours pass
 * through ToBytes on their way in.
 */
#include "engine/core/Image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

glm::u8vec4 ToBytes(const Color& c) {
    // Clamping comes before the cast because a byte would wrap: 1.2 would become 306 and be stored
    // as 50. Rounding sends 0.5, which is 127.5, to 128.
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Image::Image(int width, int height, Color fill) : Width(std::max(width, 0)), Height(std::max(height, 0)) {
    // Widening before the multiplication keeps the byte count of a large picture from overflowing
    // int. Negative sizes have become 0, giving no pixels.
    Pixels.resize(static_cast<size_t>(Width) * Height * 4);
    glm::u8vec4 p = ToBytes(fill);
    for (size_t i = 0; i < Pixels.size(); i += 4) {
        std::memcpy(&Pixels[i], &p, 4);
    }
}

glm::u8vec4 Image::At(int x, int y) const {
    // This has to come first: with a width of 0 the clamp below would have its upper limit under
    // its lower one, which std::clamp does not allow.
    if (Empty()) {
        return {0, 0, 0, 0};
    }
    x = std::clamp(x, 0, Width - 1);
    y = std::clamp(y, 0, Height - 1);
    const uint8_t* p = &Pixels[(static_cast<size_t>(y) * Width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, glm::u8vec4 rgba) {
    // Writes outside the picture are dropped, where At would read the nearest edge pixel, so
    // drawing past a border does not smear it.
    if (x < 0 || y < 0 || x >= Width || y >= Height) {
        return;
    }
    uint8_t* p = &Pixels[(static_cast<size_t>(y) * Width + x) * 4];
    p[0] = rgba.x;
    p[1] = rgba.y;
    p[2] = rgba.z;
    p[3] = rgba.w;
}

void Image::Set(int x, int y, const Color& c) {
    Set(x, y, ToBytes(c));
}

Image Image::Downscaled(int factor) const {
    if (factor < 2 || Empty()) {
        return *this;
    }
    // The size rounds up so that leftover pixels get a block of their own: 5 columns at factor 2
    // give 3, from columns 0-1, 2-3 and 4.
    Image out((Width + factor - 1) / factor, (Height + factor - 1) / factor);
    for (int y = 0; y < out.Height; ++y) {
        for (int x = 0; x < out.Width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            unsigned count = 0;
            for (int sy = y * factor; sy < std::min(Height, (y + 1) * factor); ++sy) {
                for (int sx = x * factor; sx < std::min(Width, (x + 1) * factor); ++sx) {
                    const uint8_t* p = &Pixels[(static_cast<size_t>(sy) * Width + sx) * 4];
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += p[c];
                    }
                    ++count;
                }
            }
            // `count` is at least 1, as each block starts inside the picture. Adding half of it
            // rounds to nearest: a sum of 7 over 4 pixels gives (7 + 2) / 4 = 2, not 1.
            out.Set(x, y,
                    glm::u8vec4((sum[0] + count / 2) / count, (sum[1] + count / 2) / count,
                                (sum[2] + count / 2) / count, (sum[3] + count / 2) / count));
        }
    }
    return out;
}

bool Image::SavePng(const std::string& path, std::string* error) const {
    if (Empty()) {
        if (error) {
            *error = "the picture is empty";
        }
        return false;
    }
    if (!stbi_write_png(path.c_str(), Width, Height, 4, Pixels.data(), Width * 4)) {
        if (error) {
            *error = "cannot write '" + path + "'";
        }
        return false;
    }
    return true;
}

std::optional<Image> Image::Load(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image deliver four channels whatever the file holds, as the layout
    // here requires; `channels` receives the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) {
            *error =
                "cannot read '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        }
        return std::nullopt;
    }
    Image image;
    image.Width = w;
    image.Height = h;
    // The pixels are copied because stb_image owns its buffer, which must go back through
    // stbi_image_free.
    image.Pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace engine
