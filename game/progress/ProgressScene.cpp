#include "game/progress/ProgressScene.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/progress/AdminPanel.h"
#include "game/progress/LevelCompletion.h"
#include "game/progress/LevelProgressUI.h"
#include "game/progress/SaveAndLoad.h"
#include "game/progress/SaveNotice.h"

namespace game {
namespace {

// The header and the tuning panel, canvas units of the 1080 × 1920 reference screen.
struct Layout {
    static constexpr float kHeaderHeight = 230.0f;
    static constexpr float kCapHeight = 400.0f;  ///< more than any notch
    /// Opaque, so no line, train or ring shows behind the money.
    static constexpr engine::Color kHeaderBack{0.25f, 0.26f, 0.29f, 1.0f};
    static constexpr engine::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color kMoneyText{1.0f, 0.84f, 0.2f, 1.0f};
    static constexpr float kNameFont = 40.0f;
    static constexpr float kMoneyFont = 64.0f;
    static constexpr float kSmallFont = 34.0f;
    static constexpr engine::Vector2 kBarSize{600.0f, 26.0f};
    static constexpr engine::Color kBarBack{1.0f, 1.0f, 1.0f, 0.25f};
    static constexpr engine::Color kBarFill{0.3f, 0.85f, 0.45f, 1.0f};
    // The notice of a failed save, a slim strip just under the header band.
    static constexpr engine::Vector2 kNoticeSize{760.0f, 56.0f};
    static constexpr float kNoticeGap = 12.0f;
    static constexpr float kNoticeFont = 30.0f;
    static constexpr engine::Color kNoticeBack{0.62f, 0.14f, 0.12f, 0.92f};

    static constexpr engine::Vector2 kPanelSize{1000.0f, 1700.0f};
    // Opaque: nothing of the game shows through the panel.
    static constexpr engine::Color kPanelBack{0.05f, 0.05f, 0.08f, 1.0f};
    static constexpr float kRowHeight = 62.0f;
    static constexpr float kRowTop = -40.0f;
    static constexpr float kLabelWidth = 520.0f;
    static constexpr float kFieldWidth = 400.0f;
    static constexpr float kFieldFont = 30.0f;
    static constexpr engine::Color kFieldBack{1.0f, 1.0f, 1.0f, 0.15f};
    static constexpr engine::Vector2 kButtonSize{300.0f, 80.0f};
    static constexpr float kButtonGap = 20.0f;
    static constexpr engine::Color kButtonBack{0.25f, 0.45f, 0.85f, 1.0f};
    static constexpr engine::Color kDangerBack{0.8f, 0.2f, 0.2f, 1.0f};
    static constexpr engine::Vector2 kQuestionSize{800.0f, 200.0f};
};

engine::RectTransform* Rect(engine::Runtime& rt, engine::GameObject*& out, const std::string& name,
                            engine::GameObject* parent, engine::Vector2 anchor,
                            engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size) {
    out = rt.CreateObject(name, parent);
    auto* rect = out->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->pivot = pivot;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::TextLabel* AddLabel(engine::GameObject& object, float font, engine::Color color,
                            engine::TextAlignH align = engine::TextAlignH::Center) {
    auto* label = object.AddComponent<engine::TextLabel>();
    label->fontSize = font;
    label->color = color;
    label->horizontal = align;
    return label;
}

engine::TextLabel* ChildLabel(engine::Runtime& rt, engine::GameObject& parent, float font,
                              engine::Color color,
                              engine::TextAlignH align = engine::TextAlignH::Center) {
    engine::GameObject* object = rt.CreateObject("Text", &parent);
    object->AddComponent<engine::RectTransform>()->Stretch();
    return AddLabel(*object, font, color, align);
}

void BuildHeader(engine::Runtime& rt, engine::GameObject* canvas, LevelProgressUI*& ui,
                 engine::GameObject*& header) {
    // The header object spans the screen so that the shell can fit it to the safe area; its
    // texts hang from its top edge, over a band of colour that reaches on up behind a notch.
    header = rt.CreateObject("Header", canvas);
    header->AddComponent<engine::RectTransform>()->Stretch();
    ui = header->AddComponent<LevelProgressUI>();
    engine::GameObject* back = rt.CreateObject("Back", header);
    auto* backRect = back->AddComponent<engine::RectTransform>();
    backRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    backRect->pivot = {0.5f, 0.0f};
    backRect->sizeDelta = {0.0f, Layout::kHeaderHeight + Layout::kCapHeight};
    backRect->SetAnchoredPosition({0.0f, -Layout::kHeaderHeight});
    back->AddComponent<engine::Image>()->color = Layout::kHeaderBack;

    engine::GameObject* o = nullptr;
    Rect(rt, o, "LevelName", header, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -14.0f}, {700.0f, 50.0f});
    ui->_levelName = AddLabel(*o, Layout::kNameFont, Layout::kText);

    engine::GameObject* bar = nullptr;
    Rect(rt, bar, "Progress", header, {0.5f, 1.0f}, {0.5f, 1.0f}, {-40.0f, -78.0f},
         Layout::kBarSize);
    bar->AddComponent<engine::Image>()->color = Layout::kBarBack;
    ui->_progress = bar->AddComponent<engine::Slider>();
    ui->_progress->SetInteractable(false);
    engine::GameObject* fill = rt.CreateObject("Fill", bar);
    auto* fillRect = fill->AddComponent<engine::RectTransform>();
    fillRect->Stretch();
    fill->AddComponent<engine::Image>()->color = Layout::kBarFill;
    ui->_progress->fillRect = engine::Ref<engine::RectTransform>(fillRect);

    Rect(rt, o, "ProgressText", header, {0.5f, 1.0f}, {0.0f, 1.0f}, {280.0f, -70.0f},
         {200.0f, 44.0f});
    ui->_progressText = AddLabel(*o, Layout::kSmallFont, Layout::kText, engine::TextAlignH::Left);
    Rect(rt, o, "Money", header, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -112.0f}, {700.0f, 72.0f});
    ui->_money = AddLabel(*o, Layout::kMoneyFont, Layout::kMoneyText);
    Rect(rt, o, "MoneyPerSec", header, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -186.0f},
         {700.0f, 40.0f});
    ui->_moneyPerSec = AddLabel(*o, Layout::kSmallFont, Layout::kText);
}

