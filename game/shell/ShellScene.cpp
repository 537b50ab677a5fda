// Sections: popups (win, settings, rate us; the save's own are SavePopups') · settings button ·
// audio, vibrator and settings · camera · connections to the other parts · installation.
#include "game/shell/ShellScene.h"

#include <string>

#include "engine/assets/AssetError.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/Camera.h"
#include "engine/world/DragPanCamera.h"
#include "engine/world/PinchZoomCamera.h"
#include "game/consent/UIPrivacySettingsButton.h"
#include "game/economy/BuyStationButton.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/StationUpgradeUI.h"
#include "game/economy/StationsController.h"
#include "game/metro/GameManager.h"
#include "game/metro/SceneLayout.h"
#include "game/progress/LevelCompletion.h"
#include "game/progress/LevelProgressUI.h"
#include "game/progress/ProgressScene.h"
#include "game/shell/AudioSystem.h"
#include "game/shell/CameraManager.h"
#include "game/shell/Popup.h"
#include "game/shell/RateUsPopup.h"
#include "game/shell/SafeAreaFilter.h"
#include "game/shell/SaveBackupsPopup.h"
#include "game/shell/SavePopups.h"
#include "game/shell/SettingsButton.h"
#include "game/shell/SettingsPopup.h"
#include "game/shell/ShellSettings.h"
#include "game/shell/Vibrator.h"
#include "game/shell/WinPopup.h"
#include "game/ui/StackedRows.h"
#include "game/ui/UiFeedback.h"
#include "game/ui/UiKit.h"

