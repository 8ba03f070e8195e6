// A folder of its own for a fuzz target's files, removed at exit: the loaders under test
// read real files, as the game does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Fuzz {

// The process's folder, created on first use.
const std::filesystem::path& Folder();
// Writes the bytes to a file of that folder and returns its path.
std::filesystem::path WriteFile(std::string_view name, const std::uint8_t* data, std::size_t size);
// Quiets the engine's log: a loader's warnings on every input would drown the fuzzer's own.
void SilenceLog();

}  // namespace Fuzz
