#pragma once

#include "synth/DampedPartial.h"
#include "synth/Generator.h"

#include <array>

namespace velmora::synth {

// Bell by additive synthesis of its inharmonic partials (hum, prime, tierce, quint, nominal
// and upper partials after J.-C. Risset's bell, with longer decays for lower partials). The
// prime sounds the note. A bell rings on after note off.
class Bell final : public Generator {
public:
    void setSampleRate(double rate) override;
    void reset() noexcept override;
    void noteOn(double frequency, float amplitude) noexcept override;
    void noteOff() noexcept override {}
    bool active() const noexcept override { return _remaining > 0; }
    void process(std::span<float> out) noexcept override;

private:
    static constexpr int partialCount = 10;
    double _rate = 44100.0;
    std::array<DampedPartial, partialCount> _partials;
    long _remaining = 0;
};

} // namespace velmora::synth
