#pragma once

#include <jni.h>

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/value.h"

namespace eng {
class Node;
namespace ui {
class Layout;
}  // namespace ui
}  // namespace eng

// The digit texts "0".."9" and, at index 10, the thousands separator "." that the money
// formatters put together.
inline constexpr std::array<const char*, 11> s_strNum = {"0", "1", "2", "3", "4", "5",
                                                         "6", "7", "8", "9", "."};

// Static utilities shared by the screens and the offline server: stored values and encoded
// files, money and time texts, random draws, card-fan geometry, small text helpers and the
// conversions of the host bridge. Engine thread only unless a function says otherwise.
class GameUtils {
  public:
    // ----- Stored values (key-value store) and encoded files -----
    //
    // A stored value is the Base64 form of the value's text followed by one zero byte, the zero
    // byte encoded together with the text: "1000" is stored as "MTAwMAA=". Integers are written
    // with "%i", doubles with "%.0lf" (whole numbers). Only a form that decodes to bytes ending
    // with the zero byte is a value; an empty stored string, one that is not valid Base64 or one
    // whose decoded bytes do not end with the zero byte (cut off, or altered) reads as absent.
    // The encoded files in the writable folder hold the same form of one text and are read by
    // the same rule.
    //
    // A failed set or file write is logged once with the key or file and the reason, and kept as
    // the most recent storage failure (eng::lastStorageFailure()); the setters themselves
    // return nothing.

    // The game's own encoded files in the writable folder, the one list of them: every encoded
    // file the game writes is named here, because the temporary files that an interrupted write
    // leaves behind are swept only for these names.
    static constexpr const char* kReadMailsFile = "mrd";
    static constexpr const char* kClaimedMailsFile = "mbcdata";
    static constexpr const char* kLocalMailsFile = "mblocal";
    static constexpr std::array<const char*, 3> kEncodedFileNames = {
        kReadMailsFile, kClaimedMailsFile, kLocalMailsFile};

    // The encoded form of a text (bytes up to its first zero byte, then one zero byte).
    static std::string encodeString(const std::string& text);
    // The text of an encoded form: the decoded bytes up to the first zero byte; empty when the
    // form is empty, not valid Base64 or does not decode to bytes ending with the zero byte.
    static std::string decodeString(const std::string& encoded);

    static void encodeUserDefault(const std::string& key, const std::string& text);
    static std::string decodeUserDefault(const std::string& key);

    // The texts the two number setters below store: "%i" of an int, "%.0lf" of a double.
    static std::string integerUserDefaultText(int value);
    static std::string doubleUserDefaultText(double value);

    static void setIntegerForKeyUserDefault(const std::string& key, int value);
    // The stored text read as atoi reads it (a text with no number gives 0), without its
    // undefined overflow: out-of-range values saturate. 0 when absent.
    static int getIntegerForKeyUserDefault(const std::string& key);
    // As above; the default when the stored text is empty or absent.
    static int getIntegerForKeyUserDefault(const std::string& key, int defaultValue);
    // A text read as atoi reads it (leading blanks, a sign, digits; no number gives 0), with
    // out-of-range values saturated instead of undefined.
    static int parseInteger(const std::string& text);

    static void setDoubleForKeyUserDefault(const std::string& key, double value);
    static double getDoubleForKeyUserDefault(const std::string& key);
    static double getDoubleForKeyUserDefault(const std::string& key, double defaultValue);

    static void setStringForKeyUserDefault(const std::string& key, const std::string& value);
    static std::string getStringForKeyUserDefault(const std::string& key);
    static std::string getStringForKeyUserDefault(const std::string& key,
                                                  const std::string& defaultValue);

    // The path of an encoded file: the writable path, "/", then the name; empty when the name
    // is empty or there is no writable folder. The first call for a writable folder in this
    // process, which comes before any encoded file in it is read or written, first removes the
    // temporary files that writers killed mid-write left there for the names of
    // kEncodedFileNames (none that a live writer of this process holds, nothing else).
    static std::string getEncodedFilePath(const std::string& name);
    // Atomically replaces the encoded file with the encoded text. False when the name is empty
    // (nothing is written) or the write failed (the old content stays, the failure is logged).
    static bool writeStringToFileEncode(const std::string& name, const std::string& text);
    // The decoded text of the encoded file (possibly empty); the default when the name is
    // empty or the file is missing, empty, not valid Base64 or not ended by the zero byte.
    static std::string readStringFromFileDecode(const std::string& name,
                                                const std::string& defaultText);

