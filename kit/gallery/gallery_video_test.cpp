/*
 * Runs the KitGallery scene with a scripted pointer and follows the video through its caption and
 * play state. Whether the build can decode video decides which of the two tests runs; the other is
 * skipped. Both share the fixture, which loads the scene and finds the component first.
 */
#include "kit/gallery/gallery_video.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/input/pointer_input.h"
#include "engine/testing/test_runtime.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_test_support.h"

namespace Pavobox::Gallery {
namespace {

class GalleryVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.runtime.SetPointerSource(&pointer);
    env.runtime.LoadSceneNow("KitGallery");
    gallery = Engine::World::FindFirst<GalleryVideo>();
    ASSERT_NE(gallery, nullptr);
    // Video() is null until Start has made the player, and the tests dereference it.
    env.runtime.RunFrames(1);
  }

  bool RunUntil(const std::function<bool()>& done) { return Engine::VideoTest::RunFramesUntil(env.runtime, done); }

  // Both events are scripted before the frames run, so the tap's whole effect must show within two
  // frames.
  void Tap() {
    pointer.Press({500, 500});
    pointer.Release({500, 500});
    env.runtime.RunFrames(2);
  }

  Engine::Testing::TestRuntime env{SQUADRUN_ASSETS};
  Engine::ScriptedPointer pointer;
  GalleryVideo* gallery = nullptr;
};

TEST_F(GalleryVideoTest, PlaysTheDemoClipIntoTheScreenATapSkipsItAndTheNextPlaysItAgain) {
  if (!Engine::VideoDecoder::Available()) GTEST_SKIP() << Engine::VideoDecoder::UnavailableMessage;
  VideoPlayers::VideoPlay& video = *gallery->Video();
  EXPECT_TRUE(video.IsPlaying());
  EXPECT_EQ(gallery->Caption(), "Playing. Tap anywhere to skip.");
  auto* screen = Engine::World::FindFirst<Engine::RawImage>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetTexture(), video.Texture());
  // Waits until the clip is really showing frames, so the tap interrupts playback; on failure the
  // caption gives the player's error.
  ASSERT_TRUE(RunUntil([&] { return video.Player().FramesShown() > 5; })) << gallery->Caption();
  Tap();
  EXPECT_TRUE(video.isStopped());
  // This caption is set in OnEnd, so a skip ends through the same handler as a clip that plays
  // out.
  EXPECT_EQ(gallery->Caption(), "Finished. Tap to play it again.");
  Tap();
  EXPECT_TRUE(video.IsPlaying());
  EXPECT_EQ(gallery->Caption(), "Playing. Tap anywhere to skip.");
}

TEST_F(GalleryVideoTest, ABuildWithoutVideoSaysSoAndTheGalleryGoesOn) {
  if (Engine::VideoDecoder::Available()) GTEST_SKIP() << "this build decodes video";
  ASSERT_TRUE(RunUntil([&] { return gallery->Video()->isStopped(); }));
  EXPECT_NE(gallery->Caption().find(Engine::VideoDecoder::UnavailableMessage), std::string::npos) << gallery->Caption();
  // Further frames must pass without trouble after the error; no tap is made, so nothing asks for
  // a replay.
  env.runtime.RunFrames(10);
}

}  // namespace
}  // namespace Pavobox::Gallery
