// DesktopShooter — a runtime in a GLFW window with the GLES2 renderer, for the programs that
// take screenshots on the desktop backends: fixed 1/60 s frames, mouse clicks through the
// window's input path, and the frame drawn into a PNG.
#pragma once

#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Input.h"

namespace screenshots {

class DesktopShooter {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    /// `name` starts every message.
    explicit DesktopShooter(std::string name) : name_(std::move(name)) {}

    /// Opens a `width` × `height` window and installs the input, event and render services.
    bool Open(int width, int height, std::string* error) {
        if (!window_.Open({width, height, name_, false}, error)) {
            return false;
        }
        window_.Attach(rt_);
        rt_.EmplaceService<engine::EventSystem>(rt_);
        render_ = &rt_.EmplaceService<engine::RenderSystem>(rt_);
        auto renderer = std::make_unique<engine::GlesRenderer>();
        if (!renderer->Initialize(error)) {
            return false;
        }
        render_->SetRenderer(std::move(renderer));
        engine::Font font;
        if (font.BakeFile(engine::Font::DefaultFile(), {}, error)) {
            render_->SetFont(std::move(font));
        }
        return true;
    }
    engine::Runtime& Rt() { return rt_; }
    engine::DesktopWindow& Window() { return window_; }
    /// Runs before every frame (what the game feeds its platform: the surface's size, say).
    std::function<void()> feed;

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
        }
    }
    /// Clicks the centre of the UI object at `path` (press in one frame, release in the next).
    bool Click(const std::string& path) {
        engine::GameObject* o = rt_.FindPath(path);
        auto* rect = o != nullptr ? o->GetComponent<engine::RectTransform>() : nullptr;
        if (rect == nullptr || !o->ActiveInHierarchy()) {
            std::cerr << name_ << ": nothing to click at " << path << "\n";
            return false;
        }
        const engine::Vector2 at = rect->ScreenPointOf({0.5f, 0.5f});
        auto& input = *rt_.GetService<engine::Input>();
        input.MouseMove(at);
        input.MouseDown(at);
        Frame();
        input.MouseUp(at);
        Frame();
        return true;
    }
    bool Shoot(const std::string& file) {
        render_->RequestRedraw();
        window_.PollEvents();
        Feed();
        rt_.Tick(kFrame);
        const engine::Bitmap shot = render_->GetRenderer()->ReadPixels(window_.FramebufferWidth(),
                                                                       window_.FramebufferHeight());
        window_.SwapBuffers();
        std::string error;
        if (shot.Empty() || !shot.SavePng(file, &error)) {
            std::cerr << name_ << ": " << file << ": " << error << "\n";
            return false;
        }
        return true;
    }

private:
    void Feed() {
        if (feed) {
            feed();
        }
    }
    void Frame() {
        window_.PollEvents();
        Feed();
        rt_.Tick(kFrame);
        if (render_->DrewThisFrame()) {
            window_.SwapBuffers();
        }
    }

    std::string name_;
    engine::Runtime rt_;
    engine::DesktopWindow window_;
    engine::RenderSystem* render_ = nullptr;
};

}  // namespace screenshots
