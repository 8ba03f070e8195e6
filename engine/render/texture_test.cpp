/*
 * Checks how textures are made, replaced in place and loaded from PNG files, and how the generated
 * lane markings look pixel by pixel. The loading tests write small files of their own to the
 * system's temporary directory, under names that differ from test to test, then load and remove
 * them. Refusals are checked by exception type, and for loading by the message too, so rewording
 * an error in the loader means changing the text expected here.
 */
#include "engine/render/texture.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include <SDL2/SDL_image.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/render/texture_factory.h"
#include "engine/testing/case_name.h"

namespace Engine {
namespace {

TEST(TextureTest, CreateRefusesPixelsThatDoNotFit) {
  // Four pixels need 2 x 2 x 4 = 16 bytes, so 15 is one short.
  EXPECT_THROW(Texture::Create(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
  // Here the empty buffer does match 0 x 2 x 4 bytes, so it is the zero width itself that must be
  // refused.
  EXPECT_THROW(Texture::Create(0, 2, {}), std::invalid_argument);
  EXPECT_EQ(Texture::Create(2, 1, std::vector<std::uint8_t>(8))->Width(), 2);
}

TEST(TextureTest, AStreamedTextureSwapsPicturesOfItsOwnSizeOnly) {
  const auto still = Texture::Create(1, 1, {1, 2, 3, 4});
  EXPECT_FALSE(still->Streamed());
  // Four bytes are the right size for one pixel; the call is refused only because the texture is
  // not streamed.
  EXPECT_THROW(still->ReplacePixels({5, 6, 7, 8}), std::invalid_argument);
  const auto video = Texture::CreateStreamed(2, 1, "video");
  EXPECT_TRUE(video->Streamed());
  EXPECT_EQ(video->Pixels(), (std::vector<std::uint8_t>{0, 0, 0, 255, 0, 0, 0, 255}));
  EXPECT_EQ(video->Revision(), 0u);
  const std::vector<std::uint8_t> first = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<std::uint8_t> previous = video->ReplacePixels(first);
  EXPECT_EQ(previous, (std::vector<std::uint8_t>{0, 0, 0, 255, 0, 0, 0, 255})) << "handed back for reuse";
  EXPECT_EQ(video->Pixels(), first);
  EXPECT_EQ(video->Revision(), 1u);
  EXPECT_THROW(video->ReplacePixels(std::vector<std::uint8_t>(4)), std::invalid_argument);
  EXPECT_EQ(video->Pixels(), first) << "a refused picture changes nothing";
  EXPECT_EQ(video->Revision(), 1u);
  EXPECT_THROW(Texture::CreateStreamed(0, 4), std::invalid_argument);
}

TEST(TextureTest, LoadNamesAMissingOrBrokenFile) {
  const auto dir = std::filesystem::temp_directory_path();
  const std::string missing = (dir / "squadrun_no_such_texture.png").string();
  const std::string broken = (dir / "squadrun_broken_texture.png").string();
  {
    std::FILE* f = std::fopen(broken.c_str(), "wb");
    std::fputs("not a png", f);
    // Closing flushes the text to disk, so the loader below finds it there.
    std::fclose(f);
  }
  for (const std::string& path : {missing, broken}) {
    try {
      Texture::Load(path);
      ADD_FAILURE() << "expected an error for " << path;
    } catch (const std::runtime_error& e) {
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix and leaves the decoder's own reason after it free.
      EXPECT_EQ(std::string(e.what()).rfind(path + ": cannot read image", 0), 0u) << e.what();
    }
  }
  std::filesystem::remove(broken);
}

// A PNG header claiming a picture of more than MaxSide a side is refused before the decoder
// allocates it; a picture of MaxSide a side is read.
struct ClaimCase {
  const char* name;
  std::uint32_t width, height;
};

class TextureClaim : public testing::TestWithParam<ClaimCase> {};

TEST_P(TextureClaim, IsRefusedBeforeDecoding) {
  const ClaimCase& c = GetParam();
  const std::string path =
      (std::filesystem::temp_directory_path() / fmt::format("squadrun_texture_bomb_{}.png", c.name)).string();
  std::uint8_t pixels[] = {255, 0, 0, 255};
  // The surface borrows the pixel array without copying it, so the array must outlive it; the 4 is
  // the bytes in a row.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, 1, 1, 32, 4, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // A PNG begins with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type, so the width is at byte 16 and the height at byte 20.
    f.seekp(16);
    char size[8];
    for (int i = 0; i < 4; ++i) {
      // PNG stores numbers with the high byte first: 4097 is written as 0, 0, 16, 1.
      size[i] = static_cast<char>(c.width >> (24 - 8 * i));
      size[4 + i] = static_cast<char>(c.height >> (24 - 8 * i));
    }
    f.write(size, sizeof size);
  }
  try {
    Texture::Load(path);
    ADD_FAILURE() << "loaded";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              path + fmt::format(": cannot read image: {} x {} pixels, more than 4096 a side", c.width, c.height));
  }
  std::filesystem::remove(path);
}

// The last two cases go one pixel over on a single side, which shows that each side is checked by
// itself and not just the area.
INSTANTIATE_TEST_SUITE_P(Sizes, TextureClaim,
                         testing::Values(ClaimCase{"HundredThousandSquared", 100000, 100000},
                                         ClaimCase{"EightThousandSquared", 8192, 8192},
                                         ClaimCase{"OneColumnTooWide", 4097, 1}, ClaimCase{"OneRowTooTall", 1, 4097}),
                         Engine::Testing::CaseName{});

TEST(TextureTest, APictureOfMaxSideIsRead) {
  const std::string path = (std::filesystem::temp_directory_path() / "squadrun_texture_side.png").string();
  std::vector<std::uint8_t> pixels(4096 * 4, 200);
  // A single row reaches the limit with only 4096 x 4 = 16384 bytes.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 4096, 1, 32, 4096 * 4, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  const auto texture = Texture::Load(path);
  EXPECT_EQ(texture->Width(), 4096);
  EXPECT_EQ(texture->Height(), 1);
  std::filesystem::remove(path);
}

// Only the PNG decoder is reached: SDL_image would read an SVG (and leak doing so) or others.
// An empty file (found by fuzz/texture_fuzz.cpp) once crashed the check itself.
TEST(TextureTest, LoadReadsPngOnly) {
  const std::string path = (std::filesystem::temp_directory_path() / "squadrun_texture_other.png").string();
  const char* svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)";
  for (const char* text : {svg, ""}) {
    // The temporary stream closes at the end of this statement, before the load; truncating makes
    // the second pass leave an empty file.
    std::ofstream(path, std::ios::trunc) << text;
    try {
      Texture::Load(path);
      ADD_FAILURE() << "loaded: " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), path + ": cannot read image: not a PNG file") << text;
    }
  }
  std::filesystem::remove(path);
}

