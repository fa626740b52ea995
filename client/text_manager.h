#pragma once

#include <map>
#include <string>

#include "core/json_helper.h"

// The interface language. Any stored value other than 1 counts as Vietnamese.
enum class Language : int {
    VIETNAMESE = 0,
    ENGLISH = 1,
};

// Every text the screens show: by id from the text table ("localize.json", which remote
// configuration may replace), or from a localised-text object {"VIETNAMESE": .., "ENGLISH": ..}
// that arrived in data. Also keeps the player's language (plain int key "language").
//
// The table is a JSON array of {"ID": int, "VIETNAMESE": text, "ENGLISH": text}; of two elements
// with one id the first counts. Until a table is loaded every id reads "TNF: <id>".
//
// A process-wide singleton; while it exists it answers the core's texts by id
// (GameUtils::getTextById). Engine thread only.
class TextManager {
  public:
    static constexpr const char* kLanguageKey = "language";
    static constexpr const char* kRemoteKey = "function_localize_text";

    static TextManager* getInstance();
    static bool hasInstance();
    static void destroyInstance();

    // Reads "language" (1 English, anything else Vietnamese) and writes the resolved value back.
    void loadLanguageDefault();
    void saveLanguageDefault();
    // Rebuilds the table from the remote text "function_localize_text", else the asset file.
    void loadData(const std::string& file);

    // The text of the id in the current language ("" when the element lacks it); "TNF: <id>"
    // for an id the table does not hold.
    std::string getTextById(int id) const;
    // The table's element of the id, or the fallback.
    const PoolValue& getJsonById(int id, const PoolValue& fallback) const;
    // The current language's member of a localised-text object; "" for anything else.
    std::string getTextByJson(const PoolValue& texts) const;
    std::string getTextByJson(const PlainValue& texts) const;

    void setLanguageType(Language language);
    Language getLanguageType() const { return language_; }

    // The member name of a language in text objects.
    static const char* languageMember(Language language);

  private:
    TextManager();

    PoolDocument table_;
    std::map<int, const PoolValue*> byId_;  // into table_
    Language language_ = Language::VIETNAMESE;
};

// The text of an id (client/text_ids.h) in the current language:
// TextManager::getInstance()->getTextById(id).
std::string text(int id);