    // ----- Money and time texts -----

    // Full money text: "$1.234.567", "$-1.500"; from 10^12 up in billions: "1234,56789 B".
    static std::string MoneyFormat(double money, const char* prefix = "");
    // Short money text with the unit K, M or B and one decimal: "1,3M", "1.234,6B".
    static std::string MoneyFormatShortCut(double money, const char* prefix = "");
    // The money clamped to 0 .. 999,999,999,999,999 (not-a-number gives 0).
    static double unifyMoneyValue(double money);
    // Localized label of a bonus rate: text 150 from 3 up, text 149 from 2 up, both joined as
    // "{0}/{1}" below 2.
    static std::string getBonusRateText(double rate);

    // Now from the engine clock: whole seconds, whole milliseconds since the epoch.
    static std::int64_t getCurrentTime();
    static std::int64_t getCurrentTimestamp();
    // True when both times fall on the same local calendar day.
    static bool isInSameDay(double t1, double t2);
    static bool isInSameDay(std::int64_t t1, std::int64_t t2);
    // Local calendar days from b to a (leap days counted).
    static double dayDiff(double a, double b);
    // The local midnight that starts the day of t, and the one that starts the next day (on
    // daylight-saving days too).
    static std::int64_t getStartTimeOfDay(double t);
    static std::int64_t getStartTimeOfNextDay(double t);
    // "%s%02d:%02d:%02d%s" of prefix, hours (not wrapped at 24), minutes, seconds and suffix.
    static std::string getTimeTextFromNumber(double seconds, const std::string& prefix,
                                             const std::string& suffix);
    // (t2 - t1) in days, hours, minutes or seconds.
    static double DayDiff(std::int64_t t1, std::int64_t t2);
    static double HourDiff(std::int64_t t1, std::int64_t t2);
    static double MinuteDiff(std::int64_t t1, std::int64_t t2);
    static double SecondDiff(std::int64_t t1, std::int64_t t2);
    // Now, broken down in local time and converted back to epoch seconds.
    static std::int64_t getLocalTime();
    // Epoch seconds of a local time text parsed with a strptime format (fields the format does
    // not give count as zero); -1 when the text does not fit the format.
    static std::int64_t getLocalTimeFromString(const std::string& text, const std::string& format);

    // ----- Texts by id -----
    //
    // Localized texts come from the client's text table once it exists; until a lookup is
    // installed, an id reads as "TNF: <id>", as the table answers for an unknown id.
    using TextLookup = std::function<std::string(int)>;
    static void setTextLookup(TextLookup lookup);
    static std::string getTextById(int id);
    // Positional formatting of a template ("{0}/{1}"); a malformed template (texts may come
    // from remote configuration) never throws: it yields the template unformatted. So does a
    // template with a width (or any number) of more than four digits in a field, which would
    // only pad the text out to a size no screen can show.
    static std::string formatTemplate(const std::string& templ,
                                      const std::vector<std::string>& args);

    // ----- Display names (texts by id in the current language) -----

    // The rank text ("2" .. "10", "J", "Q", "K", "A") and then the suit text of a card of the
    // screens' numbering (0..3 the 2s, 48..51 the aces); a value outside 0..51 gives neither.
    static std::string getCardName(int card);
    // The name of a played combination for the table header, from its type, its count (pairs of
    // a run of pairs) and its cards (the screens' numbering); the empty text for no combination.
    static std::string getPokerHandTableName(int type, int count, const std::vector<int>& cards);
    // Texts 177, 178, 179 for the rules 0, 1, 2; "Unknown rule" for any other value.
    static std::string getRuleName(int rule);
    // The name of the first money class (s_moneyRangeName) that holds the money; "Unknown" when
    // none does.
    static std::string getMoneyRangeName(double money);
    // The remote text "function_developer_name", or "Quillmoor Game" when it is empty.
    static std::string getDeveloperName();
    // The game's title.
    static std::string getGameName();
    // True for the four 2s (0..3 in the screens' numbering).
    static bool isRank2(int card);

    // ----- Screen short-cuts that need no screen class -----
    //
    // The short-cuts that open the client's popups and overlay, drive its sounds or read its
    // settings (loading overlay, pause and resume, music restore, vibration, jackpot and rating
    // popups) are on ScreenShortcuts in the client framework, which the callers reach directly.

    // The host's in-app review when the remote switch "function_rating_in_app_review_enable"
    // (default false) is on; otherwise notification 115 {"state", "condition"}.
    static void showRatingAndReview(int state, const std::string& condition);

