#include "engine/ui/UiDraw.h"

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <optional>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Text.h"
#include "engine/ui/Ui.h"

namespace engine::ui {

namespace {

// The triangles of one graphic for one texture, in window pixels or the world; Lo and Hi bound them where
// overlaps are measured (window pixels, or the world canvas's own plane).
struct Piece {
    UiTexture Texture = UiTexture::Sprites;
    int Page = 0;
    std::vector<BatchVertex> Vertices;
    std::vector<uint32_t> Indices;
    glm::vec2 Lo{1e9f}, Hi{-1e9f};
    // Runs only: the scissor their pieces share.
    std::optional<engine::Rect> Clip;

    void Reset(UiTexture texture, int page) {
        Texture = texture;
        Page = page;
        // Clearing keeps the vectors' capacity, so one scratch piece can serve many graphics
        // without allocating anew for each.
        Vertices.clear();
        Indices.clear();
        Lo = glm::vec2(1e9f);
        Hi = glm::vec2(-1e9f);
    }
    bool Empty() const { return Indices.empty(); }
};

// Maps an element's local coordinates (y up) to window pixels (y down) on a screen canvas, or to the
// scene's world on a world canvas.
struct Placement {
    glm::mat4 LocalToWorld{1.0f};
    float WindowHeight = 0;
    bool World = false;
    // World canvases: local to the canvas root's plane (unscaled), where overlaps are measured.
    glm::mat4 LocalToCanvas{1.0f};

    glm::vec3 Position(glm::vec2 local) const {
        glm::vec4 w = LocalToWorld * glm::vec4(local.x, local.y, 0.0f, 1.0f);
        return World ? glm::vec3(w) : glm::vec3(w.x, WindowHeight - w.y, 0.0f);
    }
    glm::vec2 Footprint(glm::vec2 local, const glm::vec3& position) const {
        return World ? glm::vec2(LocalToCanvas * glm::vec4(local.x, local.y, 0.0f, 1.0f))
                     : glm::vec2(position);
    }
    // Where glyph UVs go: world canvases' shader finds glyphs by their UVs moved 2 along x.
    glm::vec2 GlyphUv(glm::vec2 uv) const { return World ? uv + glm::vec2(2.0f, 0.0f) : uv; }
};

uint32_t AddVertex(Piece& piece, const Placement& at, glm::vec2 local, glm::vec2 uv, uint32_t color) {
    glm::vec3 p = at.Position(local);
    glm::vec2 f = at.Footprint(local, p);
    piece.Lo = glm::min(piece.Lo, f);
    piece.Hi = glm::max(piece.Hi, f);
    piece.Vertices.push_back({p, uv, color});
    return static_cast<uint32_t>(piece.Vertices.size() - 1);
}

// A rectangle from local (lo, hi) with the UVs of its bottom-left and top-right corners.
void AddRect(Piece& piece, const Placement& at, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi,
             uint32_t color) {
    // Empty and inverted rectangles add nothing, so callers may pass the zero-wide cells of a
    // sliced sprite or a fill of 0 without testing for them.
    if (hi.x <= lo.x || hi.y <= lo.y) {
        return;
    }
    uint32_t a = AddVertex(piece, at, lo, uvLo, color);
    uint32_t b = AddVertex(piece, at, {lo.x, hi.y}, {uvLo.x, uvHi.y}, color);
    uint32_t c = AddVertex(piece, at, hi, uvHi, color);
    uint32_t d = AddVertex(piece, at, {hi.x, lo.y}, {uvHi.x, uvLo.y}, color);
    piece.Indices.insert(piece.Indices.end(), {a, b, c, a, c, d});
}

// UV of a point given as fractions of the sprite (x right, y up).
glm::vec2 SpriteUv(const Sprite& s, glm::vec2 fraction) {
    // The fraction runs upwards while the texture's v runs downwards, so fraction 0 gives the
    // bottom edge, UV.Y + UV.Height, and fraction 1 gives UV.Y.
    return {s.UV.X + s.UV.Width * fraction.x, s.UV.Y + s.UV.Height * (1.0f - fraction.y)};
}

UiRect Fit(UiRect r, glm::vec2 spriteSize) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.Width <= 0 || r.Height <= 0) {
        return r;
    }
    // The smaller ratio keeps the whole sprite inside the rect. A 50 × 50 sprite in a 200 × 100
    // rect has ratios 4 and 2, so it is drawn 100 × 100 around the rect's centre.
    float scale = std::min(r.Width / spriteSize.x, r.Height / spriteSize.y);
    glm::vec2 size = spriteSize * scale;
    glm::vec2 c = r.Center();
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

void EmitSliced(Piece& piece, const Placement& at, const Sprite& s, UiRect r, uint32_t color) {
    glm::vec4 b = s.Border;  // left, bottom, right, top in sprite pixels = canvas units
    // Borders that do not fit are shrunk together. Left and right borders of 20 in a rect 30 wide
    // give a factor of 0.75, so both become 15 wide and the middle column vanishes. Without this
    // the columns would cross over.
    float sx = (b.x + b.z > r.Width && b.x + b.z > 0) ? r.Width / (b.x + b.z) : 1.0f;
    float sy = (b.y + b.w > r.Height && b.y + b.w > 0) ? r.Height / (b.y + b.w) : 1.0f;
    float xs[4] = {r.X, r.X + b.x * sx, r.X + r.Width - b.z * sx, r.X + r.Width};
    float ys[4] = {r.Y, r.Y + b.y * sy, r.Y + r.Height - b.w * sy, r.Y + r.Height};
    // The texture cuts use the unscaled borders: a shrunken corner still shows its whole part of
    // the sprite, only squeezed.
    float us[4] = {0, b.x / s.Pixels.Width, 1 - b.z / s.Pixels.Width, 1};
    float vs[4] = {0, b.y / s.Pixels.Height, 1 - b.w / s.Pixels.Height, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            AddRect(piece, at, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, SpriteUv(s, {us[i], vs[j]}),
                    SpriteUv(s, {us[i + 1], vs[j + 1]}), color);
        }
    }
}

