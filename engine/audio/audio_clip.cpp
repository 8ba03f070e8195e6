/*
 * Finds the length and sample rate of a sound file without keeping its samples. Load reads the
 * whole file into memory, picks WAV or Ogg Vorbis by the leading bytes, and passes the resulting
 * frame count and rate to the constructor. SDL decodes a WAV, while an Ogg stream is only walked
 * page by page. Problems in the helpers end in Fail, which throws, so a Decoded that is returned
 * has passed their checks.
 */
#include "engine/audio/audio_clip.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/core/regular_file.h"

namespace Engine {
namespace {

using Bytes = std::vector<unsigned char>;

struct Decoded {
  std::int64_t frames;
  int frequency;
};

[[noreturn]] void Fail(const std::string& path, std::string_view why) {
  throw std::runtime_error(fmt::format("cannot load audio clip \"{}\": {}", path, why));
}

// Gives false when the buffer ends before the tag does, so callers need no size check of their
// own.
bool StartsWith(const Bytes& bytes, std::size_t offset, const char* tag) {
  const std::size_t n = std::strlen(tag);
  return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, tag, n) == 0;
}

// Reads a little-endian number from its last byte down: 44 AC 00 00 (hex) becomes 0xAC44, or
// 44100. The caller must have checked that the bytes exist.
std::uint64_t ReadLe(const Bytes& bytes, std::size_t offset, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[offset + i];
  return value;
}

// Every chunk must fit in the file: the decoder trusts a chunk's size and allocates it.
void CheckWavChunks(const std::string& path, const Bytes& bytes) {
  constexpr std::size_t ChunkHeaderBytes = 8;
  // Starts after the 12 bytes of "RIFF", the file size and "WAVE". A tail too short for a chunk
  // header ends the walk without an error.
  for (std::size_t offset = 12; offset + ChunkHeaderBytes <= bytes.size();) {
    const std::uint64_t size = ReadLe(bytes, offset + 4, 4);
    const std::size_t available = bytes.size() - offset - ChunkHeaderBytes;
    if (size > available) {
      Fail(path, fmt::format("the \"{}\" chunk at byte {} claims {} bytes, but the file holds only {} more",
                             std::string(bytes.begin() + offset, bytes.begin() + offset + 4), offset, size, available));
    }
    // Chunks are padded to an even size: one of 5 bytes takes 8 + 5 + 1 = 14. If the file lacks
    // the last pad byte, the offset passes its end and the loop stops.
    offset += ChunkHeaderBytes + size + (size & 1);
  }
}

Decoded DecodeWav(const std::string& path, const Bytes& bytes) {
  CheckWavChunks(path, bytes);
  // The cast to int holds because ReadFile asks for at most MaxFileBytes, 64 MiB.
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec format;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  SDL_ClearError();  // the message must be this load's, not an earlier call's
  // The argument 1 makes SDL close the source, whether or not the load succeeds.
  if (!SDL_LoadWAV_RW(source, 1, &format, &samples, &length)) Fail(path, SDL_GetError());
  // Only the byte length matters here; freeing the samples before the next check keeps its throw
  // from leaking them.
  SDL_FreeWAV(samples);
  // For 16-bit stereo this is 16 / 8 * 2 = 4 bytes, so 176400 bytes make 44100 frames.
  const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
  if (frameBytes <= 0 || format.freq <= 0) Fail(path, "the WAV format chunk is invalid");
  return {length / frameBytes, format.freq};
}

// An Ogg page's fixed header and the bytes its body spans.
struct OggPage {
  std::int64_t granule;
  std::uint32_t serial;
  std::size_t bodyOffset;
  std::size_t bodySize;
  std::size_t end;
};

// Returns none unless the whole page lies in the buffer; each part is measured before the next is
// read. The body size is the sum of the segment table: two entries of 255 and 45 give 300 bytes,
// starting 29 bytes into the page.
std::optional<OggPage> ReadOggPage(const Bytes& bytes, std::size_t offset) {
  constexpr std::size_t HeaderBytes = 27;
  if (!StartsWith(bytes, offset, "OggS") || bytes.size() < offset + HeaderBytes) return std::nullopt;
  const std::size_t segments = bytes[offset + 26];
  if (bytes.size() < offset + HeaderBytes + segments) return std::nullopt;
  std::size_t bodySize = 0;
  for (std::size_t i = 0; i < segments; ++i) bodySize += bytes[offset + HeaderBytes + i];
  const std::size_t bodyOffset = offset + HeaderBytes + segments;
  if (bytes.size() < bodyOffset + bodySize) return std::nullopt;
  return OggPage{static_cast<std::int64_t>(ReadLe(bytes, offset + 6, 8)),
                 static_cast<std::uint32_t>(ReadLe(bytes, offset + 14, 4)), bodyOffset, bodySize,
                 bodyOffset + bodySize};
}

// The sample rate comes from the identification header; the frame count is the granule
// position of the stream's last page, which Vorbis defines as the number of decoded frames.
Decoded DecodeOggVorbis(const std::string& path, const Bytes& bytes) {
  const std::optional<OggPage> first = ReadOggPage(bytes, 0);
  if (!first) Fail(path, "the first Ogg page is truncated");
  constexpr std::size_t IdentificationBytes = 30;
  const std::size_t id = first->bodyOffset;
  // The size test must stay first: it keeps the reads here and below, up to id + 15, inside the
  // page.
  if (first->bodySize < IdentificationBytes || bytes[id] != 1 || !StartsWith(bytes, id + 1, "vorbis")) {
    Fail(path, "the Ogg stream is not Vorbis");
  }
  const int channels = bytes[id + 11];
  // Held in 64 bits so that a large unsigned rate does not turn negative; the upper limit then
  // lets it fit the int in Decoded.
  const auto frequency = static_cast<std::int64_t>(ReadLe(bytes, id + 12, 4));
  if (channels == 0 || frequency <= 0 || frequency > 1'000'000) {
    Fail(path, "the Vorbis identification header is invalid");
  }
  std::int64_t frames = -1;
  std::size_t offset = first->end;
  while (offset < bytes.size()) {
    const std::optional<OggPage> page = ReadOggPage(bytes, offset);
    if (!page) Fail(path, fmt::format("the Ogg page at byte {} is damaged or truncated", offset));
    // Later pages overwrite earlier ones, and pages of other streams are passed over. A granule of
    // -1 means that no packet ends on the page, so positions 0, 44100, -1 leave 44100.
    if (page->serial == first->serial && page->granule >= 0) frames = page->granule;
    offset = page->end;
  }
  if (frames < 0) Fail(path, "the Ogg stream holds no audio");
  // A Vorbis packet of at least one byte decodes to at most half its largest block, 4096 frames.
  constexpr std::int64_t MaxFramesPerByte = 4096;
  // The division rounds down, so the limit is slightly loose: a 1000-byte file passes with up to
  // 4,100,095 frames.
  if (frames / MaxFramesPerByte > static_cast<std::int64_t>(bytes.size())) {
    Fail(path, fmt::format("the Ogg stream claims {} frames, more than its {} bytes can hold", frames, bytes.size()));
  }
  return {frames, static_cast<int>(frequency)};
}

Bytes ReadFile(const std::string& path) {
  RegularFile::Result file = RegularFile::Read(path, AudioClip::MaxFileBytes);
  // Fail does not return, so the cases that call it cannot fall through to the next.
  switch (file.status) {
    case RegularFile::Status::Read:
      return Bytes(file.bytes.begin(), file.bytes.end());
    case RegularFile::Status::Missing:
      Fail(path, "no such file");
    case RegularFile::Status::NotRegular:
      Fail(path, "not a regular file (" + file.reason + ")");
    case RegularFile::Status::TooLarge:
      Fail(path, "too large (" + file.reason + ")");
    case RegularFile::Status::Unreadable:
      break;
  }
  Fail(path, "the file cannot be read (" + file.reason + ")");
}

}  // namespace

