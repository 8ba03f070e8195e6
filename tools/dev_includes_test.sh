#!/usr/bin/env bash
# `./dev includes` on small trees: each case plants includes and expects the check to pass,
# or to fail naming the offending file.
#   dev_includes_test.sh DEV CASE
set -euo pipefail
dev=$1 case=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
plant() { mkdir -p "$tree/$(dirname "$1")"; printf '#include "%s"\n' "${@:2}" >"$tree/$1"; }
for layer in math engine base kit app; do mkdir -p "$tree/$layer"; done
plant math/vec.h "math/vec.h"
plant engine/core/node.h "math/vec.h"
plant kit/fader/fader.cpp "engine/core/node.h" "base/sounds/sound.h"

expect_pass() { "$dev" includes "$tree" >/dev/null || { echo "FAIL: $case: the check refused a sound tree" >&2; exit 1; }; }
expect_fail() { # words the message must hold
  local out
  if out=$("$dev" includes "$tree" 2>&1); then echo "FAIL: $case: the check passed; expected it to name $1" >&2; exit 1; fi
  grep -qF "$1" <<<"$out" || { echo "FAIL: $case: the message does not name $1:" >&2; echo "$out" >&2; exit 1; }
}

case $case in
  ASoundTreePasses) expect_pass ;;
  EngineIncludingKitFails) plant engine/render/gl_renderer.cpp "engine/core/node.h" "kit/fader/fader.h"
    expect_fail "engine/render/gl_renderer.cpp:2 includes \"kit/...\"" ;;
  BaseIncludingAppFails) plant base/csv/csv_parser.h "app/game/values/context.h"
    expect_fail "base/csv/csv_parser.h:1 includes \"app/...\"" ;;
  KitIncludingBenchFails) plant kit/gauge/gauge.cpp "bench/render_fixtures/demo_scene.h"
    expect_fail "kit/gauge/gauge.cpp:1 includes \"bench/...\"" ;;
  MathIncludingEngineFails) plant math/quat.h "engine/core/node.h" ; expect_fail "math/quat.h:1" ;;
  EngineIncludingBaseFails) plant engine/audio/audio_source.cpp "base/sounds/sound_kind.h"
    expect_fail "engine/audio/audio_source.cpp:1 includes \"base/...\"" ;;
  BaseIncludingKitFails) plant base/sounds/sound_manager.cpp "engine/core/node.h" "kit/fader/screen_fader.h"
    expect_fail "base/sounds/sound_manager.cpp:2 includes \"kit/...\"" ;;
  KitIncludingAppFails) plant kit/button/pavo_button.h "app/game/values/global_var.h"
    expect_fail "kit/button/pavo_button.h:1 includes \"app/...\"" ;;
  TestsMayIncludeAnyLayer) plant engine/core/node_test.cpp "app/game/values/context.h"
    plant engine/testing/runtime_fixture.h "kit/fader/fader.h"; expect_pass ;;
  GameCodeIncludingTheRuntimeFails) plant app/game/stage/stage.cpp "engine/core/world.h" "engine/runtime/runtime.h"
    expect_fail "app/game/stage/stage.cpp:2 includes \"engine/runtime/runtime.h\"" ;;
  KitIncludingTheRuntimeFails) plant kit/effects/tap_effect.h "engine/runtime/runtime.h"
    expect_fail "kit/effects/tap_effect.h:1 includes \"engine/runtime/runtime.h\"" ;;
  TheEngineAndTheProgramMayIncludeTheRuntime) plant engine/platform/game_host.h "engine/runtime/runtime.h"
    plant engine/testing/test_runtime.h "engine/runtime/runtime.h"
    plant app/game/stage/stage_test.cpp "engine/testing/test_runtime.h"
    plant app/shell/program/program.cpp "engine/runtime/runtime.h"
    expect_pass ;;
  GameTestsIncludingTheRuntimeFail) plant base/sounds/sound_testing.h "engine/runtime/runtime.h"
    expect_fail "base/sounds/sound_testing.h:1 includes \"engine/runtime/runtime.h\"" ;;
  EngineFoldersInACycleFail) plant engine/render/mesh.h "engine/physics/body.h"; plant engine/physics/body.h "engine/render/mesh.h"
    expect_fail "cycle" ;;
  *) echo "unknown case $case" >&2; exit 2 ;;
esac
echo "$case: ok"