void EmitRadial(Piece& piece, const Placement& at, const Sprite& s, UiRect r, const Image& image,
                uint32_t color) {
    constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
    float amount = std::clamp(image.FillAmount, 0.0f, 1.0f);
    if (amount <= 0 || r.Width <= 0 || r.Height <= 0) {
        return;
    }
    glm::vec2 c = r.Center();
    glm::vec2 half = r.Size() * 0.5f;
    static constexpr float kOriginAngle[4] = {-0.25f, 0.0f, 0.25f, 0.5f};  // bottom, right, top, left
    float start = kOriginAngle[std::clamp(image.FillOrigin, 0, 3)] * kTau;
    float dir = image.FillClockwise ? -1.0f : 1.0f;
    float sweep = amount * kTau;
    // The start, the rect's corners the sweep passes, and its end.
    float steps[6] = {0.0f};
    size_t stepCount = 1;
    float corner = std::atan2(half.y, half.x);
    for (float a :
         {corner, std::numbers::pi_v<float> - corner, std::numbers::pi_v<float> + corner, kTau - corner}) {
        float delta = std::fmod((a - start) * dir + 2 * kTau, kTau);
        if (delta > 0 && delta < sweep) {
            steps[stepCount++] = delta;
        }
    }
    for (size_t i = 2; i < stepCount; ++i) {  // at most four corners after the start, which comes first
        for (size_t j = i; j > 1 && steps[j - 1] > steps[j]; --j) {
            std::swap(steps[j - 1], steps[j]);
        }
    }
    steps[stepCount++] = sweep;
    auto boundary = [&](float delta) {
        float a = start + dir * delta;
        glm::vec2 d(std::cos(a), std::sin(a));
        float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f,
                           std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
        return c + d * t;
    };
    auto uv = [&](glm::vec2 p) { return SpriteUv(s, {(p.x - r.X) / r.Width, (p.y - r.Y) / r.Height}); };
    uint32_t centre = AddVertex(piece, at, c, uv(c), color);
    uint32_t previous = 0;
    for (size_t i = 0; i < stepCount; ++i) {
        glm::vec2 p = boundary(steps[i]);
        uint32_t v = AddVertex(piece, at, p, uv(p), color);
        if (i > 0) {
            piece.Indices.insert(piece.Indices.end(), {centre, previous, v});
        }
        previous = v;
    }
}

