/*
 * Hands out collision shapes from a map keyed by kind and the bits of three dimensions. The three
 * public makers pass unused dimensions as 0 and go through Take, which builds a shape on the first
 * request and counts users after that. The shape's user pointer leads Release back to its map
 * entry, so nothing else may overwrite it.
 */
#include "engine/physics/shape_cache.h"

#include <cstring>

namespace Engine {
namespace {

// A dimension's bits (std::bit_cast is missing from the web build's library).
std::uint32_t Bits(btScalar value) {
  static_assert(sizeof(value) == sizeof(std::uint32_t));
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

}  // namespace

std::size_t ShapeCache::KeyHash::operator()(const Key& key) const {
  std::size_t hash = static_cast<std::size_t>(key.kind);
  for (const std::uint32_t bits : key.dimensions) hash = hash * 0x9E3779B97F4A7C15ull + bits;
  return hash ^ (hash >> 29);
}

template <typename Make>
btCollisionShape& ShapeCache::Take(Kind kind, btScalar a, btScalar b, btScalar c, Make make) {
  const Key key{kind, {Bits(a), Bits(b), Bits(c)}};
  auto [at, made] = _shapes.try_emplace(key);
  Entry& entry = at->second;
  if (made) {
    try {
      entry.shape = make();
    } catch (...) {
      // An entry left without a shape would be found by the next Take of this key and dereferenced
      // as null.
      _shapes.erase(at);
      throw;
    }
    // The way back to the entry from a shape given to Release (map nodes do not move).
    entry.shape->setUserPointer(&*at);
  }
  ++entry.users;
  return *entry.shape;
}

btCollisionShape& ShapeCache::Box(const btVector3& halfExtents) {
  return Take(Kind::Box, halfExtents.x(), halfExtents.y(), halfExtents.z(),
              [&] { return std::make_unique<btBoxShape>(halfExtents); });
}

btCollisionShape& ShapeCache::Sphere(btScalar radius) {
  return Take(Kind::Sphere, radius, 0, 0, [&] { return std::make_unique<btSphereShape>(radius); });
}

btCollisionShape& ShapeCache::Capsule(btScalar radius, btScalar height) {
  return Take(Kind::Capsule, radius, height, 0, [&] { return std::make_unique<btCapsuleShape>(radius, height); });
}

void ShapeCache::Release(btCollisionShape& shape) noexcept {
  auto* node = static_cast<Shapes::value_type*>(shape.getUserPointer());
  // Erasing the entry destroys the shape, so references still held by others dangle after the last
  // release.
  if (--node->second.users == 0) _shapes.erase(_shapes.find(node->first));
}

}  // namespace Engine
