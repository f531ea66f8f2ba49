/*
 * Draws the debug console's panel with Dear ImGui and reports which option was clicked. Build lays
 * out the whole window on each call and must run inside an ImGui frame. It returns a copy of the
 * clicked option instead of running it, so the caller can act once the frame has ended, and it
 * refills _buttons with the rectangles of the buttons on view. ApplyStyle changes the current
 * ImGui context, so one must be current beforehand.
 */
#include "engine/console/ConsolePanel.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <fmt/format.h>

#include <algorithm>

namespace engine::console {
namespace {

constexpr float kMargin = 12.0f;
constexpr float kButtonHeight = 48.0f;
constexpr float kPanelHeightShare = 0.72f;  // of the window; the game stays visible below

ImVec4 Rgb(unsigned hex, float alpha = 1.0f) {
    return ImVec4(((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, alpha);
}

// Shortens large counts: 9999 stays as it is, 12345 becomes 12.3k and 12000000 becomes 12.0M.
std::string Thousands(int64_t n) {
    if (n >= 10'000'000) {
        return fmt::format("{:.1f}M", n / 1e6);
    }
    if (n >= 10'000) {
        return fmt::format("{:.1f}k", n / 1e3);
    }
    return std::to_string(n);
}

}  // namespace

void ConsolePanel::ApplyStyle() {
    ImGuiStyle& style = ImGui::GetStyle();
    // Fills the whole colour table, so it must come before the overrides; colours not set below
    // keep the light theme's value.
    ImGui::StyleColorsLight(&style);
    style.WindowPadding = ImVec2(14, 12);
    style.FramePadding = ImVec2(12, 10);
    style.ItemSpacing = ImVec2(10, 8);
    style.ItemInnerSpacing = ImVec2(8, 6);
    style.ScrollbarSize = 18;
    style.GrabMinSize = 18;
    style.WindowRounding = 10;
    style.FrameRounding = 8;
    style.ChildRounding = 6;
    style.ScrollbarRounding = 8;
    style.WindowBorderSize = 2;
    style.FrameBorderSize = 1;
    style.WindowTitleAlign = ImVec2(0.5f, 0.5f);
    style.TouchExtraPadding = ImVec2(4, 4);

    ImVec4* c = style.Colors;
    c[ImGuiCol_WindowBg] = Rgb(0xFFF8EC, 0.97f);
    c[ImGuiCol_ChildBg] = Rgb(0xFFF8EC, 0.0f);
    c[ImGuiCol_Border] = Rgb(0xC98A3D);
    c[ImGuiCol_TitleBg] = Rgb(0xF2A93B);
    c[ImGuiCol_TitleBgActive] = Rgb(0xF2A93B);
    c[ImGuiCol_TitleBgCollapsed] = Rgb(0xF2A93B);
    c[ImGuiCol_Text] = Rgb(0x2B1D0E);
    c[ImGuiCol_TextDisabled] = Rgb(0x7A6650);
    c[ImGuiCol_Header] = Rgb(0xFFD98A);
    c[ImGuiCol_HeaderHovered] = Rgb(0xFFCC66);
    c[ImGuiCol_HeaderActive] = Rgb(0xF2B544);
    c[ImGuiCol_Button] = Rgb(0xFFFFFF);
    c[ImGuiCol_ButtonHovered] = Rgb(0xDDF1FF);
    c[ImGuiCol_ButtonActive] = Rgb(0x9ED3FF);
    c[ImGuiCol_ScrollbarBg] = Rgb(0xF4E6CF);
    c[ImGuiCol_ScrollbarGrab] = Rgb(0xD9B27A);
}

std::optional<Option> ConsolePanel::Build(DebugConsole& console, const FrameStats* stats) {
    _buttons.clear();
    std::optional<Option> clicked;
    const ImGuiIO& io = ImGui::GetIO();
    const ImVec2 display = io.DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(kMargin, kMargin), ImGuiCond_Always);
    // Set on every call, so the panel follows a resized window: 1280 by 720 gives 1256 by 518.4.
    // The minimums keep a tiny window from producing a negative size.
    ImGui::SetNextWindowSize(
        ImVec2(std::max(display.x - 2 * kMargin, 100.0f), std::max(display.y * kPanelHeightShare, 120.0f)),
        ImGuiCond_Always);
    bool open = true;
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
    if (ImGui::Begin("Debug console", &open, flags)) {
        if (stats) {
            ImGui::TextDisabled(
                "%s", fmt::format("{:.0f} fps  {} draws  {} tris  {:.2f} ms", io.Framerate, stats->DrawCalls,
                                  Thousands(stats->Triangles), stats->CpuMilliseconds)
                          .c_str());
        }
        // Room kept below the list for the Close button and the gap above it, 48 + 8 = 56 with
        // ApplyStyle's spacing. The negative child height means all remaining space less this
        // amount.
        const float closeHeight = kButtonHeight + ImGui::GetStyle().ItemSpacing.y;
        ImGui::BeginChild("options", ImVec2(0, -closeHeight), false, ImGuiWindowFlags_NoScrollWithMouse);
        // This copy must outlive the loop, because category points into its strings.
        std::vector<Option> options = console.Options();
        if (options.empty()) {
            ImGui::TextDisabled("No options yet.");
        }
        bool headerOpen = false;
        const std::string* category = nullptr;
        for (const Option& option : options) {
            // Options arrive sorted by category, so comparing with the previous one is enough to
            // find where a group starts.
            if (!category || *category != option.Category) {
                category = &option.Category;
                const std::string title =
                    option.Category.empty() ? std::string("Uncategorised") : option.Category;
                headerOpen =
                    ImGui::CollapsingHeader((title + "##category").c_str(), ImGuiTreeNodeFlags_DefaultOpen);
            }
            if (!headerOpen) {
                continue;
            }
            // ImGui hides the text after ## but counts it in the widget's identity, so two options
            // of the same name stay separate buttons.
            const std::string label = option.Name + "##option" + std::to_string(option.Id);
            if (ImGui::Button(label.c_str(), ImVec2(-FLT_MIN, kButtonHeight))) {
                clicked = option;
            }
            // A partly visible button is recorded with its full rectangle, which may reach past
            // the edge of the list.
            if (ImGui::IsItemVisible()) {
                ImVec2 min = ImGui::GetItemRectMin();
                ImVec2 size = ImGui::GetItemRectSize();
                _buttons.push_back({option.Id, Rect{min.x, min.y, size.x, size.y}});
            }
        }
        // A finger dragging over the list scrolls it, and the button it started on is not pressed.
        if (ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) &&
            ImGui::IsMouseDragging(0)) {
            // Moving the finger up by 20 gives a delta of -20 and raises the scroll by 20, so the
            // list follows the finger.
            ImGui::SetScrollY(ImGui::GetScrollY() - io.MouseDelta.y);
            ImGui::ClearActiveID();
        }
        // The hover test and the scroll calls act on the current window, so they have to come
        // before this.
        ImGui::EndChild();
        if (ImGui::Button("Close", ImVec2(-FLT_MIN, kButtonHeight))) {
            open = false;
        }
    }
    // End must pair with Begin even when Begin returned false, so it stands outside the block.
    ImGui::End();
    // Cleared either by the title bar's close button, through the pointer given to Begin, or by
    // the Close button.
    if (!open) {
        console.SetOpen(false);
    }
    return clicked;
}

}  // namespace engine::console
