#include "engine/console/ImGuiBackend.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"

namespace engine::console {
namespace {

// The texture id ImGui's draw commands carry for our font atlas: above every (32-bit) GL texture name, which
// any other id is.
constexpr uintptr_t kFontTextureId = uintptr_t{1} << 32;
const ImTextureID kFontTexture = reinterpret_cast<ImTextureID>(kFontTextureId);

}  // namespace

CurrentContext::CurrentContext(ImGuiContext* context) : _previous(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(context);
}

CurrentContext::~CurrentContext() {
    ImGui::SetCurrentContext(_previous);
}

ImGuiBackend::ImGuiBackend(FontChoice font) : _fontChoice(std::move(font)) {
    // With no context current, the new one becomes current for its set-up; the caller's comes back after.
    CurrentContext scope(nullptr);
    _context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendPlatformName = "spadework-input";
    io.BackendRendererName = "spadework-quadbatch";
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

ImGuiBackend::~ImGuiBackend() {
    // Leaves the current context as it was, or none when it was this one.
    ImGui::DestroyContext(_context);
}

void ImGuiBackend::BuildFont(float pixelScale) {
    // Glyphs are rasterised at drawable pixels and drawn scaled back, so high-DPI screens stay sharp.
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    float pixels = _fontChoice.Pixels * pixelScale;
    ImFont* font = nullptr;
    std::error_code ec;
    if (!_fontChoice.Path.empty() && std::filesystem::is_regular_file(_fontChoice.Path, ec)) {
        font = io.Fonts->AddFontFromFileTTF(_fontChoice.Path.c_str(), pixels);
    }
    if (!font) {
        if (_fontScale == 0 && !_fontChoice.Path.empty()) {
            Log::Warning("debug console: font '" + _fontChoice.Path + "' not found, using ImGui's own");
        }
        ImFontConfig config;
        config.SizePixels = pixels;
        io.Fonts->AddFontDefault(&config);
    }
    unsigned char* rgba = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&rgba, &width, &height);
    _font.Create(width, height, rgba, {TextureWrap::Clamp, TextureFilter::Linear, false});
    io.Fonts->SetTexID(kFontTexture);
    io.Fonts->ClearTexData();
    io.FontGlobalScale = 1.0f / pixelScale;
    _fontScale = pixelScale;
}

void ImGuiBackend::NewFrame(const Input& input, glm::vec2 windowSize, float pixelScale, float deltaSeconds) {
    ImGui::SetCurrentContext(_context);
    pixelScale = std::max(pixelScale, 0.25f);
    if (std::abs(pixelScale - _fontScale) > 0.01f) {
        BuildFont(pixelScale);
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(std::max(windowSize.x, 1.0f), std::max(windowSize.y, 1.0f));
    io.DisplayFramebufferScale = ImVec2(pixelScale, pixelScale);
    io.DeltaTime = std::max(deltaSeconds, 1e-4f);
    glm::vec2 pointer = input.PointerPosition();
    io.MousePos = ImVec2(pointer.x, pointer.y);
    io.MouseDown[0] = _pointer.Next(input.PointerDown(), input.PointerUp(), input.PointerHeld());
    io.KeyShift = input.GetKey(Key::Shift);
    io.KeyCtrl = input.GetKey(Key::Ctrl);
    io.KeyAlt = input.GetKey(Key::Alt);
    ImGui::NewFrame();
}

void ImGuiBackend::EndFrame() {
    ImGui::SetCurrentContext(_context);
    ImGui::Render();
    CollectDrawData(*ImGui::GetDrawData());
}

void ImGuiBackend::SkipFrame() {
    ClearFrame();
    _pointer.Reset();
}

void ImGuiBackend::ClearFrame() {
    _frameVertices.clear();
    _frameIndices.clear();
    _frameCommands.clear();
}

bool ImGuiBackend::WantsPointer() const {
    CurrentContext scope(_context);
    return ImGui::GetIO().WantCaptureMouse;
}

void ImGuiBackend::CollectDrawData(const ImDrawData& data) {
    // Only the triangles start over: the pointer feed keeps what it has queued for the coming frames.
    ClearFrame();
    const ImVec2 origin = data.DisplayPos;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) {
                continue;  // the console sets no callbacks; a render-state reset needs nothing here
            }
            Rect clip{cmd.ClipRect.x - origin.x, cmd.ClipRect.y - origin.y, cmd.ClipRect.z - cmd.ClipRect.x,
                      cmd.ClipRect.w - cmd.ClipRect.y};
            if (clip.Width <= 0 || clip.Height <= 0) {
                continue;
            }
            // Only the vertices this command uses go into the batch, with indices counted from the first.
            const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
            uint32_t low = UINT32_MAX, high = 0;
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                low = std::min<uint32_t>(low, idx[i]);
                high = std::max<uint32_t>(high, idx[i]);
            }
            DrawCommand out;
            out.Clip = clip;
            out.Texture = reinterpret_cast<uintptr_t>(cmd.TextureId);
            out.FirstIndex = _frameIndices.size();
            out.IndexCount = cmd.ElemCount;
            out.FirstVertex = static_cast<uint32_t>(_frameVertices.size());
            out.VertexCount = high - low + 1;
            for (uint32_t v = low; v <= high; ++v) {
                const ImDrawVert& src = list.VtxBuffer[static_cast<int>(cmd.VtxOffset + v)];
                // IM_COL32 packs r | g << 8 | b << 16 | a << 24, as BatchVertex does.
                _frameVertices.push_back(
                    {{src.pos.x - origin.x, src.pos.y - origin.y, 0.0f}, {src.uv.x, src.uv.y}, src.col});
            }
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                _frameIndices.push_back(idx[i] - low);
            }
            _frameCommands.push_back(out);
        }
    }
}

void ImGuiBackend::Draw(OverlayContext& overlay) {
    if (_frameCommands.empty()) {
        return;
    }
    QuadBatch& batch = overlay.Batch;
    for (const DrawCommand& cmd : _frameCommands) {
        if (cmd.Texture == kFontTextureId) {
            batch.SetTextureHandle(_font.Handle());
        } else {
            batch.SetTextureHandle(static_cast<unsigned>(cmd.Texture));
        }
        batch.SetScissor(cmd.Clip);
        batch.AddTriangles(_frameVertices.data() + cmd.FirstVertex, cmd.VertexCount,
                           _frameIndices.data() + cmd.FirstIndex, cmd.IndexCount);
    }
}

}  // namespace engine::console
