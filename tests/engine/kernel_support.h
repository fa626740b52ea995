/*
 * Rebuilds the director singleton around every test, and offers a node that sets a flag when
 * destroyed and comparisons that print both values on a mismatch. Tests derive from KernelTest and
 * add nodes to its scene, which already runs when the body starts.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/ref.h"

// A fresh director with a running scene for every test.
struct KernelTest : ::testing::Test {
    // Both are plain pointers the fixture never deletes itself; they are set anew in SetUp and
    // must not be used after TearDown.
    eng::Director* director = nullptr;
    eng::Node* scene = nullptr;

    void SetUp() override {
        // Drops a director left by code outside this fixture, so that getInstance starts from a
        // new one.
        eng::Director::destroyInstance();
        director = eng::Director::getInstance();
        scene = eng::Node::create();
        director->runWithScene(scene);
    }
    void TearDown() override { eng::Director::destroyInstance(); }
};

// A node that reports its destruction.
class TrackedNode : public eng::Node {
  public:
    explicit TrackedNode(bool* destroyed) : destroyed_(destroyed) {}
    ~TrackedNode() override { *destroyed_ = true; }
    static TrackedNode* create(bool* destroyed) { return eng::createNode<TrackedNode>(destroyed); }

  private:
    // Owned by the caller: it must outlive the node and start as false, since only the destructor
    // writes it.
    bool* destroyed_;
};

// Geometry comparisons with a float tolerance.
inline ::testing::AssertionResult near(const eng::Vec2& actual, const eng::Vec2& expected,
                                       float tolerance = 1e-3f) {
    // A difference equal to the tolerance still passes; a NaN fails, as its comparison is false.
    if (std::abs(actual.x - expected.x) <= tolerance &&
        std::abs(actual.y - expected.y) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not ("
                                         << expected.x << ", " << expected.y << ")";
}

inline ::testing::AssertionResult near(const eng::Rect& actual, const eng::Rect& expected,
                                       float tolerance = 1e-3f) {
    if (near(actual.origin, expected.origin, tolerance) &&
        std::abs(actual.size.width - expected.size.width) <= tolerance &&
        std::abs(actual.size.height - expected.size.height) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.origin.x << ", " << actual.origin.y << ", " << actual.size.width << ", "
           << actual.size.height << ") is not (" << expected.origin.x << ", " << expected.origin.y
           << ", " << expected.size.width << ", " << expected.size.height << ")";
}
