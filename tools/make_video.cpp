// Writes the kit gallery's demo clip with FFmpeg's encoders (through the engine's clip writer):
// coloured lanes with moving bands under one colour per second, and a tone that steps up
// each second. Usage: make_video <output file> [width height seconds]
// (the game's copy is assets/Videos/KitDemo.mp4, made with the defaults: 360 640 4).
#include <cstdio>
#include <exception>
#include <string>

#include "engine/video/video_clip_writer.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 5) {
    std::fprintf(stderr, "usage: %s <output file> [width height seconds]\n", argv[0]);
    return 2;
  }
  Engine::VideoClipSettings settings;
  settings.Seconds = 4.0;
  try {
    if (argc == 5) {
      settings.Width = std::stoi(argv[2]);
      settings.Height = std::stoi(argv[3]);
      settings.Seconds = std::stod(argv[4]);
    }
    Engine::VideoClipWriter::Write(argv[1], settings);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_video: %s\n", e.what());
    return 1;
  }
  std::printf("wrote %s (%dx%d, %d fps, %.1f s)\n", argv[1], settings.Width, settings.Height, settings.FrameRate,
              settings.Seconds);
  return 0;
}
