#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/frame_events.h"
#include "engine/core/log.h"
#include "engine/render/draw_plan.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/png_file.h"
#include "engine/render/texture.h"

namespace Engine {

namespace {

// These counts must agree with the attribute layouts set below: 12 floats fill locations 0 to 3 of
// a mesh, 20 fill locations 4 to 8, and 8 fill particle locations 0 and 1.
constexpr int VertexFloats = 12;    // position 3, normal 3, uv 2, colour 4
constexpr int InstanceFloats = 20;  // world matrix 16, colour 4
constexpr int ParticleFloats = 8;   // centre 3 + size, colour 4
// At 60 frames a second this means a sweep every five seconds.
constexpr int CollectEveryFrames = 300;

// A cached mesh upload. A Vao of 0 marks an entry not yet uploaded, and Revision is the mesh's
// revision at the last upload. Owner is weak so that the cache does not keep the mesh alive.
struct GpuMesh {
  GLuint Vao = 0;
  GLuint Vertices = 0;
  GLuint Indices = 0;
  GLsizei IndexCount = 0;
  std::uint64_t Revision = 0;
  std::weak_ptr<const Mesh> Owner;
};

// A cached texture upload, made once per texture id: unlike a mesh it carries no revision to
// compare.
struct GpuTexture {
  GLuint Name = 0;
  std::weak_ptr<const Texture> Owner;
};

// A colour renderbuffer framebuffer, with depth when asked; samples 0 for a plain one.
struct Framebuffer {
  GLuint Fbo = 0;
  GLuint Color = 0;
  GLuint Depth = 0;

  // Overwrites the names held, so a framebuffer in use must go through Destroy first. It leaves
  // the new framebuffer bound, and on failure it frees everything before throwing.
  void Create(int width, int height, int samples, bool withDepth) {
    glGenFramebuffers(1, &Fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, Fbo);
    glGenRenderbuffers(1, &Color);
    glBindRenderbuffer(GL_RENDERBUFFER, Color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, Color);
    if (withDepth) {
      glGenRenderbuffers(1, &Depth);
      glBindRenderbuffer(GL_RENDERBUFFER, Depth);
      // The depth buffer takes the same sample count as the colour buffer; with differing counts
      // the framebuffer would be incomplete.
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, Depth);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      Destroy();
      throw std::runtime_error(fmt::format("render target {}x{} ({} samples) is incomplete (status 0x{:x})", width,
                                           height, samples, status));
    }
  }

  // GL ignores the name 0 in these calls, so this works on a framebuffer that was never created or
  // has no depth. Zeroing the names makes a second call harmless.
  void Destroy() {
    glDeleteFramebuffers(1, &Fbo);
    glDeleteRenderbuffers(1, &Color);
    glDeleteRenderbuffers(1, &Depth);
    *this = {};
  }
};

Vec3 Rgb(const Rgba& c) { return {c.r, c.g, c.b}; }

}  // namespace

// The depth buffer kept from frame to frame instead of cleared, on a software rasteriser
// (where a clear is a pass over every pixel, as dear as a sixth of a frame): frames take
// turns at the two halves of the depth range, the near half's frame [0, 0.5] with the usual
// test, the far half's [0.5, 1] with z mirrored and the test turned round, so that whatever
// the frame before left is farther than all a frame draws. The sky writes the middle, 0.5,
// wherever no geometry is, so every pixel holds the last frame's depth. The colour is not
// cleared either: the sky covers what the geometry leaves. Only for frames with a sky that
// fill the window, and only where nothing else touches the window's depth between them.
enum class DepthHalf { None, Near, Far };

