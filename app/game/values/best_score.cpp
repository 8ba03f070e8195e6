/*
 * Reads, raises and formats the best score through the persistent store.
 */
#include "app/game/values/best_score.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "kit/numbers/number_format.h"

namespace App::GameScene {

// A negative stored value counts as 0.
int BestScore::Get() { return std::max(0, Engine::Store::GetInt(Key, 0)); }

bool BestScore::Record(int score) {
  // Equal scores, and 0 on an empty store, are no record.
  if (score <= Get()) return false;
  Engine::Store::SetInt(Key, score);
  // A failed save still returns true: the store already holds the new score.
  if (!Engine::Store::SaveInBackground())
    Engine::Log::Warning("settings: the best score holds until the game closes; it was not saved");
  return true;
}

std::string BestScore::Line(int best) {
  return "BEST " + Pavobox::UserInterfaces::NumberFormat::Format(static_cast<std::int64_t>(best), "N0");
}

}  // namespace App::GameScene
