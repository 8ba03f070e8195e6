/*
 * Checks the pools through what a borrower can observe: the addresses lent out, the counters, the
 * actions run and the errors logged. The object pools are local to their test, so their counts
 * start at zero, while a list pool is a static of its element type and outlives the test that uses
 * it. Where errors are counted, the log capture is set up before the releases that cause them.
 */
#include "kit/effects/ui_effect_object_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "kit/effects/ui_effect_list_pool.h"

namespace Pavobox::Effects {
namespace {

TEST(UIEffectObjectPoolTest, CountsWhatItMadeAndLendsTheReleasedItemAgain) {
  int got = 0, released = 0;
  UIEffectObjectPool<std::string> pool([&](std::string&) { ++got; },
                                       [&](std::string& s) {
                                         ++released;
                                         // The mark is written on release and read after the next
                                         // Get, which shows that the item comes back as the
                                         // release action left it.
                                         s = "back";
                                       });
  EXPECT_EQ(pool.countAll(), 0);
  std::string& a = pool.Get();
  std::string& b = pool.Get();
  EXPECT_NE(&a, &b);
  pool.Release(a);
  EXPECT_EQ(pool.countAll(), 2);
  EXPECT_EQ(pool.countInactive(), 1);
  EXPECT_EQ(pool.countActive(), 1);
  std::string& again = pool.Get();
  EXPECT_EQ(&again, &a) << "the released item, without making one";
  EXPECT_EQ(again, "back");
  EXPECT_EQ(pool.countAll(), 2);
  // Two new items and one lent again: the get action runs on reuse as well as on creation.
  EXPECT_EQ(got, 3);
  EXPECT_EQ(released, 1);
  pool.Release(b);
}

TEST(UIEffectObjectPoolTest, AReleaseOfAnItemAlreadyBackIsLoggedAndTheItemIsNeverLentTwice) {
  UIEffectObjectPool<int> pool(nullptr, nullptr);
  int& a = pool.Get();
  int& b = pool.Get();
  Engine::LogCapture log;
  pool.Release(a);
  pool.Release(a);  // twice in a row
  pool.Release(b);
  // A look at the top of the stack alone would find b here and miss this one; Release searches the
  // whole stack.
  pool.Release(a);  // again, now below b on the stack
  EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                      "Error Interno. Intentando destruir el objeto que ya se ha lanzado de la piscina."),
            2);
  EXPECT_EQ(pool.countInactive(), 2);
  int& first = pool.Get();
  int& second = pool.Get();
  EXPECT_NE(&first, &second);
  EXPECT_EQ(pool.countAll(), 2);
  int& third = pool.Get();
  EXPECT_EQ(pool.countAll(), 3) << "the stack was empty, so a new item";
  (void)third;
}

TEST(UIEffectObjectPoolTest, AnItemThePoolDidNotMakeIsNotTaken) {
  UIEffectObjectPool<int> pool(nullptr, nullptr);
  int stranger = 7;
  Engine::LogCapture log;
  pool.Release(stranger);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "did not make"), 1);
  EXPECT_EQ(pool.countInactive(), 0);
  EXPECT_NE(&pool.Get(), &stranger);
}

TEST(UIEffectListPoolTest, ListsComeBackEmptiedWithTheirCapacity) {
  std::vector<double>& list = UIEffectListPool<double>::Get();
  list.assign(100, 1.5);
  // Kept to compare after the round trip through the pool: clear() leaves the storage in place.
  const double* storage = list.data();
  UIEffectListPool<double>::Release(list);
  std::vector<double>& again = UIEffectListPool<double>::Get();
  EXPECT_EQ(&again, &list);
  EXPECT_TRUE(again.empty());
  EXPECT_GE(again.capacity(), 100u);
  again.assign(100, 2.5);
  EXPECT_EQ(again.data(), storage) << "refilling to the same size allocates nothing";
  // Handed back because the pool is static, so a list left out would stay counted as active.
  UIEffectListPool<double>::Release(again);
  // One pool per element type.
  EXPECT_EQ(UIEffectListPool<float>::Pool().countAll(), 0);
}

}  // namespace
}  // namespace Pavobox::Effects
