#pragma once
// Weak handles to objects and components: they read as gone (null) once the thing they point
// at has been destroyed at the end of a frame.

#include <memory>

namespace engine {

// Base of everything a Weak handle can point at.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    // Made on first use: most objects are never watched by a Weak, and a token is a heap block
    // of its own (a long song has hundreds of thousands of objects and components).
    std::weak_ptr<const void> LifeToken() const {
        if (!token_) token_ = std::make_shared<const char>('\0');
        return token_;
    }

protected:
    // Handles read as gone from now on; later ones are born gone (the token points somewhere
    // but owns nothing, so its weak handles are expired).
    void EndLife() { token_ = std::shared_ptr<const char>(std::shared_ptr<const char>(), &kEnded); }

private:
    static constexpr char kEnded = '\0';
    mutable std::shared_ptr<const char> token_;
};

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* p) : p_(p), life_(p ? p->LifeToken() : std::weak_ptr<const void>()) {}  // NOLINT: implicit by design
    template <class U>
    Weak(const Weak<U>& other) : p_(other.Get()), life_(other.Get() ? other.Get()->LifeToken() : std::weak_ptr<const void>()) {}

    T* Get() const { return life_.expired() ? nullptr : p_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const Weak& a, const Weak& b) { return a.Get() == b.Get(); }

private:
    T* p_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace engine
