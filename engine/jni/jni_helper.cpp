/*
 * Carries static Java calls from C++ through JNI. One process-wide VM pointer is shared by all
 * threads, while the environment is fetched per thread and attached on demand. A typed call from
 * the header looks up the class and method, converts its arguments into an Arguments object, runs
 * invoke and then frees the local references. Failures are turned into return values, and the
 * pending Java exception is cleared where it arises, because most JNI functions must not be called
 * while one is pending.
 */
#include "engine/jni/jni_helper.h"

#include <atomic>
#include <limits>

#include "engine/jni/utf_convert.h"

namespace eng {

namespace {

// Atomic because the VM may be set on one thread while others are asking for their environment.
std::atomic<JavaVM*> g_javaVM{nullptr};

// Detaches, when the thread ends, a thread that getEnv attached.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        // If the VM was replaced or forgotten since this thread was attached, the stored pointer
        // is not used any more and no detach is made.
        if (vm != nullptr && vm == g_javaVM.load()) {
            vm->DetachCurrentThread();
        }
    }
};

// Being thread-local, its destructor runs as the thread exits, which is when the detach has to
// happen.
thread_local ThreadAttachment t_attachment;

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_javaVM.store(vm);
}

JavaVM* JniHelper::getJavaVM() {
    return g_javaVM.load();
}

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_javaVM.load();
    if (vm == nullptr) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) {
        return env;
    }
    // Only a detached thread can be helped by attaching; any other answer, such as an unsupported
    // version, is a failure.
    if (state != JNI_EDETACHED) {
        return nullptr;
    }
#if defined(__ANDROID__)
    // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**, hence the
    // two forms.
    const jint attached = vm->AttachCurrentThread(&env, nullptr);
#else
    const jint attached = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
    if (attached != JNI_OK) {
        return nullptr;
    }
    // Recorded only for threads attached here. A thread that was already attached, such as one
    // Java started, returned earlier and is left for its owner to detach.
    t_attachment.vm = vm;
    return env;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature) {
    // Resetting first means a failed lookup leaves null fields instead of those of an earlier
    // success.
    info = JniMethodInfo{};
    if (className == nullptr || methodName == nullptr || signature == nullptr) {
        return false;
    }
    JNIEnv* env = getEnv();
    if (env == nullptr) {
        return false;
    }
    jclass classID = env->FindClass(className);
    if (classID == nullptr) {
        // FindClass leaves an exception pending when the class is missing, and it would upset the
        // caller's next JNI call.
        clearException(env);
        return false;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
    if (methodID == nullptr) {
        clearException(env);
        // The caller deletes the class reference only on success, so the failure path has to
        // release it here.
        env->DeleteLocalRef(classID);
        return false;
    }
    info.env = env;
    info.classID = classID;
    info.methodID = methodID;
    return true;
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
    if (env == nullptr || text == nullptr) {
        return {};
    }
    // The length counts UTF-16 units and is passed on explicitly, since the characters need not
    // end in a zero and may contain one.
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (chars == nullptr) {
        clearException(env);
        return {};
    }
    std::string result = utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars),
                                                         static_cast<std::size_t>(length)));
    env->ReleaseStringChars(text, chars);
    return result;
}

jstring JniHelper::string2jstring(JNIEnv* env, const std::string& text) {
    if (env == nullptr) {
        return nullptr;
    }
    const std::u16string units = utf8ToUtf16(text);
    // Checked before the cast below, which would otherwise turn a huge size into a wrong or
    // negative jsize.
    if (units.size() > static_cast<std::size_t>(std::numeric_limits<jsize>::max())) {
        return nullptr;  // longer than any Java string can be
    }
    jstring result = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                    static_cast<jsize>(units.size()));
    if (result == nullptr) {
        clearException(env);
    }
    return result;
}

bool JniHelper::clearException(JNIEnv* env) {
    if (env != nullptr && env->ExceptionCheck()) {
        env->ExceptionClear();
        return true;
    }
    return false;
}