void EmitImage(Piece& piece, const Placement& at, const Image& image, const Sprite& s, UiRect r,
               uint32_t color) {
    bool sliced = image.Type == ImageType::Sliced && s.IsSliced();
    // A sliced image keeps the full rect, because its borders already absorb the change of shape.
    // An image set to Sliced whose sprite has no usable borders falls through to the plain
    // rectangle and may keep its aspect.
    if (image.PreserveAspect && !sliced) {
        r = Fit(r, s.Size());
    }
    if (sliced) {
        EmitSliced(piece, at, s, r, color);
        return;
    }
    if (image.Type != ImageType::Filled) {
        AddRect(piece, at, r.Min(), r.Max(), SpriteUv(s, {0, 0}), SpriteUv(s, {1, 1}), color);
        return;
    }
    float f = std::clamp(image.FillAmount, 0.0f, 1.0f);
    switch (image.FillMethod) {
        case FillMethod::Horizontal: {
            // Rectangle and UVs are cut at the same fractions, so the fill uncovers the sprite
            // instead of squeezing it. With origin 1 and an amount of 0.25 it spans 0.75 to 1;
            // with another origin, 0 to 0.25.
            float from = image.FillOrigin == 1 ? 1.0f - f : 0.0f;
            float to = image.FillOrigin == 1 ? 1.0f : f;
            AddRect(piece, at, {r.X + r.Width * from, r.Y}, {r.X + r.Width * to, r.Y + r.Height},
                    SpriteUv(s, {from, 0}), SpriteUv(s, {to, 1}), color);
            break;
        }
        case FillMethod::Vertical: {
            float from = image.FillOrigin == 1 ? 1.0f - f : 0.0f;
            float to = image.FillOrigin == 1 ? 1.0f : f;
            AddRect(piece, at, {r.X, r.Y + r.Height * from}, {r.X + r.Width, r.Y + r.Height * to},
                    SpriteUv(s, {0, from}), SpriteUv(s, {1, to}), color);
            break;
        }
        case FillMethod::Radial360:
            EmitRadial(piece, at, s, r, image, color);
            break;
    }
}

text::HorizontalAlign HorizontalOf(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperLeft:
        case TextAlignment::MiddleLeft:
        case TextAlignment::LowerLeft:
            return text::HorizontalAlign::Left;
        case TextAlignment::UpperRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::LowerRight:
            return text::HorizontalAlign::Right;
        default:
            return text::HorizontalAlign::Center;
    }
}

text::VerticalAlign VerticalOf(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperLeft:
        case TextAlignment::UpperCenter:
        case TextAlignment::UpperRight:
            return text::VerticalAlign::Top;
        case TextAlignment::LowerLeft:
        case TextAlignment::LowerCenter:
        case TextAlignment::LowerRight:
            return text::VerticalAlign::Bottom;
        default:
            return text::VerticalAlign::Middle;
    }
}

// The last layout of one label together with the inputs it was made from. Generation ties its UVs
// to a state of the atlas, and SeenFrame lets Build drop entries that the latest pass did not use.
struct CachedLayout {
    std::string Text;
    text::TextSettings Settings;
    uint64_t Generation = 0;
    text::TextLayout Layout;
    uint64_t SeenFrame = 0;
};

bool SameClip(const std::optional<engine::Rect>& a, const std::optional<engine::Rect>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return a->X == b->X && a->Y == b->Y && a->Width == b->Width && a->Height == b->Height;
}

// A clip in UI world space (y up) as a scissor in window pixels (y down).
engine::Rect WindowClip(const UiRect& clip, float windowHeight) {
    return {clip.X, windowHeight - clip.Y - clip.Height, clip.Width, clip.Height};
}

