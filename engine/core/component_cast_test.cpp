// ComponentCast gives what dynamic_cast gives, for every dynamic type it meets and however
// often: the answer it remembers for a type is the right one for every object of that type,
// including casts across to a second base at an offset, and types that share a slot of the
// table are told apart.
#include "engine/core/component_cast.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {
namespace {

class Shape : public Component {};
class Square final : public Shape {};
class Round : public Shape {};
class Ball final : public Round {};

// A second base that sits after Component inside the object, so its pointer differs.
class Clickable {
 public:
  virtual ~Clickable() = default;
  int clicks = 0;
};
class ClickableRound final : public Round, public Clickable {
 public:
  double padding[3] = {0, 0, 0};
};
class Plain final : public Component {};

template <typename T>
void ExpectAgrees(Component* c) {
  EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << typeid(*c).name() << " to " << typeid(T).name();
  const Component* constant = c;
  EXPECT_EQ(ComponentCast<T>(constant), dynamic_cast<const T*>(constant));
}

TEST(ComponentCast, AgreesWithDynamicCastForEveryTypeAndTarget) {
  std::vector<std::unique_ptr<Component>> objects;
  for (int copy = 0; copy < 2; ++copy) {
    objects.push_back(std::make_unique<Square>());
    objects.push_back(std::make_unique<Round>());
    objects.push_back(std::make_unique<Ball>());
    objects.push_back(std::make_unique<ClickableRound>());
    objects.push_back(std::make_unique<Plain>());
  }
  // Twice round, so the second answers come from the table, for objects other than the first
  // of their type.
  for (int round = 0; round < 2; ++round) {
    for (const auto& object : objects) {
      Component* c = object.get();
      ExpectAgrees<Shape>(c);
      ExpectAgrees<Square>(c);
      ExpectAgrees<Round>(c);
      ExpectAgrees<Ball>(c);
      ExpectAgrees<Clickable>(c);
      ExpectAgrees<Plain>(c);
    }
  }
  auto* both = static_cast<ClickableRound*>(objects[3].get());
  Clickable* clickable = ComponentCast<Clickable>(objects[3].get());
  ASSERT_NE(clickable, nullptr);
  EXPECT_NE(static_cast<void*>(clickable), static_cast<void*>(objects[3].get()));
  clickable->clicks = 7;
  EXPECT_EQ(both->clicks, 7);
  EXPECT_EQ(ComponentCast<Shape>(static_cast<Component*>(nullptr)), nullptr);
}

// More types than the table has slots: several share one, and each is still told apart.
template <int N>
class Many final : public std::conditional_t<N % 2 == 0, Round, Shape> {};

template <int... N>
std::vector<std::unique_ptr<Component>> MakeMany(std::integer_sequence<int, N...>) {
  std::vector<std::unique_ptr<Component>> made;
  (made.push_back(std::make_unique<Many<N>>()), ...);
  return made;
}

TEST(ComponentCast, TellsApartTypesThatShareASlot) {
  const auto objects = MakeMany(std::make_integer_sequence<int, 300>{});
  for (int round = 0; round < 3; ++round) {
    for (const auto& object : objects) {
      Component* c = object.get();
      ExpectAgrees<Round>(c);
      ExpectAgrees<Shape>(c);
      ExpectAgrees<Ball>(c);
    }
  }
  int rounds = 0;
  for (const auto& object : objects) rounds += ComponentCast<Round>(object.get()) != nullptr;
  EXPECT_EQ(rounds, 150);
}

}  // namespace
}  // namespace Engine
