/*
 * Opens the window with its renderers, font, models and sound, feeds SDL events to the attached
 * world's input and draws that world. Without a window or either renderer Open fails; other
 * problems only add to the warning. Attach has to come before drawing, since Draw does nothing
 * without a world. Each shown frame leaves a GL fence behind, and the next one waits on it first,
 * which limits the queue and yields the timing that picks the 3D render scale.
 */
#include "platform/app/GameWindow.h"

#include <SDL.h>

#include <chrono>

#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/audio/MixerAudioOutput.h"
#include "platform/input/Haptics.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/GlLoader.h"
#include "platform/render/RenderView.h"

namespace platform {

std::unique_ptr<GameWindow> GameWindow::Open(const GameWindowConfig& config, std::string& error,
                                             std::string& warning) {
    std::unique_ptr<Window> window = Window::Open(config.window, error);
    if (!window)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->window_ = std::move(window);
    const GlDialect dialect = w->window_->dialect();
    if (!w->sceneRenderer_.Init(dialect, error) || !w->uiRenderer_.Init(dialect, error)) {
        return nullptr;
    }
    std::string overlayError;
    // Not fatal: an overlay that failed to start ignores events and draws nothing.
    if (!w->overlay_.Init(w->window_->handle(), w->window_->glContext(), dialect, overlayError)) {
        warning += overlayError + "\n";
    }
    const std::string font =
        config.fontPath.empty() ? FontAtlas::FindSystemFont() : config.fontPath;
    if (font.empty()) {
        warning += "DejaVuSans.ttf was not found (install fonts-dejavu-core); text is not drawn\n";
    } else if (Status s = w->font_.Load(font); !s) {
        warning += s.message() + "; text is not drawn\n";
    }
    if (config.sound) {
        // Offscreen (screenshots, tests) the sounds are mixed but heard nowhere, unless a driver
        // is asked for (SDL_AUDIODRIVER=disk writes them to a file).
        if (config.window.offscreen)
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        std::string audioError;
        w->audioOutput_ = MixerAudioOutput::Open(audioError);
        if (!w->audioOutput_)
            warning += audioError + "; the game is silent\n";
    }
    if (!config.modelsFolder.empty()) {
        if (Status s = w->models_.LoadFolder(config.modelsFolder); !s) {
            warning += s.message() + "\n";
        }
    }
    return w;
}

GameWindow::~GameWindow() {
    // Members are destroyed after this body, so the window still exists while the fence is
    // deleted.
    if (shownFence_ != nullptr)
        gl::DeleteSync(static_cast<GLsync>(shownFence_));
    // The sound output closes here, before the window shuts SDL down.
    if (world_ != nullptr) {
        // The sink captured this window and would dangle if it stayed. The attached world must
        // therefore still be alive here.
        world_->haptics().SetSink({});
        world_->audio().SetOutput(nullptr);
    }
}

void GameWindow::Attach(World& world) {
    world_ = &world;
    SyncScreenSize();
    world.haptics().SetSink([this](HapticPulse pulse) { input_.Play(pulse); });
    // The output is moved out, so only the first world attached receives it.
    if (audioOutput_)
        world.audio().SetOutput(std::move(audioOutput_));
}

void GameWindow::SyncScreenSize() {
    if (world_ == nullptr)
        return;
    world_->SetScreenSize(Vec2(static_cast<float>(window_->drawableWidth()),
                               static_cast<float>(window_->drawableHeight())));
}

bool GameWindow::PollEvents() {
    bool keepRunning = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        overlay_.ProcessEvent(event);
        // Without a world the queue is still drained, but only the overlay sees the events.
        if (world_ == nullptr)
            continue;
        // Read anew for each event, because an earlier one in the same batch may have resized the
        // window.
        const Vec2 drawable(static_cast<float>(window_->drawableWidth()),
                            static_cast<float>(window_->drawableHeight()));
        switch (input_.Handle(event, world_->input(), window_->pointScale(), drawable,
                              overlay_.wantsPointer(), overlay_.wantsKeyboard())) {
            case WindowInput::Action::Quit:
                // The loop goes on after a quit, so the rest of the queue is still handled.
                keepRunning = false;
                break;
            case WindowInput::Action::ToggleOverlay:
                overlay_.SetVisible(!overlay_.visible());
                break;
            case WindowInput::Action::ToggleFullscreen:
                window_->ToggleFullscreen();
                SyncScreenSize();
                break;
            case WindowInput::Action::Resized:
                window_->RefreshSize();
                SyncScreenSize();
                break;
            case WindowInput::Action::None:
                break;
        }
    }
    if (world_ != nullptr)
        input_.ReadGamepad(world_->input());
    return keepRunning;
}