bool SameSettings(const text::TextSettings& a, const text::TextSettings& b) {
    // A setting that affects the layout has to be compared here, or a label would keep its old
    // layout after that setting changed.
    return a.FontSize == b.FontSize && a.BaseColor == b.BaseColor && a.Style == b.Style &&
           a.Horizontal == b.Horizontal && a.Vertical == b.Vertical && a.Wrap == b.Wrap &&
           a.LineSpacing == b.LineSpacing && a.Box == b.Box && a.ShrinkToFit == b.ShrinkToFit;
}

}  // namespace

struct UiDrawBuilder::State {
    engine::Texture Glyphs;
    uint64_t GlyphVersion = ~0ull;
    bool GlyphsMade = false;
    engine::Texture Field;
    uint64_t FieldVersion = ~0ull;
    bool FieldMade = false;
    std::unordered_map<const Label*, CachedLayout> Layouts;
    uint64_t Frame = 0;
    // The runs being built are the first RunCount; the others keep their memory for the next ones.
    std::vector<Piece> Runs;
    std::vector<std::vector<glm::vec4>> Boxes;  // per run: the bounds of each piece in it
    size_t RunCount = 0;
    Piece Scratch, ScratchSprites;
    // The scissor of the element being emitted (screen lists only).
    std::optional<engine::Rect> CurrentClip;

    const text::TextLayout& LayoutOf(const Label& label, UiRect r) {
        text::TextSettings ts;
        ts.FontSize = label.FontSize;
        // The alpha is left at 1 and applied in EmitLabel, so fading a label does not force a new
        // layout.
        ts.BaseColor = {label.Color.r, label.Color.g, label.Color.b, 1.0f};
        ts.Style = label.Bold ? text::FontStyle::Bold : text::FontStyle::Regular;
        ts.Horizontal = HorizontalOf(label.Alignment);
        ts.Vertical = VerticalOf(label.Alignment);
        ts.Wrap = label.Wrap;
        ts.LineSpacing = label.LineSpacing;
        ts.Box = r.Size();
        ts.ShrinkToFit = label.AutoSize;
        text::FontAtlas& atlas = text::FontAtlas::Shared();
        // The map is keyed by address alone, but a reused address does no harm: text and settings
        // are compared before the entry is used. References into the map survive later insertions,
        // so the returned layout holds until Build erases entries.
        CachedLayout& c = Layouts[&label];
        c.SeenFrame = Frame;
        if (c.Text != label.Text || !SameSettings(c.Settings, ts) || c.Generation != atlas.Generation() ||
            c.Layout.Lines == 0) {
            c.Text = label.Text;
            c.Settings = ts;
            c.Layout = atlas.Layout(label.Text, ts);
            // Read after Layout, because laying out may itself make the atlas grow; the value from
            // before would mark the new layout as outdated.
            c.Generation = atlas.Generation();
        }
        return c.Layout;
    }

    // Appends a piece to the earliest run of its texture it can join: one that nothing drawn after it (and
    // overlapping the piece) separates from it. Otherwise a new run starts.
    // A clipped piece joins only runs of the same scissor, and only its visible part counts for overlaps;
    // a piece wholly clipped away is dropped.
    void Place(Piece& piece) {
        if (piece.Empty()) {
            return;
        }
        if (const std::optional<engine::Rect>& clip = CurrentClip) {
            piece.Lo = glm::max(piece.Lo, glm::vec2(clip->X, clip->Y));
            piece.Hi = glm::min(piece.Hi, glm::vec2(clip->X + clip->Width, clip->Y + clip->Height));
            if (piece.Hi.x <= piece.Lo.x || piece.Hi.y <= piece.Lo.y) {
                return;
            }
        }
        Piece* target = nullptr;
        for (size_t k = RunCount; k-- > 0;) {
            Piece& run = Runs[k];
            if (run.Texture == piece.Texture && run.Page == piece.Page && SameClip(run.Clip, CurrentClip)) {
                target = &run;
            }
            bool overlaps = false;
            for (const glm::vec4& b : Boxes[k]) {
                if (b.x < piece.Hi.x && piece.Lo.x < b.z && b.y < piece.Hi.y && piece.Lo.y < b.w) {
                    overlaps = true;
                    break;
                }
            }
            if (overlaps) {
                break;
            }
        }
        if (!target) {
            if (RunCount == Runs.size()) {
                Runs.emplace_back();
                Boxes.emplace_back();
            }
            Boxes[RunCount].clear();
            target = &Runs[RunCount++];
            target->Reset(piece.Texture, piece.Page);
            target->Clip = CurrentClip;
        }
        Boxes[static_cast<size_t>(target - Runs.data())].push_back(
            {piece.Lo.x, piece.Lo.y, piece.Hi.x, piece.Hi.y});
        uint32_t base = static_cast<uint32_t>(target->Vertices.size());
        target->Vertices.insert(target->Vertices.end(), piece.Vertices.begin(), piece.Vertices.end());
        for (uint32_t i : piece.Indices) {
            target->Indices.push_back(base + i);
        }
    }

