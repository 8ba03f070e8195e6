#include "base/csv/utf8_decoder.h"

#include <array>

namespace Pavobase::Parsers::Csv {
namespace {

constexpr char Replacement[] = "\xEF\xBF\xBD";

// What a lead byte asks of the bytes after it: how many continuation bytes follow, and the
// range the first of them must lie in (narrower after E0, ED, F0 and F4, which is what rules
// out overlong forms, surrogates and values above U+10FFFF). No continuations: not a lead.
struct Lead {
  std::uint8_t continuations;
  std::uint8_t low;
  std::uint8_t high;
};

constexpr std::array<Lead, 256> Leads = [] {
  std::array<Lead, 256> leads{};
  for (int byte = 0; byte < 256; ++byte) {
    const std::uint8_t continuations = byte >= 0xC2 && byte <= 0xDF   ? 1
                                       : byte >= 0xE0 && byte <= 0xEF ? 2
                                       : byte >= 0xF0 && byte <= 0xF4 ? 3
                                                                      : 0;
    leads[byte] = Lead{continuations, 0x80, 0xBF};
  }
  leads[0xE0].low = 0xA0;
  leads[0xED].high = 0x9F;
  leads[0xF0].low = 0x90;
  leads[0xF4].high = 0x8F;
  return leads;
}();

// Length of the well-formed multi-byte sequence at index, or 0.
inline std::size_t WellFormedLength(const std::uint8_t* bytes, std::size_t size, std::size_t index) {
  const Lead lead = Leads[bytes[index]];
  if (lead.continuations == 0 || size - index <= lead.continuations) {
    return 0;
  }
  const std::uint8_t first = bytes[index + 1];
  if (first < lead.low || first > lead.high) {
    return 0;
  }
  for (std::size_t k = 2; k <= lead.continuations; ++k) {
    if ((bytes[index + k] & 0xC0) != 0x80) {
      return 0;
    }
  }
  return lead.continuations + 1;
}

// Length of the ill-formed part at index that one U+FFFD replaces: the lead byte and as many
// of its expected continuation bytes as are present and in range, or a single stray byte.
std::size_t IllFormedLength(const std::uint8_t* bytes, std::size_t size, std::size_t index) {
  Lead lead = Leads[bytes[index]];
  std::size_t length = 1;
  for (; length <= lead.continuations && index + length < size; ++length) {
    const std::uint8_t next = bytes[index + length];
    if (next < lead.low || next > lead.high) {
      break;
    }
    lead.low = 0x80;
    lead.high = 0xBF;
  }
  return length;
}

// Index of the first ill-formed part, or the size. Fields are short, so ASCII is passed a byte
// at a time rather than a word at a time.
std::size_t WellFormedPrefix(const std::uint8_t* bytes, std::size_t size, std::size_t index) {
  while (index < size) {
    if (bytes[index] < 0x80) {
      ++index;
      continue;
    }
    const std::size_t length = WellFormedLength(bytes, size, index);
    if (length == 0) {
      break;
    }
    index += length;
  }
  return index;
}

}  // namespace

bool IsWellFormedUtf8(std::span<const std::uint8_t> bytes) {
  return WellFormedPrefix(bytes.data(), bytes.size(), 0) == bytes.size();
}

std::string DecodeUtf8(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* data = bytes.data();
  const std::size_t size = bytes.size();
  const char* text = reinterpret_cast<const char*>(data);
  std::size_t index = WellFormedPrefix(data, size, 0);
  if (index == size) {
    return std::string(text, size);
  }
  std::string decoded;
  decoded.reserve(size + 16);
  decoded.append(text, index);
  while (index < size) {
    decoded.append(Replacement);
    index += IllFormedLength(data, size, index);
    const std::size_t next = WellFormedPrefix(data, size, index);
    decoded.append(text + index, next - index);
    index = next;
  }
  return decoded;
}

}  // namespace Pavobase::Parsers::Csv
