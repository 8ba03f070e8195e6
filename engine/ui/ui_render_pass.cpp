/*
 * Turns a gathered UiFrame into OpenGL draws: Gather fills the frame from the canvases, then Draw
 * uploads its vertices and walks its batches in order, picking a texture and a scissor box for
 * each. Draw, Warm and WarmNext go through Begin first, which ties the GL objects in GlState to
 * the current context and sets the state the draws share. GlState keeps textures between frames,
 * keyed by texture id and compared by revision, so an unchanged picture costs no upload. Objects
 * of a context that is no longer current are forgotten rather than deleted, because their names
 * mean nothing in another context.
 */
#include "engine/ui/ui_render_pass.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL_video.h>

#include "engine/core/frame_events.h"
#include "engine/core/log.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_program.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/ui_system.h"

namespace Engine {
namespace {

// Positions arrive in screen pixels with y up, as in clip space, so no flip is needed: on a 1080 x
// 1920 screen (0, 0) becomes (-1, -1) and (540, 960) becomes (0, 0).
const std::string_view VertexSource = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;

uniform vec2 uScreenSize;

out vec4 vColor;
out vec2 vUv;

void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With uCoverage 0 the texel multiplies the vertex colour, which the white texture leaves as it
// is. With 1 the texel becomes white with the red channel as alpha, so a glyph takes its colour
// from the vertices.
const std::string_view FragmentSource = R"(
precision mediump float;
in vec4 vColor;
in vec2 vUv;

uniform sampler2D uTexture;
uniform float uCoverage;  // 1: the texture's red channel is glyph coverage

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 t = texture(uTexture, vUv);
  fragColor = vColor * mix(t, vec4(1.0, 1.0, 1.0, t.r), uCoverage);
}
)";

constexpr int CollectEveryDraws = 300;

// Name 0 means there is no GPU copy yet. Owner is weak, so the cache does not keep a picture
// alive, and its expiry tells Collect to delete the copy.
struct GpuImage {
  GLuint Name = 0;
  std::uint64_t Revision = 0;
  std::weak_ptr<const Texture> Owner;
};

// Program wrappers of contexts that are gone: the driver freed their GL side with the
// context, and destroying the wrapper would call GL without one.
std::vector<std::unique_ptr<GlProgram>>& AbandonedPrograms() {
  // Reached through a pointer that is not deleted, so no GlProgram destructor runs at process
  // exit.
  static auto* programs = new std::vector<std::unique_ptr<GlProgram>>();
  return *programs;
}

// Leaves the new texture bound to the active unit. With mipmaps the pixels must be RGBA bytes, and
// the two format arguments go unused.
GLuint CreateTexture(GLint internalFormat, GLenum format, int width, int height, const void* pixels, bool mipmaps) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  if (mipmaps) {
    Gl::UploadRgbaWithMipmaps(width, height, static_cast<const std::uint8_t*>(pixels));
  } else {
    // Rows are tightly packed; GL's default alignment of 4 would misread one-byte texels in rows
    // whose width is not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  }
  // GL's default minifying filter samples mipmaps, so a texture without them must be set to plain
  // linear or it counts as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return name;
}

}  // namespace

// What the pass owns in one GL context. Dropping it deletes no GL names by itself, so Release or
// Abandon has to run first, depending on whether Context is current.
struct UiRenderPass::GlState {
  SDL_GLContext Context = nullptr;
  std::unique_ptr<GlProgram> Program;
  GLuint Vao = 0;
  GLuint Buffer = 0;
  GLuint White = 0;
  GLuint Atlas = 0;
  int AtlasHeight = 0;
  std::unordered_map<std::uint64_t, GpuImage> Images;
  std::vector<std::uint8_t> Flipped;  // kept between uploads, so a video frame allocates nothing
  int Draws = 0;

