/*
 * Owns the installed back end and decides when it is opened, replaced and told the time. Callers
 * reach it through Backend(), which opens a deferred device and then passes on the frame's time,
 * so a sound is started against a current clock. Each installation raises the epoch and forgets
 * the last synced time. Clip loading is separate: it picks a file, decodes it through the resource
 * cache and turns failures into AssetErrors that name the file.
 */
#include "engine/audio/audio_system.h"

#include <string>

#include <fmt/format.h>

#include "engine/audio/audio_backend_factory.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/asset_error.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/service.h"
#include "engine/core/time.h"

namespace Engine {

namespace {

// Stands in until the device opens; nothing reaches it, since Backend() opens the device first.
std::unique_ptr<AudioBackend> Placeholder() {
  auto backend = std::make_unique<NullAudioBackend>();
  std::string unused;
  backend->Open(unused);
  return backend;
}

}  // namespace

// The initializer of _backend reads _deviceLater, so that member must stay declared before it.
// Headless wins over deviceLater.
AudioSystem::AudioSystem(const TimeState& clock, bool headless, bool deviceLater)
    : _clock(clock),
      _deviceLater(deviceLater && !headless),
      _backend(_deviceLater ? Placeholder() : CreateAudioBackend(headless)) {}

AudioSystem& AudioSystem::Current() { return Service<AudioSystem>::Get(); }

AudioBackend& AudioSystem::Backend() {
  OpenDevice();
  SyncClock();
  return *_backend;
}

void AudioSystem::OpenDevice() {
  if (!_deviceLater) return;
  _deviceLater = false;
  _backend = CreateAudioBackend(false);
  ++_epoch;
  // LateFrame may already have given this frame's time to the placeholder; the reset makes
  // SyncClock give it to the new back end as well.
  _syncedTime = -1.0;
  SyncClock();
}

bool AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) {
    Log::Error("audio: cannot install a null back end; keeping the current one");
    return false;
  }
  // The new back end is opened before the old one is let go, so a failure leaves the old one, its
  // voices and the epoch untouched.
  std::string error;
  if (!backend->Open(error)) {
    Log::Errorf("audio: cannot install the {} back end ({}); keeping the {} one", backend->Name(), error,
                _backend->Name());
    return false;
  }
  _backend = std::move(backend);
  // Otherwise the next Backend() call would put the device in place of the back end just
  // installed.
  _deviceLater = false;
  ++_epoch;
  _syncedTime = -1.0;
  SyncClock();
  return true;
}

void AudioSystem::LateFrame() { SyncClock(); }

void AudioSystem::SyncClock() {
  const double now = _clock.unscaledNow;
  if (now == _syncedTime) return;
  _syncedTime = now;
  _backend->Update(now);
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(std::string_view resourcePath) {
  Resources& assets = Service<Resources>::Get();
  return assets.Load<const AudioClip>(resourcePath, [&](Resources&) {
    const std::string wav = std::string(resourcePath) + ".wav";
    const std::string ogg = std::string(resourcePath) + ".ogg";
    const std::string* file = assets.Exists(wav) ? &wav : assets.Exists(ogg) ? &ogg : nullptr;
    if (!file) throw AssetError(fmt::format("{} (or .ogg): audio clip not found", assets.DisplayName(wav)));
    try {
      return std::make_shared<const AudioClip>(AudioClip::Load(assets.FileOf(*file).string()));
    } catch (const std::exception& e) {
      throw AssetError(fmt::format("{}: {}", assets.DisplayName(*file), e.what()));
    }
  });
}

std::shared_ptr<const AudioClip> FieldCodec<std::shared_ptr<const AudioClip>>::Decode(const nlohmann::json& value,
                                                                                      FieldReader& reader) {
  if (value.is_null()) return nullptr;
  if (!value.is_string()) reader.Fail("expected a sound path, got " + JsonTypeName(value));
  try {
    return AudioSystem::LoadClip(value.get<std::string>());
  } catch (const AssetError& e) {
    // Passing the message on through the reader puts the field in front of it, as in "field
    // '_clip' assets/Sounds/nope.wav (or .ogg): audio clip not found".
    reader.Fail(e.what());
  }
}

}  // namespace Engine
