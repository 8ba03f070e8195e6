/*
 * Converts input recordings to line-based text and back, refusing whatever does not fit the
 * format. Parse takes the text line by line through four stages (first line, header, frames, end),
 * and a LineReader hands out each line's fields in order while checking them. Whatever is wrong
 * surfaces as a RecordingError, which carries the line number when a particular line is at fault.
 * The writing functions and the reading ones mirror each other, so a change to field order, limits
 * or number form has to be made on both sides.
 */
#include "engine/input/input_recording.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/regular_file.h"

namespace Engine {

namespace {

// Sets Escape's bit and all bits below it: if that bit were 8, (8 << 1) - 1 = 15. This relies on
// Escape being the highest key; a key placed above it would be dropped on writing and refused on
// reading.
constexpr std::uint32_t AllKeys = (KeyBit(Key::Escape) << 1) - 1;

// Shortest text that reads back as the same float.
std::string Number(float value) {
  // 0.1f already reads back from "0.1" at six digits. Nine significant digits are enough for every
  // finite float, so the last form needs no check.
  for (int digits = 6; digits < 9; ++digits) {
    std::string text = fmt::format("{:.{}g}", value, digits);
    if (std::strtof(text.c_str(), nullptr) == value) return text;
  }
  return fmt::format("{:.9g}", value);
}

bool IsToken(std::string_view text) {
  if (text.empty() || text.size() > InputRecording::MaxNameBytes) return false;
  for (char c : text) {
    // This range is printable ASCII without the space, which would split a name into two fields.
    // Bytes beyond ASCII fail one of the two tests whether char is signed or not.
    if (c < '!' || c > '~') return false;
  }
  return true;
}

// One line split at single spaces; the reader's position for messages.
class LineReader {
 public:
  LineReader(const std::string& name, std::size_t number, std::string_view line)
      : _name(name), _number(number), _line(line) {
    std::size_t at = 0;
    // Running up to and including the line's size keeps a trailing space visible as an empty last
    // word. Likewise "a  b" gives "a", "" and "b", so Word can refuse the doubled space instead of
    // silently skipping it.
    while (at <= line.size()) {
      const std::size_t space = line.find(' ', at);
      const std::size_t end = space == std::string_view::npos ? line.size() : space;
      // The words are views into the caller's text, which has to outlive the reader.
      _words.push_back(line.substr(at, end - at));
      at = end + 1;
      if (space == std::string_view::npos) break;
    }
  }

  [[noreturn]] void Fail(std::string_view field, std::string_view problem) const {
    throw RecordingError(fmt::format("{} line {}: {}: {}", _name, _number, field, problem));
  }
  [[noreturn]] void FailLine(std::string_view problem) const {
    throw RecordingError(fmt::format("{} line {}: {}", _name, _number, problem));
  }

  std::size_t Size() const { return _words.size(); }
  bool AtEnd() const { return _next >= _words.size(); }
  // At the end of the line this is an empty view, so a test for an optional field simply fails
  // instead of throwing.
  std::string_view Peek() const { return AtEnd() ? std::string_view() : _words[_next]; }

  // Takes the next field and moves on; the field name serves only the error message. The result is
  // never empty, which Integer relies on when it looks at the first character.
  std::string_view Word(std::string_view field) {
    if (AtEnd()) Fail(field, "missing");
    const std::string_view word = _words[_next++];
    if (word.empty()) Fail(field, "empty (one space between fields, none at the end)");
    return word;
  }

  float Float(std::string_view field, float min, float max) {
    const std::string text(Word(field));
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    // strtof alone would also take leading white space, hexadecimal, "inf" and "nan"; the
    // character list rules these out. Comparing the end pointer then catches leftovers such as
    // "1-2", where parsing stops after the 1.
    const bool plain = text.find_first_not_of("0123456789+-.eE") == std::string::npos;
    if (!plain || end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) {
      Fail(field, fmt::format("\"{}\" is not a finite number", Log::Printable(text)));
    }
    if (value < min || value > max) Fail(field, fmt::format("{} is not within {} and {}", text, min, max));
    return value;
  }

