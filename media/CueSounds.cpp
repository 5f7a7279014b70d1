#include "media/CueSounds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "media/CueFiles.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kCueSampleRate;

// A white-noise source that gives the same numbers on every build (xorshift32).
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : m_state(seed) {}
    // A value from -1 to 1.
    double Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state / 2147483647.5 - 1.0;
    }

  private:
    std::uint32_t m_state;
};

// A sound being mixed, in floating point, before it is scaled to 16 bits.
class Mix {
  public:
    explicit Mix(double seconds) : m_samples(static_cast<std::size_t>(seconds * kRate)) {}

    std::size_t Size() const { return m_samples.size(); }
    double& operator[](std::size_t i) { return m_samples[i]; }
    static std::size_t At(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

    // A struck note: its partials (frequency ratio, loudness) fade at their own pace, the
    // higher ones sooner, after a short attack that keeps the strike from clicking.
    void AddStruck(double start, double frequency, double loudness, double decaySeconds,
                   std::initializer_list<std::pair<double, double>> partials) {
        int index = 1;
        for (const auto& [ratio, partialLoudness] : partials) {
            const double decay = decaySeconds / index++;
            for (std::size_t i = At(start); i < Size(); ++i) {
                const double t = (i - At(start)) / kRate;
                const double attack = std::min(1.0, t / 0.003);
                m_samples[i] += loudness * partialLoudness * attack * std::exp(-t / decay) *
                                std::sin(2 * kPi * frequency * ratio * t);
            }
        }
    }

    // A tone whose pitch slides exponentially from one frequency to another, with a vibrato of
    // the given depth (a fraction of the pitch) and rate, fading with the given decay.
    void AddGlide(double start, double length, double fromHz, double toHz, double loudness,
                  double decaySeconds, double vibratoDepth = 0, double vibratoHz = 0) {
        double phase = 0;
        const std::size_t end = std::min(Size(), At(start + length));
        for (std::size_t i = At(start); i < end; ++i) {
            const double t = (i - At(start)) / kRate;
            const double frequency = fromHz * std::pow(toHz / fromHz, t / length) *
                                     (1 + vibratoDepth * std::sin(2 * kPi * vibratoHz * t));
            phase += 2 * kPi * frequency / kRate;
            const double attack = std::min(1.0, t / 0.005);
            m_samples[i] += loudness * attack * std::exp(-t / decaySeconds) *
                            (std::sin(phase) + 0.2 * std::sin(2 * phase));
        }
    }

    // A burst of noise that dies away: the crack of a strike, a click of a mechanism.
    void AddCrack(double start, double loudness, double decaySeconds, Noise& noise) {
        const std::size_t end = std::min(Size(), At(start + 8 * decaySeconds));
        for (std::size_t i = At(start); i < end; ++i) {
            const double t = (i - At(start)) / kRate;
            m_samples[i] += loudness * std::exp(-t / decaySeconds) * noise.Next();
        }
    }

    // Scaled so that the loudest sample reaches 70 % of full scale, with short fades at both
    // ends so that the sound starts and stops without a click.
    std::vector<std::int16_t> ToPcm() const {
        double peak = 0;
        for (const double s : m_samples) {
            peak = std::max(peak, std::abs(s));
        }
        const double scale = peak > 0 ? 0.7 * 32767 / peak : 0;
        const std::size_t fadeIn = At(0.002);
        const std::size_t fadeOut = At(0.010);
        std::vector<std::int16_t> pcm(m_samples.size());
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            double gain = scale;
            if (i < fadeIn) {
                gain *= static_cast<double>(i) / fadeIn;
            }
            if (pcm.size() - i <= fadeOut) {
                gain *= static_cast<double>(pcm.size() - i - 1) / fadeOut;
            }
            pcm[i] = static_cast<std::int16_t>(std::lround(m_samples[i] * gain));
        }
        return pcm;
    }

  private:
    std::vector<double> m_samples;
};

constexpr std::initializer_list<std::pair<double, double>> kBellPartials = {
    {1.0, 1.0}, {2.0, 0.35}, {3.0, 0.15}, {4.2, 0.06}};

