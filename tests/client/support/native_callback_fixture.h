#pragma once

// Shared by the host call-back tests: the call-back singleton goes before the buses and the
// engine, as at the program's shutdown.

#include "client/native_call_back.h"
#include "core/support/messaging_fixture.h"

namespace native_callback_test {

inline void tearDownAll() {
    NativeCallBack::destroyInstance();
    MessagingTest::tearDownAll();
}

}  // namespace native_callback_test
