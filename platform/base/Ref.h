#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// Intrusive reference count. Objects are born with one reference; autorelease() hands that
// reference to the pool, which drops it at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++_referenceCount; }
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

// The objects autoreleased since the last drain; Director drains it once per frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object) { _objects.push_back(object); }
    void clear();
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> _objects;
};

// Holds one reference for as long as it lives.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) {  // NOLINT: implicit by design, like a raw pointer
        if (_p) _p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(std::exchange(o._p, nullptr)) {}
    // A holder of a derived type hands its reference over as it is.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(RefPtr<U>&& o) noexcept : _p(std::exchange(o._p, nullptr)) {}  // NOLINT: like the raw upcast

    // Takes over a reference the caller already owns, such as the one a new object is born with,
    // instead of retaining another.
    static RefPtr adopt(T* p) {
        RefPtr held;
        held._p = p;
        return held;
    }
    ~RefPtr() {
        if (_p) _p->release();
    }
    RefPtr& operator=(T* p) {
        if (p) p->retain();
        if (_p) _p->release();
        _p = p;
        return *this;
    }
    RefPtr& operator=(const RefPtr& o) { return *this = o._p; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            if (_p) _p->release();
            _p = std::exchange(o._p, nullptr);
        }
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr& operator=(RefPtr<U>&& o) noexcept {
        T* p = std::exchange(o._p, nullptr);
        if (_p) _p->release();
        _p = p;
        return *this;
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    operator T*() const { return _p; }  // NOLINT

private:
    template <class U>
    friend class RefPtr;

    T* _p = nullptr;
};

// A new object held from birth: its first reference is the holder's.
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

// Hands a new object's first reference to the pool and returns it: create() of types that
// cannot fail to build.
template <class T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

// create() helper for Ref types whose init() may fail: returns an autoreleased object or null.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace platform
