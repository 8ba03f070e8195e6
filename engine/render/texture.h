// RGBA8 images for materials and raw images. Rows are stored top row first, as image files
// keep them; texture coordinate v = 0 is the bottom row and v = 1 the top row. A streamed
// texture (a video frame) has its pixels replaced in place: its GPU copy is updated with one
// upload per change and keeps its size, so no texture is made per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Texture {
 public:
  // Throws std::invalid_argument when the pixel count does not match width × height × 4.
  static std::shared_ptr<Texture> Create(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});
  // Black, opaque, ready for ReplacePixels; throws std::invalid_argument for a size that is
  // not positive.
  static std::shared_ptr<Texture> CreateStreamed(int width, int height, std::string name = {});
  // The largest image file read, and the longest side of a PNG: a small file of a plain
  // colour may claim a picture of 8192 x 8192, 256 MiB decoded and as much again on the GPU.
  // A texture larger than the display's textures hold is drawn blank, with an error.
  static constexpr std::uintmax_t MaxFileBytes = 64u << 20;
  static constexpr std::uint32_t MaxSide = 4096;

  // Reads a PNG (no other format) from a regular file of at most MaxFileBytes;
  // throws std::runtime_error naming the file (and a PNG's size when over MaxSide).
  static std::shared_ptr<Texture> Load(const std::string& path);

  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
  const std::string& Name() const { return _name; }
  // Unique for every texture ever made in the process.
  std::uint64_t Id() const { return _id; }
  bool Streamed() const { return _streamed; }
  // Grows with every ReplacePixels; 0 for pixels as made.
  std::uint64_t Revision() const { return _revision; }
  // Takes a new picture of the same size and hands back the previous buffer for reuse.
  // Throws std::invalid_argument for a texture that is not streamed or a size that differs.
  std::vector<std::uint8_t> ReplacePixels(std::vector<std::uint8_t> rgba);

 private:
  Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name, bool streamed);

  int _width;
  int _height;
  std::vector<std::uint8_t> _pixels;
  std::string _name;
  std::uint64_t _id;
  bool _streamed;
  std::uint64_t _revision = 0;
};

}  // namespace Engine
