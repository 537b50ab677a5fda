#include "game/shell/ShellScene.h"

#include <functional>
#include <string>

#include "engine/assets/AssetError.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/Camera.h"
#include "engine/world/DragPanCamera.h"
#include "engine/world/PinchZoomCamera.h"
#include "game/economy/BuyStationButton.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/EconomyScene.h"
#include "game/economy/StationUpgradeUI.h"
#include "game/economy/UpgradeScene.h"
#include "game/metro/GameManager.h"
#include "game/metro/SceneLayout.h"
#include "game/progress/LevelCompletion.h"
#include "game/progress/ProgressScene.h"
#include "game/shell/AudioSystem.h"
#include "game/shell/ButtonClickSound.h"
#include "game/shell/CameraManager.h"
#include "game/shell/Popup.h"
#include "game/shell/RateUsPopup.h"
#include "game/shell/SafeAreaFilter.h"
#include "game/shell/ScalableButton.h"
#include "game/shell/SettingsButton.h"
#include "game/shell/SettingsPopup.h"
#include "game/shell/ShellSettings.h"
#include "game/shell/Vibrator.h"
#include "game/shell/WinPopup.h"

namespace game {
namespace {

using engine::Color;
using engine::Vector2;

// Every size, colour and level of the shell, in canvas units of the 1080 × 1920 reference screen.
struct Layout {
    static constexpr int kCanvasSorting = 20;  ///< over the header and the map's controls
    static constexpr float kMusicVolume = 0.45f;
    static constexpr float kSoundsVolume = 1.0f;
    static constexpr float kMinZoom = 4.0f;  ///< world units of half view height
    /// On a 9:16 screen; a narrower one may zoom out further, to see as much of the map's width.
    static constexpr float kMaxZoom = 16.0f;

    static constexpr Vector2 kSettingsButtonSize{110.0f, 110.0f};
    static constexpr Vector2 kSettingsButtonOffset{-24.0f, -24.0f};  ///< from the top-right corner
    static constexpr Color kSettingsButton{0.12f, 0.13f, 0.17f, 0.85f};
    static constexpr Vector2 kIconBar{56.0f, 9.0f};
    static constexpr float kIconBarGap = 17.0f;

