// The engine's doubly linked object list: {head, tail, count} with nodes
// {next, previous, object}, as the model's lists and the texture cache keep
// them. New objects go to the head, so object 0 is the last one added. The
// list owns its nodes, not the objects. New lists use it or a standard
// container rather than a node layout of their own.
#pragma once
#include <cstdint>

template <class T>
class ObjectList {
 public:
  struct Node {
    Node* next;
    Node* previous;
    T* object;
  };

  ObjectList() = default;
  ~ObjectList() { Clear(); }
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;

  // Adds the object at the head.
  void Add(T* object) {
    Node* node = new Node{head, nullptr, object};
    if (head != nullptr)
      head->previous = node;
    else
      tail = node;
    head = node;
    ++count;
  }

  // n < 1 gives the first object; else the n-th following one; null past
  // the end.
  T* At(std::int32_t n) const {
    Node* node = head;
    for (std::int32_t i = 0; node != nullptr && i < n; ++i) node = node->next;
    return node != nullptr ? node->object : nullptr;
  }

  // Frees the nodes; the objects are left alone.
  void Clear() {
    for (Node* node = head; node != nullptr;) {
      Node* next = node->next;
      delete node;
      node = next;
    }
    head = tail = nullptr;
    count = 0;
  }

  // Deletes every object, then the nodes.
  void DeleteAll() {
    for (Node* node = head; node != nullptr; node = node->next) delete node->object;
    Clear();
  }

  template <class F>
  void ForEach(F f) const {
    for (Node* node = head; node != nullptr; node = node->next) f(node->object);
  }

  Node* head = nullptr;
  Node* tail = nullptr;
  std::int32_t count = 0;
};
