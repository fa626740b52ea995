#pragma once

// The client fixture over the embedded Java VM of the host bridge tests: the stand-in host
// classes answer (online, ads ready, music allowed, start-up done) and the remote values a test
// sets. Include from exactly one source file of a test program.

#include "client/support/client_fixture.h"
#include "engine/jni_embedded_jvm.h"

namespace client_test {

class ClientJvmTest : public ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        const jvm_test::Start& started = jvm_test::start();
        if (started.vm == nullptr) {
#if defined(TL_SANITIZE_BUILD)
            GTEST_SKIP() << "The embedded Java VM does not start under the sanitizers ("
                         << started.failure << "); these tests run in the normal build.";
#else
            FAIL() << "The embedded Java VM did not start: " << started.failure;
#endif
        }
        eng::JniHelper::setJavaVM(started.vm);
        jvm_test::setThrowing(false);
        jvm_test::clearRemote();
        jvm_test::takeHostLog();
    }
    void TearDown() override {
        if (jvm_test::start().vm != nullptr) {
            jvm_test::clearRemote();
        }
        ClientTest::TearDown();
    }
};

}  // namespace client_test
