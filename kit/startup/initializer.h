// The UI kit's start-up hook: it only reports on the debug log that the kit is in place.
#pragma once

namespace Pavobox {

class Initializer {
 public:
  static void InitializeApplication();
};

}  // namespace Pavobox
