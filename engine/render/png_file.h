// Pictures saved as PNG files the way every file of the program is written: encoded in
// memory, then put in place by the atomic writer, so a full disk or a bad path leaves the
// old file whole and is reported rather than leaving a truncated picture behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

class PngFile {
 public:
  // Writes width x height RGBA pixels, top row first. Returns "" on success, else what went
  // wrong, naming the file.
  static std::string Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width,
                           int height);
};

}  // namespace Engine