struct GlRenderer::State {
  int Samples = 0;
  bool KeepsDepth = false;  // a software rasteriser's window, outside a browser
  DepthHalf Half = DepthHalf::None;
  Viewport HalfPicture;  // the picture drawn with the half, where the depth it left is
  // The renderer that drew last into the current context: another one's depth is not ours.
  static inline const State* LastToDraw = nullptr;
  // Mesh programs by [lit][textured], each built at its first draw: a start whose first
  // picture is only a canvas builds none before it.
  std::unique_ptr<GlProgram> MeshPrograms[2][2];
  std::unique_ptr<GlProgram> Sky;
  std::unique_ptr<GlProgram> Particles;
  GLuint EmptyVao = 0;  // attribute-less draws (sky)
  GLuint ParticleVao = 0;
  GLuint InstanceBuffer = 0;
  GLuint ParticleBuffer = 0;
  float MaxAnisotropy = 1.0f;
  GLint MaxTextureSide = 0;
  Framebuffer Multisampled;  // drawn into when Samples > 1
  Framebuffer Resolved;      // its finished picture, read by screenshots
  int Width = 0;
  int Height = 0;
  bool HasFrame = false;
  Viewport LastPicture;  // where the last frame's picture is in the window
  int Frame = 0;
  // The warm-up drawn a step at a time (WarmNext): its list while steps remain, and how many
  // were drawn.
  std::unique_ptr<RenderList> Warming;
  std::size_t WarmSteps = 0;
  bool WarmedUp = false;
  std::unordered_map<std::uint64_t, GpuMesh> Meshes;
  std::unordered_map<std::uint64_t, GpuTexture> Textures;
  std::vector<float> InstanceData;
  std::vector<float> ParticleData;
  std::vector<std::uint32_t> ParticleOrder;

  // Runs with the context still current; the programs delete themselves afterwards as members.
  ~State() {
    for (auto& [id, mesh] : Meshes) DeleteMesh(mesh);
    for (auto& [id, texture] : Textures) glDeleteTextures(1, &texture.Name);
    glDeleteVertexArrays(1, &EmptyVao);
    glDeleteVertexArrays(1, &ParticleVao);
    glDeleteBuffers(1, &InstanceBuffer);
    glDeleteBuffers(1, &ParticleBuffer);
    Multisampled.Destroy();
    Resolved.Destroy();
  }