  std::int64_t Integer(std::string_view field, std::int64_t min, std::int64_t max) {
    const std::string text(Word(field));
    const bool digits =
        text.find_first_not_of("0123456789") == std::string::npos ||
        (text[0] == '-' && text.size() > 1 && text.find_first_not_of("0123456789", 1) == std::string::npos);
    // Nineteen digits can still exceed 64 bits. strtoll then returns its largest value, which the
    // range check below refuses as long as max is smaller.
    if (!digits || text.size() > 19) Fail(field, fmt::format("\"{}\" is not a whole number", Log::Printable(text)));
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value < min || value > max) Fail(field, fmt::format("{} is not within {} and {}", text, min, max));
    return value;
  }

  std::string Token(std::string_view field) {
    const std::string_view word = Word(field);
    if (!IsToken(word)) {
      Fail(field, fmt::format("\"{}\" is not a name of 1 to {} printable characters", Log::Printable(word),
                              InputRecording::MaxNameBytes));
    }
    return std::string(word);
  }

  // The rest of the line as it is, after one space.
  std::string Rest() {
    std::string rest;
    // Empty words are appended too, so doubled spaces inside the text survive. This is the one
    // reader that does not go through Word, because the end state is free text.
    for (; !AtEnd(); ++_next) rest.append(rest.empty() ? "" : " ").append(_words[_next]);
    return rest;
  }

  // Call this after the last known field; without it, surplus words would be ignored.
  void End() const {
    if (!AtEnd()) Fail(fmt::format("\"{}\"", Log::Printable(_words[_next])), "not a field of this line");
  }

 private:
  const std::string& _name;
  std::size_t _number;
  std::string_view _line;
  std::vector<std::string_view> _words;
  std::size_t _next = 0;
};

Vec2 Point(LineReader& line, std::string_view what, float limit) {
  const float x = line.Float(fmt::format("{} x", what), -limit, limit);
  const float y = line.Float(fmt::format("{} y", what), -limit, limit);
  return {x, y};
}

Vec2 ScreenSize(LineReader& line) {
  const float w = line.Float("screen width", 1.0f, InputRecording::MaxScreenSide);
  const float h = line.Float("screen height", 1.0f, InputRecording::MaxScreenSide);
  return {w, h};
}

RecordedFrame ReadFrame(LineReader& line, std::int64_t previous) {
  RecordedFrame frame;
  frame.Frame = line.Integer("frame", 1, InputRecording::MaxFrames);
  // Strictly ascending numbers are what replay depends on: it waits for the exact frame of its
  // next entry, so a repeated or lower number would never match and would hold up everything
  // behind it. The first line passes with previous at 0.
  if (frame.Frame <= previous) line.Fail("frame", fmt::format("{} does not follow frame {}", frame.Frame, previous));
  const std::string_view state = line.Word("pointer");
  if (state != "up" && state != "down") {
    line.Fail("pointer", fmt::format("\"{}\" is neither up nor down", Log::Printable(state)));
  }
  frame.Sample.pressed = state == "down";
  frame.Sample.position = Point(line, "position", InputRecording::MaxCoordinate);
  // Optional fields, each once, in this order.
  if (line.Peek() == "tap") {
    line.Word("tap");
    // Matches FrameLine, which writes a tap only for a pointer that is up.
    if (frame.Sample.pressed) line.Fail("tap", "a tap ends up, not down");
    frame.Sample.tapped = true;
  }
  if (line.Peek() == "from") {
    line.Word("from");
    frame.Sample.pressedAt = Point(line, "from", InputRecording::MaxCoordinate);
  }
  if (line.Peek() == "keys") {
    line.Word("keys");
    // Zero is refused because the writer leaves the field out when no key went down. The upper
    // limit refuses bits of unknown keys and keeps the cast from losing anything.
    frame.Sample.keysDown = static_cast<std::uint32_t>(line.Integer("keys", 1, AllKeys));
  }
  if (line.Peek() == "wheel") {
    line.Word("wheel");
    frame.Sample.wheel = line.Float("wheel", -InputRecording::MaxWheel, InputRecording::MaxWheel);
    if (frame.Sample.wheel == 0.0f) line.Fail("wheel", "a turn of 0 is no turn; leave the field out");
  }
  if (line.Peek() == "screen") {
    line.Word("screen");
    frame.Screen = ScreenSize(line);
  }
  // The optional fields are tested once each in a fixed order, so one that is repeated or out of
  // place, such as keys after wheel, is still unread here and gets refused.
  line.End();
  return frame;
}

}  // namespace

