/*
 * Builds the progress part of the game scene in code and wires it to the game manager. Install
 * creates the save and completion components, connects them to the manager's hooks, then builds
 * the header with its save notice on one canvas. The tuning panel is optional and comes last, on a
 * canvas of its own, because its opening button is placed on the header's finished level name. The
 * Build functions create objects and fill the components' public pointers; the behaviour stays in
 * those components. Positions, sizes and colours come from ScreenLayout and Palette.
 */
#include "game/progress/ProgressScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/progress/AdminPanel.h"
#include "game/progress/LevelCompletion.h"
#include "game/progress/LevelProgressUI.h"
#include "game/progress/SaveAndLoad.h"
#include "game/progress/SaveNotice.h"
#include "game/ui/UiKit.h"

namespace game {
namespace {

using Tool = ScreenLayout::TuningPanel;

// What Install passes on from the header: the component that updates the texts, and the colour
// band's rectangle.
struct Header {
    LevelProgressUI* ui = nullptr;
    engine::RectTransform* band = nullptr;
};

/// The header spans the screen so that the shell can fit it to the safe area; its texts hang
/// from its top edge, over a band of colour that reaches on up behind a notch.
Header BuildHeader(const UiKit& kit, engine::GameObject& canvas) {
    using L = ScreenLayout::Header;
    engine::GameObject& header = kit.Stretched("Header", canvas);
    auto* ui = header.AddComponent<LevelProgressUI>();
    engine::Image& band =
        UiKit::Fill(kit.Object("Back", header, L::kBand), Palette::kHeaderBackground);

    ui->_levelName = &kit.Text("LevelName", header, L::kLevelName, {.font = L::kLevelNameFont});
    engine::GameObject& bar = kit.Object("Progress", header, L::kProgress);
    UiKit::Fill(bar, Palette::kProgressTrack);
    ui->_progress = bar.AddComponent<engine::Slider>();
    // The slider serves as a progress bar here, so the player must not be able to drag it.
    ui->_progress->SetInteractable(false);
    engine::GameObject& fill = kit.Stretched("Fill", bar);
    UiKit::Fill(fill, Palette::kProgressFill);
    // The slider shows its value through this rectangle, so the fill is a child of the bar and
    // starts out stretched over it.
    ui->_progress->fillRect =
        engine::Ref<engine::RectTransform>(fill.GetComponent<engine::RectTransform>());

    ui->_progressText = &kit.Text("ProgressText", header, L::kProgressText,
                                  {.font = L::kSmallFont, .align = engine::TextAlignH::Left});
    ui->_money =
        &kit.Text("Money", header, L::kMoney, {.font = L::kMoneyFont, .color = Palette::kMoney});
    ui->_moneyPerSec = &kit.Text("MoneyPerSec", header, L::kMoneyPerSec, {.font = L::kSmallFont});
    return {ui, band.GetRectTransform()};
}

void BuildSaveNotice(const UiKit& kit, engine::GameObject& header) {
    using L = ScreenLayout::SaveNotice;
    engine::GameObject& o = kit.Object("SaveNotice", header, L::kStrip);
    // The component sits on the outer object, which stays active; only the child strip is switched
    // on and off, so hiding the strip does not switch off the component that controls it.
    auto* notice = o.AddComponent<SaveNotice>();
    engine::GameObject& strip = kit.Stretched("Strip", o);
    // It takes no touches: the map under it still takes drags.
    UiKit::Paint(strip, {.color = Palette::kWarning, .corner = L::kStrip.size.y / 2.0f});
    kit.FillText("Text", strip, {.font = L::kFont}, SaveNotice::kText);
    strip.SetActive(false);
    notice->strip = &strip;
}

float RowY(int row) {
    // Rows count downwards while y grows upwards: row 0 is at kRowTop, row 3 is three row heights
    // lower. Labels, fields, the toggle and the buttons all take their y from here, which keeps
    // them aligned.
    return Tool::kRowTop - static_cast<float>(row) * Tool::kRowHeight;
}

engine::InputField* Field(const UiKit& kit, engine::GameObject* content, const char* name,
                          const char* caption, int row,
                          engine::InputContentType type = engine::InputContentType::DecimalNumber) {
    // The gap is taken out of the height, not added to the pitch, so row n stays at n times
    // kRowHeight.
    const float height = Tool::kRowHeight - Tool::kRowGap;
    // The label hangs from the content's left edge and the field from its right edge, at the same
    // y. The label's object gets the suffix "Label", which leaves the plain name to the input
    // field.
    kit.Text(std::string(name) + "Label", *content,
             {.position = {Tool::kSideInset, RowY(row)},
              .size = {Tool::kLabelWidth, height},
              .anchor = {0.0f, 1.0f}},
             {.font = Tool::kFont, .align = engine::TextAlignH::Left}, caption);
    engine::GameObject& o = kit.Object(name, *content,
                                       {.position = {-Tool::kSideInset, RowY(row)},
                                        .size = {Tool::kFieldWidth, height},
                                        .anchor = {1.0f, 1.0f}});
    UiKit::Fill(o, Palette::kToolField);
    auto* field = o.AddComponent<engine::InputField>();
    field->contentType = type;
    // The field shows what is typed through this text, a child that fills it.
    field->textComponent =
        engine::Ref<engine::TextLabel>(&kit.FillText("Text", o, {.font = Tool::kFont}));
    return field;
}

engine::Button* PanelButton(const UiKit& kit, engine::GameObject* content, const char* name,
                            const char* caption, int index, int firstRow) {
    const int column = index % Tool::kButtonColumns;
    // Each line of buttons takes two panel rows. With three columns, index 4 gives column 1 and a
    // row two below firstRow.
    const int row = firstRow + (index / Tool::kButtonColumns) * 2;
    // Column 1 is the centre line: column 0 lies one button and one gap to its left, column 2 the
    // same distance to its right.
    const float x = (static_cast<float>(column) - 1.0f) * (Tool::kButtonSize.x + Tool::kButtonGap);
    return &kit.PlainButton(
        name, *content,
        {.position = {x, RowY(row)}, .size = Tool::kButtonSize, .anchor = {0.5f, 1.0f}},
        Palette::kToolButton, caption, Tool::kFont);
}

/// The second step of "Wipe save": a dialog over the whole panel, so nothing else of it can be
/// tapped while it asks.
void BuildWipeConfirmation(const UiKit& kit, AdminPanel& panel, engine::GameObject& content) {
    engine::GameObject& dialog = kit.Stretched("ConfirmWipe", content);
    UiKit::Fill(dialog, Palette::kToolBackground);
    kit.Text("Question", dialog, Tool::kQuestion, {.font = Tool::kQuestionFont},
             "Wipe every saved value and start a fresh game? This cannot be undone.");
    // The click listeners run long after this function has returned, so they capture the panel's
    // pointer by value.
    AdminPanel* p = &panel;
    // Half a button plus half a gap to each side of the centre leaves exactly one kButtonGap
    // between the two answers.
    const float x = (Tool::kButtonSize.x + Tool::kButtonGap) / 2.0f;
    // The name serves as both object name and caption. This helper captures by reference, which is
    // fine only because it is not kept beyond this function.
    const auto answer = [&](const char* name, float at, engine::Color color) -> engine::Button& {
        return kit.PlainButton(name, dialog,
                               {.position = {at, Tool::kAnswerY}, .size = Tool::kButtonSize}, color,
                               name, Tool::kFont);
    };
    answer("Wipe", -x, Palette::kDanger).onClick.AddListener([p] { p->ClearGame(); });
    answer("Keep", x, Palette::kToolButton).onClick.AddListener([p] { p->CancelClearGame(); });
    panel.clearConfirm = &dialog;
    dialog.SetActive(false);
}

void BuildAdminPanel(const UiKit& kit, AdminPanel& panel) {
    engine::GameObject* content = &kit.Object("Content", panel.GetGameObject(), Tool::kContent);
    UiKit::Fill(*content, Palette::kToolBackground);
    panel.content = content;

    // One counter runs through the fields, the toggle and the buttons, so a new entry in
    // TunedFields pushes everything after it down by a row.
    int row = 0;
    panel.addMoney = Field(kit, content, "addMoney", "Add money", row++);
    // A colour holds '#' and the letters A to F, which a decimal field is not meant for.
    panel.colorBG = Field(kit, content, "colorBG", "Background (#RRGGBB)", row++,
                          engine::InputContentType::Standard);
    for (const AdminPanel::TunedField& f : AdminPanel::TunedFields()) {
        // `f.input` is a pointer to a member, so this stores the new field in the AdminPanel
        // member that the table entry names.
        panel.*f.input = Field(kit, content, f.name, f.caption, row++);
    }

    engine::GameObject& toggle =
        kit.Object("AutoMoveCamera", *content,
                   {.position = {0.0f, RowY(row)},
                    .size = {Tool::kToggleWidth, Tool::kRowHeight - Tool::kRowGap},
                    .anchor = {0.5f, 1.0f}});
    UiKit::Fill(toggle, Palette::kToolField);
    kit.FillText("Text", toggle, {.font = Tool::kFont}, "Camera follows purchases");
    panel._autoMoveCameraToggle = toggle.AddComponent<engine::Toggle>();
    ++row;

    AdminPanel* p = &panel;
    // Takes operations that return bool as well as void ones; a click drops the result. The
    // listeners belong to buttons inside the panel and hold a plain pointer to it.
    const auto bind = [p](engine::Button* b, auto call) {
        b->onClick.AddListener([p, call] { (p->*call)(); });
    };
    // Position in the grid follows the order of these calls, so inserting a button shifts the
    // later ones. `row` is now the first row below the toggle.
    int index = 0;
    bind(PanelButton(kit, content, "Apply", "Apply", index++, row),
         &AdminPanel::ApplyStartSettings);
    bind(PanelButton(kit, content, "AddMoney", "Add money", index++, row), &AdminPanel::AddMoney);
    bind(PanelButton(kit, content, "NextLevel", "Next level", index++, row),
         &AdminPanel::NextLevel);
    bind(PanelButton(kit, content, "OpenAllButOne", "Open all but one", index++, row),
         &AdminPanel::Upgrade99Metro);
    bind(PanelButton(kit, content, "SetColorBG", "Background", index++, row),
         &AdminPanel::SetColorBG);
    bind(PanelButton(kit, content, "ClearGame", "Wipe save", index++, row),
         &AdminPanel::AskClearGame);
    bind(PanelButton(kit, content, "ToggleLRUI", "Side controls", index++, row),
         &AdminPanel::ToggleLRUI);
    bind(PanelButton(kit, content, "ToggleUDUI", "Top controls", index++, row),
         &AdminPanel::ToggleUDUI);
    bind(PanelButton(kit, content, "Close", "Close", index++, row), &AdminPanel::HideAdminPanel);
    // Built last, after the controls that the dialog has to cover.
    BuildWipeConfirmation(kit, panel, *content);
}

/// The panel on its own canvas, and the gesture on the level name that opens it.
AdminPanel* InstallAdminPanel(const UiKit& kit, GameData& data, SaveAndLoad& save,
                              LevelCompletion& completion, LevelProgressUI& header) {
    engine::GameObject* panelObject = kit.Runtime().CreateObject(ProgressScene::kPanel);
    panelObject->SetActive(false);  // its Awake binds the controls built below
    panelObject->AddComponent<engine::Canvas>()->sortingOrder = ProgressScene::kPanelSorting;
    auto* panel = panelObject->AddComponent<AdminPanel>();
    // These references are kept as plain pointers, so the data, the save component and the
    // completion component must live as long as the panel.
    panel->GD = &data;
    panel->SLM = &save;
    panel->completion = &completion;
    // Puts the whole header in the group behind the "Top controls" button.
    panel->_UDUI.push_back(&header.GetGameObject());
    engine::GameObject& name = header._levelName->GetGameObject();
    UiKit::Fill(name, engine::Color::Clear());  // the gesture's touch area
    panel->openButton = name.AddComponent<engine::Button>();
    BuildAdminPanel(kit, *panel);
    // Only the content is hidden. The panel's own object is activated next, so that Awake runs and
    // the component can answer the opening gesture while nothing shows. Hiding comes first so that
    // the content is never active in an active panel before it is asked for.
    panel->content->SetActive(false);
    panelObject->SetActive(true);
    return panel;
}

}  // namespace

ProgressParts ProgressScene::Install(const UiKit& kit, const MetroParts& metro,
                                     ProgressSceneOptions options) {
    GameManager* manager = &metro.manager;
    // The manager's GameData must be set before Install when the tuning panel is wanted, since the
    // pointer is dereferenced for it below.
    GameData* data = manager->gameData;
    auto* save = kit.Runtime().CreateObject("SaveAndLoad")->AddComponent<SaveAndLoad>();
    save->GD = data;
    // It has to sit on the manager's own object, because LevelCompletion::Instance looks for it
    // among that object's components.
    auto* completion = manager->GetGameObject().AddComponent<LevelCompletion>();
    completion->saveAndLoad = save;

    // The hooks hold plain pointers, so the save object must exist for as long as the manager can
    // call them.
    manager->hooks.loadGame.Connect([save] { save->LoadGame(); });
    manager->hooks.checkLevelComplete.Connect([completion, manager] {
        // The level is looked up at each call, not captured, so the check follows a level change
        // and does nothing while there is no current level.
        if (Level* level = manager->CurrentLevel()) {
            completion->CheckLevelComplete(*level);
        }
    });

    engine::Canvas& canvas = kit.Canvas(kCanvas, ScreenLayout::Sorting::kHeader);
    const Header header = BuildHeader(kit, canvas.GetGameObject());
    BuildSaveNotice(kit, header.ui->GetGameObject());
    ProgressParts parts{save, completion, header.ui, header.band};
    // Without this option neither the panel nor the tap area on the level name is created.
    if (options.tuningPanel) {
        parts.tuningPanel = InstallAdminPanel(kit, *data, *save, *completion, *header.ui);
    }
    return parts;
}

}  // namespace game
