#pragma once

#include <map>
#include <string>

#include "core/json_helper.h"

namespace eng {
class Sprite;
class SpriteFrame;
}  // namespace eng

// Card pictures by the screens' card number: a card face is a blank face with the card's layers
// (rank, suit marks, court figure) on it, which frames a card uses being data ("card_define.json":
// one member per card, {"index": number, "skin_2": [frames], "skin_small": [frames]}, layers
// bottom first). There is a normal and a small face of every card and one back.
//
// A process-wide singleton, created on first use. Engine thread only.
class CardStore {
  public:
    static constexpr const char* kFrontFrame = "plist/ImageCard2/front.png";
    static constexpr const char* kFrontSmallFrame = "plist/ImageCard2/front_small.png";
    static constexpr const char* kBackFrame = "plist/ImageCard2/back1.png";

    static CardStore* getInstance();
    static void destroyInstance();

    void init() {}
    // Reads the definitions (a missing or invalid file defines no card) and indexes them.
    void loadCardDefine(const std::string& file);
    // Maps each card's "index" to its name, in file order; the first card of an index keeps it.
    void setCardMapIndex();

    // The kept frame the first time it is asked for (taken from the sprite-frame cache), a copy
    // of it afterwards; null when the cache has no such frame.
    eng::SpriteFrame* getFrame(const std::string& name);
    // A new face of the card with its layers as children; the blank face for an unknown card.
    eng::Sprite* getCardFront(int index);
    eng::Sprite* getCardFrontSmall(int index);
    // The one card back.
    std::string getCardBackSpriteNameFromID(int id) const;

  private:
    // The card name of an index; "" when no card has it.
    std::string getCardName(int index) const;
    CardStore();
    ~CardStore();
    eng::Sprite* buildFace(const char* blank, const char* skin, int index);

    PoolDocument document_;
    std::map<int, std::string> _cardMapIndex;
    std::map<std::string, eng::SpriteFrame*> _frames;  // retained
};
