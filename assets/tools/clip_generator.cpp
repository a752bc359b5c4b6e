// Writes the game's sound clips as 22050 Hz mono 16-bit WAV files:
//   clip_generator <se folder> <bgm folder>
// Every clip is synthesized from the tables below (short effects: clicks,
// knocks, chimes; a looping tune for each music), so the archives carry no
// recorded sound and the build makes the same bytes every time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each clip is a name, a length and a compose callback. For each one write_all makes a fresh
// Track, lets the callback add tones and noise into its buffer, then has write_wav scale the mix
// and save it. Levels may pass 1 while mixing, since the samples are doubles and are bounded on
// writing. The noise state belongs to the Track, so a clip's bytes depend on its own calls and
// their order, not on other clips.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Square, Saw };

// Phase counts in cycles, not radians, and only its fraction matters, so callers may let it grow
// without wrapping.
double oscillator(Wave wave, double phase) {
    double f = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(2 * kPi * f);
        case Wave::Triangle: return 4 * std::abs(f - 0.5) - 1;
        case Wave::Square: return f < 0.5 ? 0.6 : -0.6;
        case Wave::Saw: return 2 * f - 1;
    }
    return 0;
}

// A mono buffer of samples in -1..1 that notes and noise are mixed into.
class Track {
public:
    explicit Track(double seconds) : samples_(static_cast<size_t>(seconds * kRate), 0.0) {}

    // A tone with a short attack and an exponential decay; `slide` bends
    // the frequency by that factor over the note.
    void tone(double start, double length, double freq, double amp, Wave wave, double decay = 6,
              double slide = 1) {
        size_t first = static_cast<size_t>(start * kRate);
        size_t count = static_cast<size_t>(length * kRate);
        double phase = 0;
        for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // The bend grows over the note: 900 Hz with slide 0.8 ends near 720 Hz.
            double f = freq * std::pow(slide, t / length);
            // Summing small steps keeps the wave continuous while f changes; computing f * t
            // afresh would put a sliding note at the wrong pitch.
            phase += f / kRate;
            samples_[first + i] += amp * envelope(t, length, decay) * oscillator(wave, phase);
        }
    }

    // Noise through a one-pole low-pass (`smooth` near 1: darker).
    void noise(double start, double length, double amp, double smooth, double decay = 8) {
        size_t first = static_cast<size_t>(start * kRate);
        size_t count = static_cast<size_t>(length * kRate);
        double low = 0;
        for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            low = smooth * low + (1 - smooth) * random();
            // Smoothing weakens the noise, so the last factor gives some level back: about 1.2 for
            // smooth 0.2 and 5.8 for 0.92.
            samples_[first + i] += amp * envelope(t, length, decay) * low * (1 / (1 - smooth * 0.9));
        }
    }

    // A noise whose colour sweeps from `smooth_from` to `smooth_to` (a jet
    // passing over).
    void sweep(double start, double length, double amp, double smooth_from, double smooth_to) {
        size_t first = static_cast<size_t>(start * kRate);
        size_t count = static_cast<size_t>(length * kRate);
        double low = 0;
        for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            double u = static_cast<double>(i) / count;
            double smooth = smooth_from + (smooth_to - smooth_from) * u;
            low = smooth * low + (1 - smooth) * random();
            // Zero at both ends and full in the middle, which takes the place of envelope() here.
            double swell = std::sin(kPi * u);
            samples_[first + i] += amp * swell * low * 4;
        }
    }

    bool write_wav(const std::filesystem::path& file) const {
        std::vector<int16_t> pcm(samples_.size());
        double peak = 0;
        for (double s : samples_) peak = std::max(peak, std::abs(s));
        // Turns loud mixes down and never quiet ones up: a peak of 1.2 gives a gain of 0.75, and
        // silence keeps 1.0 without a division by zero.
        double gain = peak > 0.9 ? 0.9 / peak : 1.0;
        for (size_t i = 0; i < samples_.size(); ++i)
            pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples_[i] * gain, -1.0, 1.0) * 32767));
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // Numbers go out in the machine's own byte order, which matches WAV's little-endian fields
        // on a little-endian host.
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        uint32_t data_bytes = static_cast<uint32_t>(pcm.size() * 2);
        out.write("RIFF", 4);
        // Bytes that follow this field: 4 for WAVE, 24 for the format chunk, 8 for the data
        // chunk's header, then the samples.
        u32(36 + data_bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(kRate);
        // Bytes per second, then bytes and bits per sample; all three must agree with the rate and
        // the int16_t data.
        u32(kRate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(data_bytes);
        out.write(reinterpret_cast<const char*>(pcm.data()), data_bytes);
        return static_cast<bool>(out);
    }

private:
    // Times are in seconds. Ramps at both ends prevent clicks, and each is held to a quarter of
    // the note so they can't overlap: a 0.02 s note gets a 0.005 s release. Decay is per second,
    // so 6 leaves about 5% after half a second.
    static double envelope(double t, double length, double decay) {
        double attack = std::min(0.004, length / 4);
        double release = std::min(0.01, length / 4);
        double a = t < attack ? t / attack : 1;
        double r = t > length - release ? std::max(0.0, (length - t) / release) : 1;
        return a * r * std::exp(-decay * t);
    }

    // A fixed linear congruential sequence: the same noise on every build.
    double random() {
        // Unsigned overflow wraps modulo 2^32 and is part of the sequence. Dropping the low 8 bits
        // leaves 24, which map to -1 up to just below 1.
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<double>(seed_ >> 8) / static_cast<double>(1u << 23) - 1;
    }

    std::vector<double> samples_;
    uint32_t seed_ = 22222;
};

