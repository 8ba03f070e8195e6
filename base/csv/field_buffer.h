// Growable byte buffer that collects one field's bytes while the CSV reader scans it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Pavobase::Parsers::Csv {

class FieldBuffer {
 public:
  // Starts with room for initialSize bytes; each growth adds at least minimumGrowth bytes and
  // at least half the current capacity, so a long field costs amortised constant time per byte.
  FieldBuffer(std::size_t initialSize, std::size_t minimumGrowth);

  void Clear() { _bytes.clear(); }
  bool Empty() const { return _bytes.empty(); }
  void Append(std::span<const std::uint8_t> bytes);
  void Push(std::uint8_t byte);
  std::span<const std::uint8_t> Bytes() const { return _bytes; }
  std::size_t Capacity() const { return _bytes.capacity(); }

 private:
  void MakeRoomFor(std::size_t extra);

  std::vector<std::uint8_t> _bytes;
  std::size_t _minimumGrowth;
};

}  // namespace Pavobase::Parsers::Csv
