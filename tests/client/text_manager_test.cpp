// Texts by id and the interface language: the table and its first-wins rule, the fall-back text,
// localised-text objects, the stored language and the core's texts through the client's table.

#include <gtest/gtest.h>

#include <string>

#include "client/support/client_fixture.h"
#include "client/text_manager.h"
#include "core/game_utils.h"
#include "engine/base/kv_store.h"

namespace {

using client_test::ClientTest;

// The tests run a real TextManager over small JSON tables written into the fixture's temporary
// asset folder. ClientTest::SetUp destroys the manager and installs an empty in-memory store, so
// each test begins with no table and no stored language, which resolves to Vietnamese (0).
// Language changes go through the manager or the store, and destroying the manager forces the next
// getInstance() to start again from what the store holds.
class TextManagerTest : public ClientTest {
  protected:
    // Every call overwrites the same file and loads it again, so a second call in one test swaps
    // the table while the manager and its language stay. The returned pointer is good only until
    // TextManager::destroyInstance().
    TextManager* load(const std::string& table) {
        writeAsset("data/texts.json", table);
        eng::FileUtils::getInstance()->addSearchPath("data");
        TextManager* texts = TextManager::getInstance();
        texts->loadData("texts.json");
        return texts;
    }
    static eng::KeyValueStore* store() { return eng::KeyValueStore::getInstance(); }
};

TEST_F(TextManagerTest, TheStoredLanguageIsEnglishOnlyForOneAndIsWrittenBackResolved) {
    // Pairs of stored value and resolved language. The -1 row stands for a missing key, since the
    // loop deletes the key instead of storing -1. For {2, 0}, 2 is stored, the new manager reports
    // 0, and the store then reads 0 as well.
    const std::pair<int, int> table[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 0}, {-7, 0}};
    for (const auto& [stored, resolved] : table) {
        // The old manager has to go before the store changes, or getInstance() below would return
        // it with the language it already resolved.
        TextManager::destroyInstance();
        if (stored == -1) {
            store()->deleteValueForKey("language");
        } else {
            store()->setIntegerForKey("language", stored);
        }
        EXPECT_EQ(static_cast<int>(TextManager::getInstance()->getLanguageType()), resolved);
        // The default of -5 matches no resolved value, so a key that was never written back fails
        // here, the deleted one included.
        EXPECT_EQ(store()->getIntegerForKey("language", -5), resolved) << stored;
    }
    TextManager::getInstance()->setLanguageType(Language::ENGLISH);
    EXPECT_EQ(store()->getIntegerForKey("language", -5), 1);
    // A second manager can know the choice only from the store, so this shows that setLanguageType
    // persists it.
    TextManager::destroyInstance();
    EXPECT_EQ(TextManager::getInstance()->getLanguageType(), Language::ENGLISH);
}

TEST_F(TextManagerTest, TextsComeByIdInTheCurrentLanguageAndTheFirstElementOfAnIdWins) {
    TextManager* texts = load(R"([
        {"ID": 5, "VIETNAMESE": "Năm", "ENGLISH": "Five"},
        {"ID": 5, "VIETNAMESE": "Lần hai", "ENGLISH": "Second"},
        {"ID": 6, "VIETNAMESE": "Sáu"},
        {"VIETNAMESE": "Không số", "ENGLISH": "No id"},
        {"ID": -1, "ENGLISH": "Later minus one"},
        "not an object",
        {"ID": "8", "ENGLISH": "text id"}])");
    EXPECT_EQ(texts->getTextById(5), "Năm");
    EXPECT_EQ(texts->getTextById(6), "Sáu");
    // An element without an ID is filed under -1. It comes before the explicit -1 element, so it
    // wins there too.
    EXPECT_EQ(texts->getTextById(-1), "Không số");
    EXPECT_EQ(texts->getTextById(7), "TNF: 7");
    // The ID "8" is a string and is not converted to a number, so id 8 stays unknown.
    EXPECT_EQ(texts->getTextById(8), "TNF: 8");
    texts->setLanguageType(Language::ENGLISH);
    EXPECT_EQ(texts->getTextById(5), "Five");
    EXPECT_EQ(texts->getTextById(6), "");  // a missing translation is empty
    EXPECT_EQ(texts->getTextById(-1), "No id");

    PoolValue fallback("fallback");
    EXPECT_EQ(JsonHelper::getString(texts->getJsonById(5, fallback), "ENGLISH", ""), "Five");
    // The addresses are compared because an unknown id returns the caller's own fallback by
    // reference, so the fallback must outlive the result.
    EXPECT_EQ(&texts->getJsonById(9, fallback), &fallback);

    // A new load replaces the table.
    writeAsset("data/texts.json", R"([{"ID": 9, "ENGLISH": "Nine"}])");
    texts->loadData("texts.json");
    EXPECT_EQ(texts->getTextById(9), "Nine");
    EXPECT_EQ(texts->getTextById(5), "TNF: 5");
}