  explicit GlState(SDL_GLContext context)
      : Context(context), Program(std::make_unique<GlProgram>("ui", VertexSource, FragmentSource)) {
    const std::uint8_t white[] = {255, 255, 255, 255};
    White = CreateTexture(GL_RGBA8, GL_RGBA, 1, 1, white, false);
    glGenVertexArrays(1, &Vao);
    glGenBuffers(1, &Buffer);
    glBindVertexArray(Vao);
    glBindBuffer(GL_ARRAY_BUFFER, Buffer);
    // The vertex array records these offsets together with the buffer bound now, so Begin need not
    // describe them again. Locations 0, 1 and 2 match the layout in VertexSource.
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, Color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, Uv)));
    glBindVertexArray(0);
  }

  // Deletes the GL objects; their context must be current.
  void Release() {
    for (auto& [id, image] : Images) glDeleteTextures(1, &image.Name);
    glDeleteTextures(1, &White);
    glDeleteTextures(1, &Atlas);
    glDeleteBuffers(1, &Buffer);
    glDeleteVertexArrays(1, &Vao);
    Program.reset();
  }

  // Forgets the GL objects of a context that is gone.
  void Abandon() { AbandonedPrograms().push_back(std::move(Program)); }

  // Looks up the GPU copy by texture id; the map adds an entry with Name 0 at first sight. An
  // equal revision returns at once, a changed one refills the existing texture, which relies on an
  // unchanged size, and a new entry gets a texture of its own.
  GLuint ImageTexture(const std::shared_ptr<const Texture>& texture, DrawStats& stats) {
    GpuImage& gpu = Images[texture->Id()];
    if (gpu.Name != 0 && gpu.Revision == texture->Revision()) return gpu.Name;
    const std::uint8_t* bottomFirst = BottomRowFirst(*texture);
    if (gpu.Name != 0) {
      // A streamed texture changed: refill the same GPU texture.
      glBindTexture(GL_TEXTURE_2D, gpu.Name);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->Width(), texture->Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                      bottomFirst);
      ++stats.TexturesUpdated;
    } else {
      gpu.Owner = texture;
      // A picture that changes every frame is shown near its own size: mipmaps would be
      // rebuilt per frame for nothing.
      gpu.Name =
          CreateTexture(GL_RGBA8, GL_RGBA, texture->Width(), texture->Height(), bottomFirst, !texture->Streamed());
      ++stats.TexturesCreated;
      FrameEvents::Note(FrameEvent::Texture);
    }
    gpu.Revision = texture->Revision();
    return gpu.Name;
  }

  // GL's first row is v = 0, the bottom of the image; the texture keeps its top row first.
  const std::uint8_t* BottomRowFirst(const Texture& texture) {
    const std::size_t row = static_cast<std::size_t>(texture.Width()) * 4;
    // The returned pointer holds until the next call, which reuses this buffer.
    Flipped.resize(row * texture.Height());
    // With three rows, row 0 goes to 2, row 1 stays and row 2 goes to 0.
    for (int y = 0; y < texture.Height(); ++y) {
      std::memcpy(&Flipped[row * (texture.Height() - 1 - y)], &texture.Pixels()[row * y], row);
    }
    return Flipped.data();
  }

  // Uploads the whole atlas when it has no texture yet or its height changed, since a sub-image
  // upload cannot resize a texture, and otherwise just the changed rows.
  GLuint AtlasTexture(GlyphAtlas& atlas, DrawStats& stats) {
    if (Atlas == 0 || AtlasHeight != atlas.Height()) {
      // GL ignores name 0, so the first upload needs no special case.
      glDeleteTextures(1, &Atlas);
      Atlas = CreateTexture(GL_R8, GL_RED, GlyphAtlas::Width, atlas.Height(), atlas.Pixels().data(), false);
      AtlasHeight = atlas.Height();
      // The full upload already holds these rows; taking them here keeps the next call from
      // sending them again.
      atlas.TakeChangedRows();
      ++stats.TexturesCreated;
      FrameEvents::Note(FrameEvent::Texture);
    } else if (const auto rows = atlas.TakeChangedRows()) {
      glBindTexture(GL_TEXTURE_2D, Atlas);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // The range is half-open: first 8 and second 20 send 12 rows, read from byte 8 * Width on.
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows->first, GlyphAtlas::Width, rows->second - rows->first, GL_RED,
                      GL_UNSIGNED_BYTE, &atlas.Pixels()[static_cast<std::size_t>(rows->first) * GlyphAtlas::Width]);
      stats.AtlasRowsUploaded += rows->second - rows->first;
    }
    return Atlas;
  }

  // Deletes the GPU copies of images nobody holds any more.
  void Collect() {
    for (auto it = Images.begin(); it != Images.end();) {
      if (it->second.Owner.expired()) {
        glDeleteTextures(1, &it->second.Name);
        it = Images.erase(it);
      } else {
        ++it;
      }
    }
  }
};

