#include "engine/video/video_decoder.h"

#include "engine/core/log.h"

namespace Engine {

VideoDecoder::~VideoDecoder() {
  _queue->Close();
  if (!_thread.joinable()) return;
  // The thread owns what it uses (the queue is shared): left behind, it ends by itself.
  if (_queue->WaitForFinish(StopWait)) {
    _thread.join();
  } else {
    Log::Warningf("video {}: its decoding does not stop (a read of the file does not return); it is left to end",
                  _path);
    _thread.detach();
  }
}

}  // namespace Engine
