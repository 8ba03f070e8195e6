// Writes the game's sound effects and music as 16-bit PCM mono 44100 Hz WAV files.
// Usage: make_sounds <output folder>   (the game's copies live in assets/Sounds/)
// Every sound is synthesised from fixed formulas and fixed noise seeds, so a run gives the
// same files each time. Standard library only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
constexpr double PeakDbfs = -3.0;
constexpr double TwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

// Deterministic white noise in [-1, 1] (xorshift32).
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : _state(seed) {}
  double Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<double>(_state) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t _state;
};

// One-pole low-pass filter; cutoff in Hz.
class LowPass {
 public:
  explicit LowPass(double cutoff) : _alpha(1.0 - std::exp(-TwoPi * cutoff / SampleRate)) {}
  double Next(double x) { return _y += _alpha * (x - _y); }

 private:
  double _alpha;
  double _y = 0.0;
};

// Phase of an oscillator whose frequency may change every sample without a jump in the wave.
class Phase {
 public:
  // The phase for this sample; then advances by one sample at the given frequency.
  double Next(double frequency) {
    const double now = _phase;
    _phase = std::fmod(_phase + TwoPi * frequency / SampleRate, TwoPi);
    return now;
  }

 private:
  double _phase = 0.0;
};

// Calls sample(t) for every sample time of a sound of the given length.
Samples Render(double seconds, const std::function<double(double)>& sample) {
  Samples out(static_cast<std::size_t>(std::lround(seconds * SampleRate)));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = sample(static_cast<double>(i) / SampleRate);
  return out;
}

// Raised-cosine ramps at both ends so playback starts and stops without a click.
void FadeEdges(Samples& s, double fadeInSeconds, double fadeOutSeconds) {
  const auto ramp = [&](std::size_t count, auto indexOf) {
    count = std::min(count, s.size());
    for (std::size_t i = 0; i < count; ++i) {
      s[indexOf(i)] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / count);
    }
  };
  ramp(static_cast<std::size_t>(fadeInSeconds * SampleRate), [](std::size_t i) { return i; });
  ramp(static_cast<std::size_t>(fadeOutSeconds * SampleRate), [&](std::size_t i) { return s.size() - 1 - i; });
}

void NormalizePeak(Samples& s) {
  double peak = 0.0;
  for (double x : s) peak = std::max(peak, std::abs(x));
  if (peak == 0.0) return;
  const double gain = std::pow(10.0, PeakDbfs / 20.0) / peak;
  for (double& x : s) x *= gain;
}

// UI click: a falling high blip over a very short noise tick.
Samples MakeClick() {
  Phase blip;
  Noise noise(0x1234567u);
  LowPass smooth(9000.0);
  double previous = 0.0;
  Samples s = Render(0.05, [&](double t) {
    const double tick = smooth.Next(noise.Next());
    const double edge = tick - previous;  // first difference keeps only the bright part
    previous = tick;
    const double frequency = 1800.0 + 1400.0 * std::exp(-t / 0.006);
    return 0.8 * std::sin(blip.Next(frequency)) * std::exp(-t / 0.008) + 1.2 * edge * std::exp(-t / 0.002);
  });
  FadeEdges(s, 0.0008, 0.008);
  return s;
}

// Coin chime: B5 held briefly, then E6 ringing out; a few harmonics make it bright.
Samples MakeCoin() {
  constexpr double Switch = 0.075;
  constexpr double Glide = 0.002;  // the step between the notes, smoothed against splatter
  Phase osc;
  Samples s = Render(0.42, [&](double t) {
    const double step = std::clamp((t - Switch) / Glide, 0.0, 1.0);
    const double phase = osc.Next(987.77 + (1318.51 - 987.77) * step);
    const double tone = std::sin(phase) + 0.35 * std::sin(2.0 * phase) + 0.18 * std::sin(3.0 * phase);
    const double envelope = (0.85 + 0.15 * step) * (t < Switch ? 1.0 : std::exp(-(t - Switch) / 0.11));
    return tone * envelope;
  });
  FadeEdges(s, 0.002, 0.03);
  return s;
}

// Body of a hit: a sine whose pitch falls from start to end Hz, with its own decay.
struct Drop {
  double startHz;
  double endHz;
  double sweepSeconds;
  double decaySeconds;
  double level;
};

