/*
 * Keeps integer and float settings in two maps and mirrors them to one JSON file. Opening a store
 * on a folder takes the folder's lock and loads the file: fitting values go to the maps, foreign
 * top-level keys are carried along, and bad content is copied aside before a save may replace it.
 * Setters change memory only; a save renders everything as text, skips it when it matches the text
 * handed over last, and otherwise passes it to a writer made on demand. Once a reason to stay in
 * memory is recorded, saves are refused. The Store functions forward to the KeyValueStore that
 * Service supplies.
 */
#include "engine/store/key_value_store.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/core/frame_events.h"
#include "engine/core/json_depth.h"
#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "engine/core/service.h"
#include "engine/store/atomic_file.h"
#include "engine/store/folder_lock.h"
#include "engine/store/store_writer.h"

namespace Engine {

// A folder that does not exist is not made here: Load finds no file, and the first save creates
// the folder and takes its lock.
KeyValueStore::KeyValueStore(std::filesystem::path dataDir) : _path(std::move(dataDir) / FileName) { Load(); }

KeyValueStore::KeyValueStore() = default;
KeyValueStore::~KeyValueStore() = default;
KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;

// A variable set to an empty string counts as unset; joined as it is, it would give the relative
// path "squadrun". The last resort depends on the directory the program was started in.
std::filesystem::path KeyValueStore::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "squadrun";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "squadrun";
  }
  return std::filesystem::current_path() / "squadrun-data";
}

namespace {

// Numbers are shown by value, so a message can say "ints.a is 3000000000"; strings and containers
// are named by kind only, which keeps a log line short however large they are.
std::string Described(const nlohmann::json& value) {
  if (value.is_object()) return "an object";
  if (value.is_array()) return "an array";
  if (value.is_string()) return "a string";
  if (value.is_boolean()) return "a boolean";
  if (value.is_null()) return "null";
  return value.dump();
}

}  // namespace

// The lock comes before the read because TakeFolder may record a reason to stay in memory, and
// that decides below whether anything in the folder may be changed. Settings are still read from a
// folder another program holds.
void KeyValueStore::Load() {
  TakeFolder();
  RegularFile::Result file = RegularFile::Read(_path, MaxFileBytes);
  if (file.status == RegularFile::Status::Missing) return;
  if (!file.Ok()) {
    KeepInMemory(fmt::format("could not be read at start ({})", file.reason));
    Log::Warningf("settings file {} cannot be read ({}); starting with defaults, and the file is left as it is",
                  _path.string(), file.reason);
    return;
  }
  nlohmann::json doc;
  std::string problem;
  try {
    doc = nlohmann::json::parse(file.bytes);
    if (!doc.is_object()) {
      problem = "the top level is not an object";
    } else if (JsonDepth(doc, MaxDepth) > MaxDepth) {
      // Keeping or writing back a deeper value would recurse past the stack.
      problem = fmt::format("it nests deeper than {} levels", MaxDepth);
    }
  } catch (const nlohmann::json::exception& e) {
    problem = e.what();
  }
  const bool mayWrite = _inMemoryOnly.empty();  // another program's folder is only read
  if (!problem.empty()) {
    const std::filesystem::path aside = mayWrite ? KeepAside(file.bytes) : std::filesystem::path();
    // The original is removed only once the copy exists, so the content is on disk under at least
    // one name throughout. The next start then finds no settings file rather than the same corrupt
    // one.
    if (!aside.empty()) {
      ::unlink(_path.c_str());
      Log::Warningf("settings file {} is corrupt ({}); starting with defaults, the bad file is kept as {}",
                    _path.string(), problem, aside.string());
    } else {
      // The file on disk is now the only copy of the bad content, so saving is switched off to
      // keep it from being replaced.
      if (mayWrite) KeepInMemory("is corrupt and could not be kept aside");
      Log::Warningf("settings file {} is corrupt ({}); starting with defaults, and the file is left as it is{}",
                    _path.string(), problem, mayWrite ? " (it could not be kept aside, so no save replaces it)" : "");
    }
    return;
  }
  std::vector<std::string> problems;
  for (auto& [key, value] : doc.items()) {
    std::vector<std::string> found;
    if (key == "ints") {
      found = ReadInts(value);
    } else if (key == "floats") {
      found = ReadFloats(value);
    } else {
      // Text starts from _unknown, so the next save writes this key back. Moving the value out is
      // fine because doc is not read after the loop.
      _unknown[key] = std::move(value);
      Log::Warningf("settings file {}: unknown key '{}' is kept as it is", _path.string(), key);
    }
    problems.insert(problems.end(), found.begin(), found.end());
  }
  if (problems.empty()) {
    // The rendered text is remembered, not the bytes read, so a save without changes compares
    // equal even if the file was formatted differently. On the paths with problems _written is
    // left alone, and the first save then replaces the bad values.
    _written = Text();
    return;
  }
  std::string list;
  for (const std::string& p : problems) list += (list.empty() ? "" : "; ") + p;
  // Unlike a file that cannot be parsed, this one stays in place after copying, since its good
  // values are in use; the next save replaces it.
  const std::filesystem::path aside = mayWrite ? KeepAside(file.bytes) : std::filesystem::path();
  if (!aside.empty()) {
    Log::Warningf("settings file {}: {}; those keys start from their defaults, and the file as it was is kept as {}",
                  _path.string(), list, aside.string());
    return;
  }
  if (mayWrite) KeepInMemory("holds values that could not be kept aside");
  Log::Warningf("settings file {}: {}; those keys start from their defaults, and the file is left as it is{}",
                _path.string(), list, mayWrite ? " (it could not be copied aside, so no save replaces it)" : "");
}

