#pragma once

#include <cstdint>
#include <string>

// Remote configuration: switches, numbers and whole JSON data texts fetched by the host
// application. No state and no cache: every call asks the host afresh and returns the caller's
// default whenever the host cannot answer. Engine thread only.
class RemoteConfig {
  public:
    static std::string getString(const std::string& key, const std::string& defaultText);
    static int getInteger(const std::string& key, int defaultValue);
    static std::int64_t getLong(const std::string& key, std::int64_t defaultValue);
    static double getDouble(const std::string& key, double defaultValue);
    static bool getBoolean(const std::string& key, bool defaultValue);

    // A data text: the remote text of the key when it is not empty, else the whole text of the
    // asset file when it exists in the search paths, else the empty text. Empty when the key or
    // the file name is empty.
    static std::string getStringData(const std::string& key, const std::string& file);
};
