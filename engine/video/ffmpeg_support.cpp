/*
 * Opens the FFmpeg libraries with dlopen, looks up the listed functions and keeps the resulting
 * table for the process. Load does this under a mutex and remembers the outcome, failure included;
 * Av then hands out the table without locking. The log and error helpers call through Av, so they
 * need a successful Load first.
 */
#include "engine/video/ffmpeg_support.h"

#include <dlfcn.h>

#include <mutex>
#include <optional>

#include <fmt/format.h>

extern "C" {
#include <libavutil/macros.h>
}

#include "engine/video/video_decoder.h"

namespace Engine::Ffmpeg {
namespace {

// The names the headers were built against: a library of another major version has another
// interface.
struct Names {
  const char* avutil = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
  const char* swresample = "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR);
  const char* swscale = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);
  const char* avcodec = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
  const char* avformat = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
};

// The mutex guards the other fields while they are loaded or changed. `tried` with an empty
// `error` means that `library` is complete.
struct State {
  std::mutex mutex;
  bool tried = false;
  Library library;
  std::string error;
  std::string testFolder;
};

State& Shared() {
  static State state;
  return state;
}

// Fills `library` from the libraries in `folder` (empty: the loader's own search), or says
// what is missing. Libraries opened before a failure stay open: they are not used.
std::optional<std::string> Open(const std::string& folder, Library& library) {
  const Names names;
  struct Handles {
    void* avutil = nullptr;
    void* swresample = nullptr;
    void* swscale = nullptr;
    void* avcodec = nullptr;
    void* avformat = nullptr;
  } handles;
  // RTLD_NOW makes unresolved symbols fail here and not in the middle of a decode. dlerror is read
  // at once because a later dl call may replace its text.
  const auto open = [&](void*& handle, const char* name) -> std::optional<std::string> {
    const std::string path = folder.empty() ? std::string(name) : folder + "/" + name;
    handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return std::string(::dlerror());
    return std::nullopt;
  };
// The library's name in the function list picks the field in both `handles` and `names`, so the
// three must agree. A failure returns from Open itself and may leave `library` partly filled.
#define SQUADRUN_FFMPEG_OPEN(library) \
  if (auto e = open(handles.library, names.library)) return std::move(*e);
  // Dependencies come before the libraries that need them: avutil first, avformat last.
  SQUADRUN_FFMPEG_OPEN(avutil)
  SQUADRUN_FFMPEG_OPEN(swresample)
  SQUADRUN_FFMPEG_OPEN(swscale)
  SQUADRUN_FFMPEG_OPEN(avcodec)
  SQUADRUN_FFMPEG_OPEN(avformat)
#undef SQUADRUN_FFMPEG_OPEN
#define SQUADRUN_FFMPEG_FIND(library_, name)                                                 \
  library.name = reinterpret_cast<decltype(library.name)>(::dlsym(handles.library_, #name)); \
  if (library.name == nullptr) return fmt::format("{} has no {}", names.library_, #name);
  SQUADRUN_FFMPEG_FUNCTIONS(SQUADRUN_FFMPEG_FIND)
#undef SQUADRUN_FFMPEG_FIND
  return std::nullopt;
}

}  // namespace

const Library* Load(std::string& error) {
  State& state = Shared();
  const std::lock_guard lock(state.mutex);
  // A test folder is opened anew on each call, past the remembered result. The separate table
  // keeps a failed attempt from touching the shared state; a success replaces it and also serves
  // later calls without a folder.
  if (!state.testFolder.empty()) {
    static Library tested;
    if (auto e = Open(state.testFolder, tested)) {
      error = fmt::format("{}: {}", VideoDecoder::UnavailableMessage, *e);
      return nullptr;
    }
    state.tried = true;
    state.library = tested;
    state.error.clear();
    return &state.library;
  }
  // One attempt only: after a failure later calls get the stored error, without another search.
  if (!state.tried) {
    state.tried = true;
    if (auto e = Open({}, state.library)) state.error = fmt::format("{}: {}", VideoDecoder::UnavailableMessage, *e);
  }
  if (!state.error.empty()) {
    error = state.error;
    return nullptr;
  }
  return &state.library;
}

// Before a successful Load the function pointers may be null, and calling one would crash.
const Library& Av() { return Shared().library; }

void QuietLog() {
  static std::once_flag quiet;
  std::call_once(quiet, [] { Av().av_log_set_level(AV_LOG_QUIET); });
}

// The buffer starts zeroed, so the text is terminated whatever av_strerror writes.
std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  Av().av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace Engine::Ffmpeg

namespace Engine {

// Only stores the folder; the next Load acts on it. Tables already handed out are not reloaded
// here.
void VideoDecoder::SetLibraryFolderForTesting(std::string folder) {
  Ffmpeg::State& state = Ffmpeg::Shared();
  const std::lock_guard lock(state.mutex);
  state.testFolder = std::move(folder);
}

}  // namespace Engine
