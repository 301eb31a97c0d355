#pragma once
// Base of everything that lives in the object tree (objects and components): it owns the
// liveness token that handles watch, so a handle reads as gone once the thing is destroyed.
#include <memory>

namespace engine {

class Object {
public:
    Object() : alive_(std::make_shared<char>(0)) {}
    // A copy is a new thing with its own liveness.
    Object(const Object&) : alive_(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    bool isAlive() const { return alive_ != nullptr; }
    std::weak_ptr<const void> lifeToken() const { return alive_; }

protected:
    // After this every handle to the thing reads as gone; the memory may live a little longer.
    void markGone() { alive_.reset(); }

private:
    std::shared_ptr<char> alive_;
};

}  // namespace engine