    // Templates cut out of a loaded layout: the parent's direct child of that name, when it is a
    // panel, detached and retained under the name (null under the name otherwise).
    using LayoutTemplates = std::map<std::string, eng::ui::Layout*>;
    static void setLayoutTemplate(LayoutTemplates& templates, const std::string& name,
                                  eng::Node* parent);
    // The kept panel, null when the name is absent.
    static eng::ui::Layout* getLayoutTemplate(const LayoutTemplates& templates,
                                              const std::string& name);
    // Releases every kept panel and empties the map.
    static void releaseTemplate(LayoutTemplates& templates);
    // Marker positions: appends the world position of the parent's direct child of that name, or
    // (0, 0) when there is none, to the list under the name.
    using LayoutPositions = std::map<std::string, std::vector<eng::Vec2>>;
    static void setLayoutPosition(LayoutPositions& positions, const std::string& name,
                                  eng::Node* parent);
    // The list under the name; empty when the name is absent.
    static std::vector<eng::Vec2> getLayoutPosition(const LayoutPositions& positions,
                                                    const std::string& name);

    // The node's box (its position plus and minus half its content size; anchor and scale not
    // applied) converted through the parent into world space, as the rectangle from the
    // converted lower left corner with the converted extents. Rect::ZERO without a node; without
    // a parent the box is not converted.
    static eng::Rect convertToWorldSpaceBoundingBox(eng::Node* parent, eng::Node* node);
    // The rectangle's corners converted from world space into the node's space, as the rectangle
    // from the converted lower left corner with the converted extents; unconverted without a node.
    static eng::Rect convertToNodeBoundingBox(eng::Node* node, const eng::Rect& rect);

    // ----- Random draws (the engine's shared Mersenne Twister) -----

    // Uniform integer in a..b, both ends included (the ends are swapped when a > b).
    static int randomIntInRange(int a, int b);
    // a + (b - a) * u with u uniform in [0, 1).
    static double randomDoubleInRange(double a, double b);

    // ----- Card-fan geometry (degrees; the engine's rotation turns clockwise) -----

    static float getAngleForFacingAPoint(const eng::Vec2& point, const eng::Vec2& origin);
    static eng::Vec2 getPositionOnCircle(int count, float index, float radius, float arc);
    static eng::Vec2 getCenterPositionOnCircleArc(const eng::Vec2& p1, const eng::Vec2& p2,
                                                  float radius, const eng::Vec2& centre);
    static eng::Vec2 getPositionAccordingAngle(float angle, float radius);
    // Writes `count` points of the cubic Bezier p0..p3 (t = 0, 1/count, ..., (count-1)/count)
    // into points[start .. start+count-1], growing the list when it is too short.
    static void appendCubicBezier(int start, std::vector<eng::Vec2>& points, const eng::Vec2& p0,
                                  const eng::Vec2& p1, const eng::Vec2& p2, const eng::Vec2& p3,
                                  int count);

    // ----- Text helpers (byte strings) -----

    // True when the whole text is a scheme of word characters, "://", then one or more URL
    // characters. Linear in the length of the text.
    static bool validateURL(const std::string& text);
    static std::string replaceString(std::string text, const std::string& from,
                                     const std::string& to);
    static std::vector<std::string>& split(const std::string& text, char delim,
                                           std::vector<std::string>& items);
    static std::vector<std::string> split(const std::string& text, char delim);
    static std::vector<std::string> splitStringByDelim(std::string text, const std::string& delim);
    static std::string basename(const std::string& path);
    static std::string reverseString(const std::string& text);
    static std::string shortString(const std::string& text, int maxBytes);

    // Debug-log hooks; they do nothing in this build.
    static void log(const std::string& text);
    static void log(const std::string& text, const eng::Color3B& colour);
    static void clearLog();

    // ----- Conversions for the host bridge -----

    static jstring string2jString(JNIEnv* env, const std::string& text);
    static std::string jString2String(JNIEnv* env, jstring text);
    static std::list<std::string> jStringArray2StringList(JNIEnv* env, jobjectArray array);
    static std::vector<std::string> jStringArray2StringVector(JNIEnv* env, jobjectArray array);
    static jobjectArray jStringVector2StringArray(JNIEnv* env,
                                                  const std::vector<std::string>& texts);
    static std::list<std::string> valueVector2StringList(const eng::ValueVector& values);
};
