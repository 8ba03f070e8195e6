// The observer pattern of the foundation library: a subject notifies its observers in the
// order they subscribed. Observers are not owned; the same one may be listed twice.
// Subscribing or unsubscribing from inside a notification is not supported.
#pragma once

#include <algorithm>
#include <vector>

namespace Pavobase::Events {

template <typename T>
class IPavobaseObserver {
 public:
  virtual ~IPavobaseObserver() = default;
  virtual void Notify(const T& eventData) = 0;
};

template <typename T>
class PavobaseSubject {
 public:
  void Subscribe(IPavobaseObserver<T>& observer) { _observers.push_back(&observer); }
  // Removes the first occurrence, if any.
  void Unsubscribe(IPavobaseObserver<T>& observer) {
    auto it = std::find(_observers.begin(), _observers.end(), &observer);
    if (it != _observers.end()) _observers.erase(it);
  }
  void Notify(const T& message) {
    for (IPavobaseObserver<T>* observer : _observers) observer->Notify(message);
  }

 private:
  std::vector<IPavobaseObserver<T>*> _observers;
};

}  // namespace Pavobase::Events
