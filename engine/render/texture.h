// RGBA8 images for materials. Rows are stored top row first, as image files keep them;
// texture coordinate v = 0 is the bottom row and v = 1 the top row.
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
  // Reads a PNG (or any format SDL_image knows); throws std::runtime_error naming the file.
  static std::shared_ptr<Texture> Load(const std::string& path);

  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
  const std::string& Name() const { return _name; }
  // Unique for every texture ever made in the process (textures never change once made).
  std::uint64_t Id() const { return _id; }

 private:
  Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name);

  int _width;
  int _height;
  std::vector<std::uint8_t> _pixels;
  std::string _name;
  std::uint64_t _id;
};

}  // namespace Engine