bool RecordedFrame::operator==(const RecordedFrame& o) const {
  // For both optionals, presence is compared before the value, so the other side is dereferenced
  // only when both hold one.
  return Frame == o.Frame && Sample.pressed == o.Sample.pressed && Sample.position == o.Sample.position &&
         Sample.tapped == o.Sample.tapped && Sample.keysDown == o.Sample.keysDown &&
         Sample.pressedAt.has_value() == o.Sample.pressedAt.has_value() &&
         (!Sample.pressedAt || *Sample.pressedAt == *o.Sample.pressedAt) && Sample.wheel == o.Sample.wheel &&
         Screen.has_value() == o.Screen.has_value() && (!Screen || *Screen == *o.Screen);
}

bool InputRecording::operator==(const InputRecording& o) const {
  // Settings and frames are compared in order: the same settings listed differently make unequal
  // recordings.
  return Seed == o.Seed && Screen == o.Screen && Scene == o.Scene && Stage == o.Stage && Ints == o.Ints &&
         Floats == o.Floats && Frames == o.Frames && EndFrame == o.EndFrame && EndState == o.EndState;
}

std::string InputRecording::HeaderText() const {
  // Parse takes the header lines in any order but needs all four of seed, screen, scene and stage
  // before "frames", which is why they are written even at their defaults.
  std::string text = fmt::format("squadrun recording {}\nseed {}\nscreen {} {}\nscene {}\nstage {}\n", Version, Seed,
                                 Number(Screen.x), Number(Screen.y), Scene, Stage);
  for (const auto& [key, value] : Ints) text += fmt::format("int {} {}\n", key, value);
  for (const auto& [key, value] : Floats) text += fmt::format("float {} {}\n", key, Number(value));
  return text + "frames\n";
}

// Fields follow the order ReadFrame expects, and optional ones appear only when they say
// something. A tap on frame 12 at (3.5, 4) becomes "12 up 3.5 4 tap".
std::string InputRecording::FrameLine(const RecordedFrame& f) {
  const PointerSample& s = f.Sample;
  std::string line =
      fmt::format("{} {} {} {}", f.Frame, s.pressed ? "down" : "up", Number(s.position.x), Number(s.position.y));
  if (s.tapped && !s.pressed) line += " tap";
  if (s.pressedAt) line += fmt::format(" from {} {}", Number(s.pressedAt->x), Number(s.pressedAt->y));
  // Masking first means that a sample with only unknown bits writes no keys field, rather than a 0
  // the reader would refuse.
  if ((s.keysDown & AllKeys) != 0) line += fmt::format(" keys {}", s.keysDown & AllKeys);
  if (s.wheel != 0.0f) line += fmt::format(" wheel {}", Number(s.wheel));
  if (f.Screen) line += fmt::format(" screen {} {}", Number(f.Screen->x), Number(f.Screen->y));
  return line + "\n";
}

std::string InputRecording::Text() const {
  std::string text = HeaderText();
  for (const RecordedFrame& frame : Frames) text += FrameLine(frame);
  // A recording that was cut stays without an end line, so reading the text back leaves EndFrame
  // unset again.
  if (EndFrame) text += fmt::format("end {} state {}\n", *EndFrame, EndState);
  return text;
}

