/*
 * Reads typed settings through static calls to the host's Java configuration class, one getter per
 * JNI type. getStringData builds on getString and falls back to an asset file.
 */
#include "core/host/remote_config.h"

#include "core/host/host_classes.h"
#include "engine/base/file_utils.h"
#include "engine/jni/jni_helper.h"

using eng::JniHelper;
using host_classes::kFirebaseRC;

std::string RemoteConfig::getString(const std::string& key, const std::string& defaultText) {
    // The default is passed twice: first as the helper's own result when the call fails, then
    // after the key as the Java method's second argument.
    return JniHelper::callStaticStringMethod(
        kFirebaseRC, "getString", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
        defaultText, key, defaultText);
}

int RemoteConfig::getInteger(const std::string& key, int defaultValue) {
    return JniHelper::callStaticIntMethod(kFirebaseRC, "getInteger", "(Ljava/lang/String;I)I",
                                          defaultValue, key, defaultValue);
}

// J is the JNI letter for a 64-bit long; L would begin a class name.
std::int64_t RemoteConfig::getLong(const std::string& key, std::int64_t defaultValue) {
    return JniHelper::callStaticLongMethod(kFirebaseRC, "getLong", "(Ljava/lang/String;J)J",
                                           defaultValue, key, defaultValue);
}

double RemoteConfig::getDouble(const std::string& key, double defaultValue) {
    return JniHelper::callStaticDoubleMethod(kFirebaseRC, "getDouble", "(Ljava/lang/String;D)D",
                                             defaultValue, key, defaultValue);
}

bool RemoteConfig::getBoolean(const std::string& key, bool defaultValue) {
    return JniHelper::callStaticBooleanMethod(kFirebaseRC, "getBoolean", "(Ljava/lang/String;Z)Z",
                                              defaultValue, key, defaultValue);
}

std::string RemoteConfig::getStringData(const std::string& key, const std::string& file) {
    if (key.empty() || file.empty()) {
        return {};
    }
    // The empty default makes a missing key and an empty remote text look alike: both lead to the
    // file. Other remote text wins unparsed.
    std::string remote = getString(key, "");
    if (!remote.empty()) {
        return remote;
    }
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (files->isFileExist(file)) {
        return files->getStringFromFile(file);
    }
    return {};
}
