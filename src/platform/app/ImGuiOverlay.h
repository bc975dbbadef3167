// The developer overlay (F1), drawn with Dear ImGui over the game: frame time with a graph, the
// world's object and component counts, a time-scale slider and the scene's object tree, where
// each object's active flag can be seen and switched. Owned by GameWindow, which feeds it SDL
// events and asks it whether it holds the pointer or the keyboard.
#pragma once

#include <array>
#include <string>

#include "platform/render/GlShader.h"

union SDL_Event;
struct SDL_Window;

namespace platform {

class GameObject;
class World;

class ImGuiOverlay {
  public:
    static constexpr int kFrameHistory = 120;

    ImGuiOverlay() = default;
    ImGuiOverlay(const ImGuiOverlay&) = delete;
    ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;
    ~ImGuiOverlay();

    bool Init(SDL_Window* window, void* glContext, GlDialect dialect, std::string& error);
    void ProcessEvent(const SDL_Event& event);

    bool visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    // While shown and ImGui is using them, the game must not see the pointer or keys.
    bool wantsPointer() const;
    bool wantsKeyboard() const;

    // Records the frame's duration; draws the overlay when it is shown.
    void Draw(World& world, float frameSeconds);

  private:
    void DrawTree(GameObject& object);

    bool initialised_ = false;
    bool visible_ = false;
    std::array<float, kFrameHistory> frameTimes_{};
    int nextFrame_ = 0;
    int recorded_ = 0;
};

}  // namespace platform
