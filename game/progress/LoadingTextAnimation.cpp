/*
 * Rebuilds the caption in a reused string whenever game time reaches the due time, which is
 * counted from the current frame, so a late change delays the next ones too.
 */
#include "game/progress/LoadingTextAnimation.h"

#include "engine/core/Runtime.h"
#include "engine/ui/TextLabel.h"

namespace game {

void LoadingTextAnimation::Update() {
    const float now = GetRuntime().Clock().Time();
    if (now < m_NextAnimTime) {
        return;
    }
    m_Sb.assign(kCaption);
    m_Sb.append(static_cast<std::size_t>(m_DotsCounts), '.');
    if (engine::TextLabel* text = m_Text.Get()) {
        text->text = m_Sb;
    }
    m_DotsCounts = m_DotsCounts + 1 > kMaxDots ? 0 : m_DotsCounts + 1;
    m_NextAnimTime = now + m_Period;
}

}  // namespace game
