// The client framework's shipped assets: the text table holds every text the screens use in both
// languages, with the placeholders their templates are filled with; the card definitions cover
// the deck once; every sound the game plays is an MPEG audio file; the loading overlay's layout
// gives it its spinner.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/card_store.h"
#include "client/loading_layer.h"
#include "client/sound_manager.h"
#include "client/support/client_fixture.h"
#include "client/text_manager.h"
#include "core/game_utils.h"
#include "core/json_helper.h"
#include "engine/base/file_utils.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "support/repository_assets.h"

namespace {

using client_test::ClientTest;

// The texts the screens show by id.
std::set<int> usedTextIds() {
    std::set<int> ids;
    // Both ends of a range count as used, so {1, 3} stands for 1, 2 and 3. An id listed here has
    // to be in the text table, with a text in each language.
    const std::vector<std::pair<int, int>> ranges = {
        {1, 3},     {5, 11},    {13, 40},   {42, 64},   {66, 81},   {83, 111},  {113, 118},
        {121, 155}, {157, 174}, {177, 194}, {197, 218}, {220, 227}, {340, 342},
    };
    for (const auto& [first, last] : ranges) {
        for (int id = first; id <= last; ++id) {
            ids.insert(id);
        }
    }
    // These ids stay out even if a range above is widened across one of them: joining {5, 11} and
    // {13, 40} into {5, 40} would still leave 12 out.
    for (int unused : {12, 41, 65, 82, 112, 119, 120, 156, 175, 176, 195, 196, 219}) {
        ids.erase(unused);
    }
    return ids;
}

// The templates and how many positional arguments each is filled with.
const std::map<int, int>& templates() {
    // The counts are looked up while walking usedTextIds(), so an id added here is checked only if
    // a range there covers it too.
    static const std::map<int, int> table = {
        {50, 1},  {52, 1},  {67, 1},  {69, 1},  {103, 2}, {104, 1}, {105, 3}, {113, 2},
        {117, 2}, {118, 1}, {122, 1}, {123, 1}, {132, 1}, {136, 1}, {137, 1}, {138, 1},
        {140, 1}, {141, 2}, {142, 5}, {148, 2}, {173, 1}, {181, 1}, {223, 1},
    };
    return table;
}

class ShippedAssetsTest : public ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        // The asset root, then the program's two search paths.
        test_support::useRepositoryAssets({"", "cstd", "data"});
    }
};

TEST_F(ShippedAssetsTest, TheTextTableHoldsEveryUsedTextOnceInBothLanguages) {
    // The raw JSON is read before TextManager comes in, so that each entry can be checked by
    // itself, repeated ids included.
    const PoolDocument table = JsonHelper::getDocumentFromFilename("localize.json");
    ASSERT_TRUE(table.IsArray());
    std::set<int> seen;
    for (const PoolValue& element : table.GetArray()) {
        // An entry without an ID reads as -1, so a second such entry is reported as a duplicate.
        const int id = JsonHelper::getInt(element, "ID", -1);
        EXPECT_TRUE(seen.insert(id).second) << "id " << id << " twice";
        EXPECT_FALSE(JsonHelper::getString(element, "VIETNAMESE", "").empty()) << id;
        EXPECT_FALSE(JsonHelper::getString(element, "ENGLISH", "").empty()) << id;
    }
    // The check goes one way: a used id must be in the table, but a table entry that no screen
    // uses is accepted.
    for (int id : usedTextIds()) {
        EXPECT_TRUE(seen.count(id)) << "text " << id << " is missing";
    }

    TextManager* texts = TextManager::getInstance();
    texts->loadData("localize.json");
    for (Language language : {Language::VIETNAMESE, Language::ENGLISH}) {
        texts->setLanguageType(language);
        for (int id : usedTextIds()) {
            const std::string text = texts->getTextById(id);
            const auto found = templates().find(id);
            // An id without an entry in templates() is filled with no arguments, so a '{' anywhere
            // in its text fails the check below.
            const int arguments = found == templates().end() ? 0 : found->second;
            std::vector<std::string> values;
            for (int i = 0; i < arguments; ++i) {
                // Each argument gets its own marker, so a dropped one can be told from the others.
                // Id 105 takes three, "<0>", "<1>" and "<2>"; a translation that leaves out the
                // second placeholder yields a text without "<1>" and fails in that language.
                values.push_back("<" + std::to_string(i) + ">");
            }
            const std::string filled = GameUtils::formatTemplate(text, values);
            // Every placeholder is filled, and every argument is used.
            EXPECT_EQ(filled.find('{'), std::string::npos) << id << ": " << text;
            for (const std::string& value : values) {
                EXPECT_NE(filled.find(value), std::string::npos) << id << ": " << text;
            }
        }
    }
}