UiRenderPass::UiRenderPass(const UiSystem& ui) : _ui(ui) {}

// Deletion acts on the current context, so names are deleted only in the one they were made in;
// elsewhere the same numbers could belong to other objects.
UiRenderPass::~UiRenderPass() {
  if (!_gl) return;
  if (SDL_GL_GetCurrentContext() == _gl->Context) {
    _gl->Release();
  } else {
    _gl->Abandon();
  }
}

bool UiRenderPass::Begin(const Viewport& picture, const std::vector<UiVertex>& vertices, Vec2 screenSize) {
  SDL_GLContext context = SDL_GL_GetCurrentContext();
  if (context == nullptr) return false;
  if (_gl && _gl->Context != context) {
    _gl->Abandon();
    _gl.reset();
  }
  if (!_gl) {
    try {
      // If this throws, _gl stays empty and the next call tries again.
      _gl = std::make_unique<GlState>(context);
    } catch (const std::runtime_error& e) {
      Log::Errorf("interface not drawn: {}", e.what());
      return false;
    }
  }
  GlState& gl = *_gl;
  glBindVertexArray(gl.Vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl.Buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
               GL_STREAM_DRAW);
  gl.Program->Use();
  // The viewport may differ in size from the screen the vertices were laid out for; dividing by
  // that screen stretches the layout over the picture.
  glUniform2f(gl.Program->Uniform("uScreenSize"), screenSize.x, screenSize.y);
  glUniform1i(gl.Program->Uniform("uTexture"), 0);
  glViewport(picture.X, picture.Y, picture.Width, picture.Height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The alpha channel has its own factors so that an opaque picture stays opaque: alpha 0.5 over 1
  // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  return true;
}

namespace {

// The kinds of texture the warm-up draws with: the white one, pictures with mipmaps and
// streamed ones without of each kind of side, and a glyph atlas's coverage; each unclipped,
// then clipped.
constexpr int WarmKinds = 10;
constexpr int WarmSteps = 2 * WarmKinds;

// llvmpipe keys its pipelines on the texture's format, mipmaps and whether each side is a
// power of two: the pictures, then the coverage.
std::vector<GLuint> CreateWarmTextures() {
  std::vector<GLuint> textures;
  // Sized for the largest picture, 3 x 3 RGBA; the smaller ones read the start of it.
  const std::vector<std::uint8_t> pixels(3 * 3 * 4, 255);
  for (const bool mipmaps : {true, false}) {
    for (const auto& [w, h] : {std::pair{2, 2}, std::pair{3, 2}, std::pair{2, 3}, std::pair{3, 3}}) {
      textures.push_back(CreateTexture(GL_RGBA8, GL_RGBA, w, h, pixels.data(), mipmaps));
    }
  }
  textures.push_back(CreateTexture(GL_R8, GL_RED, 2, 2, pixels.data(), false));
  return textures;
}

const std::vector<UiVertex>& WarmTriangle() {
  static const std::vector<UiVertex> triangle = {
      {{0, 0}, Rgba(1.0f), {0, 0}}, {{1, 0}, Rgba(1.0f), {1, 0}}, {{0, 1}, Rgba(1.0f), {0, 1}}};
  return triangle;
}

Vec2 ScreenOf(const Viewport& picture) {
  return Vec2(static_cast<float>(picture.Width), static_cast<float>(picture.Height));
}

}  // namespace

// Step 13 is kind 3 in the clipped half and binds textures[2], the 2 x 3 picture with mipmaps.
// Kind 0 takes the pass's own white texture, so the list is indexed one lower, and the last kind
// switches the shader to coverage.
void UiRenderPass::WarmDraw(const Viewport& picture, const std::vector<GLuint>& textures, int step) {
  const int kind = step % WarmKinds;
  if (step >= WarmKinds) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(picture.X, picture.Y, 1, 1);
  }
  glBindTexture(GL_TEXTURE_2D, kind == 0 ? _gl->White : textures[static_cast<std::size_t>(kind - 1)]);
  glUniform1f(_gl->Program->Uniform("uCoverage"), kind == WarmKinds - 1 ? 1.0f : 0.0f);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDisable(GL_SCISSOR_TEST);
}

