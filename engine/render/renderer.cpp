/*
 * Replaces _problems with the plan's rejection reasons not yet in _reported, each listed once.
 */
#include "engine/render/renderer.h"

namespace Engine {

void IRenderer::ReportRejected(const DrawPlan& plan) {
  _problems.clear();
  for (const RejectedDraw& rejected : plan.Rejected) {
    if (_reported.insert(rejected.Reason).second) _problems.push_back(rejected.Reason);
  }
}

}  // namespace Engine
