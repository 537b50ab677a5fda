#include "tests/engine/desktop/WindowManagerPart.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// GLFW's X11 access, declared as glfw3native.h declares it (that header also wants XRandR's
// headers, for monitor functions these tests do not use).
extern "C" Display* glfwGetX11Display(void);
extern "C" Window glfwGetX11Window(GLFWwindow* window);

namespace desktoptest {

void SetIconified(GLFWwindow* window, bool iconified) {
    Display* display = glfwGetX11Display();
    const Window handle = glfwGetX11Window(window);
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    long data[2] = {iconified ? IconicState : NormalState, None};
    XChangeProperty(display, handle, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data), 2);
    XSync(display, False);
}

}  // namespace desktoptest
