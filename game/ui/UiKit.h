// UiKit — the widgets every part of the game builds its screen controls from: texts, icons,
// panels, price pills, buttons (the kit's own, with the press look and the click feedback, and
// plain ones for developer tools), tabs and popup frames. Sizes come from ScreenLayout, colours
// from Palette, so a part names what it builds and where, never how a widget is made.
//
// A kit belongs to one game scene: `Create` makes the scene's UiFeedback, which every button of
// the kit clicks through (the shell connects its sound to it), and its TextSize, which sizes every
// text of the kit for the player's large-text option. Each widget is a new object under
// `parent`, laid out by a Place, and the call returns the components a caller needs; a widget
// with children names them as the object paths of the game's scripted taps expect.
//
// Never: keeps state of its own between calls, or decides what a control does when pressed.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/SpriteRenderer.h"
#include "game/ui/Palette.h"
#include "game/ui/Place.h"
#include "game/ui/ScreenLayout.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Runtime;
}  // namespace engine

namespace game {

class UiFeedback;

struct TextStyle {
    float font = 36.0f;
    engine::Color color = Palette::kOnColour;
    engine::TextAlignH align = engine::TextAlignH::Center;
};

/// A shape that draws and takes no touches.
struct IconLook {
    engine::Color color = Palette::kOnColour;
    engine::SpriteShape shape = engine::SpriteShape::RoundedRectangle;
    float corner = ScreenLayout::kCorner;  ///< rounded rectangles only
};

/// A button of the kit and the image it draws (tinted by affordability where it buys).
struct KitButton {
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
};

struct PricePill {
    engine::GameObject* pill = nullptr;
    engine::GameObject* coin = nullptr;
    engine::TextLabel* price = nullptr;
};

struct TabHandles {
    engine::Button* button = nullptr;
    engine::GameObject* selected = nullptr;    ///< the look while the tab is chosen
    engine::GameObject* unselected = nullptr;  ///< the look while it is not
    engine::Image* icon = nullptr;
};

struct PopupFrame {
    engine::GameObject* root = nullptr;  ///< hidden; the popup's component goes here
    engine::GameObject* panel = nullptr;
    engine::Button* close = nullptr;  ///< "<root>/Panel/Close", top-right
};

class UiKit {
public:
    /// The kit of the scene being built, with its new UiFeedback (object "UiFeedback").
    static UiKit Create(engine::Runtime& rt);

    engine::Runtime& Runtime() const { return *rt_; }
    UiFeedback& Feedback() const { return *feedback_; }

    // ---- objects ---------------------------------------------------------------------------
    /// An empty rectangle laid out by `place`.
    engine::GameObject& Object(const std::string& name, engine::GameObject& parent,
                               const Place& place) const;
    /// An empty rectangle that covers its parent.
    engine::GameObject& Stretched(const std::string& name, engine::GameObject& parent) const;
    /// A screen canvas at the root of the scene, drawn at `sorting` (ScreenLayout::Sorting).
    engine::Canvas& Canvas(const std::string& name, int sorting) const;

    // ---- what draws --------------------------------------------------------------------------
    engine::TextLabel& Text(const std::string& name, engine::GameObject& parent, const Place& place,
                            const TextStyle& style, const std::string& text = {}) const;
    /// A text that covers its parent (a caption).
    engine::TextLabel& FillText(const std::string& name, engine::GameObject& parent,
                                const TextStyle& style, const std::string& text = {}) const;
    /// A text on an object that already has its rectangle.
    static engine::TextLabel& Label(engine::GameObject& object, const TextStyle& style,
                                    const std::string& text = {});
    engine::Image& Icon(const std::string& name, engine::GameObject& parent, const Place& place,
                        const IconLook& look) const;
    /// A shape over an object's whole rectangle that draws and takes no touches.
    static engine::Image& Paint(engine::GameObject& object, const IconLook& look);
    /// A flat colour over an object's whole rectangle that takes touches, so nothing under it
    /// does (a backdrop, a band, a background).
    static engine::Image& Fill(engine::GameObject& object, engine::Color color);
    /// A rounded panel that takes touches.
    engine::Image& Panel(const std::string& name, engine::GameObject& parent, const Place& place,
                         engine::Color color, float corner = ScreenLayout::kPanelCorner) const;
    /// A price pill ("<name>" with "Coin" and "Price").
    PricePill Pill(const std::string& name, engine::GameObject& parent, const Place& place) const;

    // ---- what takes presses ------------------------------------------------------------------
    /// Makes `object` a button of the kit: a rounded image in `color` that shrinks while
    /// pressed and clicks through the scene's feedback.
    KitButton CardButton(engine::GameObject& object, engine::Color color,
                         float corner = ScreenLayout::kCorner) const;
    /// A kit button whose button component is a B (a ScalableButton with behaviour of its
    /// own, such as the rewarded-ad button): the same look, press and click feedback.
    template <class B>
    B& CardButtonOf(engine::GameObject& object, engine::Color color,
                    float corner = ScreenLayout::kCorner) const {
        Shape(object, {.color = color, .corner = corner});
        B& button = *object.AddComponent<B>();
        AddClickFeedback(object);
        return button;
    }
    /// A kit button with a white caption ("Caption") when `caption` is not empty.
    engine::Button& Button(const std::string& name, engine::GameObject& parent, const Place& place,
                           engine::Color color, const std::string& caption,
                           float font = ScreenLayout::Popup::kButtonFont) const;
    /// A plain button for developer tools: a flat colour and a caption ("Text"); no press look
    /// and no click feedback.
    engine::Button& PlainButton(const std::string& name, engine::GameObject& parent,
                                const Place& place, engine::Color color, const std::string& caption,
                                float font) const;
    /// A tab header: a clear touch area over a selected and an unselected back ("Active",
    /// "Inactive"), each with the caption, and a round icon ("Icon").
    TabHandles Tab(const std::string& name, engine::GameObject& parent, engine::Vector2 position,
                   const std::string& caption) const;
    /// A hidden popup: a backdrop over the whole screen that blocks the game, and a panel of
    /// `height` with a title and a close button ("X"), kept whole inside the screen's layout
    /// area (FitToLayoutArea).
    PopupFrame Popup(const std::string& name, engine::GameObject& parent, float height,
                     const std::string& title) const;

private:
    UiKit(engine::Runtime& rt, UiFeedback& feedback) : rt_(&rt), feedback_(&feedback) {}
    /// The image of `look` on `object`; it takes touches.
    static engine::Image& Shape(engine::GameObject& object, const IconLook& look);
    /// The scene's click feedback on the button of `object` (added after the button).
    void AddClickFeedback(engine::GameObject& object) const;

    engine::Runtime* rt_;
    UiFeedback* feedback_;
};

}  // namespace game
