#pragma once

// The client fixture over the embedded Java VM of the host bridge tests: the stand-in host
// classes answer (online, ads ready, music allowed, start-up done) and the remote values a test
// sets. Include from exactly one source file of a test program.

#include "client/support/client_fixture.h"
#include "engine/jni_embedded_jvm.h"

namespace client_test {

using ClientJvmTest = jvm_test::HostJvmTestOn<ClientTest>;

}  // namespace client_test