// False means only that another program holds the folder. A folder that is missing or cannot be
// locked gives neither a lock nor a refusal, which counts as true and leaves saving enabled.
bool KeyValueStore::TakeFolder() {
  const std::filesystem::path folder = _path.has_parent_path() ? _path.parent_path() : std::filesystem::path(".");
  FolderLock::Result taken = FolderLock::Take(folder);
  if (!taken.refusal.empty()) {
    KeepInMemory("is in a data folder another program holds");
    Log::Warningf("settings folder {}: {}; this run keeps its settings in memory and saves none", folder.string(),
                  taken.refusal);
    return false;
  }
  _folderLock = std::move(taken.lock);
  // When the lock is shared with another store of this program, a temporary file may belong to a
  // save that store is making, so the sweep runs only for the first holder.
  if (taken.first) RemoveStaleTempFiles();
  return true;
}

// Left by a program killed in the middle of a save. Only this program writes here while it
// holds the folder's lock, so every temporary file of the store is stale.
void KeyValueStore::RemoveStaleTempFiles() const {
  std::error_code ec;
  // A failure to open or advance ends the sweep quietly. A failed removal does not: increment
  // resets ec, and that file is simply left behind.
  for (std::filesystem::directory_iterator it(_path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    if (AtomicFile::IsTempFileOf(_path, it->path()) && it->is_regular_file(ec)) {
      std::filesystem::remove(it->path(), ec);
    }
  }
}

// The first reason wins, so a folder held by another program stays the reported cause even if its
// file is also unreadable. The text continues a sentence that begins with the file's path, so it
// must start with a verb.
void KeyValueStore::KeepInMemory(std::string reason) {
  if (_inMemoryOnly.empty()) _inMemoryOnly = std::move(reason);
}

std::vector<std::string> KeyValueStore::ReadInts(const nlohmann::json& section) {
  if (!section.is_object()) return {"'ints' is " + Described(section) + ", not an object of keys"};
  std::vector<std::string> problems;
  for (const auto& [key, value] : section.items()) {
    // The unsigned case is tested first because is_number_integer is also true for unsigned
    // values. Read as signed, 18446744073709551615 would become -1 and seem to fit. 2147483648 is
    // refused as one past the int range, and 5.0 because it is stored as a float.
    const bool fits = value.is_number_unsigned()  ? std::in_range<int>(value.get<std::uint64_t>())
                      : value.is_number_integer() ? std::in_range<int>(value.get<std::int64_t>())
                                                  : false;
    if (fits) {
      // Good keys are kept even when others in the section are bad; only the bad ones fall back to
      // their defaults.
      _ints[key] = value.get<int>();
    } else {
      problems.push_back(fmt::format("ints.{} is {}, not a 32-bit integer", key, Described(value)));
    }
  }
  return problems;
}

std::vector<std::string> KeyValueStore::ReadFloats(const nlohmann::json& section) {
  if (!section.is_object()) return {"'floats' is " + Described(section) + ", not an object of keys"};
  std::vector<std::string> problems;
  for (const auto& [key, value] : section.items()) {
    // The range is checked as a double before narrowing: 1e39 is a valid double but lies beyond
    // the largest float, about 3.4e38. Whole numbers such as 3 are accepted too.
    if (value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max()) {
      _floats[key] = value.get<float>();
    } else {
      problems.push_back(fmt::format("floats.{} is {}, not a finite float", key, Described(value)));
    }
  }
  return problems;
}

// Tries the names ending in .corrupt, .corrupt.1 and so on up to .corrupt.999, and returns the one
// that holds the bytes. An empty path means that each name was taken by different content or that
// a copy could not be written; callers then must not replace the original.
std::filesystem::path KeyValueStore::KeepAside(const std::string& bytes) const {
  for (int n = 0; n < 1000; ++n) {
    std::filesystem::path aside = _path;
    aside += n == 0 ? std::string(".corrupt") : fmt::format(".corrupt.{}", n);
    const std::string error = AtomicFile::WriteNew(aside, bytes);
    if (error.empty()) return aside;
    // errno comes from WriteNew, so nothing may run in between that could change it. Only a taken
    // name is worth another try; a full disk would fail for the next name as well.
    if (errno != EEXIST) break;
    // Kept already (a file with a bad key met again at the next start): one copy is enough.
    const RegularFile::Result kept = RegularFile::Read(aside, MaxFileBytes);
    if (kept.Ok() && kept.bytes == bytes) return aside;
  }
  return {};
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = _ints.find(key);
  return it == _ints.end() ? defaultValue : it->second;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = _floats.find(key);
  return it == _floats.end() ? defaultValue : it->second;
}

// Lets a caller tell a key that was never set from one that holds the default value, which GetInt
// cannot.
std::optional<int> KeyValueStore::FindInt(const std::string& key) const {
  auto it = _ints.find(key);
  return it == _ints.end() ? std::nullopt : std::optional<int>(it->second);
}

std::optional<float> KeyValueStore::FindFloat(const std::string& key) const {
  auto it = _floats.find(key);
  return it == _floats.end() ? std::nullopt : std::optional<float>(it->second);
}

// Ints and floats live in separate maps, so setting an int leaves a float of the same name in
// place, and GetFloat does not see the int.
void KeyValueStore::SetInt(const std::string& key, int value) { _ints[key] = value; }
void KeyValueStore::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    // A file cannot hold it, and one that did would be refused at the next start.
    Log::Warningf("setting '{}' keeps its value: {} is not a finite number", key, value);
    return;
  }
  _floats[key] = value;
}
bool KeyValueStore::HasKey(const std::string& key) const { return _ints.count(key) || _floats.count(key); }

