// The click every interface press of the shell makes, as a sound effect.
#pragma once

namespace App::Shell {

void PlayUiClick();

}  // namespace App::Shell
