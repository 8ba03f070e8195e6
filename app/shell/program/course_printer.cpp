/*
 * Builds one stage in a runtime of its own, reports its course as JSON on out and, if asked,
 * writes the map as SVG. The order matters: the Stage is created, given its overrides,
 * initialized, and only then reported. The two kinds of exception caught become exit codes: 1 for
 * an asset that fails, 2 for a value refused.
 */
#include "app/shell/program/course_printer.h"

#include <ostream>
#include <stdexcept>

#include "app/game/stage/course_report.h"
#include "app/game/stage/stage.h"
#include "engine/core/asset_error.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/runtime/runtime.h"
#include "engine/store/atomic_file.h"

namespace App::Shell {
namespace {

using GameScene::Entities::Stage;

Stage& BuildStage(const CourseCommand& command, Engine::Node& root) {
  if (command.TemplateFile.empty()) return Stage::Create(command.Stage, &root);
  // Served under a resource path of its own, named like the file, so messages name it.
  const std::string path = "CommandLine/" + std::filesystem::path(command.TemplateFile).stem().string();
  // For my/Test.json the path is CommandLine/Test: mapped with .json, instantiated without it.
  Engine::Runtime::Current().Assets().MapFile(path + ".json", command.TemplateFile);
  Engine::SceneObject& object = Engine::Templates::Instantiate(path, &root);
  Stage* stage = object.GetComponent<Stage>();
  if (!stage) throw Engine::AssetError(command.TemplateFile + ": the template's root has no Stage component");
  return *stage;
}

}  // namespace

int PrintCourse(const CourseCommand& command, const std::filesystem::path& assetsDir, std::ostream& out,
                std::ostream& err) {
  try {
    // The course is read, never played: no physics world.
    Engine::Runtime runtime(Engine::RuntimeOptions{.assetsDir = assetsDir, .dataDir = std::nullopt, .physics = false});
    Engine::SceneObject& root = Engine::World::Create("Course");
    Stage& stage = BuildStage(command, root.GetNode());
    Stage::Overrides overrides;
    overrides.Seed = command.Seed;
    overrides.PatternRatios = command.Ratios;
    if (command.Spans) {
      // Both entries must be there; the parser's expected(2) sees to it for the command line.
      overrides.SpanForSwap1Block = (*command.Spans)[0];
      overrides.SpanForSwap2Blocks = (*command.Spans)[1];
    }
    stage.Override(overrides);
    stage.Initialize();
    out << GameScene::CourseReport::ToJson(stage).dump(2) << "\n";
    // The JSON is already out by now, so a map that fails gives code 1 beside a complete course.
    if (!command.SvgFile.empty()) {
      const std::string error = Engine::AtomicFile::Write(command.SvgFile, GameScene::CourseReport::ToSvg(stage));
      if (!error.empty()) {
        err << "squadrun course: map not written: " << Engine::Log::Printable(error) << "\n";
        return 1;
      }
    }
    return 0;
  } catch (const Engine::AssetError& e) {
    err << "squadrun course: " << Engine::Log::Printable(e.what()) << "\n";
    return 1;
  } catch (const std::invalid_argument& e) {
    // Ratios of 1,-1,1 end here, with the same 2 that bad arguments get from ParseCommandLine.
    err << "squadrun course: " << Engine::Log::Printable(e.what()) << "\n";
    return 2;
  }
}

}  // namespace App::Shell
