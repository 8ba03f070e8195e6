// FFmpeg's console log, silenced once per process: the decoder and the clip writer report
// their errors themselves, naming the file, and FFmpeg's own lines would only repeat them.
#pragma once

namespace Engine {

void QuietFfmpegLog();

}  // namespace Engine
