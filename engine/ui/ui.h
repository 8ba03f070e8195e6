// The engine's interface widgets: screen-space canvases (Canvas, CanvasScaler fitting a
// 1080 x 1920 reference layout to the screen), rectangle nodes anchored in their parents
// (RectNode), canvas groups (alpha, interactable, hit blocking), masks, graphics (Image,
// RawImage, Text with a rich-text subset) with a mesh-modifier hook for effects, and the
// pointer side: the process-wide EventSystem routing the primary pointer to the topmost
// raycast target, EventTrigger callbacks, Button, Toggle, Slider and ScrollView. All are
// components readable from templates; their fields are listed in their headers.
//
// Frame: the event system routes the pointer in its Update, over the layout last drawn;
// the render system gathers the canvases into one UiFrame (ui_frame.h) and hands the
// UiRenderPass to the renderer, which draws it over the 3D picture with OpenGL.
// Depends on engine/core, engine/input, engine/render (textures, the GL program helper,
// the UI pass interface), SDL2 (surfaces, GL context queries), SDL2_ttf (loaded at run time)
// with the DejaVu fonts, and OpenGL (gl_api.h, in ui_render_pass.cpp only).
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