// Noise burst of a hit, band-passed between a high-pass corner and a two-pole low-pass one.
struct Burst {
  double highPassHz;
  double lowPassHz;
  double decaySeconds;
  double level;
};

Samples MakeHit(double seconds, std::uint32_t seed, const std::vector<Drop>& drops, const Burst& burst) {
  std::vector<Phase> phases(drops.size());
  Noise noise(seed);
  LowPass upper1(burst.lowPassHz);
  LowPass upper2(burst.lowPassHz);  // two poles: a steeper top, so a thud stays dull
  LowPass lower(burst.highPassHz);
  Samples s = Render(seconds, [&](double t) {
    double value = 0.0;
    for (std::size_t i = 0; i < drops.size(); ++i) {
      const Drop& d = drops[i];
      const double frequency = d.endHz + (d.startHz - d.endHz) * std::exp(-t / d.sweepSeconds);
      value += d.level * std::sin(phases[i].Next(frequency)) * std::exp(-t / d.decaySeconds);
    }
    const double belowLowPass = upper2.Next(upper1.Next(noise.Next()));
    const double band = belowLowPass - lower.Next(belowLowPass);
    return value + burst.level * band * std::exp(-t / burst.decaySeconds);
  });
  FadeEdges(s, 0.001, 0.025);
  return s;
}

// Soft, deep thud.
Samples MakeHit1() { return MakeHit(0.22, 0xA11CEu, {{150.0, 52.0, 0.03, 0.07, 1.0}}, {40.0, 700.0, 0.01, 2.5}); }

// Tighter punch, higher and shorter, with a brighter slap on top.
Samples MakeHit2() { return MakeHit(0.17, 0xB0B5u, {{300.0, 115.0, 0.02, 0.05, 1.0}}, {300.0, 2200.0, 0.01, 1.6}); }

// Knock on something hollow: inharmonic partials that ring a little longer.
Samples MakeHit3() {
  return MakeHit(0.26, 0xC0FFEEu,
                 {{340.0, 320.0, 0.01, 0.07, 0.8}, {520.0, 507.0, 0.01, 0.05, 0.6}, {830.0, 811.0, 0.01, 0.03, 0.45}},
                 {800.0, 3500.0, 0.008, 1.2});
}

// A runner thrown off the course: a rising whoosh of filtered noise under a "boing" that
// falls away, so it reads as being flung rather than as a smash.
Samples MakeThrown() {
  Phase spring;
  Noise noise(0x70550u);
  LowPass airLow(900.0);
  LowPass airHigh(300.0);
  Samples s = Render(0.42, [&](double t) {
    const double wobble = 1.0 + 0.06 * std::sin(TwoPi * 14.0 * t) * std::exp(-t / 0.15);
    const double frequency = (620.0 * std::exp(-t / 0.16) + 140.0) * wobble;
    const double boing = std::sin(spring.Next(frequency)) * std::min(1.0, t / 0.004) * std::exp(-t / 0.14);
    const double band = airLow.Next(noise.Next()) - airHigh.Next(noise.Next());
    const double swell = std::sin(std::numbers::pi * std::min(1.0, t / 0.3));
    return 0.8 * boing + 1.6 * band * swell * swell;
  });
  FadeEdges(s, 0.002, 0.06);
  return s;
}

// A melody of soft bell-like notes (fundamental, octave and fifth above, each decaying);
// notes overlap as they ring out. Frequencies in Hz, times in seconds.
struct Note {
  double startSeconds;
  double hz;
  double level;
};
Samples MakeJingle(double seconds, const std::vector<Note>& notes, double decaySeconds) {
  Samples s = Render(seconds, [&](double t) {
    double value = 0.0;
    for (const Note& n : notes) {
      const double u = t - n.startSeconds;
      if (u < 0.0) continue;
      const double attack = std::min(1.0, u / 0.008);
      const double envelope = attack * std::exp(-u / decaySeconds);
      value += n.level * envelope *
               (std::sin(TwoPi * n.hz * u) + 0.35 * std::sin(TwoPi * 2.0 * n.hz * u) +
                0.12 * std::sin(TwoPi * 3.0 * n.hz * u));
    }
    return value;
  });
  FadeEdges(s, 0.002, 0.08);
  return s;
}

