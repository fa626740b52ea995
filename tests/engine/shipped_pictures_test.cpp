// The pictures shipped under assets/ against their list, docs/assets.md: every sheet the list
// names loads, every frame, file and particle description it names resolves at the size it
// gives, nothing ships that the list leaves out, and the card layers of the card definitions
// (those the list documents, and those "card_define.json" names once it ships) are frames of the
// loaded sheets.
//
// A row of the list is "| `name` | kind | size | ... |"; a name may hold brace patterns:
// "{1..9}" (zero-padded as written, "{00..10}") and "{a,b,c}".

#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/asset_scene_support.h"
#include "engine/base/file_utils.h"
#include "engine/media/particle_emitter.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_2d.h"
#include "engine/texture_cache.h"

namespace {

namespace fs = std::filesystem;

// Every name a brace pattern stands for, in order.
std::vector<std::string> expand(const std::string& pattern) {
    // Deals with the first brace group and leaves the text after it to a recursive call; a text
    // without an opening brace is returned as it is, which ends the recursion.
    const std::size_t open = pattern.find('{');
    if (open == std::string::npos) {
        return {pattern};
    }
    const std::size_t close = pattern.find('}', open);
    if (close == std::string::npos) {
        // A brace that is never closed is treated as part of the name.
        return {pattern};
    }
    const std::string head = pattern.substr(0, open);
    const std::string body = pattern.substr(open + 1, close - open - 1);
    std::vector<std::string> values;
    // Two dots anywhere in the braces make it a number range; otherwise the body is a comma list.
    const std::size_t dots = body.find("..");
    if (dots != std::string::npos) {
        const std::string first = body.substr(0, dots);
        const int from = std::atoi(first.c_str());
        const int to = std::atoi(body.substr(dots + 2).c_str());
        // Both ends are included. A range whose start is above its end gives no values, so the
        // whole pattern then yields no names.
        for (int value = from; value <= to; ++value) {
            std::string text = std::to_string(value);
            // Padding is switched on by a leading zero in the first number and uses its width:
            // "{08..10}" gives 08, 09, 10. A lone "0" does not count, so "{0..10}" stays unpadded.
            if (first.size() > 1 && first[0] == '0' && text.size() < first.size()) {
                text.insert(0, first.size() - text.size(), '0');
            }
            values.push_back(text);
        }
    } else {
        // Items are taken as written, spaces included. Empty braces produce no item at all, and so
        // no name.
        std::stringstream items(body);
        for (std::string item; std::getline(items, item, ',');) {
            values.push_back(item);
        }
    }
    std::vector<std::string> names;
    // The leftmost group varies slowest: "tl_{1st,2nd}_{E,V}" gives both endings for 1st before it
    // moves on to 2nd.
    for (const std::string& value : values) {
        for (const std::string& rest : expand(pattern.substr(close + 1))) {
            names.push_back(head + value + rest);
        }
    }
    return names;
}

// One name after pattern expansion; names from the same row share its kind and size.
struct Listed {
    std::string name;
    std::string kind;  // sheet, frame, file or particle
    int width = 0;     // 0 when the list gives no size
    int height = 0;
};

// Strips spaces only, not tabs or carriage returns; a text of nothing but spaces becomes empty.
std::string trim(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(' ');
    const std::size_t end = text.find_last_not_of(' ');
    return begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
}

// The rows of the list, each pattern expanded.
std::vector<Listed> readList(const std::string& text) {
    std::vector<Listed> listed;
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // A row must start with exactly a bar, a space and a backtick, which passes over the table
        // header, the dashed separator line and prose.
        if (line.rfind("| `", 0) != 0) {
            continue;
        }
        std::vector<std::string> cells;
        // Dropping the leading bar makes the name cell number 0; otherwise the split would begin
        // with an empty cell.
        std::stringstream parts(line.substr(1));
        for (std::string cell; std::getline(parts, cell, '|');) {
            cells.push_back(trim(cell));
        }
        // The length check keeps size() - 2 below from wrapping around on a name cell shorter than
        // its two backticks.
        if (cells.size() < 3 || cells[0].size() < 2) {
            continue;
        }
        const std::string pattern = cells[0].substr(1, cells[0].size() - 2);
        int width = 0;
        int height = 0;
        // "12x34" sets both numbers; "-" matches nothing and leaves them at 0.
        std::sscanf(cells[2].c_str(), "%dx%d", &width, &height);
        for (const std::string& name : expand(pattern)) {
            listed.push_back({name, cells[1], width, height});
        }
    }
    return listed;
}

