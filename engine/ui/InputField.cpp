/*
 * Holds one line of UTF-8 text with a focus flag and pushes the text to a label and a placeholder
 * when it changes. Text set by code goes through Assign, which cuts it but does not filter it,
 * while typed characters need focus and must pass Accepts. A press or a selection starts an edit;
 * deselecting, disabling, submitting and cancelling end it through DeactivateInputField, which
 * raises onEndEdit only for a focused field.
 */
#include "engine/ui/InputField.h"

#include "engine/core/CloneMap.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

bool IsLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == U'\t';
}

}  // namespace

void InputField::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(textComponent);
    map.Remap(placeholder);
}

void InputField::Assign(std::string_view text, bool notify) {
    std::string next;
    int count = 0;
    for (char32_t c : Utf8::Decode(text)) {
        if (IsLineBreak(c)) {
            // Skipped characters don't use up the limit: with a limit of 3, "a\nbcd" becomes
            // "abc".
            continue;
        }
        if (characterLimit > 0 && count >= characterLimit) {
            break;
        }
        Utf8::Append(c, next);
        ++count;
    }
    if (next == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(next);
    UpdateLabel();
    if (notify) {
        onValueChanged.Invoke(text_);
    }
}

void InputField::SetText(std::string_view text) {
    Assign(text, true);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    Assign(text, false);
}

void InputField::UpdateLabel() const {
    if (TextLabel* label = textComponent.Get()) {
        label->text = text_;
    }
    if (Graphic* p = placeholder.Get()) {
        p->SetEnabled(text_.empty());
    }
}

bool InputField::Accepts(char32_t c) const {
    if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        return false;
    }
    // Counts decoded characters, not bytes, so "é" takes one place although it is two bytes long.
    if (characterLimit > 0 && static_cast<int>(Utf8::Decode(text_).size()) >= characterLimit) {
        return false;
    }
    switch (contentType) {
        case InputContentType::Standard:
            return true;
        case InputContentType::IntegerNumber:
            // With appending as the only way to type, requiring empty text keeps the minus in
            // first place.
            return (c >= U'0' && c <= U'9') || (c == U'-' && text_.empty());
        case InputContentType::DecimalNumber:
            return (c >= U'0' && c <= U'9') || (c == U'-' && text_.empty()) ||
                   (c == U'.' && text_.find('.') == std::string::npos);
    }
    return false;
}

void InputField::ActivateInputField() {
    // A press and a selection can both arrive here; returning early on the second keeps
    // textAtFocus_ at the text from before the edit.
    if (focused_ || !IsInteractable()) {
        return;
    }
    focused_ = true;
    textAtFocus_ = text_;
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared before the event, so a listener that ends the edit again returns early instead of
    // raising it twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::CancelEdit() {
    if (!focused_) {
        return;
    }
    // Restoring comes first, so onEndEdit receives the old text; onValueChanged is raised before
    // it if the edit had changed anything.
    SetText(textAtFocus_);
    DeactivateInputField();
}

bool InputField::AppendCharacter(char32_t character) {
    if (!focused_ || !Accepts(character)) {
        return false;
    }
    Utf8::Append(character, text_);
    UpdateLabel();
    onValueChanged.Invoke(text_);
    return true;
}

int InputField::AppendText(std::string_view utf8) {
    int n = 0;
    for (char32_t c : Utf8::Decode(utf8)) {
        n += AppendCharacter(c) ? 1 : 0;
    }
    return n;
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) {
        return;
    }
    std::size_t end = text_.size() - 1;
    // UTF-8 continuation bytes have the form 10xxxxxx, so their top two bits equal 2. For "aé" (61
    // C3 A9) end moves from 2 to 1, and the erase leaves "a".
    while (end > 0 && (static_cast<unsigned char>(text_[end]) >> 6) == 0x2) {
        --end;  // back to the lead byte of the last character
    }
    text_.erase(end);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    ActivateInputField();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace engine
