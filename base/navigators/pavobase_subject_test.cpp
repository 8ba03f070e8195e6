#include "base/navigators/pavobase_subject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Pavobase::Events {
namespace {

// Writes its name to a shared journal and runs an action of the test inside the notice.
struct Listener : IPavobaseObserver<int> {
  Listener(std::string n, std::vector<std::string>& j) : name(std::move(n)), journal(j) {}
  void Notify(const int& value) override {
    journal.push_back(name + std::to_string(value));
    if (inside) inside();
  }
  std::string name;
  std::vector<std::string>& journal;
  std::function<void()> inside;
};

TEST(PavobaseSubjectTest, NotifiesInSubscriptionOrderAndTwiceForATwiceListedObserver) {
  std::vector<std::string> journal;
  PavobaseSubject<int> subject;
  Listener a("a", journal), b("b", journal);
  subject.Subscribe(a);
  subject.Subscribe(b);
  subject.Subscribe(a);
  subject.Notify(1);
  subject.Unsubscribe(a);  // the first occurrence only
  subject.Notify(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a1", "b1", "a1", "b2", "a2"}));
}

TEST(PavobaseSubjectTest, ChangesMadeInsideANoticeApplyFromTheNextNotice) {
  std::vector<std::string> journal;
  PavobaseSubject<int> subject;
  Listener a("a", journal), b("b", journal), c("c", journal);
  subject.Subscribe(a);
  subject.Subscribe(b);
  // a leaves and brings c in while being told; b is still told this time.
  a.inside = [&] {
    subject.Unsubscribe(a);
    subject.Subscribe(c);
    a.inside = nullptr;
  };
  subject.Notify(1);
  subject.Notify(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a1", "b1", "b2", "c2"}));
}

}  // namespace
}  // namespace Pavobase::Events
