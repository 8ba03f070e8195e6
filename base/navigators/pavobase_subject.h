// The observer pattern of the foundation library: a subject notifies its observers in the
// order they subscribed. Observers are not owned; the same one may be listed twice.
// A notice walks a copy of the list, so an observer may subscribe or unsubscribe (itself or
// another) from inside one: the change applies from the next notice on.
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
    const std::vector<IPavobaseObserver<T>*> observers = _observers;
    for (IPavobaseObserver<T>* observer : observers) observer->Notify(message);
  }

 private:
  std::vector<IPavobaseObserver<T>*> _observers;
};

}  // namespace Pavobase::Events
