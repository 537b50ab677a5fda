/*
 * Opens a GLFW window and translates its callbacks into calls on the runtime's services. GLFW
 * calls plain functions, so each one recovers its DesktopWindow from the window's user pointer.
 * Open comes first, then Attach; until a runtime is attached, callbacks only update the window's
 * own state. Size changes flow through UpdateScreen, which informs Screen and asks for a redraw,
 * while the cached framebuffer size also serves cursor conversion.
 */
#include "engine/desktop/DesktopWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/world/Input.h"
#include "engine/world/Screen.h"

namespace engine {
namespace {

constexpr float kBaseDpi = 96.0f;  // what a content scale of 1 means on desktops

void ReportGlfwError(int code, const char* description) {
    Log::Error(std::string("window: GLFW error ") + std::to_string(code) + ": " +
               (description != nullptr ? description : ""));
}

// Null without a runtime or an Input service; callers then drop the event.
Input* InputOf(Runtime* rt) {
    return rt != nullptr ? rt->GetService<Input>() : nullptr;
}

}  // namespace

// The window goes before glfwTerminate, which runs only if glfwInit succeeded.
DesktopWindow::~DesktopWindow() {
    if (window_ != nullptr) {
        glfwDestroyWindow(window_);
    }
    if (glfwStarted_) {
        glfwTerminate();
    }
}

// On failure the reason goes to `error` if given, and whatever was already started is left for the
// destructor to release.
bool DesktopWindow::Open(const DesktopWindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    if (options.width <= 0 || options.height <= 0) {
        return fail("window: the size must be positive");
    }
    // Installed before glfwInit, so errors during start-up are logged as well.
    glfwSetErrorCallback(ReportGlfwError);
    if (glfwInit() != GLFW_TRUE) {
        return fail("window: cannot start GLFW (is there a display?)");
    }
    glfwStarted_ = true;
    // Hints affect only windows created after them, so they must precede glfwCreateWindow.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, 0);  // edges are anti-aliased by the shader
    window_ =
        glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (window_ == nullptr) {
        return fail("window: cannot create a window with an OpenGL ES 2 context through EGL");
    }
    // The swap interval applies to the current context, so the context must be made current first.
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(options.vsync ? 1 : 0);
    // Set before the callbacks are registered, because From dereferences this pointer.
    glfwSetWindowUserPointer(window_, this);
    glfwSetCursorPosCallback(window_, OnCursor);
    glfwSetMouseButtonCallback(window_, OnButton);
    glfwSetScrollCallback(window_, OnScroll);
    glfwSetCharCallback(window_, OnChar);
    glfwSetKeyCallback(window_, OnKey);
    glfwSetWindowIconifyCallback(window_, OnIconify);
    glfwSetWindowFocusCallback(window_, OnFocus);
    glfwSetFramebufferSizeCallback(window_, OnFramebufferSize);
    glfwSetWindowRefreshCallback(window_, OnRefresh);
    // The size callback reports only changes, so the starting size has to be asked for.
    glfwGetFramebufferSize(window_, &framebufferWidth_, &framebufferHeight_);
    return true;
}

// Services that already exist are kept. The final UpdateScreen passes on the size cached by Open.
void DesktopWindow::Attach(Runtime& runtime) {
    runtime_ = &runtime;
    if (runtime.GetService<Input>() == nullptr) {
        runtime.EmplaceService<Input>(runtime);
    }
    if (runtime.GetService<Screen>() == nullptr) {
        runtime.EmplaceService<Screen>();
    }
    UpdateScreen();
}

void DesktopWindow::UpdateScreen() {
    if (runtime_ == nullptr || window_ == nullptr) {
        return;
    }
    if (Screen* screen = runtime_->GetService<Screen>()) {
        // A framebuffer size of 0, as a minimised window can report, is not passed on; Screen
        // keeps its last size.
        if (framebufferWidth_ > 0 && framebufferHeight_ > 0) {
            screen->SetSize(framebufferWidth_, framebufferHeight_);
        }
        float sx = 1.0f, sy = 1.0f;
        glfwGetWindowContentScale(window_, &sx, &sy);
        // A content scale of 1.5 gives 144 dpi.
        screen->SetDpi(kBaseDpi * sy);
    }
    if (RenderSystem* render = RenderSystem::Of(*runtime_)) {
        // The loop presents only newly drawn pictures, so a still screen would otherwise not be
        // repainted at the new size.
        render->RequestRedraw();
    }
}

void DesktopWindow::PollEvents() {
    glfwPollEvents();
}

// Callbacks run in here too, so a restore during the wait has already cleared `minimized_` on
// return.
void DesktopWindow::WaitEvents(double seconds) {
    glfwWaitEventsTimeout(seconds);
}

bool DesktopWindow::ShouldClose() const {
    // No window counts as closed, which ends the loop.
    return window_ == nullptr || glfwWindowShouldClose(window_) == GLFW_TRUE;
}

void DesktopWindow::SwapBuffers() {
    if (window_ != nullptr) {
        glfwSwapBuffers(window_);
    }
}

DesktopWindow& DesktopWindow::From(GLFWwindow* w) {
    return *static_cast<DesktopWindow*>(glfwGetWindowUserPointer(w));
}

// In a 540x960 window with a 1080x1920 framebuffer, the cursor at (100, 60) becomes (200, 1800):
// both axes double, and y is measured from the bottom, (960 - 60) * 2. A window side of 0 uses
// factor 1 to avoid dividing by zero.
void DesktopWindow::ToPixels(double x, double y, float& px, float& py) const {
    int ww = 0, wh = 0;
    glfwGetWindowSize(window_, &ww, &wh);
    const double sx = ww > 0 ? static_cast<double>(framebufferWidth_) / ww : 1.0;
    const double sy = wh > 0 ? static_cast<double>(framebufferHeight_) / wh : 1.0;
    px = static_cast<float>(x * sx);
    py = static_cast<float>((static_cast<double>(wh) - y) * sy);
}

// [SECTION] callbacks (run inside PollEvents, between frames)
void DesktopWindow::OnCursor(GLFWwindow* w, double x, double y) {
    DesktopWindow& self = From(w);
    if (Input* input = InputOf(self.runtime_)) {
        float px = 0.0f, py = 0.0f;
        self.ToPixels(x, y, px, py);
        input->MouseMove({px, py});
    }
}

void DesktopWindow::OnButton(GLFWwindow* w, int button, int action, int /*mods*/) {
    DesktopWindow& self = From(w);
    Input* input = InputOf(self.runtime_);
    if (input == nullptr || button != GLFW_MOUSE_BUTTON_LEFT) {
        return;
    }
    // GLFW's button event carries no position, so the cursor is queried.
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(w, &x, &y);
    float px = 0.0f, py = 0.0f;
    self.ToPixels(x, y, px, py);
    if (action == GLFW_PRESS) {
        input->MouseDown({px, py});
    } else if (action == GLFW_RELEASE) {
        input->MouseUp({px, py});
    }
}

void DesktopWindow::OnScroll(GLFWwindow* w, double /*dx*/, double dy) {
    if (Input* input = InputOf(From(w).runtime_)) {
        input->Wheel(static_cast<float>(dy));
    }
}

void DesktopWindow::OnChar(GLFWwindow* w, unsigned int codepoint) {
    if (Input* input = InputOf(From(w).runtime_)) {
        input->Character(static_cast<char32_t>(codepoint));
    }
}

void DesktopWindow::OnKey(GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
    Input* input = InputOf(From(w).runtime_);
    // Only releases are dropped; GLFW's repeat action passes, so holding Backspace keeps deleting.
    if (input == nullptr || action == GLFW_RELEASE) {
        return;
    }
    switch (key) {
        case GLFW_KEY_BACKSPACE:
            input->Key(InputKey::Backspace);
            break;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            input->Key(InputKey::Enter);
            break;
        case GLFW_KEY_ESCAPE:
            input->Key(InputKey::Escape);
            break;
        default:
            break;
    }
}

// Pauses or resumes the audio before the game hears of the change. On restore the screen values
// are refreshed and a redraw is requested.
void DesktopWindow::OnIconify(GLFWwindow* w, int iconified) {
    DesktopWindow& self = From(w);
    self.minimized_ = iconified == GLFW_TRUE;
    if (self.runtime_ != nullptr) {
        if (Audio* audio = self.runtime_->GetService<Audio>()) {
            audio->SetPaused(self.minimized_);  // nothing plays behind the player's back
        }
        self.runtime_->SendApplicationPause(self.minimized_);
    }
    if (!self.minimized_) {
        self.UpdateScreen();
    }
}

void DesktopWindow::OnFocus(GLFWwindow* w, int focused) {
    DesktopWindow& self = From(w);
    self.focused_ = focused == GLFW_TRUE;
    if (self.runtime_ == nullptr) {
        return;
    }
    if (!self.focused_) {
        if (Input* input = InputOf(self.runtime_)) {
            // Held input is cancelled before the game receives the focus event.
            input->CancelAll();  // a button held while the window lost focus is not a tap
        }
    }
    self.runtime_->SendApplicationFocus(self.focused_);
}

void DesktopWindow::OnFramebufferSize(GLFWwindow* w, int width, int height) {
    DesktopWindow& self = From(w);
    // Stored even without a runtime, so a later Attach starts from the current size.
    self.framebufferWidth_ = width;
    self.framebufferHeight_ = height;
    self.UpdateScreen();
}

// The window's contents need repainting; this only requests it, and the drawing is left to the
// renderer.
void DesktopWindow::OnRefresh(GLFWwindow* w) {
    DesktopWindow& self = From(w);
    if (self.runtime_ != nullptr) {
        if (RenderSystem* render = RenderSystem::Of(*self.runtime_)) {
            render->RequestRedraw();
        }
    }
}

bool DesktopWindow::SetClipboardText(const std::string& text) {
    if (window_ == nullptr) {
        return false;
    }
    glfwSetClipboardString(window_, text.c_str());
    return true;
}

std::optional<std::string> DesktopWindow::ClipboardText() const {
    const char* text = window_ != nullptr ? glfwGetClipboardString(window_) : nullptr;
    if (text == nullptr) {
        return std::nullopt;
    }
    // Copied because GLFW owns the returned string and may free it at a later clipboard call.
    return std::string(text);
}

}  // namespace engine
