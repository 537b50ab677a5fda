// TutorialProgress — the tutorial's current step, as the save keeps it.
//
// The save and load component reads and writes the step under "TutorialStep"; the level
// change keeps it in memory. This is the one place that holds the step: the tutorial manager's
// CurrentStep reads and advances this same value, so the save never needs the tutorial.
#pragma once

namespace game {

class TutorialProgress {
public:
    /// Step of the tutorial the player has reached; 0 on a fresh install.
    static int CurrentStep() { return currentStep_; }
    static void SetCurrentStep(int step) { currentStep_ = step; }

private:
    static inline int currentStep_ = 0;
};

}  // namespace game