// Without the environment variable, paths are relative to the working directory, so the tests then
// have to be started from the source root.
std::string sourceDir() {
    const char* source = std::getenv("TL_TEST_SOURCE_DIR");
    return source ? source : ".";
}

// Fixture that points the engine at the shipped assets and reads the list anew for each test. It
// loads no sheets itself: a test that looks up frames has to call loadSheets() first.
class ShippedPicturesTest : public AssetSceneTest {
  protected:
    void SetUp() override {
        // The base set-up comes first and the asset root after it, so the shipped directory is the
        // root in force when the test body starts.
        AssetSceneTest::SetUp();
        assets = sourceDir() + "/assets";
        eng::FileUtils::getInstance()->setAssetRoot(assets);
        listed = readList(
            eng::FileUtils::getInstance()->getStringFromFile(sourceDir() + "/docs/assets.md"));
    }

    // The listed sheets, loaded; false when one does not load.
    bool loadSheets() {
        // Goes on after a failure so that one run names all the sheets that do not load; callers
        // assert on the result before looking up frames.
        bool all = true;
        for (const Listed& entry : listed) {
            if (entry.kind == "sheet") {
                const bool loaded =
                    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(entry.name);
                EXPECT_TRUE(loaded) << entry.name << " does not load";
                all = all && loaded;
            }
        }
        return all;
    }

    // Being a set, the result merges repeated names, which the frame test uses to detect
    // duplicates.
    std::set<std::string> namesOfKind(const std::string& kind) const {
        std::set<std::string> names;
        for (const Listed& entry : listed) {
            if (entry.kind == kind) {
                names.insert(entry.name);
            }
        }
        return names;
    }

    std::string assets;
    std::vector<Listed> listed;
};

// The layers of card definitions ("card_define.json") that no loaded sheet holds, as
// "<card> <skin>: <frame>"; "not JSON" for a text that is no JSON object.
std::vector<std::string> missingCardLayers(const std::string& text) {
    // Looks layers up in the shared frame cache, so the sheets must be loaded beforehand. An empty
    // result means that no layer was missing.
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    // Covers malformed text too: after a parse error the fresh document is still null, not an
    // object.
    if (!document.IsObject()) {
        return {"not JSON"};
    }
    std::vector<std::string> missing;
    for (const auto& card : document.GetObject()) {
        for (const char* skin : {"skin_2", "skin_small"}) {
            // IsObject() has to be tested first, because RapidJSON member access requires an
            // object. A card without one of the two skins is skipped, not reported.
            if (!card.value.IsObject() || !card.value.HasMember(skin) ||
                !card.value[skin].IsArray()) {
                continue;
            }
            for (const auto& layer : card.value[skin].GetArray()) {
                const std::string name = layer.IsString() ? layer.GetString() : "(no text)";
                if (!eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
                    missing.push_back(std::string(card.name.GetString()) + " " + skin + ": " +
                                      name);
                }
            }
        }
    }
    return missing;
}

