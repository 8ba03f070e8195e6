// SDL2_ttf, started once per process. Text goes through this table of its functions, so that
// a library that will not start leaves labels empty (reported once) instead of failing later.
#pragma once

#include <SDL2/SDL_ttf.h>

namespace Engine {

struct TtfLibrary {
  decltype(&TTF_OpenFontRW) OpenFontRW = nullptr;
  decltype(&TTF_CloseFont) CloseFont = nullptr;
  decltype(&TTF_FontAscent) FontAscent = nullptr;
  decltype(&TTF_FontDescent) FontDescent = nullptr;
  decltype(&TTF_FontLineSkip) FontLineSkip = nullptr;
  decltype(&TTF_GlyphMetrics32) GlyphMetrics32 = nullptr;
  decltype(&TTF_GetFontKerningSizeGlyphs32) KerningSizeGlyphs32 = nullptr;
  decltype(&TTF_RenderGlyph32_Blended) RenderGlyph32Blended = nullptr;

  // The library, or none when it does not start (the reason is logged once).
  static const TtfLibrary* Get();
};

}  // namespace Engine