  static void DeleteMesh(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.Vao);
    glDeleteBuffers(1, &mesh.Vertices);
    glDeleteBuffers(1, &mesh.Indices);
  }

  void EnsureTargets(int width, int height) {
    // Resolved is created last, so its name being set shows that both targets exist. If a creation
    // throws, the name stays 0 and the next frame tries again.
    if (width == Width && height == Height && Resolved.Fbo != 0) return;
    Multisampled.Destroy();
    Resolved.Destroy();
    Width = width;
    Height = height;
    HasFrame = false;
    Multisampled.Create(width, height, Samples, true);
    Resolved.Create(width, height, 0, false);
  }

  // Without multisampling the frame is drawn straight into the window: no copy of the
  // picture, and a single clear when it fills the window.
  bool DrawsIntoWindow() const { return Samples <= 1; }

  // Binds where the frame is drawn and clears it to the colour, with black bars beside the
  // picture, or, with a sky that fills the window, picks the frame's depth half (see
  // DepthHalf); returns the picture's place in what is bound.
  Viewport BeginFrame(const RenderTarget& target, const Rgba& clear, bool sky) {
    const Viewport& picture = target.Picture;
    const DepthHalf last = LastToDraw == this && HalfPicture == picture ? Half : DepthHalf::None;
    LastToDraw = this;
    Half = DepthHalf::None;
    if (!DrawsIntoWindow()) {
      EnsureTargets(picture.Width, picture.Height);
      glBindFramebuffer(GL_FRAMEBUFFER, Multisampled.Fbo);
      glViewport(0, 0, picture.Width, picture.Height);
      glClearColor(clear.r, clear.g, clear.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      return Viewport{0, 0, picture.Width, picture.Height};
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const bool fills =
        picture.X == 0 && picture.Y == 0 && picture.Width == target.Width && picture.Height == target.Height;
    if (KeepsDepth && sky && fills) {
      glViewport(picture.X, picture.Y, picture.Width, picture.Height);
      if (last == DepthHalf::None) {
        glClear(GL_DEPTH_BUFFER_BIT);
        Half = DepthHalf::Near;
      } else {
        Half = last == DepthHalf::Near ? DepthHalf::Far : DepthHalf::Near;
      }
      HalfPicture = picture;
      return picture;
    }
    if (!fills) {
      glViewport(0, 0, target.Width, target.Height);
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glEnable(GL_SCISSOR_TEST);
      glScissor(picture.X, picture.Y, picture.Width, picture.Height);
    }
    glViewport(picture.X, picture.Y, picture.Width, picture.Height);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(fills ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    return picture;
  }

  // Multisampled frames: resolves the picture and copies it into the window's picture area,
  // with black bars beside it.
  void EndFrame(const RenderTarget& target) {
    if (DrawsIntoWindow()) return;
    const Viewport& picture = target.Picture;
    // OpenGL ES 3.0 demands the same rectangle on both sides when the source of a blit is
    // multisampled. So the samples are resolved in place first, and a second blit moves the
    // picture to its offset in the window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Multisampled.Fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Resolved.Fbo);
    glBlitFramebuffer(0, 0, picture.Width, picture.Height, 0, 0, picture.Width, picture.Height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, target.Width, target.Height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Clears the whole window, bars included; the blit below then covers the picture's area.
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Resolved.Fbo);
    glBlitFramebuffer(0, 0, picture.Width, picture.Height, picture.X, picture.Y, picture.X + picture.Width,
                      picture.Y + picture.Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // The mesh's GPU copy, uploaded again when the mesh has changed since.
  const GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& gpu = Meshes[mesh->Id()];
    if (gpu.Vao != 0 && gpu.Revision == mesh->Revision()) return gpu;
    if (gpu.Vao == 0) {
      glGenVertexArrays(1, &gpu.Vao);
      glGenBuffers(1, &gpu.Vertices);
      glGenBuffers(1, &gpu.Indices);
    }
    FrameEvents::Note(FrameEvent::Mesh);
    gpu.Owner = mesh;
    gpu.Revision = mesh->Revision();
    const auto& positions = mesh->Vertices();
    const auto& normals = mesh->Normals();
    const auto& uv = mesh->Uv();
    const auto& colors = mesh->Colors();
    std::vector<float> data(positions.size() * VertexFloats);
    for (std::size_t i = 0; i < positions.size(); ++i) {
      float* v = &data[i * VertexFloats];
      const Vec3 n = normals.empty() ? Vec3(0, 1, 0) : normals[i];
      const Vec2 t = uv.empty() ? Vec2(0.0f) : uv[i];
      const Rgba c = colors.empty() ? Rgba(1.0f) : colors[i];
      const float values[VertexFloats] = {
          positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, t.x, t.y, c.r, c.g, c.b, c.a};
      std::memcpy(v, values, sizeof(values));
    }
    glBindVertexArray(gpu.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.Vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei stride = VertexFloats * sizeof(float);
    const int sizes[] = {3, 3, 2, 4};
    std::size_t offset = 0;
    for (GLuint location = 0; location < 4; ++location) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, sizes[location], GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offset * sizeof(float)));
      offset += static_cast<std::size_t>(sizes[location]);
    }
    for (GLuint location = 4; location <= 8; ++location) {
      glEnableVertexAttribArray(location);
      glVertexAttribDivisor(location, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.Indices);
    const auto& triangles = mesh->Triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(int)), triangles.data(),
                 GL_STATIC_DRAW);
    gpu.IndexCount = static_cast<GLsizei>(triangles.size());
    glBindVertexArray(0);
    return gpu;
  }

  GLuint Upload(const std::shared_ptr<Texture>& texture) {
    GpuTexture& gpu = Textures[texture->Id()];
    if (gpu.Name != 0) return gpu.Name;
    FrameEvents::Note(FrameEvent::Texture);
    gpu.Owner = texture;
    if (std::max(texture->Width(), texture->Height()) > MaxTextureSide) {
      // Drawn white instead, once told: the device cannot hold the picture.
      Log::Errorf("{}: {} x {} pixels, more than the {} a side this display's textures hold; drawn blank",
                  texture->Name(), texture->Width(), texture->Height(), MaxTextureSide);
      static constexpr std::uint8_t White[4] = {255, 255, 255, 255};
      gpu.Name = CreateTexture(1, 1, White);
      return gpu.Name;
    }
    gpu.Name = CreateTexture(texture->Width(), texture->Height(), texture->Pixels().data());
    return gpu.Name;
  }

  GLuint CreateTexture(int width, int height, const std::uint8_t* topRowFirst) const {
    // GL's first row is v = 0, the bottom of the image.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(row * height);
    for (int y = 0; y < height; ++y) {
      std::memcpy(&flipped[row * (height - 1 - y)], topRowFirst + row * y, row);
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    Gl::UploadRgbaWithMipmaps(width, height, flipped.data());
    // Bilinear within the nearest level: half the texel reads of blending two levels (a
    // software rasteriser's textured pixel costs about a tenth less), and the same picture but
    // where the level changes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Runway markings seen at a grazing angle blur away without anisotropic filtering.
    if (MaxAnisotropy > 1.0f) {
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(MaxAnisotropy, 8.0f));
    }
    return name;
  }

  // Forgets GPU copies of meshes and textures nobody holds any more.
  void Collect() {
    for (auto it = Meshes.begin(); it != Meshes.end();) {
      if (it->second.Owner.expired()) {
        FrameEvents::Note(FrameEvent::Collect);
        DeleteMesh(it->second);
        it = Meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = Textures.begin(); it != Textures.end();) {
      if (it->second.Owner.expired()) {
        FrameEvents::Note(FrameEvent::Collect);
        glDeleteTextures(1, &it->second.Name);
        it = Textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  void SetSceneUniforms(GlProgram& program, const RenderList& list, const glm::mat4& viewProjection) {
    // Uniform values belong to a program and go to the one in use, so this comes first, and the
    // whole set is sent again whenever the program changes. Names a program does not use resolve
    // to -1, which GL ignores.
    program.Use();
    const RenderSettings& s = list.Settings;
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(list.Camera.Position));
    const Vec3 light = Math::Normalize(list.Light.Direction());
    glUniform3fv(program.Uniform("uLightDirection"), 1, glm::value_ptr(light));
    const Vec3 lightColor = Rgb(list.Light.Color) * list.Light.Intensity;
    glUniform3fv(program.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    const Vec3 ambient = Rgb(s.AmbientColor);
    glUniform3fv(program.Uniform("uAmbient"), 1, glm::value_ptr(ambient));
    glUniform4fv(program.Uniform("uFogColor"), 1, glm::value_ptr(s.FogColor));
    // The floor avoids a division by zero when the fog starts where it ends. The shader gets the
    // reciprocal: fog from 20 to 120 sends 0.01. The third component, 0 or 1, says whether fog is
    // on.
    const float span = std::max(s.FogEnd - s.FogStart, 0.001f);
    glUniform3f(program.Uniform("uFogRange"), s.FogStart, 1.0f / span, s.Fog ? 1.0f : 0.0f);
    // Texture unit 0, the one DrawBatches binds to.
    glUniform1i(program.Uniform("uTexture"), 0);
  }

  GlProgram& ProgramFor(const Material& material) {
    const bool lit = material.ShaderKind() == Material::Kind::Lit;
    const bool textured = material.MainTexture() != nullptr;
    std::unique_ptr<GlProgram>& program = MeshPrograms[lit][textured];
    if (!program) {
      const std::string name = fmt::format("{}{}", lit ? "lit" : "unlit", textured ? " textured" : "");
      const std::string defines =
          fmt::format("{}{}", lit ? "#define LIT 1\n" : "", textured ? "#define TEXTURED 1\n" : "");
      program = std::make_unique<GlProgram>(name, GlShaders::MeshVertex, GlShaders::MeshFragment, defines);
    }
    return *program;
  }

  GlProgram& SkyProgram() {
    if (!Sky) Sky = std::make_unique<GlProgram>("sky", GlShaders::SkyVertex, GlShaders::SkyFragment);
    return *Sky;
  }

  GlProgram& ParticleProgram() {
    if (!Particles) {
      Particles = std::make_unique<GlProgram>("particles", GlShaders::ParticleVertex, GlShaders::ParticleFragment);
    }
    return *Particles;
  }

  void FillInstances(const RenderList& list, const DrawPlan& plan) {
    // The order written here, opaque before transparent and batch by batch, is the order
    // DrawBatches counts through. It finds a batch's instances by position alone, so the two must
    // change together.
    InstanceData.clear();
    for (const auto* batches : {&plan.Opaque, &plan.Transparent}) {
      for (const DrawBatch& batch : *batches) {
        for (std::uint32_t index : batch.Draws) {
          const MeshDraw& draw = list.Meshes[index];
          const float* m = glm::value_ptr(draw.World);
          // glm stores matrices by column, so these 16 floats are the four columns for locations 4
          // to 7; the colour follows at location 8.
          InstanceData.insert(InstanceData.end(), m, m + 16);
          const Rgba c = draw.ColorOverride.value_or(draw.Material->Color());
          InstanceData.insert(InstanceData.end(), {c.r, c.g, c.b, c.a});
        }
      }
    }
    glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
    // Giving the buffer new storage each frame spares the driver from waiting for draws that still
    // read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(InstanceData.size() * sizeof(float)),
                 InstanceData.empty() ? nullptr : InstanceData.data(), GL_STREAM_DRAW);
  }

  // Draws the batches, whose instances start at instance number first; returns the next.
  std::size_t DrawBatches(const RenderList& list, const std::vector<DrawBatch>& batches, std::size_t first,
                          const glm::mat4& viewProjection, FrameStats& stats) {
    // Avoids resending the scene uniforms while neighbouring batches share a program. It starts
    // empty on each call, so the blended batches send them afresh.
    const GlProgram* current = nullptr;
    for (const DrawBatch& batch : batches) {
      // The draws of a batch share one mesh, so the first stands for all; a batch must hold at
      // least one draw.
      const MeshDraw& firstDraw = list.Meshes[batch.Draws.front()];
      // Comes before the vertex array is bound below, because an upload changes the vertex array
      // and array buffer bindings.
      const GpuMesh& gpu = Upload(firstDraw.Mesh);
      GlProgram& program = ProgramFor(*batch.MaterialData);
      if (&program != current) {
        SetSceneUniforms(program, list, viewProjection);
        current = &program;
      }
      const Material& material = *batch.MaterialData;
      if (material.MainTexture() != nullptr) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, Upload(material.MainTexture()));
        glUniform4f(program.Uniform("uUvTransform"), material.TextureScale().x, material.TextureScale().y,
                    material.TextureOffset().x, material.TextureOffset().y);
      }
      glBindVertexArray(gpu.Vao);
      // glVertexAttribPointer takes the buffer bound at that moment, so the instance buffer must
      // be bound before the loop.
      glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
      const GLsizei stride = InstanceFloats * sizeof(float);
      for (GLuint column = 0; column < 5; ++column) {
        // OpenGL ES 3.0 has no draw call with a base instance, so the pointers are moved instead.
        // For a batch starting at instance 3, column 2 lies at (3 * 20 + 2 * 4) * 4 = 272 bytes.
        const std::size_t offset = (first * InstanceFloats + column * 4) * sizeof(float);
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
      }
      const auto instances = static_cast<GLsizei>(batch.Draws.size());
      glDrawElementsInstanced(GL_TRIANGLES, gpu.IndexCount, GL_UNSIGNED_INT, nullptr, instances);
      ++stats.DrawCalls;
      stats.Instances += instances;
      stats.Triangles += gpu.IndexCount / 3 * instances;
      first += batch.Draws.size();
    }
    glBindVertexArray(0);
    return first;
  }

  // depth: the sky's in normalised device coordinates, the far plane's (+1, or -1 mirrored).
  void DrawSky(const RenderList& list, float depth, FrameStats& stats) {
    const Material& sky = *list.Settings.SkyBox;
    const bool gradient = sky.ShaderKind() == Material::Kind::SkyGradient;
    const CameraView& camera = list.Camera;
    const glm::mat4 rotationOnly = glm::mat4(glm::mat3(camera.ViewMatrix()));
    const glm::mat4 inverse = glm::inverse(camera.ProjectionMatrix() * rotationOnly);
    GlProgram& program = SkyProgram();
    program.Use();
    glUniformMatrix4fv(program.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    const Vec3 top = Rgb(gradient ? sky.SkyTop() : sky.Color());
    const Vec3 horizon = Rgb(gradient ? sky.SkyHorizon() : sky.Color());
    const Vec3 bottom = Rgb(gradient ? sky.SkyBottom() : sky.Color());
    glUniform3fv(program.Uniform("uSkyTop"), 1, glm::value_ptr(top));
    glUniform3fv(program.Uniform("uSkyHorizon"), 1, glm::value_ptr(horizon));
    glUniform3fv(program.Uniform("uSkyBottom"), 1, glm::value_ptr(bottom));
    glUniform1f(program.Uniform("uDepth"), depth);
    glBindVertexArray(EmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.DrawCalls;
    ++stats.Triangles;
  }

  void DrawParticles(const RenderList& list, const glm::mat4& viewProjection, FrameStats& stats) {
    const Vec3 eye = list.Camera.Position;
    ParticleOrder.resize(list.Particles.size());
    for (std::uint32_t i = 0; i < ParticleOrder.size(); ++i) ParticleOrder[i] = i;
    auto distance = [&](std::uint32_t i) {
      const Vec3 d = list.Particles[i].Position - eye;
      return Math::Dot(d, d);
    };
    std::stable_sort(ParticleOrder.begin(), ParticleOrder.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return distance(a) > distance(b); });
    ParticleData.clear();
    for (std::uint32_t i : ParticleOrder) {
      const ParticleDraw& p = list.Particles[i];
      ParticleData.insert(ParticleData.end(), {p.Position.x, p.Position.y, p.Position.z, p.Size, p.Color.r, p.Color.g,
                                               p.Color.b, p.Color.a});
    }
    GlProgram& program = ParticleProgram();
    SetSceneUniforms(program, list, viewProjection);
    glUniform3fv(program.Uniform("uCameraRight"), 1, glm::value_ptr(list.Camera.Right()));
    glUniform3fv(program.Uniform("uCameraUp"), 1, glm::value_ptr(list.Camera.Up()));
    glBindVertexArray(ParticleVao);
    glBindBuffer(GL_ARRAY_BUFFER, ParticleBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ParticleData.size() * sizeof(float)), ParticleData.data(),
                 GL_STREAM_DRAW);
    const auto count = static_cast<GLsizei>(list.Particles.size());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    glBindVertexArray(0);
    ++stats.DrawCalls;
    stats.Particles = count;
    stats.Triangles += 2 * count;
  }
};

GlRenderer::GlRenderer(std::unique_ptr<State> state) : _state(std::move(state)) {}

GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(const Options& options) {
  Gl::RequireContext();
  auto state = std::make_unique<State>();
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const std::string rendererName = Gl::RendererName();
  // A software rasteriser pays on the CPU for every sample and every anisotropic tap.
  const bool software = rendererName.find("llvmpipe") != std::string::npos ||
                        rendererName.find("softpipe") != std::string::npos ||
                        rendererName.find("SwiftShader") != std::string::npos;
  int samples = options.Samples;
  if (samples == Options::AutomaticSamples) samples = software ? 0 : 4;
  state->Samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
#ifndef __EMSCRIPTEN__
  // A browser clears the drawing buffer once it has shown it, so nothing is kept there.
  state->KeepsDepth = software && options.KeepDepth;
#endif
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &state->MaxTextureSide);
  if (!software && Gl::HasExtension("GL_EXT_texture_filter_anisotropic")) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &state->MaxAnisotropy);
  }
  glGenVertexArrays(1, &state->EmptyVao);
  glGenBuffers(1, &state->InstanceBuffer);
  glGenBuffers(1, &state->ParticleBuffer);
  glGenVertexArrays(1, &state->ParticleVao);
  glBindVertexArray(state->ParticleVao);
  glBindBuffer(GL_ARRAY_BUFFER, state->ParticleBuffer);
  for (GLuint location = 0; location < 2; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, ParticleFloats * sizeof(float),
                          reinterpret_cast<const void*>(location * 4 * sizeof(float)));
    glVertexAttribDivisor(location, 1);
  }
  glBindVertexArray(0);
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(state)));
}

