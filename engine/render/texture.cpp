/*
 * Makes RGBA8 textures from raw pixels, as black pictures for streaming, or from PNG files. Every
 * path passes CheckPixels before a texture is constructed, so the buffer holds four bytes for each
 * pixel. Load reads a file of limited size, checks the size its header claims, decodes it,
 * converts it to RGBA and copies the rows before handing over to Create. Ids come from one
 * process-wide counter, and a revision number marks each change of a streamed picture.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include <SDL2/SDL_image.h>
#include <fmt/format.h>

#include "engine/core/regular_file.h"

namespace Engine {

namespace {

// Atomic, so textures made on different threads still get different ids; counting starts at 1.
std::atomic<std::uint64_t> nextTextureId{1};

// The sign is tested first, since a negative side cast to an unsigned size would wrap to a huge
// number.
void CheckPixels(std::string_view name, int width, int height, std::size_t bytes) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument(fmt::format("texture \"{}\": size {}x{} is not positive", name, width, height));
  }
  // Casting the first factor makes the whole product std::size_t, where int would overflow at
  // 32768 x 32768 x 4.
  const std::size_t expected = static_cast<std::size_t>(width) * height * 4;
  if (bytes != expected) {
    throw std::invalid_argument(fmt::format("texture \"{}\": {} bytes for {}x{} RGBA pixels ({} expected)", name, bytes,
                                            width, height, expected));
  }
}

}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name, bool streamed)
    : _width(width),
      _height(height),
      _pixels(std::move(rgba)),
      _name(std::move(name)),
      _id(nextTextureId++),
      _streamed(streamed) {}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::vector<std::uint8_t> rgba, std::string name) {
  CheckPixels(name, width, height, rgba.size());
  return std::shared_ptr<Texture>(new Texture(width, height, std::move(rgba), std::move(name), false));
}

std::shared_ptr<Texture> Texture::CreateStreamed(int width, int height, std::string name) {
  // The byte count is computed to match, so only a size that is not positive can throw, and it
  // does so before the buffer is allocated.
  CheckPixels(name, width, height, static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
  std::vector<std::uint8_t> black(static_cast<std::size_t>(width) * height * 4, 0);
  for (std::size_t i = 3; i < black.size(); i += 4) black[i] = 255;
  return std::shared_ptr<Texture>(new Texture(width, height, std::move(black), std::move(name), true));
}

std::vector<std::uint8_t> Texture::ReplacePixels(std::vector<std::uint8_t> rgba) {
  if (!_streamed) throw std::invalid_argument(fmt::format("texture \"{}\" is not streamed", _name));
  CheckPixels(_name, _width, _height, rgba.size());
  // After the swap the parameter holds the old picture, which is returned without copying pixels.
  // Both checks come earlier, so a refused picture leaves the texture and its revision as they
  // were.
  _pixels.swap(rgba);
  ++_revision;
  return rgba;
}

namespace {

// A PNG's size from its header, before the decoder allocates the pixels: a small file may
// claim a picture of gigabytes.
void CheckPngSize(const std::string& path, const std::string& bytes) {
  constexpr std::string_view Signature = "\x89PNG\r\n\x1a\n";
  // The size fields end at byte 24. Shorter data, or data without the signature, is left for
  // Load's later steps to refuse.
  if (bytes.size() < 24 || bytes.compare(0, Signature.size(), Signature) != 0) return;
  const auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    // The cast to an unsigned byte stops values above 127 from being sign-extended over the bits
    // already gathered.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
  };
  const std::uint32_t width = be32(16);
  const std::uint32_t height = be32(20);
  if (width > Texture::MaxSide || height > Texture::MaxSide) {
    throw std::runtime_error(fmt::format("{}: cannot read image: {} x {} pixels, more than {} a side", path, width,
                                         height, Texture::MaxSide));
  }
}

}  // namespace

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  const RegularFile::Result file = RegularFile::Read(path, MaxFileBytes);
  if (!file.Ok()) throw std::runtime_error(fmt::format("{}: cannot read image: {}", path, file.reason));
  CheckPngSize(path, file.bytes);
  // PNG only: images are PNG resources, and SDL_image's other loaders (SVG among them) are
  // more code for a hostile file to reach.
  SDL_RWops* source = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
  // (An empty file gives no source at all.)
  const bool png = source != nullptr && IMG_isPNG(source) != 0;
  SDL_Surface* loaded = png ? IMG_LoadPNG_RW(source) : nullptr;
  // The loader does not close the source, and a decoded surface no longer needs it, so it is
  // closed here before any of the throws below.
  if (source != nullptr) SDL_RWclose(source);
  if (!png) throw std::runtime_error(fmt::format("{}: cannot read image: not a PNG file", path));
  if (loaded == nullptr) {
    throw std::runtime_error(fmt::format("{}: cannot read image: {}", path, IMG_GetError()));
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // Freed before the result is tested, so a failed conversion does not leak the decoded surface.
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) {
    throw std::runtime_error(fmt::format("{}: cannot convert image to RGBA: {}", path, SDL_GetError()));
  }
  const int w = rgba->w;
  const int h = rgba->h;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  SDL_LockSurface(rgba);
  // Rows are copied one at a time because a surface's pitch may be larger than its width times
  // four.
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
