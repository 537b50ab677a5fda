// EngineSampleScene — builds the engine sample scene ("sample") from code, as an editor would.
//
// The world shows the shapes the renderer draws (filled circle, ring, rounded rectangle,
// triangle, rectangle), an image (assets/images/sample-badge.png), a thick line with round caps
// and a colour gradient, world text, a spinning square and a pulsing circle (tweens) and a
// particle burst; a canvas below holds a
// title, a button that counts taps and plays a sound, a slider for the pulse size, a toggle for
// the spin and an input field whose text replaces the world caption. Every layout number lives
// in the layout table at the top of the source. Used by the `rushline` executable, the web
// build and the tests.
#pragma once

#include "engine/core/Runtime.h"

namespace samples {

class EngineSampleScene {
public:
    static constexpr const char* kName = "sample";

    /// Registers the builder under `kName`.
    static void Register(engine::Runtime& runtime);
    /// Creates the scene's objects in the runtime's active scene.
    static void Build(engine::Runtime& runtime, engine::Scene& scene);
};

}  // namespace samples
