// The settings popup on every screen shape the game supports, with the banner up: the whole
// popup in the part of the screen the game may use, each control inside the panel, the rows one
// under another without overlapping, and the column closing up over a row the device does not
// show. Then the event log's export from its row, where the platform downloads.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/world/Screen.h"
#include "game/shell/SettingsPopup.h"
#include "tests/game/e2e/LoadingWorld.h"

namespace loadingtest {
namespace {

const std::string kPanel = "ShellCanvas/Popups/SettingsPopup/Panel/";

struct Shape {
    const char* what;
    int width;
    int height;
    float notchTop;  ///< fraction of the height cut from the top of the safe area
    float notchBottom;
};

const Shape kShapes[] = {
    {"desktop", 1080, 1920, 0.0f, 0.0f},
    {"tall_phone", 1170, 2532, 0.0f, 0.0f},
    {"tall_phone_with_a_notch", 1170, 2532, 0.055f, 0.04f},
    {"tablet", 1536, 2048, 0.0f, 0.0f},
    {"small_phone", 720, 1280, 0.0f, 0.0f},
    {"short_window", 1080, 1200, 0.0f, 0.0f},  // a desktop window made low
};

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.XMax() <= outer.XMax() + kSlack &&
           inner.YMin() >= outer.YMin() - kSlack && inner.YMax() <= outer.YMax() + kSlack;
}

std::string Text(const engine::Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return out.str();
}

class SettingsPopupLayoutTest : public ::testing::TestWithParam<Shape> {
protected:
    /// The game on the shape, past the consent (`consent` options), with the settings open.
    void Open(const std::string& consent, const std::string& answer) {
        const Shape s = GetParam();
        RunOptions options = RunOptions().Consent(consent);
        run = std::make_unique<LoadingWorld>(options);
        const float w = static_cast<float>(s.width);
        const float h = static_cast<float>(s.height);
        run->w.platform->SetSurface(
            {s.width, s.height, 440.0f,
             engine::Rect{0.0f, h * s.notchBottom, w, h * (1.0f - s.notchTop - s.notchBottom)}});
        run->w.platform->SetCanOfferDownloads(true);
        run->Answer(answer);
        ASSERT_TRUE(run->RunUntil([&] { return run->InGame(); }, 2.0));
        ASSERT_TRUE(
            run->RunUntil([&] { return run->Network()->CurrentBannerArea().occupied; }, 5.0));
        run->w.h.RunSeconds(1.5);
        ASSERT_TRUE(run->w.h.TapObject("ShellCanvas/SafeArea/SettingsButton"));
        run->w.h.RunSeconds(1.0);  // the popup's opening is over
        ASSERT_TRUE(run->OnScreen(kPanel + "Rows"));
    }
    engine::Rect RectOf(const std::string& name) {
        engine::GameObject* o = run->w.h.Find(kPanel + name);
        EXPECT_NE(o, nullptr) << name;
        return o != nullptr ? o->GetComponent<engine::RectTransform>()->ScreenRect()
                            : engine::Rect{};
    }
    /// The rows shown, top to bottom, and what they look like on the screen.
    void ExpectAColumn(const std::vector<std::string>& shown, const std::string& hidden) {
        const engine::Rect panel = run->w.h.Find("ShellCanvas/Popups/SettingsPopup/Panel")
                                       ->GetComponent<engine::RectTransform>()
                                       ->ScreenRect();
        const engine::Rect room = run->w.h.GetScreen().LayoutArea();
        EXPECT_TRUE(Inside(panel, room)) << "panel " << Text(panel) << " outside " << Text(room);
        for (const char* control : {"Music", "Sounds", "Vibration", "Close", "Version"}) {
            SCOPED_TRACE(control);
            EXPECT_TRUE(Inside(RectOf(control), panel)) << Text(RectOf(control));
        }
        if (!hidden.empty()) {
            EXPECT_FALSE(run->OnScreen(kPanel + "Rows/" + hidden));
        }
        float gap = -1.0f;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(shown[i]);
            ASSERT_TRUE(run->OnScreen(kPanel + "Rows/" + shown[i]));
            const engine::Rect row = RectOf("Rows/" + shown[i]);
            EXPECT_TRUE(Inside(row, panel)) << Text(row);
            EXPECT_LT(row.YMax(), RectOf("Music").YMin()) << "a row over the switches";
            EXPECT_GT(row.YMin(), RectOf("Version").YMax()) << "a row over the version";
            if (i > 0) {
                const float between = RectOf("Rows/" + shown[i - 1]).YMin() - row.YMax();
                EXPECT_GT(between, 0.0f) << "overlaps the row above";
                if (gap >= 0.0f) {
                    EXPECT_NEAR(between, gap, 1.0f) << "a hole in the column";
                }
                gap = between;
            }
        }
    }

    std::unique_ptr<LoadingWorld> run;
};

TEST_P(SettingsPopupLayoutTest, EveryRowFitsWhereConsentIsAsked) {
    Open("region=required", kConsent);
    ExpectAColumn({"RateUs", "Policy", "PrivacySettings", "ExportEvents"}, "");
}

TEST_P(SettingsPopupLayoutTest, TheColumnClosesUpWithoutThePrivacySettings) {
    Open("region=notRequired", kTermsAccept);
    ExpectAColumn({"RateUs", "Policy", "ExportEvents"}, "PrivacySettings");
}

INSTANTIATE_TEST_SUITE_P(Shapes, SettingsPopupLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(SettingsPopupExportTest, TheRowOffersTheWholeEventLogAsJsonLines) {
    LoadingWorld run;
    run.w.platform->SetCanOfferDownloads(true);
    run.ConsentAndPlay();
    ASSERT_TRUE(run.w.h.TapObject("ShellCanvas/SafeArea/SettingsButton"));
    run.w.h.RunSeconds(1.0);
    ASSERT_TRUE(run.w.h.TapObject(kPanel + "Rows/ExportEvents"));
    const auto& downloads = run.w.platform->Downloads();
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].fileName, game::SettingsPopup::kEventLogFile);
    EXPECT_EQ(downloads[0].mimeType, game::SettingsPopup::kEventLogType);
    // Every event the store holds, in its order, the parameters as the game sent them.
    const std::vector<sdk::events::EventRecord> stored = run.Stored();
    std::istringstream lines(downloads[0].contents);
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        ASSERT_LT(count, stored.size());
        EXPECT_NE(line.find("\"name\":\"" + stored[count].name + "\""), std::string::npos) << line;
        EXPECT_NE(line.find("\"parameters\":" + stored[count].parameters), std::string::npos)
            << line;
    }
    EXPECT_EQ(count, stored.size());
}

TEST(SettingsPopupExportTest, ThereIsNoRowWhereThePlatformCannotDownload) {
    LoadingWorld run;
    run.ConsentAndPlay();
    ASSERT_TRUE(run.w.h.TapObject("ShellCanvas/SafeArea/SettingsButton"));
    run.w.h.RunSeconds(1.0);
    EXPECT_TRUE(run.OnScreen(kPanel + "Rows/Policy"));
    EXPECT_FALSE(run.OnScreen(kPanel + "Rows/ExportEvents"));
}

}  // namespace
}  // namespace loadingtest
