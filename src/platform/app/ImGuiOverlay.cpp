/*
 * Runs Dear ImGui over the game's window, from context creation to shutdown. Draw records frame
 * times even while the overlay is hidden, so the graph already has a history when it is shown.
 * Events and capture queries count only while it is started and visible. The slider and the tree's
 * checkboxes act on the live world in the middle of Draw.
 */
#include "platform/app/ImGuiOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/app/World.h"
#include "platform/scene/GameObject.h"

namespace platform {

ImGuiOverlay::~ImGuiOverlay() {
    // Only a successful Init leaves something to shut down. The backends go before the context
    // they are attached to.
    if (!initialised_)
        return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImGuiOverlay::Init(SDL_Window* window, void* glContext, GlDialect dialect,
                        std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the player's working folder
    ImGui::StyleColorsDark();
    // The shader version line has to match the kind of context the window got.
    const char* version = dialect == GlDialect::Es300 ? "#version 300 es" : "#version 330 core";
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init(version)) {
        error = "the developer overlay could not start";
        ImGui::DestroyContext();
        return false;
    }
    initialised_ = true;
    return true;
}

void ImGuiOverlay::ProcessEvent(const SDL_Event& event) {
    if (initialised_ && visible_)
        ImGui_ImplSDL2_ProcessEvent(&event);
}

bool ImGuiOverlay::wantsPointer() const {
    return initialised_ && visible_ && ImGui::GetIO().WantCaptureMouse;
}

bool ImGuiOverlay::wantsKeyboard() const {
    return initialised_ && visible_ && ImGui::GetIO().WantCaptureKeyboard;
}

void ImGuiOverlay::Draw(World& world, float frameSeconds) {
    frameTimes_[static_cast<std::size_t>(nextFrame_)] = frameSeconds * 1000.0f;
    // Wraps around: after slot 119 comes slot 0, which overwrites the oldest time.
    nextFrame_ = (nextFrame_ + 1) % kFrameHistory;
    if (recorded_ < kFrameHistory)
        ++recorded_;
    if (!initialised_ || !visible_)
        return;

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 520), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Developer")) {
        float total = 0.0f;
        for (float t : frameTimes_)
            total += t;
        // Slots not yet filled hold zero, so summing them all is harmless. After frames of 10, 20
        // and 30 ms this is 60 / 3 = 20 ms, or 50 fps. The count is at least 1 by now.
        const float average = total / static_cast<float>(recorded_);
        ImGui::Text("frame %.2f ms (%.0f fps)", average, average > 0.0f ? 1000.0f / average : 0.0f);
        // Once the history is full, nextFrame_ is the oldest slot, so the graph runs from oldest
        // to newest.
        ImGui::PlotLines("##frames", frameTimes_.data(), kFrameHistory, nextFrame_, nullptr, 0.0f,
                         50.0f, ImVec2(0, 40));
        ImGui::Text("objects %zu  components %zu", world.objectCount(), world.componentCount());
        ImGui::Text("game time %.1f s  frame %llu", world.time().time(),
                    static_cast<unsigned long long>(world.time().frameCount()));
        float scale = world.time().timeScale();
        if (ImGui::SliderFloat("time scale", &scale, 0.0f, 4.0f, "%.2f")) {
            world.time().SetTimeScale(scale);
        }
        ImGui::Separator();
        if (ImGui::BeginChild("scene")) {
            for (std::size_t i = 0; i < world.rootCount(); ++i)
                DrawTree(world.root(i));
        }
        ImGui::EndChild();
    }
    // ImGui requires End whatever Begin returned, and likewise EndChild after BeginChild.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ImGuiOverlay::DrawTree(GameObject& object) {
    // The labels below are the same for each object; the address keeps their ImGui ids apart.
    ImGui::PushID(&object);
    bool active = object.activeSelf();
    if (ImGui::Checkbox("##active", &active))
        object.SetActive(active);
    ImGui::SameLine();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.childCount() == 0)
        flags |= ImGuiTreeNodeFlags_Leaf;
    // The checkbox has already been applied, so this test and the one before the pop agree and the
    // style stack stays balanced.
    if (!object.activeInHierarchy()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    }
    // The name goes in as an argument, so percent signs in it print as they are.
    const bool open = ImGui::TreeNodeEx("node", flags, "%s", object.name().c_str());
    if (!object.activeInHierarchy())
        ImGui::PopStyleColor();
    if (ImGui::IsItemHovered() && object.componentCount() > 0) {
        ImGui::BeginTooltip();
        for (std::size_t i = 0; i < object.componentCount(); ++i) {
            ImGui::TextUnformatted(object.component(i).typeName().c_str());
        }
        ImGui::EndTooltip();
    }
    // Leaf nodes report open as well, so they need their TreePop too.
    if (open) {
        for (std::size_t i = 0; i < object.childCount(); ++i)
            DrawTree(object.child(i));
        ImGui::TreePop();
    }
    ImGui::PopID();
}

}  // namespace platform
