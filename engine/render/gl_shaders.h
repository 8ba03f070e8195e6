// GLSL sources of the GL renderer, in the GLSL ES 3.0 subset (no version line; GlProgram adds it).
#pragma once

#include <string_view>

namespace Engine::GlShaders {

// Meshes, instanced: per-vertex position, normal, uv, colour; per-instance world matrix and
// colour. Define LIT for the lit variant.
extern const std::string_view MeshVertex;
extern const std::string_view MeshFragment;
// Full-screen gradient behind everything, by view direction.
extern const std::string_view SkyVertex;
extern const std::string_view SkyFragment;
// Camera-facing soft round quads, instanced.
extern const std::string_view ParticleVertex;
extern const std::string_view ParticleFragment;

}  // namespace Engine::GlShaders