// Equal temperament: 69 is 440 Hz and each 12 steps double it, so 81 is 880 Hz.
double note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct Clip {
    const char* name;
    // Sizes the buffer before compose runs: 3.0 makes 66150 samples, and whatever a note would add
    // past them is dropped.
    double seconds;
    std::function<void(Track&)> compose;
};

// Effects: short and distinct, so a player (and a tester listening) can tell
// which one played.
const std::vector<Clip>& effects() {
    static const std::vector<Clip> clips = {
        {"serif_tap", 0.08, [](Track& t) { t.tone(0, 0.08, 1760, 0.5, Wave::Sine, 40); }},
        {"keyboard1", 0.07,
         [](Track& t) {
             t.noise(0, 0.03, 0.5, 0.2, 80);
             t.tone(0, 0.07, 2400, 0.25, Wave::Square, 50);
         }},
        {"pura_btn", 0.12,
         [](Track& t) {
             t.tone(0, 0.12, 900, 0.45, Wave::Square, 30, 0.8);
             t.noise(0, 0.02, 0.2, 0.5, 100);
         }},
        {"decision28", 0.45,
         [](Track& t) {
             t.tone(0.00, 0.20, note(84), 0.40, Wave::Sine, 10);
             t.tone(0.09, 0.36, note(91), 0.40, Wave::Sine, 7);
             t.tone(0.09, 0.36, note(96), 0.15, Wave::Triangle, 9);
         }},
        {"hako_open", 0.75,
         [](Track& t) {
             // The low noise and the saw rising from 180 towards 288 Hz make way for three notes
             // 0.08 s apart, with lengths chosen so that all end at 0.75 s.
             t.noise(0, 0.25, 0.35, 0.85, 6);
             t.tone(0, 0.25, 180, 0.3, Wave::Saw, 8, 1.6);
             t.tone(0.25, 0.5, note(79), 0.35, Wave::Sine, 6);
             t.tone(0.33, 0.42, note(84), 0.35, Wave::Sine, 6);
             t.tone(0.41, 0.34, note(88), 0.35, Wave::Sine, 6);
         }},
        {"hako_open2", 0.12,
         [](Track& t) {
             t.tone(0, 0.12, 320, 0.6, Wave::Triangle, 45, 0.6);
             t.noise(0, 0.03, 0.3, 0.7, 90);
         }},
        {"kinko_open", 0.9,
         [](Track& t) {
             t.noise(0, 0.08, 0.6, 0.6, 40);
             t.tone(0, 0.15, 110, 0.6, Wave::Square, 25);
             // Partials that aren't whole multiples of the first ring like metal, and the higher
             // ones fade faster.
             t.tone(0.18, 0.72, 1250, 0.25, Wave::Sine, 5);
             t.tone(0.18, 0.72, 1875, 0.15, Wave::Sine, 6);
             t.tone(0.18, 0.72, 2710, 0.08, Wave::Sine, 7);
         }},
        {"woodlock", 0.45,
         [](Track& t) {
             t.tone(0.00, 0.14, 210, 0.6, Wave::Triangle, 35, 0.7);
             t.noise(0.00, 0.05, 0.3, 0.8, 60);
             t.tone(0.20, 0.20, 160, 0.6, Wave::Triangle, 30, 0.7);
             t.noise(0.20, 0.06, 0.3, 0.8, 60);
         }},
        {"entrance_open", 1.2,
         [](Track& t) {
             t.noise(0, 1.0, 0.4, 0.92, 2.5);
             t.tone(0, 0.9, 140, 0.25, Wave::Saw, 3, 0.7);
             t.tone(0.7, 0.5, note(76), 0.3, Wave::Sine, 6);
             t.tone(0.8, 0.4, note(83), 0.3, Wave::Sine, 6);
         }},
        {"airplane", 3.0, [](Track& t) { t.sweep(0, 3.0, 0.6, 0.98, 0.9); }},
    };
    return clips;
}