namespace game {
namespace {

using engine::Vector2;
using PopupLayout = ScreenLayout::Popup;

// Both volumes are set on their AudioSource once, when BuildAudio creates the audio object; a
// later scene that finds an AudioSystem leaves them alone.
constexpr float kMusicVolume = 0.45f;
constexpr float kSoundsVolume = 1.0f;

// ---- popups ---------------------------------------------------------------------------------

/// A popup's message, under its title.
void Message(const UiKit& kit, engine::GameObject& panel, const char* text) {
    kit.Text("Text", panel, PopupLayout::kMessage,
             {.font = PopupLayout::kBodyFont, .color = Palette::kBody}, text);
}

/// An answer button of a popup, at `x` on the answers' row.
engine::Ref<engine::Button> Answer(const UiKit& kit, engine::GameObject& panel, const char* name,
                                   float x, Vector2 size, engine::Color color,
                                   const char* caption) {
    return engine::Ref<engine::Button>(&kit.Button(
        name, panel, {.position = {x, PopupLayout::kAnswerY}, .size = size}, color, caption));
}

// m_Close is pointed at the "Next" button after Attach, so the large button takes over the closing
// role. The frame's own close button is only deactivated and stays in the hierarchy.
void BuildWinPopup(const UiKit& kit, engine::GameObject& root) {
    const PopupFrame frame =
        kit.Popup("WinPopup", root, PopupLayout::kMessageHeight, "Level complete!");
    auto& popup = BasePopup::Attach<WinPopup>(frame);
    Message(kit, *frame.panel, "Every station is open.");
    // The big button closes as well: closing is what starts the next level.
    popup.m_Close = Answer(kit, *frame.panel, "Next", 0.0f, PopupLayout::kButtonSize,
                           Palette::kPrimary, "Next level");
    frame.close->GetGameObject().SetActive(false);  // one way out
}

/// A switch tile: a button with the setting's name and an "On" and an "Off" marker.
engine::Ref<engine::Button> SwitchTile(const UiKit& kit, engine::GameObject& panel,
                                       const char* name, float x,
                                       engine::Ref<engine::GameObject>& on,
                                       engine::Ref<engine::GameObject>& off) {
    using L = ScreenLayout::Settings;
    // The kit's caption is left empty because the tile adds its own "Caption" label in a rectangle
    // of its own, leaving room for the marker. `name` serves as both the object's name and the
    // visible text.
    engine::Button& button = kit.Button(
        name, panel,
        {.position = {x, L::kHeight / 2.0f - L::kSwitchesBelowTop}, .size = L::kSwitchSize},
        Palette::kSecondary, "");
    engine::GameObject& o = button.GetGameObject();
    kit.Text("Caption", o, L::kCaption, {.font = L::kCaptionFont}, name);
    // Both markers are placed in the same rectangle and both are created here;
    // SettingsPopup::UpdateView later shows the one that matches the setting. `on` and `off` are
    // outputs that hand the markers back to the popup's fields.
    on = engine::Ref<engine::GameObject>(
        &kit.Text("On", o, L::kSwitch, {.font = L::kSwitchFont, .color = Palette::kSwitchOn}, "ON")
             .GetGameObject());
    off = engine::Ref<engine::GameObject>(
        &kit.Text("Off", o, L::kSwitch, {.font = L::kSwitchFont, .color = Palette::kSwitchOff},
                  "OFF")
             .GetGameObject());
    return engine::Ref<engine::Button>(&button);
}

void BuildSettingsPopup(const UiKit& kit, engine::GameObject& root, const ShellSettings& settings) {
    using L = ScreenLayout::Settings;
    const PopupFrame frame = kit.Popup("SettingsPopup", root, L::kHeight, "Settings");
    auto& popup = BasePopup::Attach<SettingsPopup>(frame);
    engine::GameObject& panel = *frame.panel;
    // The three tiles sit at minus one spacing, zero and plus one spacing, which centres the group
    // on the panel.
    popup.m_MusicButton =
        SwitchTile(kit, panel, "Music", -L::kSwitchSpacing, popup.m_MusicOn, popup.m_MusicOff);
    popup.m_SoundsButton =
        SwitchTile(kit, panel, "Sounds", 0.0f, popup.m_SoundsOn, popup.m_SoundsOff);
    popup.m_VibrationButton = SwitchTile(kit, panel, "Vibration", L::kSwitchSpacing,
                                         popup.m_VibrationOn, popup.m_VibrationOff);

    // The column closes up over the rows a device does not show.
    engine::GameObject& rows = kit.Object(ShellScene::kSettingsRows, panel, L::kRows);
    auto* stack = rows.AddComponent<StackedRows>();
    stack->rowHeight = L::kRowHeight;
    stack->gap = L::kRowGap;
    // Rows get a size but no position, since placing them is the job of the StackedRows on their
    // parent. Their order of creation below is therefore the order to keep for the column.
    const auto row = [&](const char* name, engine::Color color, const char* caption) {
        return &kit.Button(name, rows, {.size = L::kRowSize}, color, caption, L::kRowFont);
    };
    popup.m_RateUs = engine::Ref<engine::Button>(row("RateUs", Palette::kPrimary, "Rate us"));
    popup.m_Policy =
        engine::Ref<engine::Button>(row("Policy", Palette::kSecondary, "Privacy policy"));
    // The popup holds no reference to this row; the component added to it looks after it.
    row("PrivacySettings", Palette::kSecondary, "Privacy settings")
        ->GetGameObject()
        .AddComponent<Tarnwick::UIPrivacySettingsButton>();
    popup.m_ExportEvents =
        engine::Ref<engine::Button>(row("ExportEvents", Palette::kSecondary, "Export event log"));
    // The listener captures nothing and names the target popup by type, so it depends on no object
    // built here. SaveBackupsPopup is built later, by SavePopups::Build, which is early enough
    // because the lookup happens at the click.
    row("SaveBackups", Palette::kSecondary, "Save and backups")->onClick.AddListener([] {
        Popup::Show<SaveBackupsPopup>();
    });
    popup.m_Version = engine::Ref<engine::TextLabel>(&kit.Text(
        "Version", panel, L::kVersion, {.font = L::kVersionFont, .color = Palette::kBody}));
    // Copied into the popup's own strings, because `settings` is a local of Install. After a
    // failed load they hold the defaults of ShellSettings.
    popup.policyUrl = settings.privacyPolicyUrl;
    popup.storeWebPageUrl = settings.storeWebPageUrl;
}

// Returns the popup so that Install can hand its address out in ShellParts; the other builders'
// popups are reached by type through Popup::Show.
RateUsPopup& BuildRateUsPopup(const UiKit& kit, engine::GameObject& root,
                              const ShellSettings& settings) {
    const PopupFrame frame =
        kit.Popup("RateUsPopup", root, PopupLayout::kMessageHeight, "Enjoying Rushline?");
    auto& popup = BasePopup::Attach<RateUsPopup>(frame);
    Message(kit, *frame.panel, "Tell us in the store!");
    const Vector2 size = PopupLayout::kHalfButtonSize;
    // Half a button plus half the gap, so the two answers stand the same distance from the middle.
    // A width of 200 and a gap of 20 put the centres at -110 and 110.
    const float half = size.x / 2.0f + PopupLayout::kHalfButtonGap / 2.0f;
    popup.m_NotVery =
        Answer(kit, *frame.panel, "NotVery", -half, size, Palette::kSecondary, "Not really");
    popup.m_Excellent =
        Answer(kit, *frame.panel, "Excellent", half, size, Palette::kPrimary, "Excellent!");
    popup.storeWebPageUrl = settings.storeWebPageUrl;
    return popup;
}

// ---- settings button ------------------------------------------------------------------------

/// The button that opens the settings: three bars, top-right inside the safe area.
void BuildSettingsButton(const UiKit& kit, engine::GameObject& safeArea) {
    using L = ScreenLayout::SettingsButton;
    engine::Button& button =
        kit.Button("SettingsButton", safeArea, L::kButton, Palette::kIconButton, "");
    engine::GameObject& o = button.GetGameObject();
    // `_button` is left empty on purpose of the fallback in SettingsButton::Awake, which takes the
    // Button on this same object. The component must therefore sit on the button's object and not
    // on a child.
    o.AddComponent<SettingsButton>();
    // i runs over -1, 0 and 1, so the bars lie one gap below the centre, on it and one gap above.
    for (int i = -1; i <= 1; ++i) {
        kit.Icon("Bar", o,
                 {.position = {0.0f, L::kBarGap * static_cast<float>(i)}, .size = L::kBar},
                 {.shape = engine::SpriteShape::Rectangle});
    }
}

// ---- audio, vibrator and settings -----------------------------------------------------------

void BuildAudio(engine::Runtime& rt) {
    if (AudioSystem::Instance(rt) != nullptr) {
        return;  // the one from the first scene plays on; a copy would only remove itself
    }
    // Created without a parent, unlike the two source objects, which hang below it. They are
    // separate sources so that music and sounds each have their own volume and switch.
    engine::GameObject* o = rt.CreateObject(ShellScene::kAudio);
    auto* music = rt.CreateObject("Music", o)->AddComponent<engine::AudioSource>();
    music->SetVolume(kMusicVolume);
    auto* sounds = rt.CreateObject("Sounds", o)->AddComponent<engine::AudioSource>();
    sounds->SetVolume(kSoundsVolume);
    auto* system = o->AddComponent<AudioSystem>();
    system->m_MusicSource = engine::Ref<engine::AudioSource>(music);
    system->m_SoundsSource = engine::Ref<engine::AudioSource>(sounds);
    // A failed load leaves m_Storage as the component initialised it. The AudioSystem and its
    // sources exist by then, so the settings popup can still read and flip the music and sound
    // switches.
    try {
        system->m_Storage = AudioClipsStorage::Load();
    } catch (const engine::AssetError& e) {
        engine::Log::Error(std::string(e.what()) + "; the game plays without sound");
    }
}

void BuildVibrator(engine::Runtime& rt) {
    // Like the audio, an existing instance is kept and a second one is never created beside it.
    if (Vibrator::Instance(rt) == nullptr) {
        rt.CreateObject(ShellScene::kVibrator)->AddComponent<Vibrator>();
    }
}

// The shell's addresses; none (logged) when the asset is malformed, so the popups still work.
ShellSettings LoadShellSettings() {
    // Only AssetError is turned into defaults; an exception of another type leaves Install.
    try {
        return ShellSettings::Load();
    } catch (const engine::AssetError& e) {
        engine::Log::Error(std::string(e.what()) +
                           "; the privacy policy and the store's web page cannot be opened");
        return {};
    }
}

// ---- camera ---------------------------------------------------------------------------------

/// The gesture components and the camera manager on the map's camera. The map is seen between
/// the header's band and the upgrade cards; the price button is framed with its station.
CameraManager& BuildCamera(engine::Camera& camera, engine::RectTransform& safeArea,
                           const EconomyParts& economy, const UpgradeParts& upgrades,
                           const ProgressParts& progress) {
    engine::GameObject& o = camera.GetGameObject();
    // The gesture components may already be on the camera. A PinchZoomCamera found here keeps its
    // own limits; the SceneLayout limits go only to one created here.
    auto* zoom = o.GetComponent<engine::PinchZoomCamera>();
    if (zoom == nullptr) {
        zoom = o.AddComponent<engine::PinchZoomCamera>();
        zoom->minZoom = SceneLayout::kMinZoom;
        zoom->maxZoom = SceneLayout::kMaxZoom;
    }
    if (o.GetComponent<engine::DragPanCamera>() == nullptr) {
        o.AddComponent<engine::DragPanCamera>();
    }
    // Unlike the gesture components, the manager is added without looking for an existing one, so
    // this function should run once for each camera object.
    auto* manager = o.AddComponent<CameraManager>();
    // The references give the manager the things it has to fit the view around: the safe area, the
    // header band, the upgrade cards and the price button. They come from other parts' Install
    // results, so those parts have to be built before the shell.
    manager->_cam = engine::Ref<engine::PinchZoomCamera>(zoom);
    manager->_camMain = engine::Ref<engine::Camera>(&camera);
    manager->_safeArea = engine::Ref<engine::RectTransform>(&safeArea);
    manager->_header = engine::Ref<engine::RectTransform>(progress.headerBand);
    manager->_cards = engine::Ref<engine::RectTransform>(upgrades.cards);
    manager->_offerButton = engine::Ref<engine::RectTransform>(economy.purchaseButton);
    manager->stationRoom = SceneLayout::kFrameStationRoom;
    manager->counterRight = SceneLayout::kFrameCounterRight;
    manager->markerRoom = SceneLayout::kFrameMarkerRoom;
    manager->pointMargin = SceneLayout::kFramePointRoom;
    manager->offerMargin = SceneLayout::kFrameOfferRoom;
    // Read from the component and not from SceneLayout, because a PinchZoomCamera that was already
    // there may have a different limit.
    manager->maxZoomAtReference = zoom->maxZoom;
    // Taken once, at installation: the camera must already have its start size here, and a later
    // zoom does not change this value.
    manager->frameMinZoom = camera.orthographicSize;  // the level's start view is the closest
    // With a cursor 100 units high the inset is 60, a little more than half its height.
    manager->cursorInset = SceneLayout::kCursorSize.y * 0.6f;  // its tip stays clear of the edge
    // Without economy controllers nothing is connected, and the manager gets no station from this
    // source.
    if (economy.controllers != nullptr) {
        engine::Ref<EconomyControllers> controllers(economy.controllers);
        // Captures a Ref by value and asks it at each call, because the controllers may be
        // destroyed while the manager lives on. Each link can be missing: no controllers, no
        // StationsController or no station left to buy all end in nullptr, which the receiver has
        // to accept.
        manager->nextToBuyStation.Connect([controllers]() -> StationMetro* {
            const EconomyControllers* c = controllers.Get();
            const StationsController* stations = c != nullptr ? c->StationController() : nullptr;
            return stations != nullptr ? stations->NextToBuyStation() : nullptr;
        });
    }
    return *manager;
}

// ---- connections to the other parts ---------------------------------------------------------

void ConnectCamera(CameraManager& camera, GameHooks& hooks, const EconomyParts& economy,
                   const UpgradeParts& upgrades) {
    // The handlers below hold this Ref by value, not the `camera` parameter. The hooks belong to
    // the game manager and the other signals to their own parts, so they may fire after the
    // CameraManager is gone; Get() then yields null and the call does nothing.
    engine::Ref<CameraManager> cam(&camera);
    hooks.setCameraBorder.Connect([cam](const engine::Rect& bounds, engine::Vector3 start) {
        if (CameraManager* c = cam.Get()) {
            c->SetBorder(bounds, start);
        }
    });
    hooks.unZoomCamera.Connect([cam] {
        if (CameraManager* c = cam.Get()) {
            c->UnZoom();
        }
    });
    // The economy's purchase part and the upgrades' station panel are optional; when one is null
    // its connection is simply left out.
    if (economy.purchase != nullptr) {
        economy.purchase->moveCameraTo.Connect([cam](engine::Vector3 to) {
            if (CameraManager* c = cam.Get()) {
                c->MoveTo(to);
            }
        });
    }
    if (upgrades.stationPanel != nullptr) {
        // This hook returns a value, so a missing camera manager cannot just be ignored: the panel
        // then receives a default Rect and must cope with it.
        upgrades.stationPanel->visibleArea.Connect([cam] {
            const CameraManager* c = cam.Get();
            return c != nullptr ? c->VisibleScreenRect() : engine::Rect{};
        });
    }
}

/// The sounds, the vibration and the popups the rest of the game asks for.
void ConnectFeedback(engine::Runtime& rt, GameHooks& hooks, const ProgressParts& progress) {
    // The handlers outlive this call, so they carry a pointer to the runtime. The runtime itself
    // has to outlive every hook connected here.
    engine::Runtime* runtime = &rt;
    // Finds the AudioSystem when a sound is wanted instead of storing it now. The handlers copy
    // this small lambda, and each of them checks the result, so a game without an AudioSystem
    // stays silent.
    const auto audio = [runtime] { return AudioSystem::Instance(*runtime); };
    hooks.rateUsCheck.Connect([runtime] { RateUsPopup::ShowIfDue(*runtime); });
    hooks.playMoney.Connect([audio] {
        if (AudioSystem* a = audio()) {
            a->PlayMoney();
        }
    });
    hooks.playOpenStation.Connect([audio] {
        if (AudioSystem* a = audio()) {
            a->PlayOpenStation();
        }
    });
    hooks.vibrate.Connect([runtime] {
        if (Vibrator* v = Vibrator::Instance(*runtime)) {
            v->Vibrate();
        }
    });
    // Null when the progression is left out; no win popup or win sound is connected then. The
    // popup is requested by type, so this does not depend on the WinPopup object built earlier.
    if (LevelCompletion* completion = progress.completion) {
        completion->showWinPopup.Connect([] { Popup::Show<WinPopup>(); });
        completion->playWin.Connect([audio] {
            if (AudioSystem* a = audio()) {
                a->PlayWin();
            }
        });
    }
}

}  // namespace

// ---- installation ---------------------------------------------------------------------------

ShellParts ShellScene::Install(const UiKit& kit, const MetroParts& metro,
                               const EconomyParts& economy, const UpgradeParts& upgrades,
                               const ProgressParts& progress) {
    // The order matters in two places: the popups come before the Popup component on their root,
    // and the safe area comes before the camera manager that refers to it. The connections follow
    // once both ends exist.
    engine::Runtime& rt = kit.Runtime();
    BuildAudio(rt);
    if (progress.header != nullptr) {
        // So no notch covers the header's texts.
        progress.header->GetGameObject().AddComponent<SafeAreaFilter>();
    }
    BuildVibrator(rt);

    engine::Canvas& canvas = kit.Canvas(kCanvas, ScreenLayout::Sorting::kShell);
    // The settings button goes inside this filtered area. The popup root below is a child of the
    // canvas instead, so this SafeAreaFilter is not above the popups.
    engine::GameObject& safeArea = kit.Stretched("SafeArea", canvas.GetGameObject());
    safeArea.AddComponent<SafeAreaFilter>();
    BuildSettingsButton(kit, safeArea);

    engine::GameObject& popupRoot = kit.Stretched("Popups", canvas.GetGameObject());
    BuildWinPopup(kit, popupRoot);
    // Loaded once and shared by the two popups that open addresses.
    const ShellSettings settings = LoadShellSettings();
    BuildSettingsPopup(kit, popupRoot, settings);
    RateUsPopup& rateUs = BuildRateUsPopup(kit, popupRoot, settings);
    SavePopups::Build(kit, popupRoot, progress.save);
    // Added after all popup children exist, because it collects them. A new popup has to be built
    // above this line to be found by Popup::Show.
    auto* popups = popupRoot.AddComponent<Popup>();

    // Uses the safe area's RectTransform without a check, so kit.Stretched has to supply one.
    CameraManager& camera = BuildCamera(
        metro.camera, *safeArea.GetComponent<engine::RectTransform>(), economy, upgrades, progress);
    GameHooks& hooks = metro.manager.hooks;
    ConnectCamera(camera, hooks, economy, upgrades);
    ConnectFeedback(rt, hooks, progress);
    AudioSystem::PlayClicksOf(kit.Feedback());
    // The pointers refer to components that belong to their game objects. The caller must not
    // delete them, and they are valid only as long as those objects are.
    return {&camera, popups, &rateUs};
}

}  // namespace game
