// Wall time of every frame a window shows (the runtime's frame and the buffer swap, which
// waits for the software rasteriser; not the wait that paces frames to the target rate), with
// the scene it began in and what happened in it (FrameEvents), for finding hitches:
// `squadrun --frame-times FILE`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

struct FrameTimeSummary {
  std::size_t Frames = 0;
  double P50 = 0, P95 = 0, P99 = 0, Worst = 0;  // milliseconds
  std::size_t WorstFrame = 0;                   // its index, from 0
  std::string WorstScene;
  std::string WorstEvents;
  std::size_t OverBudget = 0;  // frames over BudgetMs
  // From the program's start (its static initialisation, after the dynamic loader) to the
  // end of the first frame shown.
  double FirstFrameSeconds = 0;
  // The time the process had run before its start: the exec and the dynamic loader (what the
  // kernel counts it as running or waiting to run; zero where it does not say).
  double BeforeStartSeconds = 0;
  // The end of the first frame on the steady clock (CLOCK_MONOTONIC), for a launcher's own
  // clock to compare with.
  double FirstFrameClockSeconds = 0;
};

class FrameTimeLog {
 public:
  static constexpr double BudgetMs = 1000.0 / 60.0;

  // load: the number of scene loads so far, which tells a reload of the same scene apart;
  // events: what the frame did (FrameEvents::Take), empty for nothing.
  void Add(double milliseconds, const std::string& scene, std::uint64_t load, std::string events = {});
  // Percentiles by nearest rank; all zero when no frame was logged.
  FrameTimeSummary Summary() const;
  // One line per frame, "frame,ms,scene,load,events", after a header; throws std::runtime_error
  // naming the file when it cannot be written.
  void Write(const std::filesystem::path& file) const;

 private:
  struct Entry {
    double milliseconds;
    std::size_t scene;  // index into _scenes
    std::string events;
  };
  std::vector<Entry> _frames;
  struct Scene {
    std::string name;
    std::uint64_t load;
  };
  std::vector<Scene> _scenes;
  double _firstFrameSeconds = 0;
  double _firstFrameClockSeconds = 0;
};

}  // namespace Engine