void BuildSaveNotice(engine::Runtime& rt, engine::GameObject* header) {
    engine::GameObject* o = nullptr;
    Rect(rt, o, "SaveNotice", header, {0.5f, 1.0f}, {0.5f, 1.0f},
         {0.0f, -Layout::kHeaderHeight - Layout::kNoticeGap}, Layout::kNoticeSize);
    auto* notice = o->AddComponent<SaveNotice>();
    engine::GameObject* strip = rt.CreateObject("Strip", o);
    strip->AddComponent<engine::RectTransform>()->Stretch();
    auto* back = strip->AddComponent<engine::Image>();
    back->shape = engine::SpriteShape::RoundedRectangle;
    back->cornerRadius = Layout::kNoticeSize.y / 2.0f;
    back->color = Layout::kNoticeBack;
    back->raycastTarget = false;  // the map under it still takes drags
    ChildLabel(rt, *strip, Layout::kNoticeFont, Layout::kText)->text = SaveNotice::kText;
    strip->SetActive(false);
    notice->strip = strip;
}

engine::InputField* Field(engine::Runtime& rt, engine::GameObject* content, const char* name,
                          const char* caption, int row,
                          engine::InputContentType type = engine::InputContentType::DecimalNumber) {
    const float y = Layout::kRowTop - static_cast<float>(row) * Layout::kRowHeight;
    engine::GameObject* o = nullptr;
    Rect(rt, o, std::string(name) + "Label", content, {0.0f, 1.0f}, {0.0f, 1.0f}, {30.0f, y},
         {Layout::kLabelWidth, Layout::kRowHeight - 8.0f});
    AddLabel(*o, Layout::kFieldFont, Layout::kText, engine::TextAlignH::Left)->text = caption;
    Rect(rt, o, name, content, {1.0f, 1.0f}, {1.0f, 1.0f}, {-30.0f, y},
         {Layout::kFieldWidth, Layout::kRowHeight - 8.0f});
    o->AddComponent<engine::Image>()->color = Layout::kFieldBack;
    auto* field = o->AddComponent<engine::InputField>();
    field->contentType = type;
    field->textComponent =
        engine::Ref<engine::TextLabel>(ChildLabel(rt, *o, Layout::kFieldFont, Layout::kText));
    return field;
}

