// The game on screen: the window (Window) with its input (WindowInput), and each frame the 3D
// pass (SceneDrawList -> SceneRenderer), the interface on top (UiDrawList -> UiRenderer, text from
// FontAtlas) and the developer overlay (ImGuiOverlay, F1). The app's run loop drives it: events,
// then World::Step, then RenderAndPresent; it also takes screenshots. Attached to one World, whose
// screen size it keeps at the drawable's pixels, whose haptic pulses rumble the controller and
// whose sounds it plays through the audio device (MixerAudioOutput).
// Built into the window module that GameScreen loads, and straight into the tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/GameScreen.h"
#include "platform/app/ImGuiOverlay.h"
#include "platform/app/Window.h"
#include "platform/audio/MixerAudioOutput.h"
#include "platform/base/Status.h"
#include "platform/input/WindowInput.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/RenderScaleChooser.h"
#include "platform/render/SceneDrawList.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRenderer.h"

namespace platform {

class GameObject;
class World;

class GameWindow final : public GameScreen {
  public:
    // Null with the reason if there is no window to be had. Problems that leave it usable (no
    // font: no text; a bad model file) come back in `warning`, one line each.
    static std::unique_ptr<GameWindow> Open(const GameWindowConfig& config, std::string& error,
                                            std::string& warning);
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow() override;

    void Attach(World& world) override;
    bool PollEvents() override;
    bool paused() const override { return input_.paused(); }
    void WaitForEvent(double seconds) override;

    // Draws the attached world into the back buffer (the frame took `frameSeconds`).
    void Draw(float frameSeconds);
    // Draws and shows the frame. The driver holds at most one frame shown before it: drawing
    // waits for the one before to be done, which a software rasteriser slower than the frame
    // rate would otherwise queue up (a frame's bins are tens of MB at phone sizes). How long each
    // frame kept the renderer busy (drawing it, then waiting for it to be done) picks the 3D
    // pass's render scale (RenderScaleChooser), unless that is switched off.
    void RenderAndPresent(float frameSeconds) override;
    // Waits until everything drawn so far is on the framebuffer (for timing frames); a frame
    // shown by RenderAndPresent is booked to the render scale's chooser as the next frame would.
    void Finish();
    // The back buffer as RGB rows from the top.
    void ReadPixels(std::vector<std::uint8_t>& rgb, int& width, int& height) const;
    Status SaveScreenshot(const std::string& path) override;

    Window& window() { return *window_; }
    ImGuiOverlay& overlay() { return overlay_; }
    const SceneDrawList& sceneList() const { return sceneList_; }
    const UiDrawList& uiList() const { return uiList_; }
    UiDrawList& uiList() { return uiList_; }
    FontAtlas& font() { return font_; }
    UiRenderer& uiRenderer() { return uiRenderer_; }
    SceneRenderer& sceneRenderer() { return sceneRenderer_; }
    // Whether every face the interface's texts use is baked before the first frame of a screen
    // size and a scene (on by default); off, each is baked when first drawn.
    void SetBakeFacesAhead(bool ahead) { bakeFacesAhead_ = ahead; }
    // Whether RenderAndPresent lowers the 3D pass's resolution while frames take too long (on by
    // default); off, the scene renderer's own render scale stays.
    void SetAdaptiveRenderScale(bool adaptive) { adaptiveScale_ = adaptive; }
    const RenderScaleChooser& renderScaleChooser() const { return scaleChooser_; }

  private:
    GameWindow() = default;
    // Keeps the world's screen size at the drawable's.
    void SyncScreenSize();
    // Waits for the frame last shown to be done and, with the adaptive render scale, books how
    // long it kept the renderer busy and sets the scale for the next one.
    void SettleShownFrame();
    // Bakes the interface's faces when the screen size or the scene's top objects changed.
    void BakeFacesIfNeeded();

    std::unique_ptr<Window> window_;
    WindowInput input_;
    SceneRenderer sceneRenderer_;
    UiRenderer uiRenderer_;
    ImGuiOverlay overlay_;
    FontAtlas font_;
    ModelLibrary models_;
    SceneDrawList sceneList_;
    UiDrawList uiList_;
    // Opened with the window, handed to the world's Audio on Attach.
    std::unique_ptr<MixerAudioOutput> audioOutput_;
    World* world_ = nullptr;
    float lastFrameSeconds_ = 0.0f;
    void* shownFence_ = nullptr;  // the GL fence after the frame last shown
    bool bakeFacesAhead_ = true;
    bool adaptiveScale_ = true;
    RenderScaleChooser scaleChooser_;
    double lastDrawMs_ = 0.0;  // the CPU side of the frame last shown
    Vec2 bakedForScreen_{0.0f};
    std::size_t bakedForRoots_ = 0;
    std::vector<const GameObject*> bakeScratch_;
};

}  // namespace platform
