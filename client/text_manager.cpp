/*
 * Serves the texts of the screens from one parsed JSON table and an index of pointers into it. The
 * constructor only restores the language; loadData must run before ids resolve to real texts.
 * Lookups read the language at the time of the call, so a language change needs no reload, but
 * strings already handed out stay as they are.
 */
#include "client/text_manager.h"

#include <fmt/format.h>

#include "core/game_utils.h"
#include "core/host/remote_config.h"
#include "engine/base/kv_store.h"

namespace {

TextManager* s_textManager = nullptr;

// One body for both getTextByJson overloads, whose JSON value types differ only in their
// allocator.
template <typename ValueType>
std::string textOf(const ValueType& texts, Language language) {
    if (!texts.IsObject()) {
        return {};
    }
    return JsonHelper::getString(texts, TextManager::languageMember(language), "");
}

}  // namespace

TextManager* TextManager::getInstance() {
    if (s_textManager == nullptr) {
        s_textManager = new TextManager();
        // The lambda captures nothing and tests the global on each call, so it answers with the
        // placeholder when no manager exists.
        GameUtils::setTextLookup([](int id) {
            return s_textManager ? s_textManager->getTextById(id) : fmt::format("TNF: {}", id);
        });
    }
    return s_textManager;
}

bool TextManager::hasInstance() {
    return s_textManager != nullptr;
}

void TextManager::destroyInstance() {
    if (s_textManager != nullptr) {
        // The lookup is withdrawn before the delete, so the core can't reach a manager that is
        // being destroyed.
        GameUtils::setTextLookup(nullptr);
        delete s_textManager;
        s_textManager = nullptr;
    }
}

TextManager::TextManager() {
    table_.SetObject();
    loadLanguageDefault();
}

const char* TextManager::languageMember(Language language) {
    return language == Language::ENGLISH ? "ENGLISH" : "VIETNAMESE";
}

void TextManager::loadLanguageDefault() {
    const int stored = eng::KeyValueStore::getInstance()->getIntegerForKey(kLanguageKey, -1);
    // A missing key reads as -1 and so becomes Vietnamese, which the save below then stores as 0.
    language_ = stored == 1 ? Language::ENGLISH : Language::VIETNAMESE;
    saveLanguageDefault();
}

void TextManager::saveLanguageDefault() {
    eng::KeyValueStore::getInstance()->setIntegerForKey(kLanguageKey, static_cast<int>(language_));
}

void TextManager::setLanguageType(Language language) {
    language_ = language == Language::ENGLISH ? Language::ENGLISH : Language::VIETNAMESE;
    saveLanguageDefault();
}

void TextManager::loadData(const std::string& file) {
    // The index points into table_, so it is emptied before the assignment below frees the old
    // elements. If the new text isn't an array it stays empty and every id reads as a placeholder.
    byId_.clear();
    table_ = JsonHelper::parseStringToJson(RemoteConfig::getStringData(kRemoteKey, file));
    if (!table_.IsArray()) {
        return;
    }
    for (const PoolValue& element : table_.GetArray()) {
        // emplace leaves an existing key alone, which is why the first of two equal ids wins.
        // Elements without an ID share the key -1.
        byId_.emplace(JsonHelper::getInt(element, "ID", -1), &element);
    }
}

std::string TextManager::getTextById(int id) const {
    const auto found = byId_.find(id);
    if (found == byId_.end() || found->second->IsNull()) {
        return fmt::format("TNF: {}", id);
    }
    return JsonHelper::getString(*found->second, languageMember(language_), "");
}

// The result refers into table_ or to the caller's fallback: it is valid until the next loadData
// or destroyInstance, and the fallback must outlive its use.
const PoolValue& TextManager::getJsonById(int id, const PoolValue& fallback) const {
    const auto found = byId_.find(id);
    if (found == byId_.end() || found->second->IsNull()) {
        return fallback;
    }
    return *found->second;
}

std::string TextManager::getTextByJson(const PoolValue& texts) const {
    return textOf(texts, language_);
}

std::string TextManager::getTextByJson(const PlainValue& texts) const {
    return textOf(texts, language_);
}

std::string text(int id) {
    return TextManager::getInstance()->getTextById(id);
}
