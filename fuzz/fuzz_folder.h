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
// Lets the fuzzer make inputs of up to `bytes` (the size the target's loader reads), for a
// target's LLVMFuzzerInitialize: libFuzzer otherwise stops at the largest seed or 4 KB, and
// a fault that needs a longer file is never met. A -max_len on the command line still wins.
void SetMaxInputLength(int* argc, char*** argv, std::size_t bytes);

}  // namespace Fuzz
