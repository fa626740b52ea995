#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace eng {

// Intrusively reference-counted object. A new object starts with one reference owned by its
// creator. `autorelease` hands that reference to the frame's pool, which releases it when the
// director drains the pool at the end of the frame; whoever keeps the object retains it first.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object deletes itself when the last one goes.
    void release();
    // Adds the object to the current autorelease pool and returns it.
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

  protected:
    Ref() = default;

  private:
    unsigned referenceCount_ = 1;
};

// The pool of autoreleased objects, drained once per frame by the director.
class AutoreleasePool {
  public:
    static void add(Ref* object);
    // Releases every object added so far (objects autoreleased while draining wait for the
    // next drain).
    static void drain();
    static std::size_t size();
    static bool contains(const Ref* object);
};

// Releases a pointer held by the caller and clears it.
template <typename T>
inline void safeRelease(T*& object) {
    if (object) {
        object->release();
        object = nullptr;
    }
}

// Takes every object for which `removed` holds out of the list (the others keep their order)
// and releases it, after the list is consistent again: a destructor may come back to the list.
template <typename T, typename Predicate>
void eraseAndRelease(std::vector<T*>& objects, Predicate removed) {
    std::vector<T*> released;
    auto end = std::remove_if(objects.begin(), objects.end(), [&](T* object) {
        if (removed(object)) {
            released.push_back(object);
            return true;
        }
        return false;
    });
    objects.erase(end, objects.end());
    for (T* object : released) {
        object->release();
    }
}

}  // namespace eng