void GameWindow::WaitForEvent(double seconds) {
    // The null event leaves the arrival in the queue for PollEvents. Fractions of a millisecond
    // are cut off: 0.25 s waits 250 ms, 0.0005 s does not wait.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0));
}

void GameWindow::Draw(float frameSeconds) {
    if (world_ == nullptr)
        return;
    // Kept for SaveScreenshot, which draws again with the same duration.
    lastFrameSeconds_ = frameSeconds;
    const int width = window_->drawableWidth(), height = window_->drawableHeight();
    const RenderView view = RenderView::FromWorld(*world_);
    sceneList_.Collect(*world_, models_);
    sceneRenderer_.Draw(sceneList_, view, world_->renderSettings(), width, height);
    // Comes before the interface list is built, so that its texts find their faces ready.
    BakeFacesIfNeeded();
    uiList_.Build(*world_, &font_);
    uiRenderer_.Draw(uiList_, &font_, width, height);
    overlay_.Draw(*world_, frameSeconds);
}

void GameWindow::BakeFacesIfNeeded() {
    if (!bakeFacesAhead_ || !font_.loaded())
        return;
    const Vec2 screen = world_->screenSize();
    // Only the screen size and the number of root objects are compared, so a child added deeper in
    // the tree starts no new bake.
    if (screen == bakedForScreen_ && world_->rootCount() == bakedForRoots_)
        return;
    bakedForScreen_ = screen;
    bakedForRoots_ = world_->rootCount();
    UiDrawList::BakeFaces(*world_, font_, bakeScratch_);
}

void GameWindow::RenderAndPresent(float frameSeconds) {
    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::duration<double, std::milli>;
    // Settled before the clock starts, so that waiting for the previous frame is not counted as
    // drawing this one.
    SettleShownFrame();
    const auto drawStart = Clock::now();
    Draw(frameSeconds);
    lastDrawMs_ = Ms(Clock::now() - drawStart).count();
    window_->Present();
    shownFence_ = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GameWindow::SettleShownFrame() {
    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::duration<double, std::milli>;
    if (shownFence_ == nullptr)
        return;
    // One second in nanoseconds: a stalled renderer delays the loop but cannot hang it for good.
    constexpr GLuint64 kMaxWaitNs = 1'000'000'000;
    const auto start = Clock::now();
    // The flush bit matters: a fence still sitting in an unflushed command queue might never be
    // signalled.
    gl::ClientWaitSync(static_cast<GLsync>(shownFence_), GL_SYNC_FLUSH_COMMANDS_BIT, kMaxWaitNs);
    gl::DeleteSync(static_cast<GLsync>(shownFence_));
    shownFence_ = nullptr;
    if (!adaptiveScale_)
        return;
    // Drawing took 6 ms and the wait here 4 ms: 10 ms are booked. Time the game spent between the
    // two is left out, though the renderer may have been working during it.
    scaleChooser_.AddFrame(lastDrawMs_ + Ms(Clock::now() - start).count());
    // Changes a copy of the current options, so that settings other than the scale survive.
    SceneRenderer::Options options = sceneRenderer_.options();
    options.renderScale = scaleChooser_.scale();
    sceneRenderer_.SetOptions(options);
}

void GameWindow::Finish() {
    SettleShownFrame();
    gl::Finish();
}

void GameWindow::ReadPixels(std::vector<std::uint8_t>& rgb, int& width, int& height) const {
    width = window_->drawableWidth();
    height = window_->drawableHeight();
    FrameCapture::ReadRgb(width, height, rgb);
}

Status GameWindow::SaveScreenshot(const std::string& path) {
    // The frame last shown may be gone from the back buffer: draw the same state again, with
    // the 3D pass at full resolution whatever the frame rate asked for.
    const SceneRenderer::Options options = sceneRenderer_.options();
    SceneRenderer::Options full = options;
    full.renderScale = 1.0f;
    sceneRenderer_.SetOptions(full);
    Draw(lastFrameSeconds_);
    sceneRenderer_.SetOptions(options);
    std::vector<std::uint8_t> rgb;
    int width = 0, height = 0;
    // Reads the back buffer before anything is presented, as its contents are undefined after a
    // swap.
    ReadPixels(rgb, width, height);
    return FrameCapture::WritePng(path, width, height, rgb);
}

}  // namespace platform

// The window module's entry point, looked up by name by GameScreen::Open.
extern "C" __attribute__((visibility("default"))) platform::GameScreen* gf_open_game_screen(
    const platform::GameWindowConfig& config, std::string& error, std::string& warning) {
    // Ownership crosses the C entry point as a raw pointer, which GameScreen::Open wraps again at
    // once; a failed open passes null through.
    return platform::GameWindow::Open(config, error, warning).release();
}
