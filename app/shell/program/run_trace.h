// What a run did, frame by frame, for telling two runs apart: the scene, stage, score, the
// game's phase, which runner holds each slot and which live, how far the squad ran and the
// fader's level, folded into one hash over every frame, with counts of the swaps, throws,
// clears and retries seen. Two runs with the same summary passed through the same states on
// the same frames: every smash (a score change), throw and clear came at the same frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace App::Shell {

struct RunState {
  std::int64_t Frame = 0;
  std::string Scene;
  int Stage = 0;
  int Score = 0;
  enum class GamePhase { None, Prepare, Play, Clear, GameOver };
  GamePhase Phase = GamePhase::None;
  std::array<int, 3> Slots{-1, -1, -1};            // the runner (0 green, 1 yellow, 2 red) in each slot, -1 for none
  std::array<bool, 3> Alive{false, false, false};  // by runner
  float Distance = 0.0f;
  float Fader = 0.0f;  // -1 without a fader
  std::uint64_t SceneLoad = 0;

  // The state of the current runtime now.
  static RunState Current();
  int AliveCount() const { return Alive[0] + Alive[1] + Alive[2]; }
};

class RunTrace {
 public:
  // Takes the state of the frame just run; a second call in the same frame does nothing.
  void Sample();
  const RunState& Last() const { return _last; }
  int Swaps() const { return _swaps; }
  int Thrown() const { return _thrown; }
  int Clears() const { return _clears; }
  int Retries() const { return _retries; }
  std::uint64_t Hash() const { return _hash; }
  // "frame 5021, scene GameScene, stage 2, score 3400, slots 2 1 0, alive 3; 14 swaps, 3
  // thrown, 1 clear, 0 retries; trace 0123456789abcdef"
  std::string Summary() const;

 private:
  RunState _last;
  bool _sampled = false;
  int _swaps = 0;
  int _thrown = 0;
  int _clears = 0;
  int _retries = 0;
  std::uint64_t _hash = 14695981039346656037ull;
};

}  // namespace App::Shell
