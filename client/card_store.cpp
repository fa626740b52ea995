/*
 * Builds card faces from a JSON definition and keeps the sprite frames they use. loadCardDefine
 * reads the document and indexes it by card number; a face request then goes from number to name,
 * to the skin's list of layers, to frames from getFrame. Definitions must be loaded first, or each
 * face comes out blank.
 */
#include "client/card_store.h"

#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"

namespace {

CardStore* s_cardStore = nullptr;

// A sprite of the frame, or an empty one when the frame is missing.
eng::Sprite* spriteOf(eng::SpriteFrame* frame) {
    eng::Sprite* sprite = eng::Sprite::create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

}  // namespace

CardStore* CardStore::getInstance() {
    if (s_cardStore == nullptr) {
        s_cardStore = new CardStore();
        s_cardStore->init();
    }
    return s_cardStore;
}

void CardStore::destroyInstance() {
    delete s_cardStore;
    s_cardStore = nullptr;
}

CardStore::CardStore() {
    // Starts as an empty object, so lookups made before loading work on an object without cards.
    document_.SetObject();
}

CardStore::~CardStore() {
    for (auto& [name, frame] : _frames) {
        // Balances the retain that getFrame takes for each kept frame.
        frame->release();
    }
}

void CardStore::loadCardDefine(const std::string& file) {
    document_ = JsonHelper::getDocumentFromFilename(file);
    setCardMapIndex();
}

void CardStore::setCardMapIndex() {
    _cardMapIndex.clear();
    if (!document_.IsObject()) {
        return;
    }
    for (const auto& member : document_.GetObject()) {
        // A card without an "index" counts as 0, and since emplace does not replace, it gets that
        // number only if no earlier card has it.
        const int index = JsonHelper::getInt(member.value, "index", 0);
        _cardMapIndex.emplace(index,
                              std::string(member.name.GetString(), member.name.GetStringLength()));
    }
}

std::string CardStore::getCardName(int index) const {
    const auto found = _cardMapIndex.find(index);
    return found == _cardMapIndex.end() ? std::string() : found->second;
}

eng::SpriteFrame* CardStore::getFrame(const std::string& name) {
    const auto found = _frames.find(name);
    if (found != _frames.end()) {
        return found->second->clone();
    }
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    // A miss is not recorded, so a frame that enters the sprite-frame cache later is found by the
    // next call.
    if (frame) {
        frame->retain();
        _frames.emplace(name, frame);
    }
    return frame;
}

eng::Sprite* CardStore::buildFace(const char* blank, const char* skin, int index) {
    eng::Sprite* face = spriteOf(getFrame(blank));
    face->setCascadeOpacityEnabled(true);
    face->setCascadeColorEnabled(true);
    const std::string name = getCardName(index);
    if (name.empty()) {
        return face;
    }
    const PoolValue& card = JsonHelper::getValue(document_, name);
    const PoolValue& layers = JsonHelper::getValue(card, skin);
    // A card without a list for this skin keeps the blank face.
    if (!layers.IsArray()) {
        return face;
    }
    for (const PoolValue& layer : layers.GetArray()) {
        if (!layer.IsString()) {
            continue;
        }
        eng::Sprite* sprite =
            spriteOf(getFrame(std::string(layer.GetString(), layer.GetStringLength())));
        // Each layer's lower left corner sits on the face's origin, so a layer's place on the card
        // has to come from its own frame. Layers added later are drawn on top, which is why the
        // list runs bottom first.
        sprite->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        sprite->setPosition(0.0f, 0.0f);
        face->addChild(sprite);
    }
    return face;
}

eng::Sprite* CardStore::getCardFront(int index) {
    return buildFace(kFrontFrame, "skin_2", index);
}

eng::Sprite* CardStore::getCardFrontSmall(int index) {
    return buildFace(kFrontSmallFrame, "skin_small", index);
}

std::string CardStore::getCardBackSpriteNameFromID(int) const {
    return kBackFrame;
}
