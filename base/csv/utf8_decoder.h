// Turns raw bytes into valid UTF-8 text for the CSV reader.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Pavobase::Parsers::Csv {

// Copies the bytes, replacing each maximal ill-formed subsequence (stray continuation bytes,
// overlong forms, surrogates, values above U+10FFFF, sequences cut short) by U+FFFD.
std::string DecodeUtf8(std::span<const std::uint8_t> bytes);

// True when DecodeUtf8 would return the bytes unchanged.
bool IsWellFormedUtf8(std::span<const std::uint8_t> bytes);

}  // namespace Pavobase::Parsers::Csv