    // Starts the runs of a new list: a screen's, or one world canvas's.
    void StartRuns() { RunCount = 0; }

    // Appends the runs built since StartRuns to a list.
    void AppendRuns(UiDrawList& out) const {
        for (size_t k = 0; k < RunCount; ++k) {
            const Piece& run = Runs[k];
            UiDrawList::Run r;
            r.Texture = run.Texture;
            r.Page = run.Page;
            r.FirstVertex = out.Vertices.size();
            r.VertexCount = run.Vertices.size();
            r.FirstIndex = out.Indices.size();
            r.IndexCount = run.Indices.size();
            r.Clip = run.Clip;
            out.Vertices.insert(out.Vertices.end(), run.Vertices.begin(), run.Vertices.end());
            out.Indices.insert(out.Indices.end(), run.Indices.begin(), run.Indices.end());
            out.Runs.push_back(r);
        }
    }

    // Drops the cached layouts of labels not drawn since the last Frame step.
    void ForgetUnseenLayouts() {
        std::erase_if(Layouts, [this](const auto& entry) { return entry.second.SeenFrame != Frame; });
    }

    // Places the graphics of order[first, first + count), in order, into the runs. `base` says where they
    // go: window pixels (a window height) or the world (with the world canvas root's world-to-local).
    void EmitElements(const std::vector<UiElement>& order, size_t first, size_t count, SpriteLibrary& sprites,
                      const Placement& base) {
        for (size_t i = first; i < first + count; ++i) {
            const UiElement& element = order[i];
            if (!element.HasGraphic || element.Culled) {
                continue;
            }
            CurrentClip.reset();
            if (element.Clip && !base.World) {
                CurrentClip = WindowClip(*element.Clip, base.WindowHeight);
            }
            const UiRect& r = element.Rect;
            Placement at = base;
            at.LocalToWorld = element.Object->GetTransform().LocalToWorldMatrix();
            if (at.World) {
                at.LocalToCanvas = base.LocalToCanvas * at.LocalToWorld;
            }
            ForEachRunningGraphic(*element.Object, [&](Graphic& g) {
                // What EffectiveColor() answers, with the groups' alpha the layout pass found.
                Color effective = Multiply(g.Color, g.Tint());
                effective.a *= element.Alpha;
                if (effective.a <= 0.0f) {
                    return true;
                }
                if (auto* image = dynamic_cast<Image*>(&g)) {
                    const Sprite& s = image->Sprite.empty() ? sprites.White() : sprites.Get(image->Sprite);
                    Scratch.Reset(UiTexture::Sprites, s.Page);
                    EmitImage(Scratch, at, *image, s, r, PackColor(effective));
                    Place(Scratch);
                } else if (auto* label = dynamic_cast<Label*>(&g)) {
                    EmitLabel(*label, at, r, effective, sprites);
                }
                return true;
            });
        }
    }

