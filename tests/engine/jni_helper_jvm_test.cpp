// The JNI layer against a real Java VM: static-method lookup, the typed calls, string
// conversion both ways and threads attaching themselves.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/jni/jni_helper.h"
#include "engine/jni_embedded_jvm.h"

using eng::JniHelper;
using eng::JniMethodInfo;

namespace {

// Adds nothing to its base. The test bodies rely on the VM being known to JniHelper when they
// start, so a test that changes this has to put it back.
class JniHelperJvmTest : public jvm_test::EmbeddedJvmTest {};

// Thread.activeCount covers the calling thread's group, and the caller has to be attached to ask,
// so it counts itself. The default of -1 can't be a real count, so it marks a failed call.
int activeJavaThreads() {
    return JniHelper::callStaticIntMethod("java/lang/Thread", "activeCount", "()I", -1);
}

TEST_F(JniHelperJvmTest, LookupFindsStaticMethodsAndFailsCleanlyOtherwise) {
    struct Case {
        const char* cls;
        const char* method;
        const char* sig;
        bool found;
    };
    // The first three rows must be found. Each later row spoils one thing: the class, method,
    // signature, static kind, name form or a null argument. A lookup by signature has to match
    // exactly, so "()J" misses a method declared as "()I".
    const Case cases[] = {
        {"java/lang/String", "valueOf", "(I)Ljava/lang/String;", true},
        {"org/hostkit/cpp/Ads/AdManager", "call_ShowRewardedAds", "(I)Z", true},
        {"org/hostkit/cpp/AppActivity", "getVersionName", "()Ljava/lang/String;", true},
        {"org/hostkit/cpp/NoSuchClass", "anything", "()V", false},
        {"org/hostkit/cpp/AppActivity", "noSuchMethod", "()V", false},
        {"org/hostkit/cpp/AppActivity", "getVersionCode", "()J", false},  // wrong signature
        {"java/lang/String", "length", "()I", false},                     // not static
        {"org.hostkit.cpp.AppActivity", "getVersionCode", "()I", false},  // dotted name
        {"", "getVersionCode", "()I", false},
        {nullptr, "getVersionCode", "()I", false},
        {"org/hostkit/cpp/AppActivity", nullptr, "()I", false},
        {"org/hostkit/cpp/AppActivity", "getVersionCode", nullptr, false},
    };
    for (const Case& c : cases) {
        // A std::string can't be built from a null pointer, so the null rows need a substitute
        // text.
        SCOPED_TRACE(std::string(c.cls ? c.cls : "null") + "." + (c.method ? c.method : "null"));
        JniMethodInfo info;
        const bool found = JniHelper::getStaticMethodInfo(info, c.cls, c.method, c.sig);
        EXPECT_EQ(found, c.found);
        JNIEnv* env = JniHelper::getEnv();
        ASSERT_NE(env, nullptr);
        // With an exception pending, most JNI calls are not allowed, so one left here would spoil
        // the following rows as well.
        EXPECT_FALSE(env->ExceptionCheck()) << "a failed lookup left an exception pending";
        if (found) {
            // A JNIEnv belongs to one thread, so the lookup must hand back the one of the calling
            // thread.
            EXPECT_EQ(info.env, env);
            EXPECT_NE(info.classID, nullptr);
            EXPECT_NE(info.methodID, nullptr);
            // After a successful lookup the caller owns this local reference. A failed one leaves
            // null and nothing to release.
            env->DeleteLocalRef(info.classID);
        } else {
            EXPECT_EQ(info.classID, nullptr);
            EXPECT_EQ(info.methodID, nullptr);
        }
    }
}

TEST_F(JniHelperJvmTest, TypedCallsPassArgumentsAndConvertResults) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating it would not give an int constant.
    EXPECT_EQ(
        JniHelper::callStaticIntMethod("java/lang/Integer", "parseInt", "(Ljava/lang/String;)I", -1,
                                       std::string("-2147483648")),
        -2147483647 - 1);
    // This is 2^53 + 1, which a double can't hold: a detour through one would give
    // 9007199254740992. The text goes in as a char pointer here and as a std::string above.
    EXPECT_EQ(
        JniHelper::callStaticLongMethod("java/lang/Long", "parseLong", "(Ljava/lang/String;)J",
                                        std::int64_t{-1}, "9007199254740993"),
        std::int64_t{9007199254740993});
    // Needs more than 32 bits both ways; cut to 32 bits, 5000000000 would read 705032704.
    EXPECT_EQ(JniHelper::callStaticLongMethod("java/lang/Math", "abs", "(J)J", std::int64_t{0},
                                              std::int64_t{-5000000000}),
              std::int64_t{5000000000});
    // The larger value is the second argument, so the result also shows that both doubles arrive
    // in their places.
    EXPECT_DOUBLE_EQ(JniHelper::callStaticDoubleMethod("java/lang/Math", "max", "(DD)D", -1.0, 2.5,
                                                       999999999999999.0),
                     999999999999999.0);
    EXPECT_FLOAT_EQ(
        JniHelper::callStaticFloatMethod("java/lang/Math", "abs", "(F)F", 0.0f, -0.375f), 0.375f);
    // In this call and the next the default is the opposite of the right answer, so falling back
    // to it would fail the check.
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod("java/lang/Boolean", "logicalXor", "(ZZ)Z",
                                                   false, true, false));
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod("java/lang/Boolean", "logicalXor", "(ZZ)Z",
                                                    true, true, true));
    EXPECT_EQ(JniHelper::callStaticStringMethod("java/lang/String", "valueOf",
                                                "(I)Ljava/lang/String;", "default", 42),
              "42");
    // Same method name as above; the signature alone picks the overload, and the bool must arrive
    // as a Java boolean to read "true" and not "1".
    EXPECT_EQ(JniHelper::callStaticStringMethod("java/lang/String", "valueOf",
                                                "(Z)Ljava/lang/String;", "default", true),
              "true");
    // A void call has no result to convert, so it returns whether the call went through; the host
    // log then shows that the text arrived.
    EXPECT_TRUE(JniHelper::callStaticVoidMethod("org/hostkit/cpp/AppActivity", "showAlert",
                                                "(Ljava/lang/String;)V", "hello"));
    EXPECT_EQ(jvm_test::takeHostLog(), "AppActivity.showAlert(\"hello\")");
}