TEST_F(ShippedAssetsTest, TheCardDefinitionsCoverTheDeckOnceWithLayersOfTheCardSheet) {
    const PoolDocument cards = JsonHelper::getDocumentFromFilename("card_define.json");
    ASSERT_TRUE(cards.IsObject());
    std::set<int> indexes;
    for (const auto& member : cards.GetObject()) {
        const int index = JsonHelper::getInt(member.value, "index", -1);
        EXPECT_TRUE(indexes.insert(index).second) << index;
        for (const char* skin : {"skin_2", "skin_small"}) {
            const PoolValue& layers = JsonHelper::getValue(member.value, skin);
            ASSERT_TRUE(layers.IsArray()) << member.name.GetString();
            EXPECT_FALSE(layers.Empty()) << member.name.GetString();
            for (const PoolValue& layer : layers.GetArray()) {
                ASSERT_TRUE(layer.IsString());
                // Searching backwards from position 0 can match only at the start, so this is a
                // prefix test: the path must begin with the folder, not merely contain it.
                EXPECT_EQ(std::string(layer.GetString()).rfind("plist/ImageCard2/", 0), 0u);
            }
        }
    }
    // The set holds distinct numbers, so 52 of them with lowest 0 and highest 51 must be exactly 0
    // to 51, with no gap. A card without an index would read as -1 and break the lower bound.
    EXPECT_EQ(indexes.size(), 52u);
    EXPECT_EQ(*indexes.begin(), 0);
    EXPECT_EQ(*indexes.rbegin(), 51);

    CardStore* store = CardStore::getInstance();
    store->loadCardDefine("card_define.json");
    EXPECT_EQ(store->getCardFront(51)->getChildrenCount(), 5u);
    EXPECT_EQ(store->getCardFrontSmall(0)->getChildrenCount(), 3u);
    // Where the card sheet is shipped, every layer is one of its frames.
    if (!eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "plist/SpriteSheetCard2.plist")) {
        // Where the sheet cannot be loaded the test ends here and passes on the checks above,
        // which need no sprite frames.
        return;
    }
    for (int index = 0; index < 52; ++index) {
        for (eng::Sprite* face : {store->getCardFront(index), store->getCardFrontSmall(index)}) {
            EXPECT_NE(face->getSpriteFrame(), nullptr) << index;
            for (eng::Node* layer : face->getChildren()) {
                // The cast is unchecked, so each child of a card face has to be a Sprite.
                EXPECT_NE(static_cast<eng::Sprite*>(layer)->getSpriteFrame(), nullptr) << index;
            }
        }
    }
}

TEST_F(ShippedAssetsTest, EverySoundTheGamePlaysIsAnMpegAudioFile) {
    SoundManager* sound = SoundManager::getInstance();
    std::vector<std::string> files = sound->getMusics();
    // Several events share a file, so a file can be listed and checked more than once, which does
    // no harm.
    for (const auto& [event, file] : sound->getMaps()) {
        files.push_back(file);
    }
    for (const std::string& file : files) {
        const std::string bytes = eng::FileUtils::getInstance()->getStringFromFile(file);
        // A shorter file ends the test here, before its first bytes are indexed.
        ASSERT_GE(bytes.size(), 4u) << file;
        // An MPEG audio frame header: eleven set sync bits, MPEG-1 Layer III.
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF) << file;
        // The mask drops the lowest bit, which tells whether a checksum follows the header, so
        // 0xFA and 0xFB both pass. The cast to unsigned matters because a plain char may be
        // signed, and 0xFF would then compare as -1.
        EXPECT_EQ(static_cast<unsigned char>(bytes[1]) & 0xFE, 0xFA) << file;
    }
}

TEST_F(ShippedAssetsTest, TheLoadingOverlaysLayoutGivesItItsSpinner) {
    LoadingLayer* overlay = LoadingLayer::createInstance();
    // A failed creation stops the test here, before the null pointer is used.
    ASSERT_NE(overlay, nullptr);
    EXPECT_NE(overlay->getSpinner(), nullptr);
}

}  // namespace
