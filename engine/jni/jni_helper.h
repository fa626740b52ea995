#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// What a successful static-method lookup yields: the calling thread's environment, a local
// reference to the class (the caller deletes it) and the method id.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// The bridge to a Java VM. The VM is attached once: by JNI_OnLoad when the library is loaded by
// the Android host, or by a program (a test) that created a VM itself. With no VM attached every
// lookup fails and every typed call returns the default it is given, so the library runs without
// Java at all.
class JniHelper {
  public:
    // Attaches the VM (null forgets it). Safe to call from any thread.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment; a thread that is not yet attached to the VM is attached
    // and detached again when it ends. Null when no VM is attached or the attach fails.
    static JNIEnv* getEnv();

    // Looks the static method up afresh. On success fills `info` (the caller deletes
    // `info.classID`); on failure (no VM, class or method missing, null names) returns false,
    // leaves no Java exception pending and holds no reference.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature);

    // Java string to UTF-8 text; a null string gives the empty text.
    static std::string jstring2string(JNIEnv* env, jstring text);
    // UTF-8 text to a new local Java string (malformed bytes become U+FFFD); null when the VM
    // cannot make it, with no exception left pending.
    static jstring string2jstring(JNIEnv* env, const std::string& text);

    // Clears a pending Java exception; true when there was one.
    static bool clearException(JNIEnv* env);

    // Typed static calls: look the method up, pass the arguments (texts become Java strings;
    // bool, int, std::int64_t, float and double pass as Z, I, J, F and D), call, delete every
    // local reference made, and convert the result. When the method cannot be looked up, an
    // argument cannot be made, or the Java method throws, the default is returned (for the void
    // form: false, and nothing more happens).
    template <typename... Args>
    static bool callStaticVoidMethod(const char* className, const char* methodName,
                                     const char* signature, const Args&... args);
    template <typename... Args>
    static bool callStaticBooleanMethod(const char* className, const char* methodName,
                                        const char* signature, bool defaultValue,
                                        const Args&... args);
    template <typename... Args>
    static int callStaticIntMethod(const char* className, const char* methodName,
                                   const char* signature, int defaultValue, const Args&... args);
    template <typename... Args>
    static std::int64_t callStaticLongMethod(const char* className, const char* methodName,
                                             const char* signature, std::int64_t defaultValue,
                                             const Args&... args);
    template <typename... Args>
    static float callStaticFloatMethod(const char* className, const char* methodName,
                                       const char* signature, float defaultValue,
                                       const Args&... args);
    template <typename... Args>
    static double callStaticDoubleMethod(const char* className, const char* methodName,
                                         const char* signature, double defaultValue,
                                         const Args&... args);
    template <typename... Args>
    static std::string callStaticStringMethod(const char* className, const char* methodName,
                                              const char* signature,
                                              const std::string& defaultValue, const Args&... args);

  private:
    enum class ReturnKind { VOID, BOOLEAN, INT, LONG, FLOAT, DOUBLE, STRING };

    // Arguments of one call, converted to JNI values; owns the Java strings it made.
    class Arguments {
      public:
        explicit Arguments(JNIEnv* env) : env_(env) {}
        Arguments(const Arguments&) = delete;
        Arguments& operator=(const Arguments&) = delete;
        ~Arguments();

        void add(bool value);
        void add(int value);
        void add(std::int64_t value);
        void add(float value);
        void add(double value);
        void add(const std::string& value);
        void add(const char* value);

        bool ok() const { return ok_; }
        const jvalue* data() const { return values_.data(); }

      private:
        JNIEnv* env_;
        std::vector<jvalue> values_;
        std::vector<jobject> locals_;
        bool ok_ = true;
    };

    // The result of one call; `called` is false when nothing reached Java or Java threw.
    struct Result {
        bool called = false;
        jvalue value{};
        std::string text;
    };

    template <typename... Args>
    static Result call(ReturnKind kind, const char* className, const char* methodName,
                       const char* signature, const Args&... args);
    static Result invoke(ReturnKind kind, const JniMethodInfo& info, const Arguments& arguments);
};

template <typename... Args>
JniHelper::Result JniHelper::call(ReturnKind kind, const char* className, const char* methodName,
                                  const char* signature, const Args&... args) {
    JniMethodInfo info;
    if (!getStaticMethodInfo(info, className, methodName, signature)) {
        return {};
    }
    Result result;
    {
        Arguments arguments(info.env);
        (arguments.add(args), ...);
        if (arguments.ok()) {
            result = invoke(kind, info, arguments);
        }
    }
    info.env->DeleteLocalRef(info.classID);
    return result;
}

template <typename... Args>
bool JniHelper::callStaticVoidMethod(const char* className, const char* methodName,
                                     const char* signature, const Args&... args) {
    return call(ReturnKind::VOID, className, methodName, signature, args...).called;
}

template <typename... Args>
bool JniHelper::callStaticBooleanMethod(const char* className, const char* methodName,
                                        const char* signature, bool defaultValue,
                                        const Args&... args) {
    const Result r = call(ReturnKind::BOOLEAN, className, methodName, signature, args...);
    return r.called ? r.value.z != JNI_FALSE : defaultValue;
}

template <typename... Args>
int JniHelper::callStaticIntMethod(const char* className, const char* methodName,
                                   const char* signature, int defaultValue, const Args&... args) {
    const Result r = call(ReturnKind::INT, className, methodName, signature, args...);
    return r.called ? static_cast<int>(r.value.i) : defaultValue;
}

template <typename... Args>
std::int64_t JniHelper::callStaticLongMethod(const char* className, const char* methodName,
                                             const char* signature, std::int64_t defaultValue,
                                             const Args&... args) {
    const Result r = call(ReturnKind::LONG, className, methodName, signature, args...);
    return r.called ? static_cast<std::int64_t>(r.value.j) : defaultValue;
}

template <typename... Args>
float JniHelper::callStaticFloatMethod(const char* className, const char* methodName,
                                       const char* signature, float defaultValue,
                                       const Args&... args) {
    const Result r = call(ReturnKind::FLOAT, className, methodName, signature, args...);
    return r.called ? r.value.f : defaultValue;
}

template <typename... Args>
double JniHelper::callStaticDoubleMethod(const char* className, const char* methodName,
                                         const char* signature, double defaultValue,
                                         const Args&... args) {
    const Result r = call(ReturnKind::DOUBLE, className, methodName, signature, args...);
    return r.called ? r.value.d : defaultValue;
}

template <typename... Args>
std::string JniHelper::callStaticStringMethod(const char* className, const char* methodName,
                                              const char* signature,
                                              const std::string& defaultValue,
                                              const Args&... args) {
    Result r = call(ReturnKind::STRING, className, methodName, signature, args...);
    return r.called ? std::move(r.text) : defaultValue;
}

}  // namespace eng