InputRecording InputRecording::Parse(std::string_view text, const std::string& name) {
  if (text.size() > MaxFileBytes) {
    throw RecordingError(
        fmt::format("{}: {} bytes, more than the {} a recording may have", name, text.size(), MaxFileBytes));
  }
  InputRecording r;
  enum class Part { Magic, Header, Frames, Ended } part = Part::Magic;
  bool seed = false, screen = false, scene = false, stage = false;
  std::int64_t lastFrame = 0;
  std::size_t number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t newline = text.find('\n', at);
    ++number;
    if (newline == std::string_view::npos) {
      // Refuses a cut last line, as half a number can look whole: "12 up 3.5 40" cut by one
      // character would put the pointer at 4. A file that stops right after a line break is
      // accepted.
      LineReader(name, number, {}).FailLine("the file does not end with a line break (it was cut short)");
    }
    const std::string_view content = text.substr(at, newline - at);
    at = newline + 1;
    LineReader line(name, number, content);
    if (content.empty()) line.FailLine("an empty line");
    // The length is given explicitly because the literal starts with a zero byte; without it the
    // set would be empty and nothing would be found.
    if (content.find_first_of(std::string_view("\0\r\t", 3)) != std::string_view::npos) {
      line.FailLine("a control character (fields are separated by single spaces, lines end with a line feed)");
    }
    if (part == Part::Magic) {
      if (line.Word("format") != "squadrun" || line.Word("format") != "recording") {
        line.FailLine("not a Squad Run recording: the first line is \"squadrun recording 1\"");
      }
      // Peek lets a missing version get the same message as a wrong one.
      const std::string_view version = line.Peek();
      if (version != "1") {
        line.Fail("version", fmt::format("\"{}\" is not a version this build reads (it reads {})",
                                         Log::Printable(version), Version));
      }
      line.Word("version");
      line.End();
      part = Part::Header;
      continue;
    }
    if (part == Part::Ended) line.FailLine("a line after the end line");
    if (part == Part::Frames) {
      if (line.Peek() == "end") {
        line.Word("end");
        // The end may equal the last recorded frame but not precede it. With a last line at 40 and
        // an end at 100, replay runs 60 more idle frames.
        r.EndFrame = line.Integer("end frame", lastFrame, MaxFrames);
        if (line.Word("state") != "state") line.Fail("state", "the end line is \"end FRAMES state ...\"");
        r.EndState = line.Rest();
        if (r.EndState.empty()) line.Fail("state", "missing");
        part = Part::Ended;
        continue;
      }
      RecordedFrame frame = ReadFrame(line, lastFrame);
      lastFrame = frame.Frame;
      r.Frames.push_back(frame);
      continue;
    }
    const std::string key(line.Word("record"));
    // Each of the four required lines has a flag that refuses a second one and later tells the
    // "frames" line whether the header is complete.
    auto once = [&](bool& seen) {
      if (seen) line.Fail(key, "given twice");
      seen = true;
    };
    if (key == "seed") {
      once(seed);
      r.Seed = static_cast<std::uint32_t>(line.Integer("seed", 0, UINT32_MAX));
    } else if (key == "screen") {
      once(screen);
      r.Screen = ScreenSize(line);
    } else if (key == "scene") {
      once(scene);
      r.Scene = line.Token("scene");
    } else if (key == "stage") {
      once(stage);
      r.Stage = static_cast<int>(line.Integer("stage", 0, 1000));
    } else if (key == "int" || key == "float") {
      const std::string setting = line.Token(key + " key");
      auto taken = [&](const auto& list) {
        for (const auto& entry : list) {
          if (entry.first == setting) return true;
        }
        return false;
      };
      // Ints and floats share one set of keys, so "int speed 3" followed by "float speed 1" is
      // refused.
      if (taken(r.Ints) || taken(r.Floats)) line.Fail(key + " key", fmt::format("\"{}\" is given twice", setting));
      if (key == "int") {
        r.Ints.emplace_back(setting, static_cast<int>(line.Integer("int value", INT32_MIN, INT32_MAX)));
      } else {
        r.Floats.emplace_back(setting, line.Float("float value", -3.4e38f, 3.4e38f));
      }
    } else if (key == "frames") {
      // Names the first line found missing, in the order HeaderText writes them.
      if (!seed || !screen || !scene || !stage) {
        line.FailLine(fmt::format("the frames begin before the {} line", !seed     ? "seed"
                                                                         : !screen ? "screen"
                                                                         : !scene  ? "scene"
                                                                                   : "stage"));
      }
      part = Part::Frames;
    } else {
      line.Fail("record",
                fmt::format("\"{}\" is none of seed, screen, scene, stage, int, float, frames", Log::Printable(key)));
    }
    // Reached by header lines only, as the other stages continue earlier; it refuses surplus
    // words, including any after "frames".
    line.End();
  }
  // Only a text without a single line ends here, since the first line either moves on to the
  // header or throws. Ending among the frames is no error: that is a run which stopped before its
  // end line.
  if (part == Part::Magic) throw RecordingError(fmt::format("{}: empty, not a Squad Run recording", name));
  if (part == Part::Header) throw RecordingError(fmt::format("{}: the header has no \"frames\" line", name));
  return r;
}

InputRecording InputRecording::Read(const std::filesystem::path& path) {
  const RegularFile::Result file = RegularFile::Read(path, MaxFileBytes);
  if (!file.Ok()) {
    throw RecordingError(fmt::format("cannot read the recording {}: {}", path.string(),
                                     file.status == RegularFile::Status::Missing ? "no such file" : file.reason));
  }
  // The result holds its own strings, so it stays valid when the file's bytes go away on return.
  // The path serves as the name in error messages.
  return Parse(file.bytes, path.string());
}

}  // namespace Engine
