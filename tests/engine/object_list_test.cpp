/*
 * Checks that ObjectList puts new entries at the head, keeps its links consistent in both
 * directions and separates freeing its nodes from deleting the objects. Clear and the destructor
 * free nodes alone, while DeleteAll also deletes the objects, so it suits lists of heap objects
 * only.
 */
#include "engine/object_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts destructions in an int owned by the test, so a leak or a double delete shows up as a
// wrong number.
struct Counted {
  explicit Counted(int* deaths) : deaths(deaths) {}
  ~Counted() { ++*deaths; }
  int* deaths;
};

TEST(ObjectList, NewestFirstWithLinksBothWays) {
  int a = 1, b = 2, c = 3;
  ObjectList<int> list;
  EXPECT_EQ(list.At(0), nullptr);
  for (int* p : {&a, &b, &c}) list.Add(p);
  EXPECT_EQ(list.count, 3);
  // n below 1 gives the head; past the end, null.
  const std::vector<std::pair<int, int*>> at = {{-5, &c}, {0, &c}, {1, &b}, {2, &a}, {3, nullptr}};
  for (const auto& [n, expected] : at) EXPECT_EQ(list.At(n), expected) << n;
  // Walking from the tail shows that the previous links agree with the next links.
  std::vector<int*> backwards;
  for (auto* node = list.tail; node != nullptr; node = node->previous) backwards.push_back(node->object);
  EXPECT_EQ(backwards, (std::vector<int*>{&a, &b, &c}));
  EXPECT_EQ(list.head->previous, nullptr);
  EXPECT_EQ(list.tail->next, nullptr);
  std::vector<int> seen;
  list.ForEach([&](int* p) { seen.push_back(*p); });
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));
}

TEST(ObjectList, ClearKeepsTheObjectsAndDeleteAllDeletesEachOnce) {
  int deaths = 0;
  Counted kept(&deaths);
  {
    ObjectList<Counted> list;
    list.Add(&kept);
    list.Clear();
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    list.Add(new Counted(&deaths));
    list.Add(new Counted(&deaths));
    list.DeleteAll();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(list.count, 0);
    list.Add(&kept);  // the destructor frees the node, not the object
  }
  EXPECT_EQ(deaths, 2);
}

}  // namespace
