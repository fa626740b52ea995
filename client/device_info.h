#pragma once

#include <string>

// The device's language and language-country codes as the host reports them at start-up ("" when
// it cannot answer). Owned by UserData; the interface language is a setting of its own.
class DeviceInfo {
  public:
    // Asks the host for both codes and stores them.
    void obtainDeviceInfo();

    void setDeviceLanguage(const std::string& language) { deviceLanguage_ = language; }
    void setDeviceLanguageCountry(const std::string& country) { deviceLanguageCountry_ = country; }
    const std::string& getDeviceLanguage() const { return deviceLanguage_; }
    const std::string& getDeviceLanguageCountry() const { return deviceLanguageCountry_; }

  private:
    std::string deviceLanguage_;
    std::string deviceLanguageCountry_;
};