TEST_F(JniHelperJvmTest, NullJavaStringReadsAsEmptyTextNotAsDefault) {
    // System.getProperty returns null for an unset property. That call succeeded, so its null
    // becomes "", and the default stays reserved for calls that failed.
    EXPECT_EQ(JniHelper::callStaticStringMethod("java/lang/System", "getProperty",
                                                "(Ljava/lang/String;)Ljava/lang/String;", "default",
                                                "tl.no.such.property"),
              "");
}

TEST_F(JniHelperJvmTest, JavaExceptionGivesDefaultAndLeavesNothingPending) {
    // parseInt throws NumberFormatException here; -7 can only come from the default.
    EXPECT_EQ(JniHelper::callStaticIntMethod("java/lang/Integer", "parseInt",
                                             "(Ljava/lang/String;)I", -7, "not a number"),
              -7);
    jvm_test::setThrowing(true);
    EXPECT_FALSE(
        JniHelper::callStaticVoidMethod("org/hostkit/cpp/AppActivity", "openAppInStore", "()V"));
    EXPECT_EQ(JniHelper::callStaticStringMethod("org/hostkit/cpp/AppActivity", "getVersionName",
                                                "()Ljava/lang/String;", "0.0.0"),
              "0.0.0");
    // Must be off again before the last call, which expects a real answer. The checks above are
    // EXPECTs, so a failing one does not skip this line.
    jvm_test::setThrowing(false);
    EXPECT_FALSE(JniHelper::getEnv()->ExceptionCheck());
    // The VM is still usable.
    EXPECT_EQ(
        JniHelper::callStaticIntMethod("org/hostkit/cpp/AppActivity", "getVersionCode", "()I", 0),
        4242);
}

