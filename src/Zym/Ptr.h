#pragma once

#include <Zym/Exception.h>
#include <Zym/Export.h>
#include <Zym/PtrInterface.h>

#include <concepts>
#include <cstddef>
#include <utility>

namespace Zym {

/// Holds one count on a `PtrInterface`, or nothing. The count is in the object, so a `Ptr` can be
/// made from any raw pointer to it.
template <class T>
class ZYM_API Ptr {
public:
    using element_type = T;

    constexpr Ptr() noexcept = default;
    constexpr Ptr(std::nullptr_t) noexcept {}
    Ptr(T* object) noexcept : object_(object) {
        if (object_)
            object_->referencesInc();
    }
    Ptr(Ptr const& other) noexcept : Ptr(other.object_) {}
    Ptr(Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ptr(Ptr<U> other)
    noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~Ptr() {
        if (object_)
            object_->referencesDec();
    }

    /// The old object is released last, when this pointer already names the new one.
    Ptr& operator=(Ptr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    template <class U>
    bool operator==(Ptr<U> const& other) const noexcept {
        return object_ == other.get();
    }
    bool operator==(T const* other) const noexcept { return object_ == other; }

private:
    template <class>
    friend class Ptr;

    T* object_ = nullptr;
};

/// A `Ptr` that refuses null.
template <class T>
class ValidPtr : public Ptr<T> {
public:
    ValidPtr(Ptr<T> object) : Ptr<T>(std::move(object)) {
        if (!*this)
            throwRangeException("null ValidPtr");
    }
};

template <class T>
inline constexpr bool isPtr = false;
template <class T>
inline constexpr bool isPtr<Ptr<T>> = true;

/// Makes a counted object.
template <class T, class... Arguments>
Ptr<T> make(Arguments&&... arguments) {
    return new T(std::forward<Arguments>(arguments)...);
}

/// The object as a `T`; null if it is none.
template <class T, class U>
Ptr<T> narrow(Ptr<U> const& object) {
    return dynamic_cast<T*>(object.get());
}

} // namespace Zym
