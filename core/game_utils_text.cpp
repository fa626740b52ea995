// Texts by id, template formatting, random draws, card-fan geometry, text helpers and the
// conversions of the host bridge.
#include <cmath>
#include <limits>
#include <mutex>
#include <random>
#include <utility>

#include <fmt/args.h>
#include <fmt/format.h>

#include "core/game_utils.h"
#include "engine/base/random.h"
#include "engine/jni/jni_helper.h"

namespace {

// A function-local static is built on first use, so a static initializer elsewhere may already
// install or read the lookup. This mutex guards the object behind textLookup().
std::mutex& textLookupMutex() {
    static std::mutex m;
    return m;
}

// The reference must be used only while textLookupMutex() is held. The lookup starts out empty,
// the state getTextById tests for.
GameUtils::TextLookup& textLookup() {
    static GameUtils::TextLookup lookup;
    return lookup;
}

bool isWordChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The characters allowed after "://":
// - a-z A-Z 0-9 : @ ; ? & = / % + . * ! ' ( ) , $ _ { } ^ ~ [ ] ` # |
bool isUrlChar(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    switch (c) {
        case '-':
        case ':':
        case '@':
        case ';':
        case '?':
        case '&':
        case '=':
        case '/':
        case '%':
        case '+':
        case '.':
        case '*':
        case '!':
        case '\'':
        case '(':
        case ')':
        case ',':
        case '$':
        case '_':
        case '{':
        case '}':
        case '^':
        case '~':
        case '[':
        case ']':
        case '`':
        case '#':
        case '|':
            return true;
        default:
            return false;
    }
}

// Whether a number of more than four digits stands inside a replacement field: a width like
// that ("{0:>2000000000}") would have the formatter pad out gigabytes, and no argument index of
// a text template is that large either.
bool hasOversizedNumber(const std::string& templ) {
    int depth = 0;
    std::size_t digits = 0;
    for (std::size_t i = 0; i < templ.size(); ++i) {
        const char c = templ[i];
        if (depth == 0) {
            if (c == '{') {
                // A doubled brace is literal text, so "{{12345}}" opens no field and its digits
                // are not counted. The index is checked first because the template may end in a
                // single brace.
                if (i + 1 < templ.size() && templ[i + 1] == '{') {
                    ++i;  // an escaped brace
                } else {
                    depth = 1;
                    digits = 0;
                }
            }
            continue;
        }
        if (c >= '0' && c <= '9') {
            // In "{0:>2000000000}" the index 0 counts one digit, the colon and the arrow reset the
            // count, and the fifth digit of the width ends the scan. "{0:>9999}" stays at four and
            // passes.
            if (++digits > 4) {
                return true;
            }
            continue;
        }
        digits = 0;
        if (c == '{') {
            // Fields can nest, as in "{0:{1}}", where the depth reaches 2 and both closing braces
            // are needed to get back to plain text.
            ++depth;
        } else if (c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

// ----- Texts by id -----

void GameUtils::setTextLookup(TextLookup lookup) {
    std::lock_guard<std::mutex> lock(textLookupMutex());
    textLookup() = std::move(lookup);
}

// The lookup is copied under the lock and called after the lock is released. A lookup that itself
// calls getTextById or setTextLookup would otherwise deadlock on the mutex, which is not
// recursive. With no lookup set, id 12 gives "TNF: 12".
std::string GameUtils::getTextById(int id) {
    TextLookup lookup;
    {
        std::lock_guard<std::mutex> lock(textLookupMutex());
        lookup = textLookup();
    }
    if (lookup) {
        return lookup(id);
    }
    return fmt::format("TNF: {}", id);
}

// Fills "{0} of {1}" with "3" and "5" to give "3 of 5". All arguments are strings, so a numeric
// specification such as "{0:d}" makes the formatter throw, as do a missing argument or an
// unbalanced brace. In those cases the template comes back unformatted.
std::string GameUtils::formatTemplate(const std::string& templ,
                                      const std::vector<std::string>& args) {
    if (hasOversizedNumber(templ)) {
        return templ;
    }
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const std::string& arg : args) {
        store.push_back(arg);
    }
    try {
        return fmt::vformat(templ, store);
    } catch (const std::exception&) {
        return templ;
    }
}

// ----- Random draws -----

int GameUtils::randomIntInRange(int a, int b) {
    // The distribution requires its lower bound first, so reversed ends are swapped. Both ends can
    // be drawn, and equal ends give that one value.
    if (a > b) {
        std::swap(a, b);
    }
    std::uniform_int_distribution<int> distribution(a, b);
    return distribution(eng::sharedRandomEngine());
}

double GameUtils::randomDoubleInRange(double a, double b) {
    // generate_canonical over the 32-bit engine: two draws, (first + second * 2^32) / 2^64.
    const double u = std::generate_canonical<double, std::numeric_limits<double>::digits>(
        eng::sharedRandomEngine());
    // The ends need no swapping here, since a negative span simply runs downwards: a = 10, b = 0
    // and u = 0.25 give 7.5.
    return a + (b - a) * u;
}

// ----- Geometry -----

float GameUtils::getAngleForFacingAPoint(const eng::Vec2& point, const eng::Vec2& origin) {
    const float dy = point.y - origin.y;
    const float dx = point.x - origin.x;
    // A point level with the origin, or straight above or below it, gives 0. The test also keeps a
    // zero dx out of the division below.
    if (dy == 0.0f || dx == 0.0f) {
        return 0.0f;
    }
    // Degrees with pi taken as 22/7, as the card fans have always been laid out.
    const float deg = static_cast<float>(std::atan(dy / dx) * 180.0 * 7.0 / 22.0);
    // The result turns clockwise from straight up. atan cannot tell opposite directions apart, so
    // the sign of dx picks the half: offset (1, 1) gives about 45, (-1, 1) about -45 and (-1, -1)
    // about 225.
    if (dx > 0.0f) {
        return 90.0f - deg;
    }
    return dy > 0.0f ? -90.0f - deg : 270.0f - deg;
}

eng::Vec2 GameUtils::getPositionOnCircle(int count, float index, float radius, float arc) {
    float angle = 90.0f;
    // Spreads count places evenly over arc degrees, centred on 90, the top of the circle. Five
    // places over 60 degrees are 15 apart, so index 0 lies at 60, index 2 at 90 and index 4 at
    // 120. Fewer than two places stay at the top, which also avoids dividing by zero.
    if (count >= 2) {
        angle = arc / static_cast<float>(count - 1) * index + (180.0f - arc) * 0.5f;
    }
    constexpr float k = 0.017453292f;
    // Subtracting the radius from y makes the top of the circle the point (0, 0). With radius 100,
    // an angle of 60 gives about (50, -13.4).
    return {std::sin((90.0f - angle) * k) * radius, std::sin(angle * k) * radius - radius};
}

eng::Vec2 GameUtils::getCenterPositionOnCircleArc(const eng::Vec2& p1, const eng::Vec2& p2,
                                                  float radius, const eng::Vec2& centre) {
    const eng::Vec2 a = p1 - centre;
    const eng::Vec2 b = p2 - centre;
    // atan2 of the cross and dot products is the signed angle from p1 to p2, within half a turn
    // either way, so the midpoint lies on the shorter arc even where plain angles would wrap.
    const float half = std::atan2(a.cross(b), a.dot(b)) * 0.5f;
    const float base = std::atan2(a.y, a.x);
    const float angle = (half + base) * 57.29578f;
    constexpr float k = 0.017453292f;
    // The result is relative to the top of the circle, as in getPositionOnCircle, and centre is
    // not added back. For p1 = (1, 0) and p2 = (0, 1) around (0, 0), the angle is 45 and radius
    // 100 gives about (70.7, -29.3).
    return {std::sin((90.0f - angle) * k) * radius, std::sin(angle * k) * radius - radius};
}

// The angle runs clockwise from straight up: 0 gives (0, radius) and 90 gives (radius, 0).
eng::Vec2 GameUtils::getPositionAccordingAngle(float angle, float radius) {
    const double radians = static_cast<double>(angle) * 3.14159265 / 180.0;
    return {static_cast<float>(std::sin(radians) * radius),
            static_cast<float>(std::cos(radians) * radius)};
}

void GameUtils::appendCubicBezier(int start, std::vector<eng::Vec2>& points, const eng::Vec2& p0,
                                  const eng::Vec2& p1, const eng::Vec2& p2, const eng::Vec2& p3,
                                  int count) {
    if (start < 0 || count <= 0) {
        return;
    }
    const std::size_t end = static_cast<std::size_t>(start) + static_cast<std::size_t>(count);
    // The vector only grows. Points before start and after the written range keep their values, so
    // start = 3 and count = 4 on an empty vector leave seven points, the first three default ones.
    if (points.size() < end) {
        points.resize(end);
    }
    for (int i = 0; i < count; ++i) {
        // t stops short of 1: a count of 4 samples 0, 0.25, 0.5 and 0.75. p0 is written and p3 is
        // not, so a following curve that starts at p3 repeats no point.
        const float t = static_cast<float>(i) / static_cast<float>(count);
        const float u = 1.0f - t;
        const float w0 = u * u * u;
        const float w1 = 3.0f * u * u * t;
        const float w2 = 3.0f * u * t * t;
        const float w3 = t * t * t;
        points[static_cast<std::size_t>(start + i)] = {
            w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x,
            w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y};
    }
}

// ----- Text helpers -----

bool GameUtils::validateURL(const std::string& text) {
    // Same language as the full match of
    //   ((\w+:\/\/)[-a-zA-Z0-9:@;?&=\/%\+\.\*!'\(\),\$_\{\}\^~\[\]`#|]+)
    // Since ':' is not a word character, the scheme is exactly the leading run of word
    // characters, so one left-to-right pass decides it.
    std::size_t i = 0;
    while (i < text.size() && isWordChar(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    // compare accepts i equal to the length and simply finds a shorter tail unequal, so no
    // separate bounds check is needed.
    if (i == 0 || text.compare(i, 3, "://") != 0) {
        return false;
    }
    i += 3;
    if (i >= text.size()) {
        return false;
    }
    for (; i < text.size(); ++i) {
        if (!isUrlChar(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

std::string GameUtils::replaceString(std::string text, const std::string& from,
                                     const std::string& to) {
    // An empty pattern matches at every position, and the loop below would not end.
    if (from.empty()) {
        return text;
    }
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Skipping the inserted text keeps it from being searched again: replacing "a" by "aa" in
        // "aba" gives "aabaa" and stops.
        pos += to.size();
    }
    return text;
}

// Appends to items without clearing it. Empty pieces in the middle are kept but a trailing one is
// not: "a,,b," adds "a", "" and "b", and an empty text adds nothing.
std::vector<std::string>& GameUtils::split(const std::string& text, char delim,
                                           std::vector<std::string>& items) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(delim, start);
        if (end == std::string::npos) {
            items.push_back(text.substr(start));
            break;
        }
        items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

std::vector<std::string> GameUtils::split(const std::string& text, char delim) {
    std::vector<std::string> items;
    split(text, delim, items);
    return items;
}

// Unlike split, this keeps a trailing empty piece: "a--b--" cut at "--" gives "a", "b" and "". An
// empty text gives one empty piece.
std::vector<std::string> GameUtils::splitStringByDelim(std::string text, const std::string& delim) {
    std::vector<std::string> items;
    // An empty delimiter would be found at start again and again without moving forward, so the
    // text is returned whole.
    if (delim.empty()) {
        items.push_back(std::move(text));
        return items;
    }
    std::size_t start = 0;
    std::size_t end = 0;
    while ((end = text.find(delim, start)) != std::string::npos) {
        items.push_back(text.substr(start, end - start));
        start = end + delim.size();
    }
    items.push_back(text.substr(start));
    return items;
}

std::string GameUtils::basename(const std::string& path) {
    const std::size_t mixed = path.rfind("/\\");
    if (mixed != std::string::npos) {
        return path.substr(mixed + 1);
    }
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
        return path.substr(slash + 1);
    }
    return path;
}

std::string GameUtils::reverseString(const std::string& text) {
    return std::string(text.rbegin(), text.rend());
}

// The limit counts bytes and excludes the dots, so "abcdef" with 4 becomes "abcd...", seven bytes
// long. A negative limit counts as 0.
std::string GameUtils::shortString(const std::string& text, int maxBytes) {
    const std::size_t n = maxBytes < 0 ? 0 : static_cast<std::size_t>(maxBytes);
    if (text.size() <= n) {
        return text;
    }
    return text.substr(0, n) + "...";
}

void GameUtils::log(const std::string&) {}

void GameUtils::log(const std::string&, const eng::Color3B&) {}

void GameUtils::clearLog() {}

// ----- Host bridge conversions -----

jstring GameUtils::string2jString(JNIEnv* env, const std::string& text) {
    return env ? eng::JniHelper::string2jstring(env, text) : nullptr;
}

std::string GameUtils::jString2String(JNIEnv* env, jstring text) {
    return env ? eng::JniHelper::jstring2string(env, text) : std::string();
}

std::vector<std::string> GameUtils::jStringArray2StringVector(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> texts;
    if (!env || !array) {
        return texts;
    }
    const jsize length = env->GetArrayLength(array);
    texts.reserve(static_cast<std::size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        auto item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        texts.push_back(eng::JniHelper::jstring2string(env, item));
        // Local references otherwise last until the native call returns, and a long array could
        // fill the table that holds them. A null element has no reference to drop.
        if (item) {
            env->DeleteLocalRef(item);
        }
    }
    return texts;
}

std::list<std::string> GameUtils::jStringArray2StringList(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> texts = jStringArray2StringVector(env, array);
    return std::list<std::string>(std::make_move_iterator(texts.begin()),
                                  std::make_move_iterator(texts.end()));
}

jobjectArray GameUtils::jStringVector2StringArray(JNIEnv* env,
                                                  const std::vector<std::string>& texts) {
    if (!env) {
        return nullptr;
    }
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) {
        // A failed class lookup leaves a Java exception pending, and most JNI calls are not
        // allowed until it is cleared.
        eng::JniHelper::clearException(env);
        return nullptr;
    }
    jobjectArray array =
        env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    // The array keeps its own hold on its element class, so this reference can go before the
    // result is checked.
    env->DeleteLocalRef(stringClass);
    if (!array) {
        eng::JniHelper::clearException(env);
        return nullptr;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        jstring item = eng::JniHelper::string2jstring(env, texts[i]);
        // The array now refers to the string itself, so the local reference can be dropped on each
        // turn. The array is returned as a local reference, valid until the native call returns.
        env->SetObjectArrayElement(array, static_cast<jsize>(i), item);
        if (item) {
            env->DeleteLocalRef(item);
        }
    }
    return array;
}

std::list<std::string> GameUtils::valueVector2StringList(const eng::ValueVector& values) {
    std::list<std::string> texts;
    for (const eng::Value& value : values) {
        texts.push_back(value.asString());
    }
    return texts;
}
