#pragma once

// A lobby fixture (the boards' LobbyTest, or the scene's LobbySceneTest) over the embedded Java VM
// of the host bridge tests: the stand-in host classes
// answer (online, ads ready, Play Games signed in, every package installed, the app's own package
// "org.hostkit.velmora") and record every call, and the remote values a test sets are answered.
// Include from exactly one source file of a test program.

#include <sstream>
#include <string>
#include <vector>

#include "engine/jni_embedded_jvm.h"
#include "lobby/support/lobby_fixture.h"

namespace lobby_test {

template <typename Base>
class LobbyJvmTestOn : public jvm_test::HostJvmTestOn<Base> {
  protected:
    // The host calls since the last take whose line starts with one of the prefixes (the remote
    // configuration's reads are left out unless asked for).
    static std::vector<std::string> hostCalls(const std::vector<std::string>& prefixes) {
        std::vector<std::string> calls;
        std::istringstream lines(jvm_test::takeHostLog());
        std::string line;
        while (std::getline(lines, line)) {
            for (const std::string& prefix : prefixes) {
                if (line.rfind(prefix, 0) == 0) {
                    calls.push_back(line);
                    break;
                }
            }
        }
        return calls;
    }
};

using LobbyJvmTest = LobbyJvmTestOn<LobbyTest>;

}  // namespace lobby_test
