#include "engine/ui/InputField.h"

#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"

namespace engine {

namespace {

// UTF-8 helpers: invalid or truncated sequences are skipped, never read past the end.
std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        if (lead >= 0x80) {
            extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
            if (extra == 0 || i + extra >= s.size()) {
                ++i;  // a stray continuation byte, a bad lead or a cut-off sequence
                continue;
            }
        }
        char32_t c = extra == 0 ? lead : (lead & (0x3F >> extra));
        bool ok = true;
        for (std::size_t k = 1; k <= extra && ok; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            ok = (next >> 6) == 0x2;
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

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
    for (char32_t c : Decode(text)) {
        if (IsLineBreak(c)) {
            continue;
        }
        if (characterLimit > 0 && count >= characterLimit) {
            break;
        }
        Encode(c, next);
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
    if (characterLimit > 0 && static_cast<int>(Decode(text_).size()) >= characterLimit) {
        return false;
    }
    switch (contentType) {
        case InputContentType::Standard:
            return true;
        case InputContentType::IntegerNumber:
            return (c >= U'0' && c <= U'9') || (c == U'-' && text_.empty());
        case InputContentType::DecimalNumber:
            return (c >= U'0' && c <= U'9') || (c == U'-' && text_.empty()) ||
                   (c == U'.' && text_.find('.') == std::string::npos);
    }
    return false;
}

void InputField::ActivateInputField() {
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
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::CancelEdit() {
    if (!focused_) {
        return;
    }
    SetText(textAtFocus_);
    DeactivateInputField();
}

bool InputField::AppendCharacter(char32_t character) {
    if (!focused_ || !Accepts(character)) {
        return false;
    }
    Encode(character, text_);
    UpdateLabel();
    onValueChanged.Invoke(text_);
    return true;
}

int InputField::AppendText(std::string_view utf8) {
    int n = 0;
    for (char32_t c : Decode(utf8)) {
        n += AppendCharacter(c) ? 1 : 0;
    }
    return n;
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) {
        return;
    }
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) >> 6) == 0x2) {
        --end;  // back to the lead byte of the last character
    }
    text_.erase(end);
    UpdateLabel();
    onValueChanged.Invoke(text_);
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
