// The persistent key-value store: integers and floats by key, kept in one JSON file and
// written only when saved (atomically, by a StoreWriter off the caller's thread). A missing file gives defaults.
// Nothing a file held is lost: an unparsable file (or one nested deeper than MaxDepth) is
// moved aside to "<file>.corrupt" (".corrupt.1", ... when that is taken) and replaced by
// defaults; a value that cannot be used drops that key alone, with a warning, and the file
// as it was is copied aside the same way; keys this build does not know are written back as
// they were. A file that cannot be read (no permission, not a regular file, over
// MaxFileBytes), a bad file whose copy cannot be made, and a data folder another program
// holds (FolderLock) are left alone: the settings live in memory and are never saved. No
// save writes what a start would refuse to read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

class FolderLock;
class StoreWriter;

class KeyValueStore {
 public:
  static constexpr const char* FileName = "settings.json";
  static constexpr std::uintmax_t MaxFileBytes = 1u << 20;
  // Levels of arrays and objects a file may nest, the top level included.
  static constexpr int MaxDepth = 256;

  KeyValueStore();
  // Loads the store file of a data folder.
  explicit KeyValueStore(std::filesystem::path dataDir);
  // Waits for the writes handed over (Flush).
  ~KeyValueStore();
  KeyValueStore(KeyValueStore&&) noexcept;
  KeyValueStore& operator=(KeyValueStore&&) noexcept;

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  // The integer (float) the key holds, or none: a key may hold the other kind.
  std::optional<int> FindInt(const std::string& key) const;
  std::optional<float> FindFloat(const std::string& key) const;
  void SetInt(const std::string& key, int value);
  // A value that is not finite is refused (with a warning) and the key keeps its value.
  void SetFloat(const std::string& key, float value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the file and waits for it; false (and an error on the log, once) if it could not
  // be written, or if the store keeps its settings in memory only. Values the file already holds (as loaded or
  // last saved) are not written again.
  [[nodiscard]] bool SaveAndWait();
  // Hands the values to the writer and returns at once, for saves inside a frame; false (and
  // an error on the log, once) when the store keeps its settings in memory only, or when
  // they would make a file larger than a start reads. A failed write is logged by the
  // writer, and the next save tries again.
  [[nodiscard]] bool SaveInBackground();
  // Waits for the saves handed over; false when the last write failed.
  [[nodiscard]] bool Flush();
  const std::filesystem::path& Path() const { return _path; }
  // Every value held, by key (what a recording of a run keeps of how it began).
  const std::map<std::string, int>& Ints() const { return _ints; }
  const std::map<std::string, float>& Floats() const { return _floats; }

  // The user's data folder: $XDG_DATA_HOME/squadrun, else ~/.local/share/squadrun.
  static std::filesystem::path DefaultDataDir();

 private:
  void Load();
  // Takes the data folder's lock if the folder exists and it is not held yet; false when
  // another program holds it (the store then keeps its settings in memory).
  bool TakeFolder();
  void RemoveStaleTempFiles() const;
  // Saves are refused from now on, for this reason; the warning says so.
  void KeepInMemory(std::string reason);
  // The file's contents for the values held now: indented when that fits the reader's
  // limit, else compact (which may still not fit).
  std::string Text() const;
  // Reads one section into the map; returns the problems found ("ints.a is ...").
  std::vector<std::string> ReadInts(const nlohmann::json& section);
  std::vector<std::string> ReadFloats(const nlohmann::json& section);
  // Puts the bytes under the first free "<file>.corrupt[.N]", or finds the copy that holds
  // them already; returns that path, or "".
  std::filesystem::path KeepAside(const std::string& bytes) const;

  std::filesystem::path _path;
  std::map<std::string, int> _ints;
  std::map<std::string, float> _floats;
  nlohmann::json _unknown = nlohmann::json::object();  // top-level keys of other builds
  std::string _inMemoryOnly;                           // why no save may replace the file
  bool _refusalReported = false;                       // the refused save has been logged
  std::string _written;                                // Text() the file holds or is being given
  std::shared_ptr<FolderLock> _folderLock;             // taken at load, or at the first save
  std::unique_ptr<StoreWriter> _writer;                // made at the first save
};

// The current runtime's store, for game code.
class Store {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::optional<int> FindInt(const std::string& key);
  static std::optional<float> FindFloat(const std::string& key);
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  // KeyValueStore::SaveInBackground: a frame never waits for the disk.
  [[nodiscard]] static bool SaveInBackground();
};

}  // namespace Engine