    void EmitLabel(const Label& label, const Placement& at, UiRect r, Color effective,
                   SpriteLibrary& sprites) {
        if (label.Text.empty()) {
            return;
        }
        const text::TextLayout& layout = LayoutOf(label, r);
        Color tint = label.Tint();
        Color multiply{tint.r, tint.g, tint.b, effective.a};
        float top = r.Y + r.Height;
        Scratch.Reset(UiTexture::Glyphs, 0);
        ScratchSprites.Reset(UiTexture::Sprites, 0);
        auto glyphs = [&](glm::vec2 offset, const Color* fixed) {
            for (const auto& q : layout.Quads) {
                if (q.Sprite >= 0) {
                    continue;
                }
                glm::vec2 lo{r.X + q.Box.X + offset.x, top - q.Box.Y - q.Box.Height + offset.y};
                glm::vec2 hi{lo.x + q.Box.Width, lo.y + q.Box.Height};
                Color c = fixed ? Color{fixed->r, fixed->g, fixed->b, fixed->a * q.Tint.a * effective.a}
                                : Multiply(q.Tint, multiply);
                AddRect(Scratch, at, lo, hi, at.GlyphUv({q.UV.X, q.UV.Y + q.UV.Height}),
                        at.GlyphUv({q.UV.X + q.UV.Width, q.UV.Y}), PackColor(c));
            }
        };
        if (label.OutlineColor.a > 0 && label.OutlineWidth > 0) {
            for (int i = 0; i < 8; ++i) {
                float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4.0f;
                glyphs(glm::vec2(std::cos(a), std::sin(a)) * label.OutlineWidth, &label.OutlineColor);
            }
        }
        glyphs(glm::vec2(0.0f), nullptr);
        for (const auto& q : layout.Quads) {
            if (q.Sprite < 0) {
                continue;
            }
            const Sprite& s = sprites.Inline(q.Sprite);
            if (!ScratchSprites.Empty() && ScratchSprites.Page != s.Page) {
                Place(ScratchSprites);
                ScratchSprites.Reset(UiTexture::Sprites, s.Page);
            }
            ScratchSprites.Page = s.Page;
            glm::vec2 lo{r.X + q.Box.X, top - q.Box.Y - q.Box.Height};
            glm::vec2 hi{lo.x + q.Box.Width, lo.y + q.Box.Height};
            AddRect(ScratchSprites, at, lo, hi, SpriteUv(s, {0, 0}), SpriteUv(s, {1, 1}),
                    PackColor({1, 1, 1, effective.a}));
        }
        Place(Scratch);
        Place(ScratchSprites);
    }
};

UiDrawBuilder::UiDrawBuilder() : _state(std::make_unique<State>()) {}
// Defined here and not in the header, because destroying or moving the unique_ptr's content needs
// the complete State. A moved-from builder has no state and must not be used until it is assigned
// again.
UiDrawBuilder::~UiDrawBuilder() = default;
UiDrawBuilder::UiDrawBuilder(UiDrawBuilder&&) noexcept = default;
UiDrawBuilder& UiDrawBuilder::operator=(UiDrawBuilder&&) noexcept = default;

void UiDrawBuilder::Build(const std::vector<UiElement>& order, SpriteLibrary& sprites, glm::vec2 window,
                          UiDrawList& out) {
    State& st = *_state;
    // A label may grow the glyph atlas, which moves every glyph's UVs: the quads of the labels before it
    // would read the grown texture at the old places, so the list is built once more from the start.
    text::FontAtlas& atlas = text::FontAtlas::Shared();
    Placement screen;
    screen.WindowHeight = window.y;
    for (int pass = 0; pass < 2; ++pass) {
        uint64_t generation = atlas.Generation();
        ++st.Frame;
        st.StartRuns();
        st.EmitElements(order, 0, order.size(), sprites, screen);
        if (atlas.Generation() == generation) {
            break;
        }
    }
    out.Clear();
    st.ForgetUnseenLayouts();
    st.AppendRuns(out);
}

