// The recording reader over arbitrary bytes: it refuses with a RecordingError or reads a
// recording that writes back to text reading as the same recording, and replays through a
// runtime's pointer frame by frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/input/input_recorder.h"
#include "engine/input/input_recording.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::SetMaxInputLength(argc, argv, Engine::InputRecording::MaxFileBytes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Engine::InputRecording recording;
  try {
    recording = Engine::InputRecording::Parse(text, "fuzz.rec");
  } catch (const Engine::RecordingError&) {
    return 0;
  }
  if (!(Engine::InputRecording::Parse(recording.Text(), "again.rec") == recording)) std::abort();
  Engine::ReplayPointerSource replay(recording);
  Engine::PointerInput pointer;
  // A day of frames is too long for one input: the frames up to the last recorded one.
  const std::int64_t frames = recording.Frames.empty() ? 0 : recording.Frames.back().Frame;
  for (std::int64_t i = 0; i < frames && i < 100000; ++i) pointer.BeginFrame(&replay);
  return 0;
}