void GlRenderer::Render(const RenderList& list, const RenderTarget& target) {
  State& s = *_state;
  const DrawPlan plan = DrawPlan::Build(list.Meshes, list.Camera.Position);
  ReportRejected(plan);
  FrameStats stats;
  stats.Rejected = static_cast<int>(plan.Rejected.size());
  stats.UiPasses = static_cast<int>(list.UiPasses.size());
  const Viewport& picture = target.Picture;
  if (picture.Width <= 0 || picture.Height <= 0) {
    _lastFrame = stats;
    return;
  }
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const bool sky = list.Settings.SkyBox != nullptr;
  const Viewport drawn = s.BeginFrame(target, list.Settings.FogColor, sky);

  // Left-handed world and clockwise front faces (see camera_view.h).
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  glm::mat4 viewProjection = list.Camera.ViewProjection();
  const bool far = s.Half == DepthHalf::Far;
  if (far) viewProjection = glm::scale(glm::mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * viewProjection;
  Gl::DepthRange(far ? 0.5f : 0.0f, s.Half == DepthHalf::None ? 1.0f : far ? 1.0f : 0.5f);
  glDepthFunc(far ? GL_GEQUAL : GL_LEQUAL);
  s.FillInstances(list, plan);
  const std::size_t next = s.DrawBatches(list, plan.Opaque, 0, viewProjection, stats);

  // The sky goes after opaque geometry so only uncovered pixels pay for it; with a depth half
  // it writes the middle of the range there.
  if (sky) {
    glDepthMask(s.Half != DepthHalf::None ? GL_TRUE : GL_FALSE);
    glDisable(GL_CULL_FACE);
    s.DrawSky(list, far ? -1.0f : 1.0f, stats);
    glEnable(GL_CULL_FACE);
  }

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  s.DrawBatches(list, plan.Transparent, next, viewProjection, stats);
  if (!list.Particles.empty()) {
    glDisable(GL_CULL_FACE);
    s.DrawParticles(list, viewProjection, stats);
  }

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  for (const auto& pass : list.UiPasses) {
    if (pass != nullptr) pass->Draw(drawn);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  Gl::DepthRange(0.0f, 1.0f);
  glDepthFunc(GL_LEQUAL);
  s.EndFrame(target);

  s.HasFrame = true;
  s.LastPicture = picture;
  if (++s.Frame % CollectEveryFrames == 0) s.Collect();
  _lastFrame = stats;
}

// Blocks until the GPU has completed everything issued so far.
void GlRenderer::Finish() { glFinish(); }

// Uploads the list's meshes and textures without drawing, so that a later Render finds them in the
// caches. Repeated meshes and textures hit the cache and cost a lookup each.
void GlRenderer::Prepare(const RenderList& list) {
  State& s = *_state;
  // Through the plan, which refuses the draws a frame would refuse (a mesh whose parts disagree).
  const DrawPlan plan = DrawPlan::Build(list.Meshes, list.Camera.Position);
  for (const auto* batches : {&plan.Opaque, &plan.Transparent}) {
    for (const DrawBatch& batch : *batches) {
      for (const std::uint32_t index : batch.Draws) {
        s.Upload(list.Meshes[index].Mesh);
        if (const auto& texture = list.Meshes[index].Material->MainTexture()) s.Upload(texture);
      }
    }
  }
}

// Both counts include entries whose owner is gone until the next Collect removes them.
std::size_t GlRenderer::GpuMeshes() const { return _state->Meshes.size(); }
std::size_t GlRenderer::GpuTextures() const { return _state->Textures.size(); }

namespace {

// One small thing of every kind the renderer draws, in a view that holds them all.
RenderList WarmList() {
  RenderList list;
  list.Camera.Position = Vec3(0.0f, 0.0f, -5.0f);
  list.Settings.SkyBox = Material::Create(Material::Kind::SkyGradient);
  const auto box = MeshFactory::Box(Vec3(0.3f));
  // llvmpipe keys its pipelines on, among others, whether each side of the texture is a
  // power of two: one texture of each kind, and none (the untextured programs).
  std::vector<std::shared_ptr<Texture>> textures = {nullptr};
  for (const auto& [w, h] : {std::pair{2, 2}, std::pair{3, 2}, std::pair{2, 3}, std::pair{3, 3}}) {
    textures.push_back(Texture::Create(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255)));
  }
  float x = -1.5f;
  for (const Material::Kind kind : {Material::Kind::Lit, Material::Kind::Unlit}) {
    for (const float alpha : {1.0f, 0.5f}) {
      for (const auto& texture : textures) {
        auto material = Material::Create(kind, Rgba(1.0f, 1.0f, 1.0f, alpha));
        material->SetMainTexture(texture);
        list.Meshes.push_back(
            {box, std::move(material), glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, 0.0f)), std::nullopt});
        x += 0.2f;
      }
    }
  }
  list.Particles.push_back({Vec3(0.0f, 1.0f, 0.0f), 0.5f, Rgba(1.0f)});
  return list;
}

}  // namespace

