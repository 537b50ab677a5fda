// InputField — a single line of editable text.
//
// Pressing the field focuses it (the EventSystem selects it; pressing it again after an edit
// ended focuses it again); typed characters and editing keys
// from the Input service then go to it: each accepted character is appended (the caret stays
// at the end), Backspace removes the last character, Enter ends the edit, Escape ends it and
// restores the text it had when the edit began. Pressing anything else ends the edit too.
// Ending an edit raises `onEndEdit` with the text; every change raises `onValueChanged`.
// Typed characters are checked against `contentType` (IntegerNumber: digits and a leading
// minus; DecimalNumber: also one '.'; Standard: any printable character) and the character
// limit (characters, 0 = none). Text set by code is only cut to the limit and to one line, not
// filtered, so a value written by the game is shown as written. The text is UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class TextLabel;

enum class InputContentType { Standard, IntegerNumber, DecimalNumber };

class InputField : public Selectable {
public:
    Ref<TextLabel> textComponent;  ///< shows the text; may be empty
    Ref<Graphic> placeholder;      ///< shown while the text is empty; may be empty
    InputContentType contentType = InputContentType::Standard;
    int characterLimit = 0;  ///< characters; 0 = no limit
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& Text() const { return text_; }
    /// Replaces the text (cut to the limit and one line) and raises onValueChanged if it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    bool IsFocused() const { return focused_; }

    // ---- editing (the EventSystem forwards typed input here; the harness may call directly) ---
    void ActivateInputField();
    /// Ends the edit, raising onEndEdit when the field was focused.
    void DeactivateInputField();
    /// Appends one typed character if focused and accepted; true when appended.
    bool AppendCharacter(char32_t character);
    /// Appends each character of UTF-8 text as if typed; the number appended.
    int AppendText(std::string_view utf8);
    void Backspace();
    void Submit() { DeactivateInputField(); }
    void CancelEdit();

    void OnPointerDown(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    bool Accepts(char32_t c) const;
    void Assign(std::string_view text, bool notify);
    void UpdateLabel() const;

    std::string text_;
    std::string textAtFocus_;
    bool focused_ = false;
};

}  // namespace engine
