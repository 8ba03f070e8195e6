/*
 * Stops decoding: the queue closes first, so that the join ends.
 */
#include "engine/video/video_decoder.h"

namespace Engine {

VideoDecoder::~VideoDecoder() {
  _queue->Close();
  if (_thread.joinable()) _thread.join();
}

}  // namespace Engine