TEST_F(TextManagerTest, AMissingOrBrokenTableAnswersTheFallBackForEveryId) {
    TextManager* texts = TextManager::getInstance();
    EXPECT_EQ(texts->getTextById(1), "TNF: 1");  // nothing loaded yet
    texts->loadData("absent.json");
    EXPECT_EQ(texts->getTextById(1), "TNF: 1");
    // The list is cut off before its closing brackets. Although the element for id 1 is readable,
    // nothing of it is kept.
    load(R"([{"ID": 1, "VIETNAMESE": "Có")");
    EXPECT_EQ(texts->getTextById(1), "TNF: 1");
    load(R"({"ID": 1, "VIETNAMESE": "an object, not a list"})");
    EXPECT_EQ(texts->getTextById(1), "TNF: 1");
}

TEST_F(TextManagerTest, LocalisedTextObjectsGiveTheCurrentLanguagesMemberAndNothingElse) {
    TextManager* texts = TextManager::getInstance();
    const PoolDocument both =
        JsonHelper::parseStringToJson(R"({"VIETNAMESE": "Xin chào", "ENGLISH": "Hello"})");
    EXPECT_EQ(texts->getTextByJson(both), "Xin chào");
    texts->setLanguageType(Language::ENGLISH);
    EXPECT_EQ(texts->getTextByJson(both), "Hello");
    // Unlike an unknown id, an unusable object gives an empty string and no "TNF" text: here empty
    // input, then a list, then a number as the member.
    EXPECT_EQ(texts->getTextByJson(JsonHelper::parseStringToJson("")), "");
    EXPECT_EQ(texts->getTextByJson(JsonHelper::parseStringToJson(R"(["Hello"])")), "");
    EXPECT_EQ(texts->getTextByJson(JsonHelper::parseStringToJson(R"({"ENGLISH": 5})")), "");
    const PlainDocument plain = JsonHelper::parseStringToDocumentType(R"({"ENGLISH": "Plain"})");
    EXPECT_EQ(texts->getTextByJson(plain), "Plain");
}

TEST_F(TextManagerTest, TheCoreReadsItsTextsThroughTheTableWhileTheManagerLives) {
    EXPECT_EQ(GameUtils::getTextById(177), "TNF: 177");
    load(R"([{"ID": 177, "VIETNAMESE": "Cổ điển", "ENGLISH": "Classic"}])");
    // Rule 0 takes its name from text 177, so the rule names follow the table and the language
    // too.
    EXPECT_EQ(GameUtils::getRuleName(0), "Cổ điển");
    TextManager::getInstance()->setLanguageType(Language::ENGLISH);
    EXPECT_EQ(GameUtils::getTextById(177), "Classic");
    TextManager::destroyInstance();
    // With the manager gone the core answers the fall-back again, keeping neither the table nor
    // the last text.
    EXPECT_EQ(GameUtils::getTextById(177), "TNF: 177");
}

}  // namespace
