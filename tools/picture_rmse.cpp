// Root-mean-square difference of two pictures of the same size over their red, green and
// blue values (0 to 255), as a percentage of full scale, and how many pixels differ at all:
// how far a renderer change moved a benchmark's picture (SQUADRUN_BENCH_PICTURES).
// Usage: picture_rmse A.png B.png [--limit PERCENT]; exits with 1 above the limit.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace {

SDL_Surface* LoadRgb(const char* path) {
  SDL_Surface* loaded = IMG_Load(path);
  if (loaded == nullptr) {
    std::fprintf(stderr, "picture_rmse: %s: %s\n", path, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--limit")) {
    std::fprintf(stderr, "usage: picture_rmse A.png B.png [--limit PERCENT]\n");
    return 2;
  }
  SDL_Surface* a = LoadRgb(argv[1]);
  SDL_Surface* b = LoadRgb(argv[2]);
  if (a == nullptr || b == nullptr) return 2;
  if (a->w != b->w || a->h != b->h) {
    std::fprintf(stderr, "picture_rmse: %s is %dx%d, %s is %dx%d\n", argv[1], a->w, a->h, argv[2], b->w, b->h);
    return 2;
  }
  double squares = 0.0;
  long differing = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* ra = static_cast<const unsigned char*>(a->pixels) + static_cast<long>(y) * a->pitch;
    const auto* rb = static_cast<const unsigned char*>(b->pixels) + static_cast<long>(y) * b->pitch;
    for (int x = 0; x < a->w; ++x) {
      bool differs = false;
      for (int c = 0; c < 3; ++c) {
        const int d = ra[x * 4 + c] - rb[x * 4 + c];
        squares += static_cast<double>(d) * d;
        differs |= d != 0;
      }
      differing += differs;
    }
  }
  const long pixels = static_cast<long>(a->w) * a->h;
  const double rmse = std::sqrt(squares / (3.0 * static_cast<double>(pixels))) / 255.0 * 100.0;
  std::printf("%s: RMSE %.3f %% of full scale, %ld of %ld pixels differ\n", argv[2], rmse, differing, pixels);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
  return argc == 5 && rmse > std::strtod(argv[4], nullptr) ? 1 : 0;
}
