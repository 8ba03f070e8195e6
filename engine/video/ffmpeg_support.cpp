/*
 * Turns FFmpeg's log off once per process, whichever thread asks first, and its error codes into
 * text.
 */
#include "engine/video/ffmpeg_support.h"

#include <mutex>

namespace Engine::Ffmpeg {

void QuietLog() {
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
}

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace Engine::Ffmpeg