// Four bell notes of a major chord, one after another, up or down.
std::vector<std::int16_t> Chime(bool rising) {
    const double notes[] = {523.25, 659.25, 783.99, 1046.50};  // C, E, G, C
    Mix mix(1.25);
    for (int i = 0; i < 4; ++i) {
        const double frequency = rising ? notes[i] : notes[3 - i];
        const bool last = i == 3;
        mix.AddStruck(0.14 * i, frequency, last ? 1.0 : 0.8, last ? 0.45 : 0.3, kBellPartials);
    }
    return mix.ToPcm();
}

// A thin glass struck once: a high note with the uneven overtones of a glass, and a tick.
std::vector<std::int16_t> Glass() {
    Noise noise(7);
    Mix mix(0.7);
    mix.AddStruck(0, 1975.5, 1.0, 0.28, {{1.0, 1.0}, {2.76, 0.5}, {5.40, 0.25}, {8.93, 0.12}});
    mix.AddCrack(0, 0.3, 0.001, noise);
    return mix.ToPcm();
}

// A shot's crack and then the whine of the bullet glancing off, falling in pitch.
std::vector<std::int16_t> Ricochet() {
    Noise noise(11);
    Mix mix(0.65);
    mix.AddCrack(0, 1.2, 0.006, noise);
    mix.AddGlide(0.02, 0.6, 3200, 700, 0.8, 0.25, 0.03, 28);
    return mix.ToPcm();
}

// A film projector running: the gate's clatter sixteen times a second over the motor's hum.
std::vector<std::int16_t> Projector() {
    Noise noise(13);
    Mix mix(1.3);
    for (double t = 0; t < 1.28; t += 1.0 / 16) {
        mix.AddCrack(t, 0.8, 0.003, noise);
        mix.AddStruck(t, 220, 0.25, 0.02, {{1.0, 1.0}});
    }
    for (std::size_t i = 0; i < mix.Size(); ++i) {
        const double t = i / kRate;
        mix[i] += 0.12 * std::sin(2 * kPi * 100 * t) + 0.06 * std::sin(2 * kPi * 200 * t) +
                  0.04 * noise.Next();
    }
    return mix.ToPcm();
}

// A gas flame flaring up: rumbling low noise that flickers, with a few crackles, dying away.
std::vector<std::int16_t> Flame() {
    Noise noise(17);
    Mix mix(1.0);
    double low = 0, lower = 0, flicker = 0;
    for (std::size_t i = 0; i < mix.Size(); ++i) {
        const double t = i / kRate;
        low += 0.08 * (noise.Next() - low);
        lower += 0.08 * (low - lower);
        flicker += 0.002 * (noise.Next() - flicker);
        const double rise = std::min(1.0, t / 0.08);
        const double fall = std::min(1.0, (1.0 - t) / 0.35);
        mix[i] += 4.0 * lower * rise * fall * (0.7 + 6.0 * flicker);
    }
    for (std::size_t i = 0; i < mix.Size(); ++i) {
        if (noise.Next() > 0.9992) {
            mix.AddCrack(i / kRate, 0.12, 0.0015, noise);
        }
    }
    return mix.ToPcm();
}

// A tone falling steadily from high to low, as a thing falls away.
std::vector<std::int16_t> FallingTone() {
    Mix mix(0.9);
    mix.AddGlide(0, 0.9, 900, 160, 1.0, 0.8);
    return mix.ToPcm();
}

std::string_view BareName(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<std::int16_t> SynthesiseCue(std::string_view fileName) {
    const std::string_view name = BareName(fileName);
    const auto* cue = std::find_if(kCues.begin(), kCues.end(),
                                   [name](const TCue& c) { return BareName(c.file) == name; });
    if (cue == kCues.end()) {
        return {};
    }
    switch (cue->sound) {
        case TCueSound::RisingChime:
            return Chime(true);
        case TCueSound::FallingChime:
            return Chime(false);
        case TCueSound::Glass:
            return Glass();
        case TCueSound::Ricochet:
            return Ricochet();
        case TCueSound::Projector:
            return Projector();
        case TCueSound::Flame:
            return Flame();
        case TCueSound::FallingTone:
            return FallingTone();
    }
    return {};
}