TEST_F(JniHelperJvmTest, TextsConvertExactlyBothWays) {
    struct Case {
        std::string utf8;
        std::string units;  // UTF-16 code units as Java sees them
    };
    // Expected units are lower-case hex without leading zeros. The card U+1F0A1 minus 0x10000 is
    // 0xF0A1: its top bits 0x3C give d83c, its low ten bits 0xA1 give dca1. The row with a zero
    // byte needs its length of 3, or the literal would end at "a".
    const Case cases[] = {
        {"", ""},
        {"abc", "61 62 63"},
        {std::string("a\0b", 3), "61 0 62"},
        {"Ti\xE1\xBA\xBFn l\xC3\xAAn", "54 69 1ebf 6e 20 6c ea 6e"},
        {"\xF0\x9F\x82\xA1", "d83c dca1"},  // a playing card, outside the BMP
        {"\xE2\x82\xAC", "20ac"},
        {"\xFF", "fffd"},           // malformed byte
        {"\xE1\xBA", "fffd"},       // truncated sequence
        {"\xED\xA0\x80", "fffd"},   // encoded surrogate
        {"\xC0\x80", "fffd fffd"},  // overlong NUL (modified UTF-8 form)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        // The units are read on the Java side, so errors in the two directions can't cancel each
        // other out as they could in a round trip.
        EXPECT_EQ(jvm_test::callString("org/hostkit/cpp/HostLog", "codeUnits",
                                       "(Ljava/lang/String;)Ljava/lang/String;", {c.utf8}),
                  c.units);
    }
    // Java to UTF-8, including a lone surrogate, which becomes U+FFFD.
    JNIEnv* env = JniHelper::getEnv();
    // The final 0 is a seventh character of the string and not a terminator. 0xD800 is lone
    // because 0x41 follows it and not a low surrogate.
    const jchar units[] = {0x54, 0x1EBF, 0xD83C, 0xDCA1, 0xD800, 0x41, 0};
    jstring text = env->NewString(units, 7);
    // The 12 bytes are T (1), U+1EBF (3), the card (4), U+FFFD (3) and A (1); the zero byte is
    // added after them. "A" stands in its own literal because it is a hex digit and would
    // otherwise extend the \xBD escape.
    EXPECT_EQ(JniHelper::jstring2string(env, text),
              std::string("T\xE1\xBA\xBF\xF0\x9F\x82\xA1\xEF\xBF\xBD"
                          "A",
                          12) +
                  std::string(1, '\0'));
    env->DeleteLocalRef(text);
    EXPECT_EQ(JniHelper::jstring2string(env, nullptr), "");
}

TEST_F(JniHelperJvmTest, OtherThreadsAttachThemselvesAndDetachWhenTheyEnd) {
    const int before = activeJavaThreads();
    ASSERT_GT(before, 0);
    std::string answer;
    int duringCall = 0;
    // The worker writes the captured locals and the test reads them only after join, so they need
    // no lock.
    std::thread worker([&] {
        answer = JniHelper::callStaticStringMethod("org/hostkit/cpp/AppActivity", "getVersionName",
                                                   "()Ljava/lang/String;", "0.0.0");
        // Counted on the worker itself, already attached by the call before, hence one more than
        // before.
        duringCall = activeJavaThreads();
    });
    worker.join();
    EXPECT_EQ(answer, "2.7.1");
    EXPECT_EQ(duringCall, before + 1);
    // The detach has to be complete when join returns, or this count would still include the
    // worker.
    EXPECT_EQ(activeJavaThreads(), before);
}

TEST_F(JniHelperJvmTest, ForgettingTheVmMakesEveryLookupFail) {
    JavaVM* vm = JniHelper::getJavaVM();
    ASSERT_NE(vm, nullptr);
    // The VM pointer is shared by the whole process, so it is kept above and put back below; the
    // checks between are EXPECTs so that a failure still reaches the restore.
    JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    EXPECT_EQ(
        JniHelper::callStaticIntMethod("org/hostkit/cpp/AppActivity", "getVersionCode", "()I", 0),
        0);
    JniHelper::setJavaVM(vm);
    EXPECT_EQ(jvm_test::takeHostLog(), "");
    // 4242 differs from the default of 0, so the call really reached Java again.
    EXPECT_EQ(
        JniHelper::callStaticIntMethod("org/hostkit/cpp/AppActivity", "getVersionCode", "()I", 0),
        4242);
}

}  // namespace