// Stage clear: a bright rising C major arpeggio ending on a held chord.
Samples MakeClearJingle() {
  return MakeJingle(1.4,
                    {{0.00, 523.25, 0.5},
                     {0.11, 659.25, 0.5},
                     {0.22, 783.99, 0.5},
                     {0.33, 1046.5, 0.55},
                     {0.50, 783.99, 0.3},
                     {0.50, 1046.5, 0.35},
                     {0.50, 1318.5, 0.3}},
                    0.35);
}

// Game over: a slow falling minor line that settles low.
Samples MakeGameOverJingle() {
  return MakeJingle(1.6, {{0.00, 392.0, 0.5}, {0.22, 349.23, 0.5}, {0.44, 311.13, 0.5}, {0.70, 261.63, 0.6}}, 0.45);
}

// Title music: four bars of C, A minor, F and G at 150 beats a minute, a plucked arpeggio in
// eighths over a round bass on the beats, a soft kick and an off-beat hat. Every note dies
// within its own step, so the end runs into the start without a seam when looped.
Samples MakeTitleLoop() {
  constexpr double Beat = 0.4;
  constexpr double Eighth = Beat / 2.0;
  constexpr int Bars = 4;
  // Semitones above C4 of each bar's chord: root, third, fifth.
  constexpr int Chords[Bars][3] = {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}};
  constexpr int Arpeggio[8] = {0, 1, 2, 1, 3, 2, 1, 2};  // chord tones, 3 = root an octave up
  const auto hz = [](double semitones) { return 261.63 * std::pow(2.0, semitones / 12.0); };
  Noise noise(0x7171u);
  LowPass hatTone(7000.0);
  Samples s = Render(Bars * 4 * Beat, [&](double t) {
    const int bar = static_cast<int>(t / (4 * Beat));
    const double inEighth = std::fmod(t, Eighth);
    const int eighth = static_cast<int>(t / Eighth) % 8;
    const int* chord = Chords[bar];
    const int tone = Arpeggio[eighth];
    const double noteHz = hz((tone == 3 ? chord[0] + 12 : chord[tone]) + 12);
    const double pluckPhase = TwoPi * noteHz * inEighth;
    // Short releases at the end of each step keep the note changes free of clicks.
    const auto release = [](double left) { return std::min(1.0, left / 0.008); };
    const double pluck = (std::sin(pluckPhase) + 0.3 * std::sin(2.0 * pluckPhase)) * std::exp(-inEighth / 0.07) *
                         release(Eighth - inEighth);
    const double inBeat = std::fmod(t, Beat);
    const double bassPhase = TwoPi * hz(chord[0] - 12) * inBeat;
    const double bass =
        std::sin(bassPhase) * std::min(1.0, inBeat / 0.005) * std::exp(-inBeat / 0.16) * release(Beat - inBeat);
    const int beat = static_cast<int>(t / Beat) % 4;
    const double kickHz = 50.0 + 90.0 * std::exp(-inBeat / 0.02);
    const double kick =
        (beat % 2 == 0) ? std::sin(TwoPi * kickHz * inBeat) * std::exp(-inBeat / 0.09) * release(Beat - inBeat) : 0.0;
    const double bright = noise.Next() - hatTone.Next(noise.Next());
    const double hat = (inBeat >= Eighth) ? bright * std::exp(-(inBeat - Eighth) / 0.015) : 0.0;
    return 0.45 * pluck + 0.5 * bass + 0.6 * kick + 0.18 * hat;
  });
  return s;
}

