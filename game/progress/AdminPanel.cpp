/*
 * Drives an in-game panel for tuning the economy and jumping ahead in progress. A table ties each
 * input field to a GameData field by name; opening the panel copies the values into the inputs,
 * and applying them parses the texts back, resets the progress, saves and reloads the scene. Other
 * actions add money, wipe the preferences, recolour the background, open stations or toggle groups
 * of UI objects. Most of them work directly on the shared GameData, and the inputs are refreshed
 * only when the panel is shown.
 */
#include "game/progress/AdminPanel.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>
#include <variant>

#include "engine/core/CloneMap.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "engine/world/Camera.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/StationsController.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/progress/LevelCompletion.h"
#include "game/progress/SaveAndLoad.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/SavedGlobals.h"

namespace game {
namespace {

// One row serves UpdateView, ApplyStartSettings and RemapReferences, so a new tuned value needs
// just a row here. The GameData name must be one SavedGlobals knows: otherwise the input is never
// filled, and a row marked true makes ApplyStartSettings fail. Money is marked false, shown but
// not read back, because applying sets the money to 0.
const AdminPanel::TunedField kTunedFields[] = {
    {&AdminPanel::startMoney, "startMoney", "Money", "_money", false},
    {&AdminPanel::metroStartPrice, "metroStartPrice", "Metro price", "metroUpBasePrice", true},
    {&AdminPanel::metroProgres, "metroProgres", "Metro progression", "metroUpProgression", true},
    {&AdminPanel::costStartPrice, "costStartPrice", "Income per passenger", "costBase", true},
    {&AdminPanel::costProgres, "costProgres", "Income progression", "costProgression", true},
    {&AdminPanel::costStartPriceUp, "costStartPriceUp", "Income price", "costUpBasePrice", true},
    {&AdminPanel::costUpPriceProgres, "costUpPriceProgres", "Income price progression",
     "costUpProgression", true},
    {&AdminPanel::speedStartPrice, "speedStartPrice", "Train speed", "speedTrainBase", true},
    {&AdminPanel::speedProgres, "speedProgres", "Speed step", "speedTrainProgressionIndex", true},
    {&AdminPanel::speedStartUPPrice, "speedStartUPPrice", "Speed price", "speedUpBasePrice", true},
    {&AdminPanel::speedUpProgres, "speedUpProgres", "Speed price progression", "speedUpProgression",
     true},
    {&AdminPanel::stationStartPriceOpen, "stationStartPriceOpen", "Station price",
     "openStationBasePrice", true},
    {&AdminPanel::stationPriceOpenProgress, "stationPriceOpenProgress", "Station progression",
     "openStationProgression", true},
    {&AdminPanel::generateInterval, "generateInterval", "Passenger interval", "intervalPassager",
     true},
    {&AdminPanel::srazbrosGeneration, "srazbrosGeneration", "Interval spread", "spreadPercent",
     true},
    {&AdminPanel::zagruzkaSpeed, "zagruzkaSpeed", "Boarding time", "loadSpeed", true},
};

void Fill(engine::InputField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

// Doubles are cut to 15 significant digits, the most a decimal text carries through a double
// unchanged: a sum of incomes such as 1547.7199999999998 shows as 1547.72. The text is then the
// save's own form of that number ("190", "1.5e+16"), which Read takes back.
std::string Shown(double value) {
    // Room enough for the longest result: sign, 15 digits, point and a three-digit exponent make
    // 22 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    const auto cut = SaveFormat::ReadDouble(text);
    // Should the cut text not read back, the uncut value is written instead.
    return SaveFormat::WriteDouble(cut ? *cut : value);
}

std::string Shown(const SavedGlobals::Value& value) {
    // Picks the writer by the type held at run time, so a float is written as a float and does not
    // show the extra digits it would gain as a double.
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, float>) {
                return SaveFormat::WriteFloat(v);
            } else if constexpr (std::is_same_v<T, double>) {
                return Shown(v);
            } else {
                return std::to_string(v);
            }
        },
        value);
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

// Leaves `out` untouched when the field is missing or its text is not a number.
bool Read(const engine::InputField* field, double& out) {
    const auto v = field != nullptr ? SaveFormat::ReadDouble(field->Text()) : std::nullopt;
    if (v) {
        out = *v;
    }
    return v.has_value();
}

/// Stores the text of `input` in the GameData field it shows, read in the field's own type
/// (single precision for a float); false, with the field unchanged, when it does not read.
bool Apply(const engine::InputField* input, std::string_view field, GameData& data) {
    // The present value is fetched for its type, which decides how the text is parsed; a name
    // unknown to SavedGlobals ends here.
    const auto current = SavedGlobals::Get(field, data);
    if (input == nullptr || !current) {
        return false;
    }
    // Stays empty for a field that is neither float nor double, so integers and strings are
    // refused by the return below.
    std::optional<SavedGlobals::Value> read;
    if (std::holds_alternative<float>(*current)) {
        read = SaveFormat::ReadFloat(input->Text());
    } else if (std::holds_alternative<double>(*current)) {
        read = SaveFormat::ReadDouble(input->Text());
    }
    return read && SavedGlobals::Set(field, data, *read);
}

}  // namespace