// Uses plain TEST because expand() and readList() work on text alone and need neither the engine
// nor the assets.
TEST(ShippedPictureListTest, BracePatternsStandForEachValueInOrder) {
    EXPECT_EQ(expand("BotAvatar/{1..3}.png"),
              (std::vector<std::string>{"BotAvatar/1.png", "BotAvatar/2.png", "BotAvatar/3.png"}));
    EXPECT_EQ(expand("boder_000{08..10}.png"),
              (std::vector<std::string>{"boder_00008.png", "boder_00009.png", "boder_00010.png"}));
    EXPECT_EQ(expand("tl_{1st,2nd}_{E,V}"),
              (std::vector<std::string>{"tl_1st_E", "tl_1st_V", "tl_2nd_E", "tl_2nd_V"}));
    EXPECT_EQ(expand("front.png"), (std::vector<std::string>{"front.png"}));

    // The header, the separator and the prose line must be ignored; the pattern row gives two
    // entries and the sheet row one, hence three.
    const std::vector<Listed> rows = readList(
        "| name | kind | size |\n|---|---|---|\n| `a_{1..2}.png` | frame | 12x34 | used |\n"
        "| `s.plist` | sheet | - | x |\nsome prose with | `bars` |\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].name, "a_2.png");
    EXPECT_EQ(rows[1].kind, "frame");
    EXPECT_EQ(rows[1].width, 12);
    EXPECT_EQ(rows[1].height, 34);
    EXPECT_EQ(rows[2].width, 0);
}

TEST_F(ShippedPicturesTest, EverySheetLoadsAndEveryListedFrameResolvesAtItsSize) {
    // An empty list would let the loops below pass without checking anything.
    ASSERT_FALSE(namesOfKind("sheet").empty()) << "docs/assets.md lists no sheet";
    ASSERT_TRUE(loadSheets());
    const std::set<std::string> frames = namesOfKind("frame");
    for (const Listed& entry : listed) {
        if (entry.kind != "frame") {
            continue;
        }
        eng::SpriteFrame* frame =
            eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(entry.name);
        if (!frame) {
            ADD_FAILURE() << entry.name << " is in no sheet";
            // Moves on to the next name, so one run reports all the missing frames and no null
            // frame is dereferenced.
            continue;
        }
        EXPECT_EQ(frame->getOriginalSize().width, entry.width) << entry.name;
        EXPECT_EQ(frame->getOriginalSize().height, entry.height) << entry.name;
    }
    // Each name once, and the sheets hold no frame the list leaves out.
    std::size_t frameRows = 0;
    // Counts entries after expansion, so two patterns that overlap on one name also make this
    // larger than the set.
    for (const Listed& entry : listed) {
        frameRows += entry.kind == "frame" ? 1 : 0;
    }
    EXPECT_EQ(frames.size(), frameRows) << "docs/assets.md lists a frame twice";
    // Together with the lookups above, equal counts mean that the cache holds exactly the listed
    // frames. The count is for the whole cache, so frames loaded from elsewhere would upset it.
    EXPECT_EQ(eng::SpriteFrameCache::getInstance()->getSpriteFrameCount(), frames.size())
        << "the sheets hold frames docs/assets.md does not list";
}

TEST_F(ShippedPicturesTest, EveryListedFileAndParticleLoadsAtItsSize) {
    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    for (const Listed& entry : listed) {
        if (entry.kind == "file") {
            eng::Texture2D* texture = textures->addImage(entry.name);
            if (!texture) {
                ADD_FAILURE() << entry.name << " does not load";
                continue;
            }
            EXPECT_EQ(texture->getPixelsWide(), entry.width) << entry.name;
            EXPECT_EQ(texture->getPixelsHigh(), entry.height) << entry.name;
        } else if (entry.kind == "particle") {
            // For a particle the list's size is not compared; what counts is that the description
            // can be read and that the picture it names loads as well.
            const auto config = eng::ParticleEmitter::loadConfig(entry.name);
            if (!config) {
                ADD_FAILURE() << entry.name << " does not load";
                continue;
            }
            EXPECT_NE(textures->addImage(config->texture), nullptr)
                << entry.name << ": its picture " << config->texture << " does not load";
        }
    }
}

TEST_F(ShippedPicturesTest, NothingShipsThatTheListLeavesOut) {
    std::set<std::string> known = namesOfKind("file");
    for (const std::string& sheet : namesOfKind("sheet")) {
        known.insert(sheet);
        // A sheet is two files on disk, the listed one and its picture, so the picture needs no
        // row of its own.
        known.insert(eng::SpriteFrameCache::getTextureFileNameForSheet(sheet));
    }
    for (const std::string& particle : namesOfKind("particle")) {
        // Adds just the description file. Its picture has to be known some other way, for instance
        // through a "file" row.
        known.insert(particle);
    }
    // Stops with a clear failure; the directory iterator would throw on a missing directory.
    ASSERT_TRUE(fs::is_directory(assets));
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        const std::string extension = entry.path().extension().string();
        // Other kinds of file, such as the JSON under data/, are not checked. The comparison is
        // case-sensitive, so ".PNG" would be passed over.
        if (entry.is_regular_file() && (extension == ".png" || extension == ".plist")) {
            // Relative to the asset directory and with forward slashes on each platform, to match
            // how the list writes its names.
            const std::string file = fs::relative(entry.path(), assets).generic_string();
            EXPECT_TRUE(known.count(file)) << file << " ships but docs/assets.md does not list it";
        }
    }
}

