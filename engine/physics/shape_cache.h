// The primitive collision shapes of one physics world, shared by every body of the same shape:
// a course's thousands of obstacles are one box. Bullet reads a shape from any number of
// collision objects; none of it is written per object, and no body changes a shape in place:
// a body that needs another size takes the shape of that size and gives its old one back.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Engine {

class ShapeCache {
 public:
  ShapeCache() = default;
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  // Each call takes a reference to the shape, which Release gives back; a shape lives while
  // it has one. Dimensions are compared bit for bit. Release takes only shapes of this cache.
  btCollisionShape& Box(const btVector3& halfExtents);
  btCollisionShape& Sphere(btScalar radius);
  // Bullet's capsule: height is the distance between the cap centres, upright along y.
  btCollisionShape& Capsule(btScalar radius, btScalar height);
  void Release(btCollisionShape& shape) noexcept;

  // Distinct shapes alive.
  std::size_t Size() const { return _shapes.size(); }

 private:
  enum class Kind : std::uint8_t { Box, Sphere, Capsule };
  struct Key {
    Kind kind;
    std::array<std::uint32_t, 3> dimensions;  // the floats' bits
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Entry {
    std::unique_ptr<btCollisionShape> shape;
    std::size_t users = 0;
  };
  using Shapes = std::unordered_map<Key, Entry, KeyHash>;

  template <typename Make>
  btCollisionShape& Take(Kind kind, btScalar a, btScalar b, btScalar c, Make make);

  Shapes _shapes;
};

}  // namespace Engine
