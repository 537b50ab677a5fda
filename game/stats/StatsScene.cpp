// Sections: the keeper and its connections · the header button · the popup (totals, lines, chart,
// finished levels) · installation.
#include "game/stats/StatsScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/StationsController.h"
#include "game/metro/GameManager.h"
#include "game/progress/LevelCompletion.h"
#include "game/progress/LevelProgressUI.h"
#include "game/progress/SaveAndLoad.h"
#include "game/shell/Popup.h"
#include "game/shell/SafeAreaFilter.h"
#include "game/stats/StatsPopup.h"
#include "game/stats/TransitStatsKeeper.h"
#include "game/ui/UiKit.h"

namespace game {
namespace {

using L = ScreenLayout::Stats;
using engine::TextAlignH;

// ---- the keeper and its connections -----------------------------------------------------------

/// Runs `call` on the keeper while it exists (the hooks' owners may outlive it in a scene's end).
template <class Call>
auto OnKeeper(engine::Ref<TransitStatsKeeper> keeper, Call call) {
    // The arguments are handed on as they came, after the keeper, so a reference such as the store
    // in saveAlongside reaches the handler as the same object. Once the keeper is destroyed the
    // call does nothing.
    return [keeper, call](auto&&... args) {
        if (TransitStatsKeeper* k = keeper.Get()) {
            call(*k, args...);
        }
    };
}

TransitStatsKeeper& InstallKeeper(engine::Runtime& rt, const MetroParts& metro,
                                  const EconomyParts& economy, const ProgressParts& progress) {
    auto* keeper = rt.CreateObject(StatsScene::kKeeper)->AddComponent<TransitStatsKeeper>();
    keeper->manager = &metro.manager;
    // The handlers below capture this weak handle and not the pointer, since the hooks can still
    // be raised after the keeper is gone.
    const engine::Ref<TransitStatsKeeper> ref(keeper);
    GameHooks& hooks = metro.manager.hooks;
    // After the game's own load (connected before), so the current level is known.
    hooks.loadGame.Connect(OnKeeper(ref, [](TransitStatsKeeper& k) { k.Load(); }));
    hooks.farePaid.Connect(
        OnKeeper(ref, [](TransitStatsKeeper& k, int people, double income, const LineMetro* line) {
            k.OnFarePaid(people, income, line);
        }));
    // Without the economy part there is nothing that opens stations to listen to; fares and levels
    // are still counted.
    if (economy.controllers != nullptr) {
        // The purchase controller exists once the economy's handler of this step has run.
        const engine::Ref<EconomyControllers> controllers(economy.controllers);
        // Connects in two steps: the station controller does not exist yet at installation, so
        // this handler waits for the hook that creates it and then connects to the new
        // controller's own event.
        hooks.createStationController.Connect([ref, controllers] {
            const EconomyControllers* c = controllers.Get();
            // Both may be missing when the hook runs: the controllers object may be gone, or it
            // may hold no station controller. Either way station openings are not counted.
            if (StationsController* stations = c != nullptr ? c->StationController() : nullptr) {
                stations->trackStationOpened.Connect(
                    OnKeeper(ref, [](TransitStatsKeeper& k) { k.OnStationOpened(); }));
            }
        });
    }
    if (LevelCompletion* completion = progress.completion) {
        // The end of a level reaches the keeper as two separate events, one when the level is
        // finished and one when the next level is about to start.
        completion->trackLevelFinished.Connect(
            OnKeeper(ref, [](TransitStatsKeeper& k) { k.OnLevelFinished(); }));
        completion->nextLevelStarting.Connect(
            OnKeeper(ref, [](TransitStatsKeeper& k) { k.OnNextLevelStarting(); }));
    }
    // The statistics are written into the same store the save hands to its listeners, so they are
    // saved alongside the game and not on a timer of their own.
    if (progress.save != nullptr) {
        progress.save->saveAlongside.Connect(OnKeeper(
            ref, [](TransitStatsKeeper& k, engine::PreferencesStore& store) { k.Save(store); }));
    }
    return *keeper;
}

// ---- the header button ------------------------------------------------------------------------

/// A small bar chart on the header's top-left corner; it opens the popup.
void BuildButton(const UiKit& kit, engine::GameObject& header) {
    using B = ScreenLayout::StatsButton;
    // The button has no text; the three bars below are its icon.
    engine::Button& button =
        kit.Button(StatsScene::kButton, header, B::kButton, Palette::kIconButton, "");
    // The bars sit at -1, 0 and 1 steps from the button's centre. An icon is placed by its centre,
    // so half its height is added to the common bottom line to make bars of different heights
    // stand on one base.
    for (int i = 0; i < 3; ++i) {
        const float height = B::kBarHeights[i];
        kit.Icon("Bar", button.GetGameObject(),
                 {.position = {B::kBarStep * static_cast<float>(i - 1), B::kBarBottom + height / 2},
                  .size = {B::kBarWidth, height}},
                 {.shape = engine::SpriteShape::Rectangle});
    }
    // Captures nothing: the popup is looked up by its type at the click, so the button holds no
    // pointer to it.
    button.onClick.AddListener([] { Popup::Show<StatsPopup>(); });
}

// ---- the popup --------------------------------------------------------------------------------

const TextStyle kValue{.font = L::kFont, .color = Palette::kInk};
// Names and captions of rows start at the left edge of their column, while the numbers keep the
// style's default alignment.
const TextStyle kLabelText{.font = L::kFont, .color = Palette::kBody, .align = TextAlignH::Left};
const TextStyle kHeading{
    .font = L::kHeadingFont, .color = Palette::kInk, .align = TextAlignH::Left};
const TextStyle kCaption{.font = L::kCaptionFont, .color = Palette::kMuted};
/// A text across the whole row, from its left edge.
constexpr L::Column kWhole{0.0f, L::kRight - L::kLeft};

/// A row of the panel, as wide as the columns, centred `y` above the panel's centre.
engine::GameObject& Row(const UiKit& kit, engine::GameObject& panel, const std::string& name,
                        float y, float height) {
    // The row spans the full column width around the panel's centre, so a column's x counts from
    // the middle of the row, negative to the left.
    return kit.Object(name, panel, {.position = {0.0f, y}, .size = {L::kRight - L::kLeft, height}});
}

// The text is centred on the column's x and in the row's height. Cells whose value changes are
// made without text and are filled by StatsPopup::UpdateView.
engine::TextLabel& Cell(const UiKit& kit, engine::GameObject& row, const std::string& name,
                        L::Column column, const TextStyle& style, const std::string& text = {}) {
    return kit.Text(name, row,
                    {.position = {column.x, 0.0f}, .size = {column.width, L::kTextHeight}}, style,
                    text);
}

/// The panel's rows are laid from its top down; `y` is the centre of the row being placed.
struct Cursor {
    float y;
    // Moves down first and then returns the new centre: from y = 100, Next(40) gives 60 and the
    // following row steps on from there. The step is the distance between two centres, not a gap
    // between edges.
    float Next(float step) { return y -= step; }
};

void BuildTotals(const UiKit& kit, engine::GameObject& panel, StatsPopup& popup, Cursor& at) {
    // Placed at the cursor without a step, because the cursor starts on the centre of this first
    // row.
    engine::GameObject& captions = Row(kit, panel, "TotalsHeading", at.y, L::kRowHeight);
    Cell(kit, captions, "Level", L::kThisLevel, kCaption, "This level");
    Cell(kit, captions, "Lifetime", L::kAllTime, kCaption, "All time");
    // Object name and caption of each total, in the order of StatsPopup::totals. UpdateView writes
    // by the same index, so a new total needs an entry here, a larger array and a line there.
    const struct {
        const char* name;
        const char* caption;
    } rows[] = {{"Passengers", "Passengers"},
                {"Fares", "Fares earned"},
                {"Stations", "Stations opened"},
                {"PlayTime", "Play time"}};
    for (std::size_t i = 0; i < popup.totals.size(); ++i) {
        engine::GameObject& row =
            Row(kit, panel, rows[i].name, at.Next(L::kRowHeight), L::kRowHeight);
        Cell(kit, row, "Label", L::kLabel, kLabelText, rows[i].caption);
        popup.totals[i].level = &Cell(kit, row, "Level", L::kThisLevel, kValue);
        popup.totals[i].lifetime = &Cell(kit, row, "Lifetime", L::kAllTime, kValue);
    }
}

void BuildLines(const UiKit& kit, engine::GameObject& panel, StatsPopup& popup, Cursor& at) {
    // A section gap is a larger step that sets the heading apart from the section before it.
    engine::GameObject& heading =
        Row(kit, panel, "LinesHeading", at.Next(L::kSectionGap), L::kRowHeight);
    popup.linesHeading = &Cell(kit, heading, "Text", kWhole, kHeading);
    engine::GameObject& captions =
        Row(kit, panel, "LinesCaptions", at.Next(L::kCaptionRowHeight), L::kCaptionRowHeight);
    Cell(kit, captions, "Passengers", L::kPassengers, kCaption, "Passengers");
    Cell(kit, captions, "Trains", L::kTrains, kCaption, "Trains");
    Cell(kit, captions, "Share", L::kShare, kCaption, "Income");
    // A fixed number of rows is built once; ShowLines later fills those the level needs and hides
    // the rest, so a level with more lines than this shows only the first ones.
    for (int i = 0; i < L::kLineRows; ++i) {
        engine::GameObject& row = Row(kit, panel, "Line" + std::to_string(i),
                                      at.Next(L::kLineRowHeight), L::kLineRowHeight);
        StatsPopup::LineRow r;
        r.row = &row;
        r.swatch = &kit.Icon("Swatch", row, {.position = {L::kSwatchX, 0.0f}, .size = L::kSwatch},
                             {.shape = engine::SpriteShape::Circle});
        r.name = &Cell(kit, row, "Name", L::kLineName, kLabelText);
        r.passengers = &Cell(kit, row, "Passengers", L::kPassengers, kValue);
        r.trains = &Cell(kit, row, "Trains", L::kTrains, kValue);
        r.share = &Cell(kit, row, "Share", L::kShare, kValue);
        // Pushed from the top down, so index i in lineRows is the i-th row on screen and the i-th
        // line of the level.
        popup.lineRows.push_back(r);
    }
}

void BuildChart(const UiKit& kit, engine::GameObject& panel, StatsPopup& popup, Cursor& at) {
    engine::GameObject& heading =
        Row(kit, panel, "ChartHeading", at.Next(L::kSectionGap), L::kRowHeight);
    // A quarter of the row's width, which is half of one half. In a row 400 wide it is 100: the
    // left cell is centred at -100 and the right one at 100, both 200 wide, so they meet in the
    // middle.
    const float half = (L::kRight - L::kLeft) / 4.0f;
    Cell(kit, heading, "Text", {-half, 2.0f * half}, kHeading, "Income, last hour");
    popup.chartBest =
        &Cell(kit, heading, "Best", {half, 2.0f * half},
              {.font = L::kCaptionFont, .color = Palette::kMuted, .align = TextAlignH::Right});

    // The cursor holds the heading's centre, and the chart is placed by its own centre. With the
    // heading at 0, a distance of 20 and a chart 100 high, the centre lands at -70.
    const float chartY = at.y - L::kChartBelowHeading - L::kChartSize.y / 2.0f;
    engine::GameObject& chart =
        kit.Object("Chart", panel, {.position = {0.0f, chartY}, .size = L::kChartSize});
    UiKit::Paint(chart, {.color = Palette::kChartBack, .corner = L::kChartCorner});
    const float inner = L::kChartSize.x - 2.0f * L::kChartPadding;
    // The width inside the padding is shared equally by the minutes: 600 units give slots of 10.
    const float slot = inner / static_cast<float>(IncomeHistory::kMinutes);
    const float height = L::kChartSize.y - 2.0f * L::kChartPadding;
    for (std::size_t i = 0; i < popup.bars.size(); ++i) {
        // The centre of slot i, counted from the chart's middle. With an inner width of 600, bar 0
        // is at -295 and bar 59 at 295, so the oldest minute is on the left.
        const float x = -inner / 2.0f + slot * (static_cast<float>(i) + 0.5f);
        engine::Image& bar =
            kit.Icon("Bar" + std::to_string(i), chart,
                     {.position = {x, 0.0f}, .size = {slot - L::kBarGap, height}},
                     {.color = Palette::kChartBar, .shape = engine::SpriteShape::Rectangle});
        // The image keeps its full height and its fill amount sets how much of it is drawn, so a
        // refresh changes one number and no layout. It starts at 0 until the first UpdateView.
        bar.fillMethod = engine::ImageFillMethod::Vertical;
        bar.fillAmount = 0.0f;
        popup.bars[i] = &bar;
    }
    // The popup keeps the object and not the label, as ShowChart switches the whole notice on and
    // off.
    popup.chartEmpty =
        &kit.FillText("Empty", chart, kCaption, "No fares in the last hour").GetGameObject();

    // Set directly, because the chart's height is not a row step. With the centre at -70, a height
    // of 100 and an axis distance of 15, the axis row lies at -135, and the next section steps on
    // from there.
    at.y = chartY - L::kChartSize.y / 2.0f - L::kAxisBelowChart;
    engine::GameObject& axis = Row(kit, panel, "ChartAxis", at.y, L::kRowHeight);
    Cell(kit, axis, "Start", {-half, 2.0f * half},
         {.font = L::kCaptionFont, .color = Palette::kMuted, .align = TextAlignH::Left},
         "1 hour ago");
    Cell(kit, axis, "Now", {half, 2.0f * half},
         {.font = L::kCaptionFont, .color = Palette::kMuted, .align = TextAlignH::Right}, "now");
}

void BuildFinished(const UiKit& kit, engine::GameObject& panel, StatsPopup& popup, Cursor& at) {
    engine::GameObject& heading =
        Row(kit, panel, "FinishedHeading", at.Next(L::kSectionGap), L::kRowHeight);
    Cell(kit, heading, "Text", kWhole, kHeading, "Finished levels");
    // Taken before the loop moves the cursor; it equals the centre of finished row 0.
    const float first = at.y - L::kFinishedRowHeight;
    for (int i = 0; i < L::kFinishedRows; ++i) {
        engine::GameObject& row = Row(kit, panel, "Finished" + std::to_string(i),
                                      at.Next(L::kFinishedRowHeight), L::kFinishedRowHeight);
        StatsPopup::FinishedRow r;
        r.row = &row;
        r.name = &Cell(kit, row, "Name", L::kFinishedName, kLabelText);
        r.time = &Cell(kit, row, "Time", L::kFinishedTime,
                       {.font = L::kFont, .color = Palette::kInk, .align = TextAlignH::Right});
        popup.finishedRows.push_back(r);
    }
    // Shares the place of the first finished row. The two do not overlap on screen, because
    // ShowFinished shows this one when the list is empty and hides the row then.
    engine::GameObject& none = Row(kit, panel, "NoneFinished", first, L::kFinishedRowHeight);
    Cell(kit, none, "Text", kWhole, kLabelText, "No level finished yet");
    popup.noneFinished = &none;
}

StatsPopup& BuildPopup(const UiKit& kit, engine::GameObject& popupRoot,
                       TransitStatsKeeper& keeper) {
    const PopupFrame frame = kit.Popup(StatsScene::kPopup, popupRoot, L::kHeight, "Statistics");
    auto& popup = BasePopup::Attach<StatsPopup>(frame);
    // A weak handle: if the keeper is destroyed first, UpdateView finds nothing and returns.
    popup.keeper = engine::Ref<TransitStatsKeeper>(&keeper);
    // The panel is taller than the others: it is centred in the safe area, clear of a notch,
    // while the backdrop still covers the whole screen.
    engine::GameObject& safeArea = kit.Stretched("SafeArea", *frame.root);
    safeArea.AddComponent<SafeAreaFilter>();
    // Moves the panel out of the popup's root into the safe area, leaving the backdrop behind. The
    // rows are built afterwards as children of the panel, so they come along.
    frame.panel->SetParent(&safeArea, false);

    // Rows are placed from the panel's centre, so its top edge is at half the height: a panel 1000
    // high with the first row 80 below the top starts at 420.
    Cursor at{L::kHeight / 2.0f - L::kFirstRowBelowTop};
    // The four builders share one cursor, so the order of these calls is the order of the sections
    // on the panel.
    BuildTotals(kit, *frame.panel, popup, at);
    BuildLines(kit, *frame.panel, popup, at);
    BuildChart(kit, *frame.panel, popup, at);
    BuildFinished(kit, *frame.panel, popup, at);
    return popup;
}

}  // namespace

// ---- installation -----------------------------------------------------------------------------

StatsParts StatsScene::Install(const UiKit& kit, const MetroParts& metro,
                               const EconomyParts& economy, const ProgressParts& progress,
                               const ShellParts& shell) {
    StatsParts parts;
    // Installed before the check below, so the statistics are gathered and saved even where there
    // is no popup root or header to show them.
    parts.keeper = &InstallKeeper(kit.Runtime(), metro, economy, progress);
    // The popup needs the root and its button needs the header; with either one left out neither
    // is built, so there is no button without a popup and no popup without a way to open it.
    if (shell.popups == nullptr || progress.header == nullptr) {
        return parts;
    }
    parts.popup = &BuildPopup(kit, shell.popups->GetGameObject(), *parts.keeper);
    BuildButton(kit, progress.header->GetGameObject());
    return parts;
}

}  // namespace game
