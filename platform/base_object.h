// The root of objects that need nothing but a virtual destructor.
#pragma once

class BaseObject {
 public:
  virtual ~BaseObject() = default;
};
