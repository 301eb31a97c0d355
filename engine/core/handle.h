#pragma once
// A weak reference to an object or component: it reads as empty once its target is
// destroyed, so callbacks and routines that outlive their target stay safe.
#include <memory>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target) {  // NOLINT: implicit on purpose, a handle is made from a pointer everywhere
        if (target && target->isAlive()) {
            token_ = target->lifeToken();
            target_ = target;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    T* get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True for a handle that once pointed at something that has since been destroyed.
    bool isGone() const { return target_ != nullptr && token_.expired(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    std::weak_ptr<const void> token_;
    T* target_ = nullptr;
};

}  // namespace engine
