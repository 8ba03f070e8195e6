// SDL2_ttf, loaded by name at run time and started once per process: the build links SDL2
// itself only, and a machine without the library still runs, with labels left empty.
#pragma once

#include <SDL2/SDL_ttf.h>

namespace Engine {

struct TtfLibrary {
  decltype(&TTF_OpenFont) OpenFont = nullptr;
  decltype(&TTF_CloseFont) CloseFont = nullptr;
  decltype(&TTF_FontAscent) FontAscent = nullptr;
  decltype(&TTF_FontDescent) FontDescent = nullptr;
  decltype(&TTF_FontLineSkip) FontLineSkip = nullptr;
  decltype(&TTF_GlyphMetrics32) GlyphMetrics32 = nullptr;
  decltype(&TTF_GetFontKerningSizeGlyphs32) KerningSizeGlyphs32 = nullptr;
  decltype(&TTF_RenderGlyph32_Blended) RenderGlyph32Blended = nullptr;

  // The library, or none when it cannot be loaded (the reason is logged once).
  static const TtfLibrary* Get();
};

}  // namespace Engine
