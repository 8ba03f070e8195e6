#include "base/csv/csv_parser.h"

#include <bit>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/csv/field_buffer.h"
#include "base/csv/utf8_decoder.h"

namespace Pavobase::Parsers::Csv {
namespace {

constexpr int End = -1;
constexpr std::uint8_t Comma = ',';
constexpr std::uint8_t Quote = '"';

constexpr std::uint64_t Ones = 0x0101010101010101ull;
constexpr std::uint64_t HighBits = 0x8080808080808080ull;

std::uint64_t LoadWord(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    word = __builtin_bswap64(word);
  }
  return word;
}

// High bit of every byte of the word equal to the given byte; exact up to the first match,
// which is all the scan uses.
constexpr std::uint64_t MatchBytes(std::uint64_t word, std::uint8_t byte) {
  const std::uint64_t x = word ^ (Ones * byte);
  return (x - Ones) & ~x & HighBits;
}

// Reads one text. Every line end (LF, CRLF, lone CR) reaches the row and field steps as LF.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes)
      : _bytes(bytes), _buffer(CsvParser::InitialBufferSize, CsvParser::ExpandingBufferSize) {}

  bool AtEnd() const { return _position >= _bytes.size(); }

  void SkipBom() {
    for (const std::uint8_t mark : CsvParser::Utf8Bom) {
      if (AtEnd() || _bytes[_position] != mark) {
        _position = 0;
        return;
      }
      ++_position;
    }
  }

  // All rows to the end; each row reserves room for as many fields as the one before.
  std::vector<CsvRow> ReadRows(std::size_t expectedFields) {
    std::vector<CsvRow> rows;
    while (!AtEnd()) {
      rows.push_back(ReadToLineEnd(expectedFields));
      expectedFields = rows.back().size();
    }
    return rows;
  }

  // One row; a line end or zero byte at its start gives a row without fields.
  CsvRow ReadToLineEnd(std::size_t expectedFields) {
    CsvRow row;
    int a = ReadByte();
    if (a <= 0 || a == CsvParser::LF) {
      return row;
    }
    row.reserve(expectedFields);
    for (;;) {
      if (a == Quote) {
        ReadQuotedChunk(row);
      } else {
        StepBack();
        ReadChunk(row);
      }
      // Whatever ends the field is consumed; only a comma keeps the row going.
      if (ReadByte() != Comma) {
        return row;
      }
      a = ReadByte();
      if (a <= 0 || a == CsvParser::LF) {
        row.emplace_back();
        return row;
      }
    }
  }

 private:
  // The next byte, LF for any line end, End past the input (the position stays).
  int ReadByte() {
    if (AtEnd()) {
      return End;
    }
    const std::uint8_t byte = _bytes[_position++];
    if (byte != CsvParser::CR) {
      return byte;
    }
    if (!AtEnd() && _bytes[_position] == CsvParser::LF) {
      ++_position;
    }
    return CsvParser::LF;
  }

  // Valid only right after ReadByte returned a byte: a CRLF then reads again as LF from its LF,
  // a lone CR as LF from the CR.
  void StepBack() { --_position; }

  // Moves to the first of the stop bytes or to the end, eight bytes at a time; tells whether
  // it passed a byte of a multi-byte character.
  template <std::uint8_t... Stops>
  bool ScanTo() {
    std::uint64_t high = 0;
    while (_position + 8 <= _bytes.size()) {
      const std::uint64_t word = LoadWord(_bytes.data() + _position);
      const std::uint64_t stops = (MatchBytes(word, Stops) | ...);
      if (stops != 0) {
        const int passed = std::countr_zero(stops) / 8;
        high |= word & ((std::uint64_t{1} << (8 * passed)) - 1);
        _position += passed;
        return (high & HighBits) != 0;
      }
      high |= word;
      _position += 8;
    }
    for (; !AtEnd(); ++_position) {
      const std::uint8_t byte = _bytes[_position];
      if (((byte == Stops) || ...)) {
        break;
      }
      high |= byte;
    }
    return (high & HighBits) != 0;
  }

  // ASCII and well-formed UTF-8 go in as they are; anything else is repaired.
  static void AppendText(CsvRow& row, std::span<const std::uint8_t> bytes, bool ascii) {
    if (ascii || IsWellFormedUtf8(bytes)) {
      row.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    } else {
      row.push_back(DecodeUtf8(bytes));
    }
  }

  // Unquoted field, left before the byte that ends it. A quote empties the field and is taken.
  void ReadChunk(CsvRow& row) {
    const std::size_t start = _position;
    const bool high = ScanTo<Comma, CsvParser::LF, CsvParser::CR, Quote, 0>();
    if (!AtEnd() && _bytes[_position] == Quote) {
      ++_position;
      row.emplace_back();
      return;
    }
    AppendText(row, _bytes.subspan(start, _position - start), !high);
  }

  // Quoted field, after its opening quote, up to and with its closing quote and a zero byte
  // right after that quote. A zero byte inside is text, and a field the input ends inside
  // keeps what it read: neither loses bytes.
  // Fields without a doubled quote or CR come straight from the input, others via the buffer.
  void ReadQuotedChunk(CsvRow& row) {
    _buffer.Clear();
    bool high = false;
    for (;;) {
      const std::size_t start = _position;
      high |= ScanTo<Quote, CsvParser::CR>();
      const std::span<const std::uint8_t> run = _bytes.subspan(start, _position - start);
      if (!AtEnd() && _bytes[_position] == CsvParser::CR) {
        _buffer.Append(run);
        _buffer.Push(static_cast<std::uint8_t>(ReadByte()));
        continue;
      }
      if (_position + 1 < _bytes.size() && _bytes[_position + 1] == Quote) {
        _buffer.Append(run);
        _buffer.Push(Quote);
        _position += 2;
        continue;
      }
      if (!AtEnd()) {
        ++_position;
      }
      // The closing quote's step takes a zero byte after it too, so the row goes on.
      if (!AtEnd() && _bytes[_position] == 0) {
        ++_position;
      }
      if (_buffer.Empty()) {
        AppendText(row, run, !high);
      } else {
        _buffer.Append(run);
        AppendText(row, _buffer.Bytes(), !high);
      }
      return;
    }
  }

  std::span<const std::uint8_t> _bytes;
  std::size_t _position = 0;
  FieldBuffer _buffer;
};

}  // namespace

CsvTable CsvParser::Parse(std::span<const std::uint8_t> csv, bool hasHeader) {
  Reader reader(csv);
  reader.SkipBom();
  if (!hasHeader) {
    return CsvTable(reader.ReadRows(0));
  }
  if (reader.AtEnd()) {
    return CsvTable(std::nullopt, {});
  }
  CsvRow header = reader.ReadToLineEnd(0);
  std::vector<CsvRow> rows = reader.ReadRows(header.size());
  return CsvTable(std::move(header), std::move(rows));
}

CsvTable CsvParser::Parse(std::string_view csv, bool hasHeader) {
  return Parse(std::span(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()), hasHeader);
}

}  // namespace Pavobase::Parsers::Csv