// One name can exist in both maps, so both are cleared; otherwise HasKey could still find it.
void KeyValueStore::DeleteKey(const std::string& key) {
  _ints.erase(key);
  _floats.erase(key);
}

// _unknown is left alone, so foreign top-level keys are still written by the next save.
void KeyValueStore::DeleteAll() {
  _ints.clear();
  _floats.clear();
}

// The JSON library sorts object keys, so equal settings give equal text, which the comparison in
// SaveInBackground depends on. The two sections are set after the foreign keys are copied and are
// present even when empty.
std::string KeyValueStore::Text() const {
  nlohmann::json doc = _unknown;
  doc["ints"] = _ints;
  doc["floats"] = _floats;
  // Keys that are not UTF-8 are written with replacement characters rather than refused.
  std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // Indented for people who read it, unless that passes what a start reads (many keys of
  // other builds, read from a compact file).
  if (text.size() <= MaxFileBytes) return text;
  return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Flush runs only if the save was accepted, so a refused save returns false without waiting.
bool KeyValueStore::SaveAndWait() { return SaveInBackground() && Flush(); }

// True means that the text was handed to the writer or that there was nothing to write, not that
// it is on disk. Flush gives the outcome of the writing.
bool KeyValueStore::SaveInBackground() {
  if (_path.empty()) return true;  // an in-memory store (tests) has nowhere to go
  // The lock is also absent when the folder cannot be locked, so in that case it is tried again at
  // each save.
  if (_inMemoryOnly.empty() && !_folderLock) {
    // The folder did not exist at start: it is made and taken now.
    std::error_code ec;
    if (_path.has_parent_path()) std::filesystem::create_directories(_path.parent_path(), ec);
    TakeFolder();
  }
  // Tested after TakeFolder, which may just have found the folder held by another program.
  if (!_inMemoryOnly.empty()) {
    // exchange returns the old flag, so a game that saves often logs the refusal once. The size
    // check below shares the flag, so only the first of the two kinds of refusal is logged.
    if (!std::exchange(_refusalReported, true)) {
      Log::Errorf("settings not saved: {} {}, and is not replaced; they are kept in memory for this run",
                  _path.string(), _inMemoryOnly);
    }
    return false;
  }
  if (!_writer) _writer = std::make_unique<StoreWriter>(_path);
  // A game that saves at every goal what it saved before gives the disk nothing to do; after
  // a failed write the same values are written again.
  std::string text = Text();
  if (text == _written && !_writer->LastFailed()) return true;
  if (text.size() > MaxFileBytes) {
    // A start would refuse the file and run on defaults.
    if (!std::exchange(_refusalReported, true)) {
      Log::Errorf("settings not saved to {}: they take {} bytes, more than the {} a start reads", _path.string(),
                  text.size(), MaxFileBytes);
    }
    return false;
  }
  // Copied before text is moved away. It is recorded before the outcome is known, which is why the
  // comparison above also asks LastFailed.
  _written = text;
  _writer->Write(std::move(text));
  FrameEvents::Note(FrameEvent::Save);
  return true;
}

// Without a writer no save has been handed over, so there is nothing to wait for and the answer is
// true.
bool KeyValueStore::Flush() { return !_writer || _writer->Flush(); }

int Store::GetInt(const std::string& key, int defaultValue) {
  return Service<KeyValueStore>::Get().GetInt(key, defaultValue);
}
float Store::GetFloat(const std::string& key, float defaultValue) {
  return Service<KeyValueStore>::Get().GetFloat(key, defaultValue);
}
std::optional<int> Store::FindInt(const std::string& key) { return Service<KeyValueStore>::Get().FindInt(key); }
std::optional<float> Store::FindFloat(const std::string& key) { return Service<KeyValueStore>::Get().FindFloat(key); }
void Store::SetInt(const std::string& key, int value) { Service<KeyValueStore>::Get().SetInt(key, value); }
void Store::SetFloat(const std::string& key, float value) { Service<KeyValueStore>::Get().SetFloat(key, value); }
bool Store::HasKey(const std::string& key) { return Service<KeyValueStore>::Get().HasKey(key); }
void Store::DeleteKey(const std::string& key) { Service<KeyValueStore>::Get().DeleteKey(key); }
bool Store::SaveInBackground() { return Service<KeyValueStore>::Get().SaveInBackground(); }

}  // namespace Engine
