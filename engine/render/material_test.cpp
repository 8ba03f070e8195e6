/*
 * Checks how materials are read from JSON, copied and sorted into opaque or transparent. The
 * parsing tests feed small inline documents to FromJson; the failing ones go through a helper that
 * turns the exception into its text, so that wording can be compared. Resolvers are lambdas, so no
 * image files are needed.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Engine {
namespace {

using nlohmann::json;

// Gives an empty string when parsing succeeds, which makes a test expecting an error fail, as no
// expected text is found in it. Exceptions other than std::runtime_error pass through to the test
// framework.
std::string ErrorOf(const json& j, const Material::TextureResolver& resolve = {}) {
  try {
    Material::FromJson(j, "Materials/Test.json", resolve);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(MaterialTest, ReadsEveryField) {
  const auto m = Material::FromJson(json::parse(R"({"Shader": "Unlit", "Color": "#F82040",
      "TextureScale": [2, 0.5], "TextureOffset": [0.25, 0]})"),
                                    "Materials/Red.json");
  EXPECT_EQ(m->ShaderKind(), Material::Kind::Unlit);
  // F8, 20 and 40 in hex are 248, 32 and 64; the missing alpha digits must come out opaque.
  EXPECT_EQ(m->Color(), Math::FromBytes(248, 32, 64));
  EXPECT_EQ(m->TextureScale(), Vec2(2.0f, 0.5f));
  EXPECT_EQ(m->TextureOffset(), Vec2(0.25f, 0.0f));
  EXPECT_EQ(m->Name(), "Materials/Red.json");
  EXPECT_EQ(m->MainTexture(), nullptr);

  // Mixes the colour notations on purpose: three numbers with alpha defaulting to 1, eight hex
  // digits where 80 is 128, and four numbers.
  const auto sky = Material::FromJson(json::parse(R"({"Shader": "SkyGradient",
      "SkyTop": [0, 0, 1], "SkyHorizon": "#FFFFFF80", "SkyBottom": [0.5, 0.5, 0.5, 1]})"),
                                      "Sky.json");
  EXPECT_EQ(sky->SkyTop(), Rgba(0, 0, 1, 1));
  EXPECT_EQ(sky->SkyHorizon(), Math::FromBytes(255, 255, 255, 128));
  EXPECT_EQ(sky->SkyBottom(), Rgba(0.5f, 0.5f, 0.5f, 1.0f));
  // With no "Color" key the colour stays white, also for a sky.
  EXPECT_EQ(sky->Color(), Rgba(1.0f));
}

TEST(MaterialTest, ErrorsNameTheFileAndTheField) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each document holds a single mistake, so the outcome does not depend on the order of the
  // checks. The expected texts are fragments, leaving the rest of the wording free to change.
  const Case cases[] = {
      {R"([1, 2])", "Materials/Test.json: a material file must hold a JSON object"},
      {R"({})", "field \"Shader\": missing"},
      {R"({"Shader": 3})", "field \"Shader\": expected a string"},
      {R"({"Shader": "Shiny"})", "field \"Shader\": unknown shader \"Shiny\""},
      {R"({"Shader": "Lit", "Colour": "#FFFFFF"})", "field \"Colour\": unknown field"},
      {R"({"Shader": "Lit", "Color": "#FFF"})", "field \"Color\": expected a colour"},
      {R"({"Shader": "Lit", "Color": "#GG0000"})", "field \"Color\": expected a colour"},
      {R"({"Shader": "Lit", "Color": [1, 0]})", "field \"Color\": expected a colour"},
      {R"({"Shader": "Lit", "Color": [255, 0, 0]})", "field \"Color\": expected a colour"},
      {R"({"Shader": "Lit", "Color": [1, "0", 0]})", "field \"Color\": expected a colour"},
      {R"({"Shader": "Lit", "TextureScale": [1]})", "field \"TextureScale\": expected [u, v]"},
      {R"({"Shader": "Lit", "TextureOffset": "0,0"})", "field \"TextureOffset\": expected [u, v]"},
      {R"({"Shader": "Lit", "TextureScale": [1e39, 1]})",
       "field \"TextureScale\": expected [u, v] with two numbers within float range, got [1e+39,1]"},
      {R"({"Shader": "Lit", "TextureOffset": [0, -1e300]})",
       "field \"TextureOffset\": expected [u, v] with two numbers within float range"},
      {R"({"Shader": "Lit", "Color": [1, 1e39, 0]})", "field \"Color\": expected a colour"},
      {R"({"Shader": "Lit", "Texture": 5})", "field \"Texture\": expected a resource path"},
      {R"({"Shader": "Lit", "Texture": ""})", "field \"Texture\": expected a resource path"},
      {R"({"Shader": "SkyGradient", "SkyTop": "#000000", "SkyHorizon": "#000000"})", "field \"SkyBottom\": missing"},
      {R"({"Shader": "Lit", "SkyTop": "#000000"})", "field \"SkyTop\": only a \"SkyGradient\" material"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string error = ErrorOf(json::parse(c.text));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // rfind with position 0 can match only at the very start, so this asserts that the message
    // begins with the file name.
    EXPECT_EQ(error.rfind("Materials/Test.json: ", 0), 0u) << error;
  }
}

TEST(MaterialTest, TexturesComeThroughTheResolver) {
  const json j = json::parse(R"({"Shader": "Lit", "Texture": "Textures/RunWay"})");
  // One pixel of four bytes is enough, since the test compares pointers and not pixels.
  const auto texture = Texture::Create(1, 1, {1, 2, 3, 4});
  std::string asked;
  const auto m = Material::FromJson(j, "M.json", [&](const std::string& path) {
    asked = path;
    return texture;
  });
  EXPECT_EQ(asked, "Textures/RunWay");
  EXPECT_EQ(m->MainTexture(), texture);
  EXPECT_EQ(m->TexturePath(), "Textures/RunWay");

  EXPECT_EQ(Material::FromJson(j, "M.json")->MainTexture(), nullptr);  // no resolver: path only
  // The resolver's message must survive whole behind the file and field prefix, hence the exact
  // comparison here.
  EXPECT_EQ(ErrorOf(j,
                    [](const std::string&) -> std::shared_ptr<Texture> {
                      throw std::runtime_error("Textures/RunWay.png: cannot read image");
                    }),
            "Materials/Test.json: field \"Texture\": Textures/RunWay.png: cannot read image");
  // A resolver that returns null without throwing must still end in an error that names the path.
  EXPECT_NE(ErrorOf(j, [](const std::string&) { return std::shared_ptr<Texture>(); })
                .find("field \"Texture\": no texture \"Textures/RunWay\""),
            std::string::npos);
}

TEST(MaterialTest, CopyIsIndependent) {
  const auto original = Material::Create(Material::Kind::Lit, Rgba(1, 0, 0, 1), "Base");
  original->SetMainTexture(Texture::Create(1, 1, {0, 0, 0, 255}));
  const auto copy = original->Copy();
  // Compares the pointers, proving there are two objects; the changes to the copy below must then
  // leave the original as it was.
  ASSERT_NE(copy, original);
  copy->SetColor(Rgba(0, 1, 0, 1));
  copy->SetShaderKind(Material::Kind::Unlit);
  // Clears only the copy's pointer; the original still holds the texture.
  copy->SetMainTexture(nullptr);
  EXPECT_EQ(original->Color(), Rgba(1, 0, 0, 1));
  EXPECT_EQ(original->ShaderKind(), Material::Kind::Lit);
  EXPECT_NE(original->MainTexture(), nullptr);
  EXPECT_EQ(copy->Name(), "Base");
}

TEST(MaterialTest, TransparencyFollowsKindAndAlpha) {
  EXPECT_FALSE(Material(Material::Kind::Lit, Rgba(1.0f)).IsTransparent());
  EXPECT_TRUE(Material(Material::Kind::Lit, Rgba(1, 1, 1, 0.5f)).IsTransparent());
  // Particles count as transparent even with full alpha, because the kind alone decides it.
  EXPECT_TRUE(Material(Material::Kind::Particle, Rgba(1.0f)).IsTransparent());
}

}  // namespace
}  // namespace Engine
