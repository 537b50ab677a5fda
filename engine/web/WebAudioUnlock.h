// WebAudioUnlock — lets the browser's audio start.
//
// Browsers keep a page's audio context suspended until the player interacts with the page.
// This installs listeners for the gestures that count (tap end, click, key press) that resume
// every OpenAL context the page has, for as long as the page lives (a phone may suspend the
// context again after a call or when the page was hidden).
//
// Only for the web build.
#pragma once

namespace engine {

class WebAudioUnlock {
public:
    static void Install();
};

}  // namespace engine
