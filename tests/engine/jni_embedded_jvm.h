#pragma once

// An embedded Java VM for the tests of the host bridge: started once per test process on a
// thread of its own, with the stand-in host classes (tests/core/host/java) on its class path,
// and attached to the JNI layer as the host's VM would be. Include from exactly one source file
// of a test program.

#include <gtest/gtest.h>
#include <jni.h>

#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "engine/jni/jni_helper.h"

#if defined(TL_SANITIZE_BUILD)
// The VM handles SIGSEGV itself (implicit null checks, safepoint polls), so the sanitizer must
// leave that signal alone; the VM's own allocations live until the process ends.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:allow_user_segv_handler=1:"
           "detect_stack_use_after_return=0:use_sigaltstack=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\nleak:libzip.so\n";
}
#endif

namespace jvm_test {

struct Start {
    JavaVM* vm = nullptr;
    std::string failure;
};

inline const Start& start() {
    static const Start started = [] {
        Start result;
        std::thread creator([&result] {
            std::string classPath = std::string("-Djava.class.path=") + TL_HOST_TEST_CLASSPATH;
            std::vector<std::string> texts = {classPath,
                                              "-Xrs",
                                              "-XX:+UseSerialGC",
                                              "-XX:-UsePerfData",
                                              "-XX:TieredStopAtLevel=1",
                                              "-Xmx128m",
                                              "-Xss2m"};
            std::vector<JavaVMOption> options;
            for (std::string& text : texts) {
                JavaVMOption option{};
                option.optionString = text.data();
                options.push_back(option);
            }
            JavaVMInitArgs args{};
            args.version = JNI_VERSION_1_8;
            args.nOptions = static_cast<jint>(options.size());
            args.options = options.data();
            args.ignoreUnrecognized = JNI_FALSE;
            JavaVM* vm = nullptr;
            JNIEnv* env = nullptr;
            const jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
            if (rc != JNI_OK) {
                result.failure = "JNI_CreateJavaVM failed with " + std::to_string(rc);
                return;
            }
            vm->DetachCurrentThread();
            result.vm = vm;
        });
        creator.join();
        if (result.vm != nullptr) {
            eng::JniHelper::setJavaVM(result.vm);
        }
        return result;
    }();
    return started;
}

// Calls a static String method of the stand-in classes (texts only) and returns its answer.
inline std::string callString(const char* cls, const char* method, const char* sig,
                              std::initializer_list<std::string> args = {}) {
    JNIEnv* env = eng::JniHelper::getEnv();
    jclass c = env->FindClass(cls);
    if (c == nullptr) {
        env->ExceptionClear();
        ADD_FAILURE() << "no class " << cls;
        return {};
    }
    jmethodID m = env->GetStaticMethodID(c, method, sig);
    if (m == nullptr) {
        env->ExceptionClear();
        env->DeleteLocalRef(c);
        ADD_FAILURE() << "no method " << method;
        return {};
    }
    std::vector<jvalue> values;
    for (const std::string& arg : args) {
        jvalue v;
        v.l = eng::JniHelper::string2jstring(env, arg);
        values.push_back(v);
    }
    auto answer = static_cast<jstring>(env->CallStaticObjectMethodA(c, m, values.data()));
    std::string text = eng::JniHelper::jstring2string(env, answer);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "Java threw in " << method;
    }
    if (answer != nullptr) {
        env->DeleteLocalRef(answer);
    }
    for (jvalue& v : values) {
        env->DeleteLocalRef(v.l);
    }
    env->DeleteLocalRef(c);
    return text;
}

inline void callVoid(const char* cls, const char* method, const char* sig,
                     const std::vector<jvalue>& values) {
    JNIEnv* env = eng::JniHelper::getEnv();
    jclass c = env->FindClass(cls);
    ASSERT_NE(c, nullptr) << cls;
    jmethodID m = env->GetStaticMethodID(c, method, sig);
    ASSERT_NE(m, nullptr) << method;
    env->CallStaticVoidMethodA(c, m, values.data());
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "Java threw in " << method;
    }
    env->DeleteLocalRef(c);
}

// Every call the stand-in host classes recorded since the last take, one per line.
inline std::string takeHostLog() {
    return callString("org/hostkit/cpp/HostLog", "take", "()Ljava/lang/String;");
}

inline void setRemote(const std::string& key, const std::string& value) {
    JNIEnv* env = eng::JniHelper::getEnv();
    jvalue k;
    k.l = eng::JniHelper::string2jstring(env, key);
    jvalue v;
    v.l = eng::JniHelper::string2jstring(env, value);
    callVoid("org/hostkit/cpp/HostLog", "setRemote", "(Ljava/lang/String;Ljava/lang/String;)V",
             {k, v});
    env->DeleteLocalRef(k.l);
    env->DeleteLocalRef(v.l);
}

inline void clearRemote() {
    callVoid("org/hostkit/cpp/HostLog", "clearRemote", "()V", {});
}

inline void setThrowing(bool throwing) {
    jvalue v;
    v.z = throwing ? JNI_TRUE : JNI_FALSE;
    callVoid("org/hostkit/cpp/HostLog", "setThrowing", "(Z)V", {v});
}

// Offline, the stand-in host reports no connection and no rewarded video ready.
inline void setOnline(bool online) {
    jvalue v;
    v.z = online ? JNI_TRUE : JNI_FALSE;
    callVoid("org/hostkit/cpp/HostLog", "setOnline", "(Z)V", {v});
}

// Fixture on top of Base: starts the VM (or skips, in a sanitizer build where the VM cannot run)
// and starts every test with an empty call log, no remote values and a well-behaved, online
// host; the remote values and the host's behaviour are reset again when the test ends.
template <typename Base>
class HostJvmTestOn : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) {
            return;
        }
        const Start& started = start();
        if (started.vm == nullptr) {
#if defined(TL_SANITIZE_BUILD)
            GTEST_SKIP() << "The embedded Java VM does not start under the sanitizers ("
                         << started.failure << "); these tests run in the normal build.";
#else
            FAIL() << "The embedded Java VM did not start: " << started.failure;
#endif
        }
        eng::JniHelper::setJavaVM(started.vm);
        setThrowing(false);
        setOnline(true);
        clearRemote();
        takeHostLog();
    }
    void TearDown() override {
        if (start().vm != nullptr) {
            setThrowing(false);
            setOnline(true);
            clearRemote();
        }
        Base::TearDown();
    }
};

using EmbeddedJvmTest = HostJvmTestOn<::testing::Test>;

}  // namespace jvm_test
