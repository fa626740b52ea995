#pragma once

#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/ref.h"

// A fresh director with a running scene for every test.
struct KernelTest : ::testing::Test {
    eng::Director* director = nullptr;
    eng::Node* scene = nullptr;

    void SetUp() override {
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
    bool* destroyed_;
};
