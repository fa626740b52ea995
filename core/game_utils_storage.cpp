// Stored values in the key-value store and encoded files in the writable folder.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "core/game_utils.h"
#include "engine/base/base64.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"
#include "engine/base/storage_failure.h"
#include "engine/base/temporary_file.h"

namespace {

// The bytes of a text up to its first zero byte.
std::string_view upToZero(std::string_view text) {
    const std::size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// What atoi accepts (leading blanks, an optional sign, digits, stopping at the first other
// character; no number gives 0), with out-of-range values saturated instead of undefined.
int parseInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long magnitude = 0;
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (magnitude <= kLimit) {
            magnitude = magnitude * 10 + (text[i] - '0');
        }
    }
    if (negative) {
        return magnitude >= kLimit ? INT_MIN : static_cast<int>(-magnitude);
    }
    return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

// What atof accepts; strtod gives the same result with defined behaviour out of range
// (infinity, or zero for an underflow).
double parseDouble(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// printf-style formatting of one number into a string of the size it needs.
template <typename T>
std::string formatNumber(const char* format, T value) {
    const int size = std::snprintf(nullptr, 0, format, value);
    if (size <= 0) {
        return {};
    }
    std::string out(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, value);
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// The text of an encoded form. Every writer puts one zero byte after the text, so only bytes
// that end with it are a whole value; a form cut off (even at a whole Base64 group) or with bytes
// after the zero byte has no text, like one that is not Base64 at all.
std::optional<std::string> textOfEncoded(std::string_view encoded) {
    if (encoded.empty()) {
        return std::nullopt;
    }
    const std::optional<std::string> bytes = eng::base64Decode(encoded);
    if (!bytes || bytes->empty() || bytes->back() != '\0') {
        return std::nullopt;
    }
    return std::string(upToZero(*bytes));
}

// Once per writable folder in this process, before the first encoded file in it is read or
// written: removes the temporary files of the game's own encoded files that writers killed
// mid-write left behind.
void sweepLeftOversOnce(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    std::lock_guard<std::mutex> lock(mutex);
    if (swept.insert(folder).second) {
        eng::TemporaryFile::removeLeftOvers(
            folder, std::vector<std::string>(GameUtils::kEncodedFileNames.begin(),
                                             GameUtils::kEncodedFileNames.end()));
    }
}

eng::KeyValueStore& store() {
    return *eng::KeyValueStore::getInstance();
}

}  // namespace

std::string GameUtils::encodeString(const std::string& text) {
    std::string bytes(upToZero(text));
    bytes.push_back('\0');
    return eng::base64Encode(bytes);
}

std::string GameUtils::decodeString(const std::string& encoded) {
    return textOfEncoded(encoded).value_or(std::string());
}

void GameUtils::encodeUserDefault(const std::string& key, const std::string& text) {
    store().setStringForKey(key, encodeString(text));
}

std::string GameUtils::decodeUserDefault(const std::string& key) {
    return decodeString(store().getStringForKey(key, ""));
}

std::string GameUtils::integerUserDefaultText(int value) {
    return formatNumber("%i", value);
}

std::string GameUtils::doubleUserDefaultText(double value) {
    return formatNumber("%.0lf", value);
}

void GameUtils::setIntegerForKeyUserDefault(const std::string& key, int value) {
    encodeUserDefault(key, integerUserDefaultText(value));
}

int GameUtils::parseInteger(const std::string& text) {
    return ::parseInteger(text);
}

int GameUtils::getIntegerForKeyUserDefault(const std::string& key) {
    return parseInteger(decodeUserDefault(key));
}

int GameUtils::getIntegerForKeyUserDefault(const std::string& key, int defaultValue) {
    const std::string text = decodeUserDefault(key);
    return text.empty() ? defaultValue : parseInteger(text);
}

void GameUtils::setDoubleForKeyUserDefault(const std::string& key, double value) {
    encodeUserDefault(key, doubleUserDefaultText(value));
}

double GameUtils::getDoubleForKeyUserDefault(const std::string& key) {
    return parseDouble(decodeUserDefault(key));
}

double GameUtils::getDoubleForKeyUserDefault(const std::string& key, double defaultValue) {
    const std::string text = decodeUserDefault(key);
    return text.empty() ? defaultValue : parseDouble(text);
}

void GameUtils::setStringForKeyUserDefault(const std::string& key, const std::string& value) {
    encodeUserDefault(key, value);
}

std::string GameUtils::getStringForKeyUserDefault(const std::string& key) {
    return decodeUserDefault(key);
}

std::string GameUtils::getStringForKeyUserDefault(const std::string& key,
                                                  const std::string& defaultValue) {
    std::string text = decodeUserDefault(key);
    return text.empty() ? defaultValue : text;
}

std::string GameUtils::getEncodedFilePath(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    const std::string folder = eng::FileUtils::getInstance()->getWritablePath();
    if (folder.empty()) {
        return {};
    }
    sweepLeftOversOnce(folder);
    return folder + "/" + name;
}

bool GameUtils::writeStringToFileEncode(const std::string& name, const std::string& text) {
    if (name.empty()) {
        return false;
    }
    const std::string path = getEncodedFilePath(name);
    if (path.empty()) {
        eng::reportStorageFailure(eng::StorageFailure::Kind::File, name,
                                  "there is no writable folder");
        return false;
    }
    return eng::FileUtils::getInstance()->writeStringToFile(encodeString(text), path);
}

std::string GameUtils::readStringFromFileDecode(const std::string& name,
                                                const std::string& defaultText) {
    const std::string path = getEncodedFilePath(name);
    if (path.empty()) {
        return defaultText;
    }
    std::string content;
    if (!eng::FileUtils::getInstance()->getContentsFromFile(path, content)) {
        return defaultText;
    }
    return textOfEncoded(content).value_or(defaultText);
}
