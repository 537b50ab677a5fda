/*
 * Builds the save popups out of UiKit widgets, one builder function for each popup. A builder asks
 * the kit for a popup frame, attaches the popup component to it, then creates the widgets on the
 * frame's panel and stores them in the component's references. The save component passes through
 * unchanged, null included, into the two popups that act on the save. The offer after a damaged
 * store needs no frame here: it is a component on its own object under the same root.
 */
#include "game/shell/SavePopups.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/progress/SaveAndLoad.h"
#include "game/shell/DamagedSaveOffer.h"
#include "game/shell/ReplaceSavePopup.h"
#include "game/shell/RestoreBackupPopup.h"
#include "game/shell/SaveBackupsPopup.h"
#include "game/ui/UiKit.h"

namespace game {
namespace {

using L = ScreenLayout::SaveBackups;
using PopupLayout = ScreenLayout::Popup;

// The button must already have a child named "Caption" that carries a TextLabel, since neither
// lookup is checked. Both callers pass buttons built with a one-space caption.
engine::TextLabel& Caption(engine::Button& button) {
    return *button.GetGameObject().Find("Caption")->GetComponent<engine::TextLabel>();
}

void BuildSaveBackups(const UiKit& kit, engine::GameObject& root, SaveAndLoad* save) {
    const PopupFrame frame = kit.Popup("SaveBackupsPopup", root, L::kHeight, "Save and backups");
    auto& popup = BasePopup::Attach<SaveBackupsPopup>(frame);
    // Positions count from the panel's centre, so half the height is the top edge. With a height
    // of 600 and a first row 150 below the top, y starts at 300 - 150 = 150.
    float y = L::kHeight / 2.0f - L::kFirstRowBelowTop;
    // Captures y by reference: each call places its button and then moves y down one row, so the
    // order of the calls below is the order on the screen.
    const auto row = [&](const char* name, engine::Color color, const char* caption) {
        engine::Button& button =
            kit.Button(name, *frame.panel,
                       {.position = {0.0f, y}, .size = PopupLayout::kButtonSize}, color, caption);
        y -= L::kRowHeight;
        return engine::Ref<engine::Button>(&button);
    };
    popup.m_Export = row("Export", Palette::kPrimary, "Export save");
    popup.m_Import = row("Import", Palette::kSecondary, "Import save");
    popup.m_Restore = row("Restore", Palette::kSecondary, "Restore backup");
    popup.m_Status = engine::Ref<engine::TextLabel>(
        &kit.Text("Status", *frame.panel, L::kStatus, {.font = L::kFont, .color = Palette::kBody}));
    popup.m_Save = engine::Ref<SaveAndLoad>(save);
}

void BuildRestoreBackup(const UiKit& kit, engine::GameObject& root) {
    const PopupFrame frame =
        kit.Popup("RestoreBackupPopup", root, L::kListHeight, "Restore backup");
    auto& popup = BasePopup::Attach<RestoreBackupPopup>(frame);
    float y = L::kListHeight / 2.0f - L::kListFirstRowBelowTop;
    // m_Rows sets the number of rows, and m_RowTexts is filled with the same index, so it needs at
    // least as many entries. Object names count from one: index 0 becomes "Backup1".
    for (std::size_t i = 0; i < popup.m_Rows.size(); ++i) {
        engine::Button& button = kit.Button("Backup" + std::to_string(i + 1), *frame.panel,
                                            {.position = {0.0f, y}, .size = L::kListRow},
                                            Palette::kSecondary, " ", L::kListFont);
        popup.m_Rows[i] = engine::Ref<engine::Button>(&button);
        popup.m_RowTexts[i] = engine::Ref<engine::TextLabel>(&Caption(button));
        y -= L::kListRowHeight;
    }
    popup.m_Message = engine::Ref<engine::TextLabel>(&kit.Text(
        "Message", *frame.panel, L::kListMessage, {.font = L::kFont, .color = Palette::kBody}));
}

void BuildReplaceSave(const UiKit& kit, engine::GameObject& root, SaveAndLoad* save) {
    const PopupFrame frame = kit.Popup("ReplaceSavePopup", root, L::kQuestionHeight, " ");
    auto& popup = BasePopup::Attach<ReplaceSavePopup>(frame);
    engine::GameObject& panel = *frame.panel;
    // The frame was built with a blank title, so the popup gets the title label itself and can set
    // the wording to suit the question.
    popup.m_Title =
        engine::Ref<engine::TextLabel>(panel.Find("Title")->GetComponent<engine::TextLabel>());
    popup.m_Message = engine::Ref<engine::TextLabel>(&kit.Text(
        "Message", panel, L::kQuestion, {.font = PopupLayout::kBodyFont, .color = Palette::kBody}));
    const engine::Vector2 size = PopupLayout::kHalfButtonSize;
    // Distance of each button's centre from the middle. With a width of 200 and a gap of 20 it is
    // 100 + 10 = 110, which leaves the inner edges at -10 and 10.
    const float half = size.x / 2.0f + PopupLayout::kHalfButtonGap / 2.0f;
    const auto answer = [&](const char* name, float x, engine::Color color, const char* caption) {
        return &kit.Button(name, panel, {.position = {x, L::kAnswerY}, .size = size}, color,
                           caption);
    };
    popup.m_Cancel =
        engine::Ref<engine::Button>(answer("Cancel", -half, Palette::kSecondary, "Cancel"));
    engine::Button* replace = answer("Replace", half, Palette::kPrimary, " ");
    popup.m_Replace = engine::Ref<engine::Button>(replace);
    popup.m_ReplaceCaption = engine::Ref<engine::TextLabel>(&Caption(*replace));
    popup.m_Save = engine::Ref<SaveAndLoad>(save);
}

}  // namespace

void SavePopups::Build(const UiKit& kit, engine::GameObject& popupRoot, SaveAndLoad* save) {
    BuildSaveBackups(kit, popupRoot, save);
    BuildRestoreBackup(kit, popupRoot);
    BuildReplaceSave(kit, popupRoot, save);
    kit.Runtime().CreateObject("DamagedSaveOffer", &popupRoot)->AddComponent<DamagedSaveOffer>();
}

}  // namespace game
