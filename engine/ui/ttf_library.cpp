#include "engine/ui/ttf_library.h"

#include <optional>
#include <string>

#include <SDL2/SDL_loadso.h>

#include "engine/core/log.h"

namespace Engine {
namespace {

std::optional<TtfLibrary> Load() {
  void* handle = nullptr;
  for (const char* name : {"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"}) {
    if ((handle = SDL_LoadObject(name)) != nullptr) break;
  }
  if (handle == nullptr) {
    Log::Errorf("text: SDL2_ttf cannot be loaded ({}); labels stay empty", SDL_GetError());
    return std::nullopt;
  }
  TtfLibrary lib;
  std::string missing;
  auto bind = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_LoadFunction(handle, name));
    if (function == nullptr) missing += std::string(missing.empty() ? "" : ", ") + name;
  };
  decltype(&TTF_Init) init = nullptr;
  bind(init, "TTF_Init");
  bind(lib.OpenFont, "TTF_OpenFont");
  bind(lib.CloseFont, "TTF_CloseFont");
  bind(lib.FontAscent, "TTF_FontAscent");
  bind(lib.FontDescent, "TTF_FontDescent");
  bind(lib.FontLineSkip, "TTF_FontLineSkip");
  bind(lib.GlyphMetrics32, "TTF_GlyphMetrics32");
  bind(lib.KerningSizeGlyphs32, "TTF_GetFontKerningSizeGlyphs32");
  bind(lib.RenderGlyph32Blended, "TTF_RenderGlyph32_Blended");
  if (!missing.empty()) {
    Log::Errorf("text: SDL2_ttf lacks {} (version 2.0.18 or later is needed); labels stay empty", missing);
    return std::nullopt;
  }
  if (init() != 0) {
    Log::Errorf("text: SDL2_ttf does not start ({}); labels stay empty", SDL_GetError());
    return std::nullopt;
  }
  return lib;
}

}  // namespace

const TtfLibrary* TtfLibrary::Get() {
  // Loaded once and kept for the process: fonts of any runtime may use it.
  static const std::optional<TtfLibrary> library = Load();
  return library ? &*library : nullptr;
}

}  // namespace Engine