    static constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
    static constexpr Color kPanel{0.97f, 0.96f, 0.93f, 1.0f};
    static constexpr float kPanelCorner = 36.0f;
    static constexpr float kPanelWidth = 860.0f;
    static constexpr Color kTitle{0.12f, 0.13f, 0.17f, 1.0f};
    static constexpr Color kBody{0.3f, 0.32f, 0.36f, 1.0f};
    static constexpr float kTitleFont = 64.0f;
    static constexpr float kBodyFont = 40.0f;
    static constexpr float kButtonFont = 42.0f;
    static constexpr Vector2 kButtonSize{560.0f, 120.0f};
    static constexpr Vector2 kHalfButtonSize{340.0f, 120.0f};
    static constexpr float kButtonCorner = 28.0f;
    static constexpr Color kPrimary{0.2f, 0.62f, 0.36f, 1.0f};
    static constexpr Color kSecondary{0.36f, 0.4f, 0.48f, 1.0f};
    static constexpr Color kButtonText{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color kOn{0.55f, 0.95f, 0.6f, 1.0f};
    static constexpr Color kOff{1.0f, 0.62f, 0.55f, 1.0f};
    static constexpr Vector2 kCloseSize{96.0f, 96.0f};
    static constexpr float kRowHeight = 150.0f;
};

engine::RectTransform* AddRect(engine::GameObject& o, Vector2 anchor, Vector2 position,
                               Vector2 size) {
    auto* rect = o.AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::TextLabel* AddText(engine::Runtime& rt, engine::GameObject& parent, const char* name,
                           Vector2 position, Vector2 size, float font, Color color,
                           const std::string& text) {
    engine::GameObject* o = rt.CreateObject(name, &parent);
    AddRect(*o, {0.5f, 0.5f}, position, size);
    auto* label = o->AddComponent<engine::TextLabel>();
    label->fontSize = font;
    label->color = color;
    label->text = text;
    return label;
}

/// A rounded button with a caption that shrinks while pressed and clicks.
engine::Button* AddButton(engine::Runtime& rt, engine::GameObject& parent, const char* name,
                          Vector2 position, Vector2 size, Color color, const std::string& caption) {
    engine::GameObject* o = rt.CreateObject(name, &parent);
    AddRect(*o, {0.5f, 0.5f}, position, size);
    auto* image = o->AddComponent<engine::Image>();
    image->shape = engine::SpriteShape::RoundedRectangle;
    image->cornerRadius = Layout::kButtonCorner;
    image->color = color;
    auto* button = o->AddComponent<ScalableButton>();
    o->AddComponent<ButtonClickSound>();
    if (!caption.empty()) {
        engine::GameObject* text = rt.CreateObject("Caption", o);
        text->AddComponent<engine::RectTransform>()->Stretch();
        auto* label = text->AddComponent<engine::TextLabel>();
        label->fontSize = Layout::kButtonFont;
        label->color = Layout::kButtonText;
        label->text = caption;
    }
    return button;
}

/// A hidden popup: a backdrop over the whole screen that blocks the game, and a panel of
/// `height` with a title and a close button in its top-right corner.
template <class P>
P* AddPopup(engine::Runtime& rt, engine::GameObject& root, const char* name, float height,
            const char* title, engine::GameObject*& panel) {
    engine::GameObject* o = rt.CreateObject(name, &root);
    o->SetActive(false);
    o->AddComponent<engine::RectTransform>()->Stretch();
    o->AddComponent<engine::Image>()->color = Layout::kBackdrop;

    panel = rt.CreateObject("Panel", o);
    AddRect(*panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {Layout::kPanelWidth, height});
    auto* back = panel->AddComponent<engine::Image>();
    back->shape = engine::SpriteShape::RoundedRectangle;
    back->cornerRadius = Layout::kPanelCorner;
    back->color = Layout::kPanel;
    AddText(rt, *panel, "Title", {0.0f, height / 2.0f - 90.0f},
            {Layout::kPanelWidth - 200.0f, 90.0f}, Layout::kTitleFont, Layout::kTitle, title);

    const Vector2 corner{Layout::kPanelWidth / 2.0f - 70.0f, height / 2.0f - 70.0f};
    engine::Button* close =
        AddButton(rt, *panel, "Close", corner, Layout::kCloseSize, Layout::kSecondary, "X");
    P* popup = o->AddComponent<P>();
    popup->m_Close = engine::Ref<engine::Button>(close);
    return popup;
}

void BuildWinPopup(engine::Runtime& rt, engine::GameObject& root) {
    engine::GameObject* panel = nullptr;
    auto* popup = AddPopup<WinPopup>(rt, root, "WinPopup", 640.0f, "Level complete!", panel);
    AddText(rt, *panel, "Text", {0.0f, 40.0f}, {700.0f, 120.0f}, Layout::kBodyFont, Layout::kBody,
            "Every station is open.");
    // The big button closes as well: closing is what starts the next level.
    engine::Button* next = AddButton(rt, *panel, "Next", {0.0f, -180.0f}, Layout::kButtonSize,
                                     Layout::kPrimary, "Next level");
    popup->m_Close = engine::Ref<engine::Button>(next);
    engine::GameObject* corner = panel->Find("Close");
    corner->SetActive(false);  // one way out
}

/// A switch row: a button with the setting's name and an "On" and an "Off" marker.
engine::Ref<engine::Button> SwitchRow(engine::Runtime& rt, engine::GameObject& panel,
                                      const char* name, const char* caption, float y,
                                      engine::Ref<engine::GameObject>& on,
                                      engine::Ref<engine::GameObject>& off) {
    engine::Button* button =
        AddButton(rt, panel, name, {0.0f, y}, Layout::kButtonSize, Layout::kSecondary, "");
    engine::GameObject& o = button->GetGameObject();
    AddText(rt, o, "Caption", {-90.0f, 0.0f}, {340.0f, 100.0f}, Layout::kButtonFont,
            Layout::kButtonText, caption);
    on = engine::Ref<engine::GameObject>(&AddText(rt, o, "On", {190.0f, 0.0f}, {150.0f, 100.0f},
                                                  Layout::kButtonFont, Layout::kOn, "ON")
                                              ->GetGameObject());
    off = engine::Ref<engine::GameObject>(&AddText(rt, o, "Off", {190.0f, 0.0f}, {150.0f, 100.0f},
                                                   Layout::kButtonFont, Layout::kOff, "OFF")
                                               ->GetGameObject());
    return engine::Ref<engine::Button>(button);
}

// The shell's addresses; none (logged) when the asset is malformed, so the popups still work.
ShellSettings LoadShellSettings() {
    try {
        return ShellSettings::Load();
    } catch (const engine::AssetError& e) {
        engine::Log::Error(std::string(e.what()) +
                           "; the privacy policy and the store's web page cannot be opened");
        return {};
    }
}

void BuildSettingsPopup(engine::Runtime& rt, engine::GameObject& root,
                        const ShellSettings& settings) {
    constexpr float kHeight = 1160.0f;
    engine::GameObject* panel = nullptr;
    auto* popup = AddPopup<SettingsPopup>(rt, root, "SettingsPopup", kHeight, "Settings", panel);
    float y = kHeight / 2.0f - 260.0f;
    popup->m_MusicButton =
        SwitchRow(rt, *panel, "Music", "Music", y, popup->m_MusicOn, popup->m_MusicOff);
    y -= Layout::kRowHeight;
    popup->m_SoundsButton =
        SwitchRow(rt, *panel, "Sounds", "Sounds", y, popup->m_SoundsOn, popup->m_SoundsOff);
    y -= Layout::kRowHeight;
    popup->m_VibrationButton = SwitchRow(rt, *panel, "Vibration", "Vibration", y,
                                         popup->m_VibrationOn, popup->m_VibrationOff);
    y -= Layout::kRowHeight + 40.0f;
    popup->m_RateUs = engine::Ref<engine::Button>(AddButton(
        rt, *panel, "RateUs", {0.0f, y}, Layout::kButtonSize, Layout::kPrimary, "Rate us"));
    y -= Layout::kRowHeight;
    popup->m_Policy =
        engine::Ref<engine::Button>(AddButton(rt, *panel, "Policy", {0.0f, y}, Layout::kButtonSize,
                                              Layout::kSecondary, "Privacy policy"));
    popup->m_Version = engine::Ref<engine::TextLabel>(
        AddText(rt, *panel, "Version", {0.0f, -kHeight / 2.0f + 60.0f}, {400.0f, 60.0f},
                Layout::kBodyFont * 0.8f, Layout::kBody, ""));
    popup->policyUrl = settings.privacyPolicyUrl;
    popup->storeWebPageUrl = settings.storeWebPageUrl;
}

void BuildRateUsPopup(engine::Runtime& rt, engine::GameObject& root,
                      const ShellSettings& settings) {
    engine::GameObject* panel = nullptr;
    auto* popup =
        AddPopup<RateUsPopup>(rt, root, "RateUsPopup", 640.0f, "Enjoying Rushline?", panel);
    AddText(rt, *panel, "Text", {0.0f, 40.0f}, {700.0f, 120.0f}, Layout::kBodyFont, Layout::kBody,
            "Tell us in the store!");
    const float half = Layout::kHalfButtonSize.x / 2.0f + 15.0f;
    popup->m_NotVery = engine::Ref<engine::Button>(
        AddButton(rt, *panel, "NotVery", {-half, -180.0f}, Layout::kHalfButtonSize,
                  Layout::kSecondary, "Not really"));
    popup->m_Excellent = engine::Ref<engine::Button>(
        AddButton(rt, *panel, "Excellent", {half, -180.0f}, Layout::kHalfButtonSize,
                  Layout::kPrimary, "Excellent!"));
    popup->storeWebPageUrl = settings.storeWebPageUrl;
}

/// The button that opens the settings: three bars, top-right inside the safe area.
void BuildSettingsButton(engine::Runtime& rt, engine::GameObject& safeArea) {
    engine::GameObject* o = rt.CreateObject("SettingsButton", &safeArea);
    auto* rect =
        AddRect(*o, {1.0f, 1.0f}, Layout::kSettingsButtonOffset, Layout::kSettingsButtonSize);
    rect->pivot = {1.0f, 1.0f};
    auto* image = o->AddComponent<engine::Image>();
    image->shape = engine::SpriteShape::RoundedRectangle;
    image->cornerRadius = Layout::kButtonCorner;
    image->color = Layout::kSettingsButton;
    o->AddComponent<ScalableButton>();
    o->AddComponent<ButtonClickSound>();
    o->AddComponent<SettingsButton>();
    for (int i = -1; i <= 1; ++i) {
        engine::GameObject* bar = rt.CreateObject("Bar", o);
        AddRect(*bar, {0.5f, 0.5f}, {0.0f, Layout::kIconBarGap * static_cast<float>(i)},
                Layout::kIconBar);
        auto* barImage = bar->AddComponent<engine::Image>();
        barImage->color = Layout::kButtonText;
        barImage->raycastTarget = false;
    }
}

void BuildAudio(engine::Runtime& rt) {
    if (AudioSystem::Instance(rt) != nullptr) {
        return;  // the one from the first scene plays on; a copy would only remove itself
    }
    engine::GameObject* o = rt.CreateObject(ShellScene::kAudio);
    auto* music = rt.CreateObject("Music", o)->AddComponent<engine::AudioSource>();
    music->SetVolume(Layout::kMusicVolume);
    auto* sounds = rt.CreateObject("Sounds", o)->AddComponent<engine::AudioSource>();
    sounds->SetVolume(Layout::kSoundsVolume);
    auto* system = o->AddComponent<AudioSystem>();
    system->m_MusicSource = engine::Ref<engine::AudioSource>(music);
    system->m_SoundsSource = engine::Ref<engine::AudioSource>(sounds);
    try {
        system->m_Storage = AudioClipsStorage::Load();
    } catch (const engine::AssetError& e) {
        engine::Log::Error(std::string(e.what()) + "; the game plays without sound");
    }
}

engine::RectTransform* FindRect(engine::Runtime& rt, const std::string& path) {
    engine::GameObject* o = rt.FindPath(path);
    return o != nullptr ? o->GetComponent<engine::RectTransform>() : nullptr;
}

// What covers the map from above and below, and the price button over the station on offer.
const std::string kHeaderBand = std::string(ProgressScene::kCanvas) + "/Header/Back";
const std::string kUpgradeCards =
    std::string(UpgradeScene::kCanvas) + "/SafeArea/" + UpgradeScene::kBar;
const std::string kOfferButton =
    std::string(EconomyScene::kMapCanvas) + "/" + EconomyScene::kBuyButton + "/Button";

CameraManager* BuildCamera(engine::Runtime& rt, engine::RectTransform& safeArea) {
    engine::GameObject* o = rt.FindPath(ShellScene::kCamera);
    engine::Camera* camera = o != nullptr ? o->GetComponent<engine::Camera>() : nullptr;
    if (camera == nullptr) {
        engine::Log::Error("shell: the scene has no \"Main Camera\"; no camera control");
        return nullptr;
    }
    auto* zoom = o->GetComponent<engine::PinchZoomCamera>();
    if (zoom == nullptr) {
        zoom = o->AddComponent<engine::PinchZoomCamera>();
        zoom->minZoom = Layout::kMinZoom;
        zoom->maxZoom = Layout::kMaxZoom;
    }
    if (o->GetComponent<engine::DragPanCamera>() == nullptr) {
        o->AddComponent<engine::DragPanCamera>();
    }
    auto* manager = o->AddComponent<CameraManager>();
    manager->_cam = engine::Ref<engine::PinchZoomCamera>(zoom);
    manager->_camMain = engine::Ref<engine::Camera>(camera);
    manager->_safeArea = engine::Ref<engine::RectTransform>(&safeArea);
    // The map is seen between the header's band and the upgrade cards.
    manager->_header = engine::Ref<engine::RectTransform>(FindRect(rt, kHeaderBand));
    manager->_cards = engine::Ref<engine::RectTransform>(FindRect(rt, kUpgradeCards));
    manager->_offerButton = engine::Ref<engine::RectTransform>(FindRect(rt, kOfferButton));
    manager->stationRoom = SceneLayout::kFrameStationRoom;
    manager->counterRight = SceneLayout::kFrameCounterRight;
    manager->markerRoom = SceneLayout::kFrameMarkerRoom;
    manager->pointMargin = SceneLayout::kFramePointRoom;
    manager->offerMargin = SceneLayout::kFrameOfferRoom;
    manager->maxZoomAtReference = zoom->maxZoom;
    manager->frameMinZoom = camera->orthographicSize;  // the level's start view is the closest
    manager->cursorInset = SceneLayout::kCursorSize.y * 0.6f;  // its tip stays clear of the edge
    manager->nextToBuyStation = []() -> StationMetro* {
        const EconomyControllers* economy = EconomyControllers::Instance();
        const StationsController* stations =
            economy != nullptr ? economy->StationController() : nullptr;
        return stations != nullptr ? stations->NextToBuyStation() : nullptr;
    };
    return manager;
}

/// `hook` runs what it ran before, then `call`.
template <class Signature, class Call>
void Chain(std::function<Signature>& hook, Call call) {
    hook = [previous = hook, call = std::move(call)](auto... args) {
        if (previous) {
            previous(args...);
        }
        call(args...);
    };
}

void WireHooks(engine::Runtime& rt, GameManager& manager, CameraManager* camera) {
    engine::Runtime* runtime = &rt;
    const auto audio = [runtime] { return AudioSystem::Instance(*runtime); };
    GameHooks& hooks = manager.hooks;
    if (camera != nullptr) {
        engine::Ref<CameraManager> cam(camera);
        Chain(hooks.setCameraBorder, [cam](const engine::Rect& bounds, engine::Vector3 start) {
            if (CameraManager* c = cam.Get()) {
                c->SetBorder(bounds, start);
            }
        });
        Chain(hooks.unZoomCamera, [cam] {
            if (CameraManager* c = cam.Get()) {
                c->UnZoom();
            }
        });
        if (auto* buy = rt.FindComponent<BuyStationButton>(true)) {
            Chain(buy->moveCameraTo, [cam](engine::Vector3 to) {
                if (CameraManager* c = cam.Get()) {
                    c->MoveTo(to);
                }
            });
        }
        if (auto* panel = rt.FindComponent<StationUpgradeUI>(true)) {
            panel->visibleArea = [cam] {
                const CameraManager* c = cam.Get();
                return c != nullptr ? c->VisibleScreenRect() : engine::Rect{};
            };
        }
    }
    Chain(hooks.rateUsCheck, [runtime] { RateUsPopup::ShowIfDue(*runtime); });
    Chain(hooks.playMoney, [audio] {
        if (AudioSystem* a = audio()) {
            a->PlayMoney();
        }
    });
    Chain(hooks.playOpenStation, [audio] {
        if (AudioSystem* a = audio()) {
            a->PlayOpenStation();
        }
    });
    Chain(hooks.vibrate, [runtime] {
        if (Vibrator* v = Vibrator::Instance(*runtime)) {
            v->Vibrate();
        }
    });
    if (auto* completion = manager.GetComponent<LevelCompletion>()) {
        Chain(completion->showWinPopup, [] { Popup::Show<WinPopup>(); });
        Chain(completion->playWin, [audio] {
            if (AudioSystem* a = audio()) {
                a->PlayWin();
            }
        });
    }
}

/// Fits the screen's header to the safe area, so no notch covers its texts.
void FitHeaderToSafeArea(engine::Runtime& rt) {
    engine::GameObject* hud = rt.Find(ProgressScene::kCanvas);
    if (engine::GameObject* header = hud != nullptr ? hud->Find("Header") : nullptr) {
        header->AddComponent<SafeAreaFilter>();
    }
}

}  // namespace

void ShellScene::Install(engine::Runtime& rt, GameManager& manager) {
    BuildAudio(rt);
    FitHeaderToSafeArea(rt);
    if (Vibrator::Instance(rt) == nullptr) {
        rt.CreateObject(kVibrator)->AddComponent<Vibrator>();
    }

    engine::GameObject* canvasObject = rt.CreateObject(kCanvas);
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = Layout::kCanvasSorting;
    engine::GameObject* safeObject = rt.CreateObject("SafeArea", canvasObject);
    auto* safeArea = safeObject->AddComponent<engine::RectTransform>();
    safeArea->Stretch();
    safeObject->AddComponent<SafeAreaFilter>();
    BuildSettingsButton(rt, *safeObject);

    engine::GameObject* popups = rt.CreateObject("Popups", canvasObject);
    popups->AddComponent<engine::RectTransform>()->Stretch();
    BuildWinPopup(rt, *popups);
    const ShellSettings settings = LoadShellSettings();
    BuildSettingsPopup(rt, *popups, settings);
    BuildRateUsPopup(rt, *popups, settings);
    popups->AddComponent<Popup>();

    WireHooks(rt, manager, BuildCamera(rt, *safeArea));
}

}  // namespace game
