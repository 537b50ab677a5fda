// Signal — a mono sound being built: float samples (about −1..1) at one sample rate.
//
// The generator's instruments render into signals, which are mixed at offsets, shaped and
// measured here. Levels are read as peak and RMS in dBFS (0 dBFS = full scale).
#pragma once

#include <cstddef>
#include <vector>

namespace soundgen {

class Signal {
public:
    static constexpr int kDefaultRate = 22050;  ///< samples per second

    explicit Signal(double seconds = 0.0, int sampleRate = kDefaultRate);

    int SampleRate() const { return rate_; }
    std::size_t Size() const { return samples_.size(); }
    double Seconds() const { return static_cast<double>(samples_.size()) / rate_; }
    std::vector<float>& Samples() { return samples_; }
    const std::vector<float>& Samples() const { return samples_; }
    float& operator[](std::size_t i) { return samples_[i]; }
    float operator[](std::size_t i) const { return samples_[i]; }

    /// Adds `other` × `gain` starting `atSeconds` in, growing this signal when needed.
    void Mix(const Signal& other, double atSeconds, float gain = 1.0f);
    void Scale(float gain);
    /// Scales so that the largest magnitude is `peak` (a silent signal stays silent).
    void Normalize(float peak);
    /// Cuts to `seconds`; the part beyond is added onto the start, as if the signal repeated
    /// forever: a loop with tails (echoes, releases) that wrap across its seam.
    void FoldIntoLoop(double seconds);
    /// Fades the last `seconds` to silence (a straight ramp).
    void FadeOut(double seconds);

    float Peak() const;
    double Rms() const;
    double PeakDb() const;
    double RmsDb() const;

private:
    int rate_;
    std::vector<float> samples_;
};

}  // namespace soundgen