// The card definitions of docs/assets.md: for each GlobalCardIndex, the layers of its normal
// and small faces.
std::string documentedCardDefinitions() {
    // The index runs through the four suits within a rank: card 0 is the 2 of spade, card 51 (51 /
    // 4 = 12, 51 % 4 = 3) the A of heart. The order of both arrays is therefore part of the
    // numbering.
    static const char* const ranks[13] = {"2", "3",  "4", "5", "6", "7", "8",
                                          "9", "10", "J", "Q", "K", "A"};
    static const char* const suits[4] = {"spade", "club", "diamond", "heart"};
    // Includes the opening quote of the JSON string; the ".png" pieces below bring the closing
    // one.
    const std::string prefix = "\"plist/ImageCard2/";
    std::string text = "{";
    for (int card = 0; card < 52; ++card) {
        const std::string rank = ranks[card / 4];
        const std::string suit = suits[card % 4];
        // Relies on the two black suits coming first in the suits array.
        const std::string colour = card % 4 < 2 ? "black" : "red";
        // The ace is not a court card and takes the "big_" picture, as the number cards do.
        const bool court = rank == "J" || rank == "Q" || rank == "K";
        // Builds five layers for the normal face and three for the small one. Card 37 is rank 37 /
        // 4 = 9, "J", and suit 37 % 4 = 1, "club", so its last normal layer is "court_J_club.png";
        // for card 51 it is "big_heart.png".
        text += (card ? ", \"" : "\"") + std::to_string(card) +
                "\": {\"index\": " + std::to_string(card) + ", \"skin_2\": [" + prefix + "rank_" +
                rank + "_" + colour + ".png\", " + prefix + "rank_" + rank + "_" + colour +
                "_down.png\", " + prefix + "suit_" + suit + ".png\", " + prefix + "suit_" + suit +
                "_down.png\", " + prefix + (court ? "court_" + rank + "_" : std::string("big_")) +
                suit + ".png\"], \"skin_small\": [" + prefix + "small_rank_" + rank + "_" + colour +
                ".png\", " + prefix + "small_suit_" + suit + ".png\", " + prefix + "small_big_" +
                suit + ".png\"]}";
    }
    return text + "}";
}

TEST_F(ShippedPicturesTest, TheCardLayersOfTheDocumentedCardDefinitionsAreLoadedFrames) {
    ASSERT_TRUE(loadSheets());
    EXPECT_EQ(missingCardLayers(documentedCardDefinitions()), std::vector<std::string>{});
    // The check sees a layer that is in no sheet.
    EXPECT_EQ(missingCardLayers("{\"two\": {\"index\": 0, \"skin_2\": [\"plist/ImageCard2/"
                                "rank_2_black.png\", \"plist/ImageCard2/rank_1_black.png\"]}}"),
              std::vector<std::string>{"two skin_2: plist/ImageCard2/rank_1_black.png"});
}

TEST_F(ShippedPicturesTest, TheCardLayersOfTheShippedCardDefinitionsAreLoadedFrames) {
    const std::string file = assets + "/data/card_define.json";
    // Skips while the file is absent, and the check starts by itself once the file is there.
    if (!fs::exists(file)) {
        GTEST_SKIP() << "no card_define.json ships yet";
    }
    ASSERT_TRUE(loadSheets());
    EXPECT_EQ(missingCardLayers(eng::FileUtils::getInstance()->getStringFromFile(file)),
              std::vector<std::string>{});
}

}  // namespace
