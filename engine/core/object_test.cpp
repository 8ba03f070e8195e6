// Handles to objects: a handle reads as none once its object is gone, whichever way it was
// made, copied or moved, and the object's life token goes with the last of them.
#include "engine/core/object.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/slab_pool.h"
#include "engine/testing/case_name.h"

namespace Engine {
namespace {

class Thing : public Object {
 public:
  // Read back through a handle, to show that operator-> reaches the real object.
  int value = 7;
};

// What a case does with a handle to a live object, and whether the handle it ends with should
// then see the object.
struct HandleCase {
  const char* name;
  // Runs while the Thing is alive. Handles made inside are gone when it returns, so the returned
  // one must hold a count of its own.
  std::function<Ref<Thing>(Thing&)> make;
  bool seesObject;
};

// GoogleTest finds this by argument-dependent lookup; without it, a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const HandleCase& c, std::ostream* os) { *os << c.name; }

class RefHandles : public testing::TestWithParam<HandleCase> {};

TEST_P(RefHandles, SeeTheirObjectUntilItGoes) {
  // The pool is shared, so the test compares with the count at its start instead of expecting
  // zero.
  const std::size_t slotsBefore = SlabPool::Shared().LiveSlots();
  // An optional lets the test end the object's life at a chosen point while the handles stay in
  // scope.
  std::optional<Thing> thing(std::in_place);
  Ref<Thing> handle = GetParam().make(*thing);
  EXPECT_EQ(handle.Get(), GetParam().seesObject ? &*thing : nullptr);
  if (GetParam().seesObject) {
    EXPECT_EQ(handle->value, 7);
  }
  Ref<Thing> copy = handle;
  // The destructor of Object orphans the token. With handles left, the token is only marked dead,
  // which is what they read from then on.
  thing.reset();
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_FALSE(copy);
  // Copying a stale handle still counts on the dead token: where the case kept its object, three
  // handles now hold it.
  Ref<Thing> copyOfStale = copy;
  EXPECT_EQ(copyOfStale.Get(), nullptr);
  // The count goes from 3 to 2 here, to 1 when copy is overwritten, and to 0 when the emptied copy
  // is moved over copyOfStale, which frees the token. The last Reset acts on a handle that is
  // already empty and must do nothing.
  handle.Reset();
  copy = Ref<Thing>();
  copyOfStale = std::move(copy);
  copyOfStale.Reset();
  EXPECT_EQ(SlabPool::Shared().LiveSlots(), slotsBefore) << "the life token outlived every handle";
}

INSTANTIATE_TEST_SUITE_P(Handles, RefHandles,
                         testing::Values(HandleCase{"Made", [](Thing& t) { return Ref<Thing>(&t); }, true},
                                         HandleCase{"Copied",
                                                    [](Thing& t) {
                                                      const Ref<Thing> first(&t);
                                                      Ref<Thing> second = first;
                                                      return second;
                                                    },
                                                    true},
                                         HandleCase{"MovedInto",
                                                    [](Thing& t) {
                                                      Ref<Thing> first(&t);
                                                      Ref<Thing> second(std::move(first));
                                                      // A move takes only the token and leaves the target
                                                      // pointer in place; Get returns null because it
                                                      // checks the token first.
                                                      EXPECT_EQ(first.Get(), nullptr)
                                                          << "a moved-from handle sees nothing";
                                                      return second;
                                                    },
                                                    true},
                                         HandleCase{"AssignedOverAnother",
                                                    [](Thing& t) {
                                                      Thing other;
                                                      Ref<Thing> handle(&other);
                                                      // The temporary swaps contents with the handle and,
                                                      // as it dies, releases the token of other. That
                                                      // token stays until other itself goes at the end of
                                                      // the lambda.
                                                      handle = Ref<Thing>(&t);
                                                      return handle;
                                                    },
                                                    true},
                                         HandleCase{"OneOfMany",
                                                    [](Thing& t) {
                                                      std::vector<Ref<Thing>> many(50, Ref<Thing>(&t));
                                                      // Destroys 47 of the 50 handles, so the count falls
                                                      // to 3 and the token must survive. The returned copy
                                                      // makes it 4, and 1 once the vector is gone.
                                                      many.resize(3);
                                                      return many[2];
                                                    },
                                                    true},
                                         HandleCase{"Reset",
                                                    [](Thing& t) {
                                                      Ref<Thing> handle(&t);
                                                      // The count reaches zero while the object is alive,
                                                      // so Release keeps the token and the object's
                                                      // destructor frees it.
                                                      handle.Reset();
                                                      return handle;
                                                    },
                                                    false},
                                         HandleCase{"ToNothing", [](Thing&) { return Ref<Thing>(nullptr); }, false}),
                         Engine::Testing::CaseName());

// A handle made after the others went is as good as the first: the object keeps one token.
TEST(RefTest, AHandleMadeAfterOthersWentSeesTheObject) {
  Thing thing;
  { Ref<Thing> first(&thing); }
  // The first handle's end left the token with a count of zero but still owned by the live object,
  // so this handle takes up the same one.
  Ref<Thing> again(&thing);
  // Conversion goes through Get and the raw pointer, so converting a stale handle would give an
  // empty one.
  Ref<Object> asBase(again);
  EXPECT_EQ(again.Get(), &thing);
  EXPECT_EQ(asBase.Get(), &thing);
  EXPECT_TRUE(again == &thing);
}

// -> and * promise a target; a handle whose object went, or one to nothing, has no safe path,
// so each stops the program in every build, naming the call.
TEST(RefTest, FollowingAHandleToNothingStopsNamingTheCall) {
  std::optional<Thing> thing(std::in_place);
  const Ref<Thing> handle(&*thing);
  EXPECT_EQ((*handle).value, 7);
  thing.reset();
  EXPECT_DEATH((void)handle->value,
               "misuse of Ref::operator->: the handle names no object, or its object was destroyed");
  EXPECT_DEATH((void)(*Ref<Thing>(nullptr)).value, "misuse of Ref::operator\\*: the handle names no object");
}

}  // namespace
}  // namespace Engine