void UiDrawBuilder::BuildWorld(const std::vector<UiElement>& order,
                               const std::vector<UiElementSpan>& canvases, SpriteLibrary& sprites,
                               UiDrawList& out) {
    State& st = *_state;
    // As on the screen: a label that grows the atlas makes the whole list again.
    text::FontAtlas& atlas = text::FontAtlas::Shared();
    for (int pass = 0; pass < 2; ++pass) {
        uint64_t generation = atlas.Generation();
        ++st.Frame;
        out.Clear();
        for (const UiElementSpan& span : canvases) {
            if (span.Count == 0) {
                continue;
            }
            // Overlaps are measured in the root's plane, through its position and rotation only: a scale of
            // 0 on an axis (a punch starting from nothing, a flat canvas) keeps the map usable.
            const Transform& root = order[span.First].Object->GetTransform();
            Placement world;
            world.World = true;
            world.LocalToCanvas = glm::mat4_cast(glm::inverse(root.Rotation())) *
                                  glm::translate(glm::mat4(1.0f), -root.Position());
            st.StartRuns();
            st.EmitElements(order, span.First, span.Count, sprites, world);
            st.AppendRuns(out);
        }
        if (atlas.Generation() == generation) {
            break;
        }
    }
    st.ForgetUnseenLayouts();
}

const Texture* UiDrawBuilder::GlyphTexture() {
    State& st = *_state;
    text::FontAtlas& atlas = text::FontAtlas::Shared();
    if (!st.GlyphsMade || atlas.Version() != st.GlyphVersion) {
        // The atlas holds distances; the overlay's shader reads coverage, so convert at a typical UI scale.
        const engine::Image& field = atlas.Pixels();
        engine::Image coverage(field.Width, field.Height, {1, 1, 1, 0});
        uint8_t table[256];
        for (int a = 0; a < 256; ++a) {
            // Adding 0.5 before the cast rounds to the nearest step: a coverage of 0.5 becomes
            // 128, not 127. The table spares a conversion for each pixel.
            table[a] = static_cast<uint8_t>(
                std::clamp(text::CoverageFromAtlas(static_cast<uint8_t>(a), 0.5f), 0.0f, 1.0f) * 255.0f +
                0.5f);
        }
        // Only the alpha byte of each four-byte pixel is written; the colour stays white so that
        // the vertex colour decides how the text looks.
        for (size_t i = 3; i < field.Pixels.size(); i += 4) {
            coverage.Pixels[i] = table[field.Pixels[i]];
        }
        st.Glyphs.SetImage(std::move(coverage), {TextureWrap::Clamp, TextureFilter::Linear, false});
        st.GlyphVersion = atlas.Version();
        st.GlyphsMade = true;
    }
    // The texture lives in the heap-allocated state, so this pointer stays valid when the builder
    // is moved, and ends with it.
    return &st.Glyphs;
}

const Texture* UiDrawBuilder::GlyphFieldTexture() {
    State& st = *_state;
    text::FontAtlas& atlas = text::FontAtlas::Shared();
    if (!st.FieldMade || atlas.Version() != st.FieldVersion) {
        st.Field.SetImage(atlas.Pixels(), {TextureWrap::Clamp, TextureFilter::Linear, false});
        st.FieldVersion = atlas.Version();
        st.FieldMade = true;
    }
    return &st.Field;
}

ShaderSource WorldCanvasShader() {
    // Glyph and sprite texels are read the same way, so the atlas's derivatives are taken in uniform control
    // flow; a glyph (UV x past 1.5) then keeps only its coverage.
    std::string fragment = std::string(text::kAtlasFragmentSnippet) + R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    bool glyph = vUV.x > 1.5;
    vec4 texel = texture(uTexture, glyph ? vUV - vec2(2.0, 0.0) : vUV);
    float coverage = TextCoverage(texel.a);
    fragColor = glyph ? vec4(vColor.rgb, vColor.a * coverage) : texel * vColor;
}
)";
    return {"ui/world", ShaderKind::Internal, kQuadVertexSource, std::move(fragment), {}};
}

void RegisterWorldCanvasShader() {
    static std::once_flag once;
    std::call_once(once, [] { RegisterShader(WorldCanvasShader()); });
}

}  // namespace engine::ui
