/*
 * Counts references on engine objects and keeps one shared list of those whose release waits for
 * the next drain.
 */
#include "engine/ref.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace eng {

namespace {

std::vector<Ref*>& poolObjects() {
    static std::vector<Ref*> objects;
    return objects;
}

}  // namespace

Ref::~Ref() = default;

void Ref::retain() {
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0);
    // The object may be gone after this, so nothing here touches a member afterwards.
    if (--referenceCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* object) {
    poolObjects().push_back(object);
}

void AutoreleasePool::drain() {
    // Objects autoreleased by destructors running during the drain go into the fresh pool.
    std::vector<Ref*> objects;
    objects.swap(poolObjects());
    // The list has one entry for each autorelease call, so an object added twice is released
    // twice.
    for (Ref* object : objects) {
        object->release();
    }
}

std::size_t AutoreleasePool::size() {
    return poolObjects().size();
}

bool AutoreleasePool::contains(const Ref* object) {
    const auto& objects = poolObjects();
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

}  // namespace eng
