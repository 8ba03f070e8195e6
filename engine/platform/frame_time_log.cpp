/*
 * Keeps one entry per frame in memory and leaves the work for afterwards, when Summary ranks the
 * times and Write puts them out as text. Add stores scenes as runs and gives each frame an index
 * into them, which both readers look up again. Two values taken during static initialisation, the
 * start time and the time used before it, let the first frame be placed from the program's start
 * and from its launch.
 */
#include "engine/platform/frame_time_log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

namespace Engine {
namespace {

const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

// Linux counts each thread's time on a core and waiting for one (/proc/self/schedstat, in
// nanoseconds) from its fork. Before the static initialisers the process is one thread that
// has not slept, so the two add up to the time since its launch.
double RunSinceLaunch() {
  std::ifstream stat("/proc/self/schedstat");
  double running = 0, waiting = 0;
  // Where the file does not exist or does not begin with two numbers, the time before the start
  // counts as zero.
  if (!(stat >> running >> waiting)) return 0;
  return (running + waiting) * 1e-9;
}

const double beforeStart = RunSinceLaunch();

}  // namespace

void FrameTimeLog::Add(double milliseconds, const std::string& scene, std::uint64_t load, std::string events) {
  if (_frames.empty()) {
    const auto now = std::chrono::steady_clock::now();
    _firstFrameSeconds = std::chrono::duration<double>(now - programStart).count();
    _firstFrameClockSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
  }
  // A scene that comes back later gets a new run, as only the last one is compared. The empty test
  // must come first, since back() needs an element.
  if (_scenes.empty() || _scenes.back().name != scene || _scenes.back().load != load) _scenes.push_back({scene, load});
  _frames.push_back({milliseconds, _scenes.size() - 1, std::move(events)});
}

FrameTimeSummary FrameTimeLog::Summary() const {
  FrameTimeSummary s;
  s.Frames = _frames.size();
  if (_frames.empty()) return s;
  s.FirstFrameSeconds = _firstFrameSeconds;
  s.BeforeStartSeconds = beforeStart;
  s.FirstFrameClockSeconds = _firstFrameClockSeconds;
  std::vector<double> sorted;
  sorted.reserve(_frames.size());
  for (const Entry& e : _frames) {
    sorted.push_back(e.milliseconds);
    s.OverBudget += e.milliseconds > BudgetMs;
  }
  std::sort(sorted.begin(), sorted.end());
  const auto rank = [&](double p) {
    // With 5 frames, p = 0.95 gives ceil(4.75) = 5, the last sorted value. The early return for no
    // frames keeps the clamp's upper bound at 1 or more.
    const auto k = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(k, 1, sorted.size()) - 1];
  };
  s.P50 = rank(0.50);
  s.P95 = rank(0.95);
  s.P99 = rank(0.99);
  // Searched in frame order, because the sorted copy has lost each time's index, scene and events.
  // Of equal times the first frame is taken.
  const auto worst = std::max_element(_frames.begin(), _frames.end(),
                                      [](const Entry& a, const Entry& b) { return a.milliseconds < b.milliseconds; });
  s.Worst = worst->milliseconds;
  s.WorstFrame = static_cast<std::size_t>(worst - _frames.begin());
  s.WorstScene = _scenes[worst->scene].name;
  s.WorstEvents = worst->events;
  return s;
}

void FrameTimeLog::Write(const std::filesystem::path& file) const {
  std::ofstream out(file);
  out << "frame,ms,scene,load,events\n";
  for (std::size_t i = 0; i < _frames.size(); ++i) {
    const Scene& scene = _scenes[_frames[i].scene];
    out << fmt::format("{},{:.3f},{},{},{}\n", i, _frames[i].milliseconds, scene.name, scene.load, _frames[i].events);
  }
  // Buffered text may fail only when it reaches the disk, so the check comes after the flush. It
  // also catches a file that never opened.
  out.flush();
  if (!out) throw std::runtime_error(fmt::format("cannot write the frame times to \"{}\"", file.string()));
}

}  // namespace Engine