engine::Button* PanelButton(engine::Runtime& rt, engine::GameObject* content, const char* name,
                            const char* caption, int index, int firstRow) {
    const int column = index % 3;
    const int row = firstRow + (index / 3) * 2;
    const float x =
        (static_cast<float>(column) - 1.0f) * (Layout::kButtonSize.x + Layout::kButtonGap);
    const float y = Layout::kRowTop - static_cast<float>(row) * Layout::kRowHeight;
    engine::GameObject* o = nullptr;
    Rect(rt, o, name, content, {0.5f, 1.0f}, {0.5f, 1.0f}, {x, y}, Layout::kButtonSize);
    o->AddComponent<engine::Image>()->color = Layout::kButtonBack;
    ChildLabel(rt, *o, Layout::kFieldFont, Layout::kText)->text = caption;
    return o->AddComponent<engine::Button>();
}

/// The second step of "Wipe save": a dialog over the whole panel, so nothing else of it can be
/// tapped while it asks.
void BuildWipeConfirmation(engine::Runtime& rt, AdminPanel& panel, engine::GameObject& content) {
    engine::GameObject* dialog = rt.CreateObject("ConfirmWipe", &content);
    dialog->AddComponent<engine::RectTransform>()->Stretch();
    dialog->AddComponent<engine::Image>()->color = Layout::kPanelBack;
    engine::GameObject* o = nullptr;
    Rect(rt, o, "Question", dialog, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 120.0f},
         Layout::kQuestionSize);
    auto* question = AddLabel(*o, Layout::kNameFont, Layout::kText);
    question->text = "Wipe every saved value and start a fresh game? This cannot be undone.";
    AdminPanel* p = &panel;
    const auto button = [&](const char* name, const char* caption, float x, engine::Color color) {
        Rect(rt, o, name, dialog, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, -80.0f}, Layout::kButtonSize);
        o->AddComponent<engine::Image>()->color = color;
        ChildLabel(rt, *o, Layout::kFieldFont, Layout::kText)->text = caption;
        return o->AddComponent<engine::Button>();
    };
    const float x = (Layout::kButtonSize.x + Layout::kButtonGap) / 2.0f;
    button("Wipe", "Wipe", -x, Layout::kDangerBack)->onClick.AddListener([p] { p->ClearGame(); });
    button("Keep", "Keep", x, Layout::kButtonBack)->onClick.AddListener([p] {
        p->CancelClearGame();
    });
    panel.clearConfirm = dialog;
    dialog->SetActive(false);
}

