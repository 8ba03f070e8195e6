// One loadable sound, known by its id; it holds a playable source of some type, or none.
#pragma once

#include <any>
#include <memory>
#include <string>

namespace Pavobase::Sounds {

class ISoundEntity {
 public:
  virtual ~ISoundEntity() = default;

  virtual const std::string& Id() const = 0;

  // The entity's source when it holds a T; null otherwise (also when its load found nothing).
  template <typename T>
  std::shared_ptr<const T> GetSource() const {
    const std::any source = Source();
    const auto* typed = std::any_cast<std::shared_ptr<const T>>(&source);
    return typed ? *typed : nullptr;
  }

 protected:
  // The source as a std::shared_ptr<const T> in an any; empty when there is none.
  virtual std::any Source() const = 0;
};

}  // namespace Pavobase::Sounds
