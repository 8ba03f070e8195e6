#include "engine/render/texture.h"

#include <atomic>
#include <cstring>
#include <stdexcept>

#include <SDL2/SDL_image.h>
#include <fmt/format.h>

namespace Engine {

namespace {
std::atomic<std::uint64_t> nextTextureId{1};
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : _width(width), _height(height), _pixels(std::move(rgba)), _name(std::move(name)), _id(nextTextureId++) {}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::vector<std::uint8_t> rgba, std::string name) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument(fmt::format("texture \"{}\": size {}x{} is not positive", name, width, height));
  }
  const std::size_t expected = static_cast<std::size_t>(width) * height * 4;
  if (rgba.size() != expected) {
    throw std::invalid_argument(fmt::format("texture \"{}\": {} bytes for {}x{} RGBA pixels ({} expected)", name,
                                            rgba.size(), width, height, expected));
  }
  return std::shared_ptr<Texture>(new Texture(width, height, std::move(rgba), std::move(name)));
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) {
    throw std::runtime_error(fmt::format("{}: cannot read image: {}", path, IMG_GetError()));
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) {
    throw std::runtime_error(fmt::format("{}: cannot convert image to RGBA: {}", path, SDL_GetError()));
  }
  const int w = rgba->w;
  const int h = rgba->h;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < h; ++y) {
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * w * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return Create(w, h, std::move(pixels), path);
}

}  // namespace Engine
