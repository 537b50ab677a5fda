// DesktopWindow — the desktop platform backend: a GLFW window with an OpenGL ES 2 context made
// through EGL, and the bridge from its events to the runtime.
//
// Between frames (the app calls `PollEvents` before each `Runtime::Tick`) it feeds the Input
// service (the left mouse button as one touch, the wheel as pinch steps, typed characters and
// editing keys), keeps the Screen service at the framebuffer's size in pixels (high-DPI aware:
// cursor positions are scaled from window coordinates to framebuffer pixels), turns minimising
// into the application's pause event (and holds the audio) and focus changes into its focus
// event, and reports a
// close request through `ShouldClose` for the app to end with the quit event. It also reads and
// writes the window system's clipboard for the platform service. GLFW gives no
// touch events on these platforms, so there is no multi-touch on the desktop. It never draws:
// the renderer draws into its context and the app presents with `SwapBuffers`.
#pragma once

#include <optional>
#include <string>

struct GLFWwindow;

namespace engine {

class Runtime;

struct DesktopWindowOptions {
    int width = 540;  ///< window size in screen coordinates (portrait by default)
    int height = 960;
    std::string title = "Rushline";
    bool vsync = true;  ///< wait for the display when presenting
};

class DesktopWindow {
public:
    DesktopWindow() = default;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;
    ~DesktopWindow();

    /// Creates the window and makes its GLES2 context current; false with `error` when there is
    /// no display or no GLES2 through EGL.
    bool Open(const DesktopWindowOptions& options, std::string* error);
    bool IsOpen() const { return window_ != nullptr; }
    /// Sends this window's events to `runtime` (its Input and Screen services are created if
    /// missing) and sets the Screen to the framebuffer size.
    void Attach(Runtime& runtime);

    /// Handles pending window events without waiting.
    void PollEvents();
    /// Sleeps until an event arrives or `seconds` pass (used while minimised).
    void WaitEvents(double seconds);
    bool ShouldClose() const;
    bool Minimized() const { return minimized_; }
    bool Focused() const { return focused_; }
    void SwapBuffers();

    /// Puts `text` on the window system's clipboard; false when no window is open.
    bool SetClipboardText(const std::string& text);
    /// The clipboard's text; empty when it holds none or no window is open.
    std::optional<std::string> ClipboardText() const;

    int FramebufferWidth() const { return framebufferWidth_; }
    int FramebufferHeight() const { return framebufferHeight_; }
    /// The GLFW window, for tools and tests that speak to the window system themselves.
    GLFWwindow* Handle() const { return window_; }

private:
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnButton(GLFWwindow* w, int button, int action, int mods);
    static void OnScroll(GLFWwindow* w, double dx, double dy);
    static void OnChar(GLFWwindow* w, unsigned int codepoint);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnIconify(GLFWwindow* w, int iconified);
    static void OnFocus(GLFWwindow* w, int focused);
    static void OnFramebufferSize(GLFWwindow* w, int width, int height);
    static void OnRefresh(GLFWwindow* w);
    static DesktopWindow& From(GLFWwindow* w);

    /// Window coordinates (origin top-left) → framebuffer pixels (origin bottom-left).
    void ToPixels(double x, double y, float& px, float& py) const;
    void UpdateScreen();

    GLFWwindow* window_ = nullptr;
    Runtime* runtime_ = nullptr;
    int framebufferWidth_ = 0;
    int framebufferHeight_ = 0;
    bool minimized_ = false;
    bool focused_ = true;
    bool glfwStarted_ = false;
};

}  // namespace engine