void GlRenderer::Warm(const RenderTarget& target) {
  // Twice: frames with kept depth take turns at two depth tests, each its own pipelines.
  const RenderList list = WarmList();
  Render(list, target);
  Render(list, target);
  Finish();
}

bool GlRenderer::WarmNext(const RenderTarget& target) {
  State& s = *_state;
  if (s.WarmedUp) return false;
  if (!s.Warming) s.Warming = std::make_unique<RenderList>(WarmList());
  const RenderList& all = *s.Warming;
  // The sky, then the particle, then each mesh, each with the sky: with kept depth, frames
  // with a sky take turns at two depth tests, and each step draws in both.
  RenderList piece;
  piece.Camera = all.Camera;
  piece.Settings = all.Settings;
  if (s.WarmSteps == 1) {
    piece.Particles = all.Particles;
  } else if (s.WarmSteps > 1) {
    piece.Meshes.push_back(all.Meshes[s.WarmSteps - 2]);
  }
  Render(piece, target);
  if (s.KeepsDepth) Render(piece, target);
  if (++s.WarmSteps == all.Meshes.size() + 2) {
    s.Warming.reset();
    s.WarmedUp = true;
  }
  return !s.WarmedUp;
}

void GlRenderer::Screenshot(const std::string& path) {
  State& s = *_state;
  if (!s.HasFrame) throw std::runtime_error(fmt::format("{}: no frame has been rendered yet", path));
  const Viewport& picture = s.LastPicture;
  const int w = picture.Width;
  const int h = picture.Height;
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> pixels(row * h);
  // The window's back buffer holds the frame until the window swaps.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.DrawsIntoWindow() ? 0 : s.Resolved.Fbo);
  if (s.DrawsIntoWindow()) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Mesa's llvmpipe was seen to return the previous frame now and then without this.
  glFinish();
  const int x = s.DrawsIntoWindow() ? picture.X : 0;
  const int y = s.DrawsIntoWindow() ? picture.Y : 0;
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL reads bottom row first; image files start at the top.
  std::vector<std::uint8_t> flipped(pixels.size());
  for (int y = 0; y < h; ++y) std::memcpy(&flipped[row * (h - 1 - y)], &pixels[row * y], row);
  for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (const std::string error = PngFile::Write(path, flipped, w, h); !error.empty()) {
    throw std::runtime_error("screenshot not saved: " + error);
  }
}

}  // namespace Engine