std::span<const AdminPanel::TunedField> AdminPanel::TunedFields() {
    return kTunedFields;
}

void AdminPanel::Awake() {
    if (_autoMoveCameraToggle != nullptr) {
        _autoMoveCameraToggle->onValueChanged.AddListener([](bool on) { SetAutoMoveCamera(on); });
    }
    if (openButton != nullptr) {
        openButton->onClick.AddListener([this] { OnOpenTap(); });
    }
}

// Counts taps inside a window that runs from the first tap of a series, not from the latest one. A
// tap after the window is not lost: it becomes the first of a new series. Reaching kOpenTaps
// clears the count, so the next opening takes a full series again.
void AdminPanel::OnOpenTap() {
    const float now = GetRuntime().Clock().Time();
    if (openTaps_ == 0 || now - firstOpenTap_ > kOpenTapWindow) {
        openTaps_ = 0;
        firstOpenTap_ = now;
    }
    if (++openTaps_ >= kOpenTaps) {
        openTaps_ = 0;
        ShowAdminPanel();
    }
}

void AdminPanel::UpdateView() {
    for (const TunedField& f : TunedFields()) {
        if (const auto value = SavedGlobals::Get(f.field, *GD)) {
            Fill(this->*f.input, Shown(*value));
        }
    }
    if (_autoMoveCameraToggle != nullptr) {
        // Set without notification, since refreshing the view would otherwise run the listener
        // added in Awake.
        _autoMoveCameraToggle->SetIsOnWithoutNotify(AutoMoveCamera());
    }
}

void AdminPanel::ShowAdminPanel() {
    UpdateView();
    // Closes a confirmation left open, so the panel starts without a pending question.
    CancelClearGame();
    SetShown(content, true);
}

// Returns false at the first applied field that is missing or does not read, before any reset,
// save or reload takes place.
bool AdminPanel::ApplyStartSettings() {
    GameData& d = *GD;
    for (const TunedField& f : TunedFields()) {
        if (f.applied && !Apply(this->*f.input, f.field, d)) {
            return false;
        }
    }
    // From here the running progress is cleared, while the base prices and progressions just read
    // from the inputs stay.
    d.SetMoney(0.0);
    d.MetroLevel = 0;
    d.costCurrent = 0.0;
    d.costUpCurrentPrice = 0.0;
    d.metroUpCurrentPrice = 0.0;
    d.openStationCurrentPrice = 0.0;
    d.openedStationsCount = 0;
    d.upgradesCount = 0;
    d.speedTrainCurrent = 0.5f;
    d.speedUpCurrentPrice = 0.0;
    // Saving has to come before the reload, so that the save already holds the new settings and
    // the cleared progress.
    if (SLM != nullptr) {
        SLM->SaveGame();
    }
    ReloadScene();
    return true;
}

bool AdminPanel::AddMoney() {
    double amount = 0.0;
    if (!Read(addMoney, amount)) {
        return false;
    }
    constexpr double kMax = std::numeric_limits<double>::max();
    const double sum = GD->Money() + amount;
    // Caps the sum at the largest finite double: 1.7e308 + 1e308 overflows to infinity and is
    // stored as about 1.8e308. NaN needs its own test because every >= comparison with it is
    // false.
    GD->SetMoney(sum >= kMax || std::isnan(sum) ? kMax : sum);
    HideAdminPanel();
    return true;
}

void AdminPanel::NextLevel() {
    if (completion != nullptr) {
        completion->StartNextLevelAndReload();
    }
}

void AdminPanel::HideAdminPanel() {
    CancelClearGame();
    SetShown(content, false);
}

void AdminPanel::AskClearGame() {
    SetShown(clearConfirm, true);
}

void AdminPanel::CancelClearGame() {
    SetShown(clearConfirm, false);
}