// A loop of `beats` beats: a melody over a bass, each note decaying before
// the next bar so the end runs into the start without a click.
void tune(Track& t, double bpm, const std::vector<int>& melody, const std::vector<int>& bass) {
    // Seconds per beat: 112 bpm gives about 0.536. Melody entries are half a beat apart and bass
    // entries two beats, so 32 and 8 of them both fill 16 beats; 0 is a rest that still takes its
    // time.
    double beat = 60.0 / bpm;
    for (size_t i = 0; i < melody.size(); ++i)
        if (melody[i] > 0) t.tone(i * beat / 2, beat * 0.9, note(melody[i]), 0.30, Wave::Triangle, 3);
    for (size_t i = 0; i < bass.size(); ++i)
        if (bass[i] > 0) {
            t.tone(i * beat * 2, beat * 1.9, note(bass[i]), 0.28, Wave::Sine, 1.5);
            t.tone(i * beat * 2, beat * 1.9, note(bass[i] + 12), 0.08, Wave::Square, 3);
        }
}

const std::vector<Clip>& music() {
    // 16 beats each: melody in eighths, bass in half notes.
    static const std::vector<Clip> clips = {
        {"mainbgm", 16 * 60.0 / 112,
         [](Track& t) {
             // The tempo must match the one in the clip's length above, or the loop gains a gap or
             // loses its end.
             tune(t, 112,
                  {72, 0, 76, 79, 81, 79, 76, 0, 74, 76, 79, 0, 76, 74, 72, 0,
                   72, 0, 76, 79, 84, 81, 79, 0, 81, 79, 76, 74, 72, 0, 0, 0},
                  {48, 53, 55, 48, 48, 53, 55, 48});
         }},
        {"mainbgm2", 16 * 60.0 / 96,
         [](Track& t) {
             tune(t, 96,
                  {69, 0, 72, 76, 74, 72, 69, 0, 71, 72, 74, 0, 72, 71, 69, 0,
                   69, 72, 76, 81, 79, 76, 74, 0, 76, 74, 72, 71, 69, 0, 0, 0},
                  {45, 50, 52, 45, 45, 41, 52, 45});
         }},
    };
    return clips;
}

bool write_all(const std::vector<Clip>& clips, const std::filesystem::path& dir) {
    std::error_code ec;
    // An error here isn't reported by itself; a folder that is missing shows up as a failed write
    // below.
    std::filesystem::create_directories(dir, ec);
    for (const Clip& clip : clips) {
        Track track(clip.seconds);
        clip.compose(track);
        auto file = dir / (std::string(clip.name) + ".wav");
        if (!track.write_wav(file)) {
            std::fprintf(stderr, "clip_generator: cannot write %s\n", file.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: clip_generator <se folder> <bgm folder>\n");
        return 2;
    }
    return write_all(effects(), argv[1]) && write_all(music(), argv[2]) ? 0 : 1;
}
