/*
 * Encodes pixels into a string through a custom SDL stream, then hands the finished bytes to the
 * atomic writer. The stream's state is a local of Write, which the callbacks reach through the
 * stream's user pointer. A failure before or during encoding returns early, so the target is not
 * touched.
 */
#include "engine/render/png_file.h"

#include <algorithm>
#include <cstring>

#include <SDL2/SDL_image.h>
#include <fmt/format.h>

#include "engine/store/atomic_file.h"

namespace Engine {
namespace {

// An SDL stream that writes into a string, for SDL_image's encoder.
struct MemoryStream {
  std::string bytes;
  std::size_t at = 0;
};

MemoryStream& StreamOf(SDL_RWops* rw) { return *static_cast<MemoryStream*>(rw->hidden.unknown.data1); }

Sint64 StreamSize(SDL_RWops* rw) { return static_cast<Sint64>(StreamOf(rw).bytes.size()); }

Sint64 StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  MemoryStream& s = StreamOf(rw);
  const Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.at)
                                              : static_cast<Sint64>(s.bytes.size());
  // SDL_SetError returns -1, which is also how a seek reports failure.
  if (base + offset < 0) return SDL_SetError("seek before the start");
  s.at = static_cast<std::size_t>(base + offset);
  return static_cast<Sint64>(s.at);
}

size_t StreamRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t StreamWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  MemoryStream& s = StreamOf(rw);
  const std::size_t n = size * count;
  // Grows only past the end, so writing 4 bytes at position 10 of 100 overwrites in place. After a
  // seek beyond the end, the gap is filled with zeros.
  if (s.bytes.size() < s.at + n) s.bytes.resize(s.at + n);
  std::memcpy(s.bytes.data() + s.at, data, n);
  s.at += n;
  return count;
}

// Frees only the SDL handle; the string belongs to Write, which still needs it.
int StreamClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

std::string PngFile::Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width,
                           int height) {
  // The surface borrows the pixels without copying, so rgba must hold width * height * 4 bytes and
  // outlive it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return fmt::format("{}: {}", path.string(), SDL_GetError());
  MemoryStream stream;
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) {
    SDL_FreeSurface(surface);
    return fmt::format("{}: {}", path.string(), SDL_GetError());
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = StreamSize;
  rw->seek = StreamSeek;
  rw->read = StreamRead;
  rw->write = StreamWrite;
  rw->close = StreamClose;
  rw->hidden.unknown.data1 = &stream;
  // The final 1 makes SDL_image close the stream, so rw must not be used or freed afterwards.
  const int encoded = IMG_SavePNG_RW(surface, rw, 1);
  SDL_FreeSurface(surface);
  if (encoded != 0) return fmt::format("{}: cannot encode the PNG: {}", path.string(), IMG_GetError());
  return AtomicFile::Write(path, stream.bytes);
}

}  // namespace Engine
