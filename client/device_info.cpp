/*
 * Stores the host's two answers, replacing whatever was held before.
 */
#include "client/device_info.h"

#include "core/host/call_to_other_language.h"

void DeviceInfo::obtainDeviceInfo() {
    setDeviceLanguage(JNI_getDeviceLanguage());
    setDeviceLanguageCountry(JNI_getDeviceLanguageCountry());
}
