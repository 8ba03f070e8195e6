// The persistent key-value store: integers and floats by key, kept in one JSON file and
// written only by an explicit Save (atomically). A missing file gives defaults; a corrupt one
// is moved aside to "<file>.corrupt", reported once, and replaced by defaults.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace Engine {

class KeyValueStore {
 public:
  static constexpr const char* FileName = "settings.json";

  KeyValueStore() = default;
  // Loads the store file of a data folder.
  explicit KeyValueStore(std::filesystem::path dataDir);

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the file; false (and an error on the log) if it could not be written.
  bool Save() const;
  const std::filesystem::path& Path() const { return _path; }

  // The user's data folder: $XDG_DATA_HOME/squadrun, else ~/.local/share/squadrun.
  static std::filesystem::path DefaultDataDir();

 private:
  void Load();
  std::filesystem::path _path;
  std::map<std::string, int> _ints;
  std::map<std::string, float> _floats;
};

// The current runtime's store, for game code.
class Store {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static bool Save();
};

}  // namespace Engine