// Empties the whole preferences store, not just selected keys; without that service the scene is
// still reloaded.
void AdminPanel::ClearGame() {
    if (engine::PreferencesStore* store = GetRuntime().GetService<engine::PreferencesStore>()) {
        store->DeleteAll();
    }
    ReloadScene();
}

// Changes the main camera alone and stores the colour nowhere else. False means the text is no
// colour or there is no main camera.
bool AdminPanel::SetColorBG() {
    const auto color = colorBG != nullptr ? ToColor(colorBG->Text()) : std::nullopt;
    engine::Camera* camera = engine::Camera::Main(GetRuntime());
    if (!color || camera == nullptr) {
        return false;
    }
    camera->backgroundColor = *color;
    return true;
}

std::optional<engine::Color> AdminPanel::ToColor(std::string_view text) {
    if (text.starts_with('#')) {
        text.remove_prefix(1);
    }
    std::string hex(text);
    // Six digits carry no alpha, so full opacity is appended: "#FF8000" becomes FF8000FF, giving
    // red 1, green about 0.5, blue 0 and alpha 1.
    if (hex.size() == 6) {
        hex += "FF";
    }
    // Eight hex digits fill 32 bits exactly, so this limit keeps the parse below from overflowing.
    if (hex.empty() || hex.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t v = 0;
    const char* end = hex.data() + hex.size();
    const auto result = std::from_chars(hex.data(), end, v, 16);
    // The end check refuses text that is only partly hex: "12G456FF" stops at G and gives no
    // colour.
    if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    // Red sits in the highest byte and alpha in the lowest, hence the shifts 24, 16, 8 and 0.
    const auto channel = [v](int shift) {
        return static_cast<float>((v >> shift) & 255u) / 255.0f;
    };
    return engine::Color{channel(24), channel(16), channel(8), channel(0)};
}

void AdminPanel::Upgrade99Metro() {
    StartRoutine(Upgrade99MetroRoutine());
}

engine::Routine AdminPanel::Upgrade99MetroRoutine() {
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr || manager->CurrentLevel() == nullptr || completion == nullptr) {
        co_return;
    }
    const int remaining = completion->CheckLevelComplete(*manager->CurrentLevel());
    // Fixed once, before the first purchase, and stops one station short: 4 opened and a result of
    // 6 give 4 + 6 - 1 = 9.
    const int target = GD->openedStationsCount + remaining - 1;
    while (GD->openedStationsCount != target) {
        // Looked up again on every pass, as the routine is suspended between frames and keeps no
        // pointer across the wait.
        EconomyControllers* controllers = EconomyControllers::Instance();
        StationsController* stations =
            controllers != nullptr ? controllers->StationController() : nullptr;
        if (stations != nullptr && stations->NextToBuyStation() != nullptr) {
            stations->BuySelectedStation(true);
        }
        // At most one station is bought per frame. While none is on offer, this wait lets the game
        // run on before the next try.
        co_await engine::NextFrame{};
    }
}

// The first object decides for the whole group, so a mixed group ends up uniform: with the first
// shown and the second hidden, both become hidden. An empty first slot leaves the group as it is.
void AdminPanel::ToggleGroup(const std::vector<engine::GameObject*>& group) {
    if (group.empty() || group.front() == nullptr) {
        return;
    }
    const bool show = !group.front()->ActiveSelf();
    for (engine::GameObject* object : group) {
        if (object != nullptr) {
            object->SetActive(show);
        }
    }
}

void AdminPanel::ToggleLRUI() {
    ToggleGroup(_LRUI);
}

void AdminPanel::ToggleUDUI() {
    ToggleGroup(_UDUI);
}

void AdminPanel::ReloadScene() {
    engine::Runtime& runtime = GetRuntime();
    runtime.LoadScene(runtime.ActiveSceneName());
}

void AdminPanel::RemapReferences(const engine::CloneMap& map) {
    map.Remap(content);
    map.Remap(clearConfirm);
    map.Remap(_autoMoveCameraToggle);
    map.Remap(openButton);
    // Iterates by reference to the pointers, so the list entries themselves are rewritten and not
    // copies of them.
    for (engine::GameObject*& o : _LRUI) {
        map.Remap(o);
    }
    for (engine::GameObject*& o : _UDUI) {
        map.Remap(o);
    }
    map.Remap(addMoney);
    map.Remap(colorBG);
    for (const TunedField& f : TunedFields()) {
        map.Remap(this->*f.input);
    }
}

}  // namespace game
