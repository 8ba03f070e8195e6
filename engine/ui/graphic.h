// What the interface draws: the base of Image, RawImage and Text. A graphic builds its
// vertices in its own rectangle space (UiMesh), lets the mesh modifiers on its object
// rewrite them, and keeps them until its rectangle, its canvas scale, its settings or an
// effect (SetVerticesDirty) change. The colour goes into the vertices; the tint (a
// widget's pressed or disabled colour) and the canvas groups' alpha multiply in at drawing.
// Hits: a graphic that is a raycast target catches the pointer over its rectangle.
//
// Template fields of every graphic: "_color" [1, 1, 1, 1], "_raycastTarget" true.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_mesh.h"

namespace Engine {

class GlyphAtlas;

// What a graphic's vertices sample: an image, the glyph atlas, or nothing (plain colour).
struct UiTextureRef {
  std::shared_ptr<const Texture> Image;
  GlyphAtlas* Glyphs = nullptr;

  bool operator==(const UiTextureRef& other) const { return Image == other.Image && Glyphs == other.Glyphs; }
};

// What the vertices are built for.
struct UiMeshContext {
  UiRect Rect;               // the graphic's rectangle in its own space
  float ScaleFactor = 1.0f;  // screen pixels per canvas unit
};

class Graphic : public Component {
 public:
  const Rgba& Color() const { return _color; }
  void SetColor(const Rgba& color);
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool target) { _raycastTarget = target; }
  // A multiplier owned by a widget's state; it is not part of the vertices.
  const Rgba& Tint() const { return _tint; }
  void SetTint(const Rgba& tint) { _tint = tint; }

  // Builds the vertices again before they are next used (an effect changed).
  void SetVerticesDirty() { _dirty = true; }
  // The vertices for a rectangle and scale: the cached ones unless something changed.
  const UiMesh& Mesh(const UiMeshContext& context);
  virtual UiTextureRef MainTexture() const = 0;

  void ReadFields(FieldReader& reader) override;

 protected:
  virtual void PopulateMesh(UiMesh& mesh, const UiMeshContext& context) = 0;
  // A reason of the graphic's own to rebuild (the glyph atlas was reset).
  virtual bool MeshOutdated() const { return false; }
  // Reads a texture field given as a resource path ("Textures/Panel"); "" or null is none.
  static void ReadTexture(FieldReader& reader, std::string_view field, std::shared_ptr<Texture>& out);

 private:
  Rgba _color{1.0f};
  Rgba _tint{1.0f};
  bool _raycastTarget = true;
  bool _dirty = true;
  UiMesh _mesh;
  UiMeshContext _built;
};

// Base of effect components: rewrites the vertices of the graphic on its object, which is
// rebuilt when the effect is turned on or off. Effects call SetVerticesDirty on a change.
class BaseMeshEffect : public Component, public IMeshModifier {
 public:
  // The graphic on the same object, or none.
  Graphic* TargetGraphic() const { return GetComponent<Graphic>(); }
  // Asks the graphic to rebuild, so that a changed setting shows.
  void SetVerticesDirty() const;

 protected:
  void OnEnable() override { SetVerticesDirty(); }
  void OnDisable() override { SetVerticesDirty(); }
};

}  // namespace Engine
