// AdminPanel — the in-game tuning panel: the economy's bases and progressions in input fields,
// applied with a restart of the scene, and shortcuts for testing (add money, next level, open
// all stations but one, wipe the store, background colour, hide groups of controls, switch the
// automatic camera moves off).
//
// A developer tool: players' builds leave it out of the scene (ProgressScene). Hidden by default;
// it opens with a developer gesture: five taps on the header's level name within three seconds
// of game time (`openButton`). "Wipe save" asks first (`AskClearGame`, then `ClearGame` from
// the dialog). Numbers are shown and read in the save's culture-independent text form, doubles
// cut to 15 significant digits so that sums show as 1547.72, not 1547.7199999999998. A field
// that does not read as a number stops the operation that reads it, as described at each
// operation.
//
// Frame phase: the controls' clicks (Input); `Upgrade99Metro` is a routine, one purchase a frame.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class InputField;
class Toggle;
}  // namespace engine

namespace game {

class GameData;
class LevelCompletion;
class SaveAndLoad;

class AdminPanel : public engine::Component {
public:
    /// One input field of the economy: the member that holds it, its object's name and caption
    /// in the panel, and the GameData field it shows (by its SavedGlobals name).
    struct TunedField {
        engine::InputField* AdminPanel::*input;
        const char* name;
        const char* caption;
        std::string_view field;
        bool applied;  ///< ApplyStartSettings stores it; `startMoney` only shows the money
    };
    /// `startMoney` and the fields from `metroStartPrice` to `zagruzkaSpeed`, in panel order.
    static std::span<const TunedField> TunedFields();

    static constexpr int kOpenTaps = 5;
    static constexpr float kOpenTapWindow = 3.0f;  ///< seconds of game time

    /// When false the camera's automatic move to a station does nothing; true at start.
    static bool AutoMoveCamera() { return autoMoveCamera_; }
    static void SetAutoMoveCamera(bool on) { autoMoveCamera_ = on; }

    // ---- set in the scene ----------------------------------------------------------------------
    game::GameData* GD = nullptr;
    SaveAndLoad* SLM = nullptr;
    LevelCompletion* completion = nullptr;
    engine::GameObject* content = nullptr;
    /// The dialog that asks before the store is wiped; hidden until "Wipe save" is tapped.
    engine::GameObject* clearConfirm = nullptr;
    engine::Toggle* _autoMoveCameraToggle = nullptr;
    std::vector<engine::GameObject*> _LRUI;
    std::vector<engine::GameObject*> _UDUI;
    /// The invisible button over the level name that counts the opening taps.
    engine::Button* openButton = nullptr;

    engine::InputField* addMoney = nullptr;
    engine::InputField* colorBG = nullptr;
    engine::InputField* startMoney = nullptr;
    engine::InputField* metroStartPrice = nullptr;
    engine::InputField* metroProgres = nullptr;
    engine::InputField* costStartPrice = nullptr;
    engine::InputField* costProgres = nullptr;
    engine::InputField* costStartPriceUp = nullptr;
    engine::InputField* costUpPriceProgres = nullptr;
    engine::InputField* speedStartPrice = nullptr;
    engine::InputField* speedProgres = nullptr;
    engine::InputField* speedStartUPPrice = nullptr;
    engine::InputField* speedUpProgres = nullptr;
    engine::InputField* stationStartPriceOpen = nullptr;
    engine::InputField* stationPriceOpenProgress = nullptr;
    engine::InputField* generateInterval = nullptr;
    engine::InputField* srazbrosGeneration = nullptr;
    engine::InputField* zagruzkaSpeed = nullptr;

    // ---- operations ------------------------------------------------------------------------
    /// Fills every field from GameData and the toggle from AutoMoveCamera.
    void UpdateView();
    /// UpdateView, then shows the content.
    void ShowAdminPanel();
    /// Stores the fields from metroStartPrice to zagruzkaSpeed in GameData, in that order; resets
    /// the level's progress (money 0, current values and prices 0, speed 0.5), saves and reloads
    /// the scene, where the load raises the current values to the new bases. A field that does
    /// not read stops it there: earlier fields are already stored, nothing is saved or reloaded.
    /// Returns false then. `startMoney` only shows the money; it is not applied.
    bool ApplyStartSettings();
    /// Money += the amount in `addMoney` (capped at the largest finite double), then hides the
    /// panel; a malformed amount changes nothing and keeps the panel open. False then.
    bool AddMoney();
    /// The level change of a completed level, then a reload of the scene.
    void NextLevel();
    /// Hides the content, and the wipe's question with it.
    void HideAdminPanel();
    /// Shows the question before a wipe; nothing is deleted until it is answered with ClearGame.
    void AskClearGame();
    /// Hides the question; the store is left as it is.
    void CancelClearGame();
    /// Deletes every key of the store (every part's keys), then reloads the scene.
    void ClearGame();
    /// The main camera's background takes the colour in `colorBG`; unchanged when it is not hex.
    bool SetColorBG();
    /// "#RRGGBB" or "RRGGBBAA" (the '#' optional) to a colour; empty when not 1 to 8 hex digits.
    static std::optional<engine::Color> ToColor(std::string_view text);
    /// Opens every station of the level but the last, for free, one per frame.
    void Upgrade99Metro();
    void ToggleLRUI();
    void ToggleUDUI();
    /// One tap of the opening gesture.
    void OnOpenTap();

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Routine Upgrade99MetroRoutine();
    static void ToggleGroup(const std::vector<engine::GameObject*>& group);
    void ReloadScene();

    static inline bool autoMoveCamera_ = true;
    int openTaps_ = 0;
    float firstOpenTap_ = 0.0f;
};

}  // namespace game