AudioClip AudioClip::Load(const std::string& path) {
  const Bytes bytes = ReadFile(path);
  Decoded decoded{};
  // RIFF also holds other kinds of file, hence the second tag at byte 8.
  if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) {
    decoded = DecodeWav(path, bytes);
  } else if (StartsWith(bytes, 0, "OggS")) {
    decoded = DecodeOggVorbis(path, bytes);
  } else {
    Fail(path, "not a WAV or Ogg Vorbis file");
  }
  // Compared in frames, in 64 bits: at 44100 Hz the limit is 158,760,000, and a clip of exactly
  // that length is accepted.
  if (decoded.frames > static_cast<std::int64_t>(MaxSeconds) * decoded.frequency) {
    Fail(path, fmt::format("{} frames at {} Hz is longer than the {} s a clip may last", decoded.frames,
                           decoded.frequency, MaxSeconds));
  }
  return AudioClip(std::filesystem::path(path).stem().string(), path, decoded.frames, decoded.frequency);
}

AudioClip::AudioClip(std::string name, std::string path, std::int64_t frames, int frequency)
    : _name(std::move(name)), _path(std::move(path)), _frames(frames), _frequency(frequency) {
  // Length divides by the rate, so zero is refused; zero frames are allowed and give a length of
  // 0. The message uses _name because name has been moved from.
  if (frames < 0 || frequency <= 0) {
    throw std::invalid_argument(
        fmt::format("audio clip \"{}\" needs frames >= 0 and a positive sample rate (got {} frames at {} Hz)", _name,
                    frames, frequency));
  }
}

}  // namespace Engine
