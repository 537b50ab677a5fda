// The desktop main loop in a real window (a private Xvfb display): what it ticks, draws and
// presents while the picture stands still, and while the window is minimised. The test plays
// the window manager's part: it sets the window's WM_STATE property, as a window manager does
// when the player minimises or restores the window, and the window layer reacts to that event.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/desktop/DesktopLoop.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "tests/engine/desktop/WindowManagerPart.h"

// Mesa's GL driver keeps allocations past the end of the process; our own code is checked for
// leaks by the headless tests.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace engine {
namespace {

using desktoptest::SetIconified;

/// A private X server for this test program, on a display number it picks itself.
class PrivateDisplay {
public:
    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number and a newline once it takes connections; the
        // number may come in more than one piece.
        std::string number;
        char c = 0;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty() && c == '\n') {
            display_ = ":" + number;
            setenv("DISPLAY", display_.c_str(), 1);
        }
    }
    ~PrivateDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Ready() const { return !display_.empty(); }

private:
    pid_t pid_ = -1;
    std::string display_;
};

/// Records the application's pause events.
class PauseRecorder : public Component {
public:
    void OnApplicationPause(bool paused) override { events.push_back(paused); }
    std::vector<bool> events;
};

class DesktopLoopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = new PrivateDisplay(); }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }

    void SetUp() override {
        if (!display_->Ready()) {
            GTEST_SKIP() << "no Xvfb: run scripts/install-deps";
        }
        std::string error;
        ASSERT_TRUE(window_.Open({.width = 270, .height = 480, .vsync = false}, &error)) << error;
        window_.Attach(rt_);
        render_ = &rt_.EmplaceService<RenderSystem>(rt_);
        auto renderer = std::make_unique<GlesRenderer>();
        ASSERT_TRUE(renderer->Initialize(&error)) << error;
        render_->SetRenderer(std::move(renderer));
        rt_.CreateObject("Camera")->AddComponent<Camera>();
        dot_ = rt_.CreateObject("Dot")->AddComponent<SpriteRenderer>();
        pauses_ = rt_.CreateObject("Listener")->AddComponent<PauseRecorder>();
        loop_ = std::make_unique<DesktopLoop>(
            window_, rt_, DesktopLoopOptions{.paced = false, .minimizedWaitSeconds = 0.01});
    }

    void RunTurns(int turns) {
        for (int i = 0; i < turns; ++i) {
            loop_->RunOnce();
        }
    }

    static PrivateDisplay* display_;
    DesktopWindow window_;  // outlives the runtime: the renderer's context is the window's
    Runtime rt_;
    RenderSystem* render_ = nullptr;
    SpriteRenderer* dot_ = nullptr;
    PauseRecorder* pauses_ = nullptr;
    std::unique_ptr<DesktopLoop> loop_;
};

PrivateDisplay* DesktopLoopTest::display_ = nullptr;

TEST_F(DesktopLoopTest, AStillPictureIsPresentedOnceWhileTheGameRunsOn) {
    RunTurns(30);
    EXPECT_EQ(loop_->Counts().frames, 30);
    EXPECT_EQ(loop_->Counts().presented, 1);
    EXPECT_EQ(render_->FramesDrawn(), 1);

    dot_->GetTransform().SetPosition({0.5f, 0.0f, 0.0f});  // one change: one new picture
    RunTurns(30);
    EXPECT_EQ(loop_->Counts().frames, 60);
    EXPECT_EQ(loop_->Counts().presented, 2);
    EXPECT_EQ(render_->FramesDrawn(), 2);
}

TEST_F(DesktopLoopTest, AMinimisedWindowGetsNoFramesAndNothingDrawnUntilRestored) {
    RunTurns(5);
    ASSERT_EQ(loop_->Counts().presented, 1);
    const std::int64_t ticksBefore = rt_.Clock().FrameCount();

    SetIconified(window_.Handle(), true);
    RunTurns(20);
    EXPECT_TRUE(window_.Minimized());
    EXPECT_EQ(loop_->Counts().frames, 5);
    EXPECT_EQ(loop_->Counts().sleeps, 20);
    EXPECT_EQ(rt_.Clock().FrameCount(), ticksBefore);
    EXPECT_EQ(loop_->Counts().presented, 1);
    EXPECT_EQ(render_->FramesDrawn(), 1);
    EXPECT_EQ(pauses_->events, (std::vector<bool>{true}));

    SetIconified(window_.Handle(), false);
    RunTurns(10);
    EXPECT_FALSE(window_.Minimized());
    EXPECT_EQ(pauses_->events, (std::vector<bool>{true, false}));
    EXPECT_EQ(loop_->Counts().frames, 15);
    EXPECT_EQ(loop_->Counts().presented, 2);  // shown again, the picture is drawn once
}

TEST_F(DesktopLoopTest, AFixedCountOfFramesRunsToItsEndEvenWhenMinimised) {
    DesktopLoop replay(window_, rt_, {.frames = 12, .fixedStep = true, .paced = false});
    SetIconified(window_.Handle(), true);
    replay.Run();
    EXPECT_EQ(replay.Counts().frames, 12);
    EXPECT_EQ(replay.Counts().sleeps, 0);
    EXPECT_EQ(replay.RunOnce(), DesktopLoop::Turn::Finished);
}

}  // namespace
}  // namespace engine