void UiRenderPass::Warm(const Viewport& picture) {
  if (picture.Width <= 0 || picture.Height <= 0) return;
  if (!Begin(picture, WarmTriangle(), ScreenOf(picture))) return;
  const std::vector<GLuint> textures = CreateWarmTextures();
  for (int step = 0; step < WarmSteps; ++step) WarmDraw(picture, textures, step);
  glBindVertexArray(0);
  glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
}

bool UiRenderPass::WarmNext(const Viewport& picture) {
  if (_warmSteps >= WarmSteps || picture.Width <= 0 || picture.Height <= 0) return false;
  if (!Begin(picture, WarmTriangle(), ScreenOf(picture))) return false;
  if (_warmTextures.empty()) _warmTextures = CreateWarmTextures();
  WarmDraw(picture, _warmTextures, _warmSteps);
  glBindVertexArray(0);
  // The last step frees the textures and returns false itself, so a full run gives 19 times true
  // and then false.
  if (++_warmSteps == WarmSteps) {
    glDeleteTextures(static_cast<GLsizei>(_warmTextures.size()), _warmTextures.data());
    _warmTextures.clear();
  }
  return _warmSteps < WarmSteps;
}

bool UiRenderPass::Gather() {
  if (!_ui.HasCanvas()) return false;
  _frame.Gather();
  return true;
}

void UiRenderPass::Draw(const Viewport& picture) {
  // Cleared before the checks, so a draw that is skipped reports zeros.
  _lastDraw = {};
  const UiFrame& f = _frame;
  if (f.Batches.empty() || picture.Width <= 0 || picture.Height <= 0 || f.ScreenSize.x <= 0.0f ||
      f.ScreenSize.y <= 0.0f) {
    return;
  }
  if (!Begin(picture, f.Vertices, f.ScreenSize)) return;
  GlState& gl = *_gl;
  const float sx = static_cast<float>(picture.Width) / f.ScreenSize.x;
  const float sy = static_cast<float>(picture.Height) / f.ScreenSize.y;
  for (const UiBatch& batch : f.Batches) {
    // Glyphs win over an image, and a batch with neither gets the white texture, which shows the
    // plain vertex colours.
    const bool coverage = batch.Texture.Glyphs != nullptr;
    const GLuint texture = coverage              ? gl.AtlasTexture(*batch.Texture.Glyphs, _lastDraw)
                           : batch.Texture.Image ? gl.ImageTexture(batch.Texture.Image, _lastDraw)
                                                 : gl.White;
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1f(gl.Program->Uniform("uCoverage"), coverage ? 1.0f : 0.0f);
    if (batch.Clip) {
      // Rounds outwards so that partly covered edge pixels stay: at half scale a clip from 101 to
      // 203 becomes 50.5 to 101.5, hence 50 to 102.
      const int x0 = static_cast<int>(std::floor(batch.Clip->Min.x * sx));
      const int y0 = static_cast<int>(std::floor(batch.Clip->Min.y * sy));
      const int x1 = static_cast<int>(std::ceil(batch.Clip->Max.x * sx));
      const int y1 = static_cast<int>(std::ceil(batch.Clip->Max.y * sy));
      glEnable(GL_SCISSOR_TEST);
      // Scissor boxes are in window pixels, so the picture's corner is added; a negative size
      // would be a GL error and is held at 0.
      glScissor(picture.X + x0, picture.Y + y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      // The batch before may have left the scissor on.
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawArrays(GL_TRIANGLES, batch.First, batch.Count);
    ++_lastDraw.DrawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  _lastDraw.Vertices = static_cast<int>(f.Vertices.size());
  if (++gl.Draws % CollectEveryDraws == 0) gl.Collect();
}

}  // namespace Engine
