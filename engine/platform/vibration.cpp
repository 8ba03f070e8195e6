/*
 * Sends pulses to a device put in place by a ScopedDevice, or else to the browser; elsewhere
 * nothing happens. Both public calls look up the same static pointer first.
 */
#include "engine/platform/vibration.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Engine {

#ifdef __EMSCRIPTEN__
// Loose comparisons: the C preprocessor and clang-format split JavaScript's "!==" apart.
EM_JS(int, squadrun_can_vibrate, (),
      { return typeof navigator != "undefined" && typeof navigator.vibrate == "function" ? 1 : 0; });
EM_JS(void, squadrun_vibrate, (int milliseconds), {
  try {
    // An exception from the browser is dropped, so a failed pulse does not disturb the caller.
    navigator.vibrate(milliseconds);
  } catch (e) {
  }
});
#endif

const Vibration::Device*& Vibration::Override() {
  static const Device* device = nullptr;
  return device;
}

bool Vibration::IsAvailable() {
  // A device without an IsAvailable function counts as having no motor.
  if (const Device* device = Override()) return device->IsAvailable && device->IsAvailable();
#ifdef __EMSCRIPTEN__
  return squadrun_can_vibrate() != 0;
#else
  return false;
#endif
}

void Vibration::Vibrate(int milliseconds) {
  if (milliseconds <= 0 || !IsAvailable()) return;
  if (const Device* device = Override()) {
    if (device->Vibrate) device->Vibrate(milliseconds);
    return;
  }
#ifdef __EMSCRIPTEN__
  squadrun_vibrate(milliseconds);
#endif
}

Vibration::ScopedDevice::ScopedDevice(Device device) : _previous(Override()), _device(std::move(device)) {
  Override() = &_device;
}

// Nested scopes must end in reverse order, or the pointer is left on a destroyed device.
Vibration::ScopedDevice::~ScopedDevice() { Override() = _previous; }

}  // namespace Engine