// Runs at the end of the inner block in call, after invoke has returned, so the strings stay valid
// during the Java call. Without it a long-lived native thread would pile up local references.
JniHelper::Arguments::~Arguments() {
    for (jobject local : locals_) {
        env_->DeleteLocalRef(local);
    }
}

// A jvalue is a union, and the VM reads the member that the method signature names. Each overload
// fills the member for its own C++ type, so argument types must match the signature: an int for J
// would leave half of the value unset.
void JniHelper::Arguments::add(bool value) {
    jvalue v;
    v.z = value ? JNI_TRUE : JNI_FALSE;
    values_.push_back(v);
}

void JniHelper::Arguments::add(int value) {
    jvalue v;
    v.i = static_cast<jint>(value);
    values_.push_back(v);
}

void JniHelper::Arguments::add(std::int64_t value) {
    jvalue v;
    v.j = static_cast<jlong>(value);
    values_.push_back(v);
}

void JniHelper::Arguments::add(float value) {
    jvalue v;
    v.f = value;
    values_.push_back(v);
}

void JniHelper::Arguments::add(double value) {
    jvalue v;
    v.d = value;
    values_.push_back(v);
}

void JniHelper::Arguments::add(const std::string& value) {
    jvalue v;
    v.l = string2jstring(env_, value);
    // A failed string still takes its place in the list, but ok() turns false and call then skips
    // invoke, so Java does not see the null.
    if (v.l == nullptr) {
        ok_ = false;
    } else {
        locals_.push_back(v.l);
    }
    values_.push_back(v);
}

// Without this overload a string literal would pick add(bool), since pointer to bool is a built-in
// conversion and std::string is not. Null is passed as the empty text.
void JniHelper::Arguments::add(const char* value) {
    add(std::string(value ? value : ""));
}

// Needs an info filled by a successful lookup and a kind that matches the method's return type,
// since the kind picks the JNI function and the member of the result that is set.
JniHelper::Result JniHelper::invoke(ReturnKind kind, const JniMethodInfo& info,
                                    const Arguments& arguments) {
    JNIEnv* env = info.env;
    Result result;
    switch (kind) {
        case ReturnKind::VOID:
            env->CallStaticVoidMethodA(info.classID, info.methodID, arguments.data());
            break;
        case ReturnKind::BOOLEAN:
            result.value.z =
                env->CallStaticBooleanMethodA(info.classID, info.methodID, arguments.data());
            break;
        case ReturnKind::INT:
            result.value.i =
                env->CallStaticIntMethodA(info.classID, info.methodID, arguments.data());
            break;
        case ReturnKind::LONG:
            result.value.j =
                env->CallStaticLongMethodA(info.classID, info.methodID, arguments.data());
            break;
        case ReturnKind::FLOAT:
            result.value.f =
                env->CallStaticFloatMethodA(info.classID, info.methodID, arguments.data());
            break;
        case ReturnKind::DOUBLE:
            result.value.d =
                env->CallStaticDoubleMethodA(info.classID, info.methodID, arguments.data());
            break;
        case ReturnKind::STRING: {
            auto text = static_cast<jstring>(
                env->CallStaticObjectMethodA(info.classID, info.methodID, arguments.data()));
            // The text is converted only when nothing was thrown, as reading a string is not
            // allowed with an exception pending. Deleting a local reference is allowed, so that
            // follows in both cases.
            if (!env->ExceptionCheck()) {
                result.text = jstring2string(env, text);
            }
            if (text != nullptr) {
                env->DeleteLocalRef(text);
            }
            break;
        }
    }
    // A Java method that threw gives no value: the caller's default stands.
    result.called = !clearException(env);
    // After a throw the returned value means nothing, so it is wiped along with the text.
    if (!result.called) {
        result.value = jvalue{};
        result.text.clear();
    }
    return result;
}

}  // namespace eng

// Called by the VM when the host loads the library: the VM becomes the one every host call uses.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    eng::JniHelper::setJavaVM(vm);
    // The same version getEnv asks for; the VM refuses to load a library that returns one it does
    // not support.
    return JNI_VERSION_1_6;
}
