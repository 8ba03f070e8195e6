// The device's vibration motor, where the platform offers one: a browser with the vibration
// call (navigator.vibrate). The desktop has none. Tests put a recording device in place.
#pragma once

#include <functional>
#include <utility>

namespace Engine {

class Vibration {
 public:
  // What vibrates: whether there is a motor, and a pulse of so many milliseconds.
  struct Device {
    std::function<bool()> IsAvailable;
    std::function<void(int milliseconds)> Vibrate;
  };

  static bool IsAvailable();
  // A pulse; nothing where there is no motor.
  static void Vibrate(int milliseconds);

  // Puts a device in place of the platform's while it lives (tests).
  class ScopedDevice {
   public:
    explicit ScopedDevice(Device device);
    ~ScopedDevice();
    ScopedDevice(const ScopedDevice&) = delete;
    ScopedDevice& operator=(const ScopedDevice&) = delete;

   private:
    const Device* _previous;
    Device _device;
  };

 private:
  static const Device*& Override();
};

}  // namespace Engine