// Music of play: four bars of D minor, B flat, F and C at 160 beats a minute, driving eighth
// notes of bass under a syncopated square-ish lead, a kick on every beat and a snare of noise
// on two and four. As in the title music every note dies within its step, so the loop is
// seamless.
Samples MakePlayLoop() {
  constexpr double Beat = 60.0 / 160.0;
  constexpr double Eighth = Beat / 2.0;
  constexpr int Bars = 4;
  // Semitones above C4 of each bar's chord: root, third, fifth.
  constexpr int Chords[Bars][3] = {{2, 5, 9}, {-2, 2, 5}, {-7, -3, 0}, {0, 4, 7}};
  // The lead's chord tone for each eighth, -1 for a rest; 3 is the root an octave up.
  constexpr int Lead[8] = {0, -1, 2, 1, -1, 3, 2, -1};
  const auto hz = [](double semitones) { return 261.63 * std::pow(2.0, semitones / 12.0); };
  Noise noise(0x5A5Au);
  LowPass snareTone(3500.0);
  Samples s = Render(Bars * 4 * Beat, [&](double t) {
    const int bar = static_cast<int>(t / (4 * Beat));
    const int* chord = Chords[bar];
    const double inEighth = std::fmod(t, Eighth);
    const int eighth = static_cast<int>(t / Eighth) % 8;
    const auto release = [](double left) { return std::min(1.0, left / 0.006); };
    const double bassPhase = TwoPi * hz(chord[0] - 24 + (eighth % 2 == 1 ? 12 : 0)) * inEighth;
    const double bass = (std::sin(bassPhase) + 0.25 * std::sin(3.0 * bassPhase)) * std::min(1.0, inEighth / 0.003) *
                        std::exp(-inEighth / 0.12) * release(Eighth - inEighth);
    double lead = 0.0;
    if (Lead[eighth] >= 0) {
      const int tone = Lead[eighth];
      const double leadPhase = TwoPi * hz((tone == 3 ? chord[0] + 12 : chord[tone]) + 12) * inEighth;
      // Odd harmonics only: a soft square.
      lead = (std::sin(leadPhase) + 0.33 * std::sin(3.0 * leadPhase) + 0.2 * std::sin(5.0 * leadPhase)) *
             std::min(1.0, inEighth / 0.004) * std::exp(-inEighth / 0.1) * release(Eighth - inEighth);
    }
    const double inBeat = std::fmod(t, Beat);
    const int beat = static_cast<int>(t / Beat) % 4;
    const double kickHz = 48.0 + 110.0 * std::exp(-inBeat / 0.018);
    const double kick = std::sin(TwoPi * kickHz * inBeat) * std::exp(-inBeat / 0.08) * release(Beat - inBeat);
    const double grit = snareTone.Next(noise.Next());
    const double snare = (beat % 2 == 1) ? grit * std::exp(-inBeat / 0.05) * release(Beat - inBeat) : 0.0;
    return 0.42 * bass + 0.3 * lead + 0.62 * kick + 0.55 * snare;
  });
  return s;
}

void PutLe(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::filesystem::path& path, const Samples& samples) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  PutLe(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLe(out, 16, 4);  // format chunk size
  PutLe(out, 1, 2);   // PCM
  PutLe(out, 1, 2);   // mono
  PutLe(out, SampleRate, 4);
  PutLe(out, SampleRate * 2, 4);  // bytes per second
  PutLe(out, 2, 2);               // bytes per frame
  PutLe(out, 16, 2);              // bits per sample
  out.write("data", 4);
  PutLe(out, dataBytes, 4);
  for (double x : samples) {
    const long value = std::lround(std::clamp(x, -1.0, 1.0) * 32767.0);
    PutLe(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xFFFF, 2);
  }
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argc > 0 ? argv[0] : "make_sounds");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "make_sounds: cannot create folder %s: %s\n", folder.string().c_str(),
                 error.message().c_str());
    return 1;
  }

  // Music sits below the effects, so a click is always heard over it.
  const struct {
    const char* name;
    Samples (*make)();
    double gainDb = 0.0;
  } sounds[] = {
      {"DM-CGS-01", MakeClick},
      {"coin_15", MakeCoin},
      {"hit_01", MakeHit1},
      {"hit_02", MakeHit2},
      {"hit_03", MakeHit3},
      {"title_loop", MakeTitleLoop, -6.0},
      {"jingle_clear", MakeClearJingle},
      {"jingle_gameover", MakeGameOverJingle},
      {"thrown_01", MakeThrown},
      {"play_loop", MakePlayLoop, -7.0},
  };
  for (const auto& sound : sounds) {
    Samples samples = sound.make();
    NormalizePeak(samples);
    for (double& x : samples) x *= std::pow(10.0, sound.gainDb / 20.0);
    const std::filesystem::path path = folder / (std::string(sound.name) + ".wav");
    if (!WriteWav(path, samples)) {
      std::fprintf(stderr, "make_sounds: cannot write %s\n", path.string().c_str());
      return 1;
    }
    std::printf("wrote %s (%.3f s)\n", path.string().c_str(), static_cast<double>(samples.size()) / SampleRate);
  }
  return 0;
}
