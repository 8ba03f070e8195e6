#include "engine/store/key_value_store.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/service.h"
#include "engine/store/atomic_file.h"

namespace Engine {

KeyValueStore::KeyValueStore(std::filesystem::path dataDir) : _path(std::move(dataDir) / FileName) { Load(); }

std::filesystem::path KeyValueStore::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "squadrun";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "squadrun";
  }
  return std::filesystem::current_path() / "squadrun-data";
}

void KeyValueStore::Load() {
  std::ifstream in(_path, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::string problem;
  try {
    const auto doc = nlohmann::json::parse(text.str());
    if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    if (doc.contains("ints")) {
      for (const auto& [key, value] : doc.at("ints").items()) {
        if (!value.is_number_integer()) throw std::runtime_error("ints." + key + " is not an integer");
        ints[key] = value.get<int>();
      }
    }
    if (doc.contains("floats")) {
      for (const auto& [key, value] : doc.at("floats").items()) {
        if (!value.is_number()) throw std::runtime_error("floats." + key + " is not a number");
        floats[key] = value.get<float>();
      }
    }
    _ints = std::move(ints);
    _floats = std::move(floats);
    return;
  } catch (const std::exception& e) {
    problem = e.what();
  }
  std::filesystem::path aside = _path;
  aside += ".corrupt";
  std::error_code ec;
  std::filesystem::rename(_path, aside, ec);
  Log::Warningf("settings file {} is corrupt ({}); starting with defaults, the bad file is kept as {}", _path.string(),
                problem, ec ? std::string("(could not be moved: ") + ec.message() + ")" : aside.string());
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = _ints.find(key);
  return it == _ints.end() ? defaultValue : it->second;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = _floats.find(key);
  return it == _floats.end() ? defaultValue : it->second;
}

void KeyValueStore::SetInt(const std::string& key, int value) { _ints[key] = value; }
void KeyValueStore::SetFloat(const std::string& key, float value) { _floats[key] = value; }
bool KeyValueStore::HasKey(const std::string& key) const { return _ints.count(key) || _floats.count(key); }

void KeyValueStore::DeleteKey(const std::string& key) {
  _ints.erase(key);
  _floats.erase(key);
}

void KeyValueStore::DeleteAll() {
  _ints.clear();
  _floats.clear();
}

bool KeyValueStore::Save() const {
  if (_path.empty()) return true;  // an in-memory store (tests) has nowhere to go
  nlohmann::json doc = {{"ints", _ints}, {"floats", _floats}};
  const std::string error = AtomicFile::Write(_path, doc.dump(2) + "\n");
  if (!error.empty()) Log::Errorf("settings not saved: {}", error);
  return error.empty();
}

int Store::GetInt(const std::string& key, int defaultValue) {
  return Service<KeyValueStore>::Get().GetInt(key, defaultValue);
}
float Store::GetFloat(const std::string& key, float defaultValue) {
  return Service<KeyValueStore>::Get().GetFloat(key, defaultValue);
}
void Store::SetInt(const std::string& key, int value) { Service<KeyValueStore>::Get().SetInt(key, value); }
void Store::SetFloat(const std::string& key, float value) { Service<KeyValueStore>::Get().SetFloat(key, value); }
bool Store::HasKey(const std::string& key) { return Service<KeyValueStore>::Get().HasKey(key); }
void Store::DeleteKey(const std::string& key) { Service<KeyValueStore>::Get().DeleteKey(key); }
bool Store::Save() { return Service<KeyValueStore>::Get().Save(); }

}  // namespace Engine
