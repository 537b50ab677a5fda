// StackedRows — lays the shown children of its rectangle out as a column of rows from its top
// edge down, each `rowHeight` high with `gap` between, centred across; a hidden child takes no
// room, so a row that does not apply here (a button only some regions or platforms have) leaves
// no hole.
//
// Frame phase: LateUpdate, only while shown (a comparison per child unless the rows changed).
#pragma once

#include "engine/core/Component.h"

namespace game {

class StackedRows : public engine::Component {
public:
    float rowHeight = 120.0f;  ///< canvas units
    float gap = 20.0f;         ///< canvas units

    /// Places every shown child now.
    void Arrange();
    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
};

}  // namespace game
