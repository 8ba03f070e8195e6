/*
 * Both ways of adding bytes first reserve room through one shared growth rule, so the insertion
 * that follows does not reallocate.
 */
#include "base/csv/field_buffer.h"

#include <algorithm>

namespace Pavobase::Parsers::Csv {

FieldBuffer::FieldBuffer(std::size_t initialSize, std::size_t minimumGrowth) : _minimumGrowth(minimumGrowth) {
  _bytes.reserve(initialSize);
}

void FieldBuffer::Append(std::span<const std::uint8_t> bytes) {
  MakeRoomFor(bytes.size());
  _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
}

void FieldBuffer::Push(std::uint8_t byte) {
  MakeRoomFor(1);
  _bytes.push_back(byte);
}

void FieldBuffer::MakeRoomFor(std::size_t extra) {
  const std::size_t needed = _bytes.size() + extra;
  const std::size_t capacity = _bytes.capacity();
  if (needed <= capacity) {
    return;
  }
  // A fixed step would copy the field once per step: quadratic in its length.
  const std::size_t step = std::max(_minimumGrowth, capacity / 2);
  // The needed size wins when one append exceeds the step: with 1 byte held at capacity 384,
  // appending 5000 reserves 5001, not 576.
  _bytes.reserve(std::max(needed, capacity + step));
}

}  // namespace Pavobase::Parsers::Csv