void BuildAdminPanel(engine::Runtime& rt, AdminPanel& panel) {
    engine::GameObject* content = nullptr;
    Rect(rt, content, "Content", &panel.GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
         Layout::kPanelSize);
    content->AddComponent<engine::Image>()->color = Layout::kPanelBack;
    panel.content = content;

    int row = 0;
    panel.addMoney = Field(rt, content, "addMoney", "Add money", row++);
    panel.colorBG = Field(rt, content, "colorBG", "Background (#RRGGBB)", row++,
                          engine::InputContentType::Standard);
    for (const AdminPanel::TunedField& f : AdminPanel::TunedFields()) {
        panel.*f.input = Field(rt, content, f.name, f.caption, row++);
    }

    engine::GameObject* toggleObject = nullptr;
    Rect(rt, toggleObject, "AutoMoveCamera", content, {0.5f, 1.0f}, {0.5f, 1.0f},
         {0.0f, Layout::kRowTop - static_cast<float>(row) * Layout::kRowHeight},
         {600.0f, Layout::kRowHeight - 8.0f});
    toggleObject->AddComponent<engine::Image>()->color = Layout::kFieldBack;
    ChildLabel(rt, *toggleObject, Layout::kFieldFont, Layout::kText)->text =
        "Camera follows purchases";
    panel._autoMoveCameraToggle = toggleObject->AddComponent<engine::Toggle>();
    ++row;

    AdminPanel* p = &panel;
    const auto bind = [p](engine::Button* b, auto call) {
        b->onClick.AddListener([p, call] { (p->*call)(); });
    };
    int index = 0;
    bind(PanelButton(rt, content, "Apply", "Apply", index++, row), &AdminPanel::ApplyStartSettings);
    bind(PanelButton(rt, content, "AddMoney", "Add money", index++, row), &AdminPanel::AddMoney);
    bind(PanelButton(rt, content, "NextLevel", "Next level", index++, row), &AdminPanel::NextLevel);
    bind(PanelButton(rt, content, "OpenAllButOne", "Open all but one", index++, row),
         &AdminPanel::Upgrade99Metro);
    bind(PanelButton(rt, content, "SetColorBG", "Background", index++, row),
         &AdminPanel::SetColorBG);
    bind(PanelButton(rt, content, "ClearGame", "Wipe save", index++, row),
         &AdminPanel::AskClearGame);
    bind(PanelButton(rt, content, "ToggleLRUI", "Side controls", index++, row),
         &AdminPanel::ToggleLRUI);
    bind(PanelButton(rt, content, "ToggleUDUI", "Top controls", index++, row),
         &AdminPanel::ToggleUDUI);
    bind(PanelButton(rt, content, "Close", "Close", index++, row), &AdminPanel::HideAdminPanel);
    BuildWipeConfirmation(rt, panel, *content);
}

/// The panel on its own canvas, and the gesture on the level name that opens it.
void InstallAdminPanel(engine::Runtime& rt, GameData& data, SaveAndLoad& save,
                       LevelCompletion& completion, LevelProgressUI& header,
                       engine::GameObject& headerObject) {
    engine::GameObject* panelObject = rt.CreateObject(ProgressScene::kPanel);
    panelObject->SetActive(false);  // its Awake binds the controls built below
    panelObject->AddComponent<engine::Canvas>()->sortingOrder = ProgressScene::kPanelSorting;
    auto* panel = panelObject->AddComponent<AdminPanel>();
    panel->GD = &data;
    panel->SLM = &save;
    panel->completion = &completion;
    panel->_UDUI.push_back(&headerObject);
    engine::GameObject& name = header._levelName->GetGameObject();
    name.AddComponent<engine::Image>()->color = engine::Color::Clear();  // the gesture's touch area
    panel->openButton = name.AddComponent<engine::Button>();
    BuildAdminPanel(rt, *panel);
    panel->content->SetActive(false);
    panelObject->SetActive(true);
}

}  // namespace

void ProgressScene::Install(engine::Runtime& rt, GameManager& manager,
                            ProgressSceneOptions options) {
    GameData* data = manager.gameData;
    engine::GameObject* saveObject = rt.CreateObject("SaveAndLoad");
    auto* save = saveObject->AddComponent<SaveAndLoad>();
    save->GD = data;
    auto* completion = manager.GetGameObject().AddComponent<LevelCompletion>();
    completion->saveAndLoad = save;

    GameManager* gm = &manager;
    manager.hooks.loadGame = [save] { save->LoadGame(); };
    manager.hooks.checkLevelComplete = [completion, gm] {
        if (Level* level = gm->CurrentLevel()) {
            completion->CheckLevelComplete(*level);
        }
    };

    engine::GameObject* canvas = rt.CreateObject(kCanvas);
    canvas->AddComponent<engine::Canvas>();

    LevelProgressUI* header = nullptr;
    engine::GameObject* headerObject = nullptr;
    BuildHeader(rt, canvas, header, headerObject);
    BuildSaveNotice(rt, headerObject);
    if (options.tuningPanel) {
        InstallAdminPanel(rt, *data, *save, *completion, *header, *headerObject);
    }
}

}  // namespace game