TEST(TextureTest, LoadKeepsTheTopRowFirst) {
  const std::string path = (std::filesystem::temp_directory_path() / "squadrun_texture_rows.png").string();
  std::uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 255};  // red over blue, 1x2
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, 1, 2, 32, 4, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  const auto texture = Texture::Load(path);
  // Removed before the assertions, since a failed ASSERT leaves the test at once.
  std::filesystem::remove(path);
  ASSERT_EQ(texture->Height(), 2);
  // PNG is lossless, so the bytes must match exactly; a flipped image would put blue first.
  EXPECT_EQ(texture->Pixels(), std::vector<std::uint8_t>(pixels, pixels + 8));
}

TEST(TextureFactoryTest, LaneMarkingsRepeatMirroredAndShowTheDividers) {
  LaneMarkingStyle style;
  const auto t = TextureFactory::LaneMarkings(style);
  const int w = t->Width(), h = t->Height();
  auto red = [&](int x, int y) { return t->Pixels()[(static_cast<std::size_t>(y) * w + x) * 4]; };
  // v runs 0, 1, 0, ... along the runway: a row and its mirror must match.
  for (int y = 0; y < h / 2; y += 7) {
    for (int x = 0; x < w; x += 5) ASSERT_EQ(red(x, y), red(x, h - 1 - y)) << x << "," << y;
  }
  // Dividers between the three lanes sit half a lane pitch either side of the centre.
  const float unitsPerPixel = style.TrackWidth / w;
  for (float at : {-style.LanePitch * 0.5f, style.LanePitch * 0.5f}) {
    // With the default style a pixel is 4 / 256 = 0.015625 units, so the dividers at -0.875 and
    // 0.875 fall on columns 72 and 184.
    const int x = static_cast<int>((at + style.TrackWidth * 0.5f) / unitsPerPixel);
    // A divider is about 4.5 pixels wide, so 12 columns to the side is plain surface. The middle
    // row crosses the dash, while row 0 lies in the gap, where both columns should look nearly
    // alike.
    EXPECT_GT(red(x, h / 2), red(x + 12, h / 2) + 40) << "dash at " << at;
    EXPECT_NEAR(red(x, 0), red(x + 12, 0), 12) << "gap at " << at;
  }
}

}  // namespace
}  // namespace Engine
