/*
 * Runs the ring on a single thread with small capacities, so that each position can be worked out
 * by hand. The samples are numbered, which makes a lost, repeated or swapped one show in the
 * output.
 */
#include "engine/audio/audio_stream.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace Engine {
namespace {

std::vector<std::int16_t> Ramp(int first, std::size_t count) {
  std::vector<std::int16_t> samples(count);
  std::iota(samples.begin(), samples.end(), static_cast<std::int16_t>(first));
  return samples;
}

// With room for 4 frames, 3 written and 2 read, one is left and the second write starts at frame
// 3, wrapping to 0 for its other two. PlayedFrames ends at 2 + 4 = 6, leaving out the frame of
// silence.
TEST(AudioStreamTest, KeepsTheOrderAcrossTheRingsEndAndFillsGapsWithSilence) {
  AudioStream stream({44100, 2}, 4);
  const auto first = Ramp(1, 6);  // three stereo frames
  EXPECT_EQ(stream.Write(first.data(), 3), 3u);
  std::vector<std::int16_t> out(4);
  EXPECT_EQ(stream.Read(out.data(), 2), 2u);
  EXPECT_EQ(out, (std::vector<std::int16_t>{1, 2, 3, 4}));
  const auto second = Ramp(7, 8);
  EXPECT_EQ(stream.Write(second.data(), 4), 3u) << "only three frames are free";
  EXPECT_EQ(stream.FreeFrames(), 0u);
  // Filled with -1 so that the zeros at the end must come from Read.
  out.assign(10, -1);
  EXPECT_EQ(stream.Read(out.data(), 5), 4u);
  EXPECT_EQ(out, (std::vector<std::int16_t>{5, 6, 7, 8, 9, 10, 11, 12, 0, 0})) << "wrapped, then silence";
  EXPECT_EQ(stream.PlayedFrames(), 6);
  EXPECT_TRUE(stream.Starved()) << "more was to come";
  EXPECT_FALSE(stream.Drained());
}

TEST(AudioStreamTest, AFinishedStreamDrainsInsteadOfStarving) {
  AudioStream stream({8000, 1}, 8);
  const auto samples = Ramp(1, 4);
  stream.Write(samples.data(), 4);
  stream.Finish();
  EXPECT_FALSE(stream.Drained()) << "frames are still buffered";
  EXPECT_EQ(stream.Read(nullptr, 6), 4u) << "a reader without a buffer drops the frames";
  EXPECT_TRUE(stream.Drained());
  EXPECT_FALSE(stream.Starved());
  // Four of the six frames asked for were sound, so only four count: 0.0005 s.
  EXPECT_DOUBLE_EQ(stream.PlayedSeconds(), 4.0 / 8000);
}

TEST(AudioStreamTest, RefusesAnEmptyFormatOrCapacity) {
  EXPECT_THROW(AudioStream({0, 2}, 4), std::invalid_argument);
  EXPECT_THROW(AudioStream({44100, 0}, 4), std::invalid_argument);
  EXPECT_THROW(AudioStream({44100, 2}, 0), std::invalid_argument);
}

}  // namespace
}  // namespace Engine
