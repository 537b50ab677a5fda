// The part of a window manager the desktop tests need: minimising and restoring a window by
// setting its WM_STATE property, which is what the window layer hears from a real one. Kept
// apart from the engine's headers, which Xlib's macros would clash with.
#pragma once

struct GLFWwindow;

namespace desktoptest {

/// Marks `window` iconified (minimised) or normal and waits until the server has sent the
/// change to the window's event queue.
void SetIconified(GLFWwindow* window, bool iconified);

}  // namespace desktoptest
