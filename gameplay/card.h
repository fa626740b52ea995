#pragma once

#include <cstdint>
#include <string>

#include "engine/node.h"

namespace eng {
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace eng

// A playing card on the gameplay screen: a face sprite and a back sprite (children of the card,
// each held by one reference), turned face up at once or with a short flip, with an optional
// special face background and a blinking highlight border. The card's origin is the centre of
// its pictures. Made like every node: construction, init(), autorelease.
//
// Face and back are both at z-order 0, so the one added last is drawn on top: a face-down card
// gets its index first and its back afterwards. The highlight border lies above both (z 3).
class Card : public eng::Node {
  public:
    static constexpr const char* kBackFrame = "plist/ImageCard2/back1.png";
    static constexpr const char* kHighlightFrame = "plist/ImageCard2/boder_00000.png";
    // The highlight's frames, "plist/ImageCard2/boder_000%02d.png" for 0 to kHighlightFrames - 1.
    static constexpr int kHighlightFrames = 11;
    static constexpr float kHighlightFrameDelay = 1.0f / 15.0f;
    static constexpr int kHighlightZOrder = 3;
    static constexpr std::uint8_t kHighlightOpacity = 100;
    static constexpr float kFlipHalf = 0.1f;  // seconds of each half of the flip
    static constexpr float kFlipSkew = 6.0f;  // degrees of vertical skew during the flip

    static Card* create();
    Card() = default;
    ~Card() override;
    bool init() override;

    // Stores the size and the index, then shows the index's face (an index below 0 keeps the
    // face the card has).
    void setCardIndex(int index, bool small);
    int getCardIndex() const { return cardIndex; }
    bool isCardOpen() const { return isOpen; }
    bool isCardFlipping() const { return isFlipping; }
    bool isSmallCard() const { return isSmall; }

    // A new face of the index (normal or small pictures); nothing for an index below 0. The card
    // index is not changed.
    void setFront(int index, bool small);
    // Replace the face (or the back) by the sprite; null removes it.
    void setFront(eng::Sprite* sprite);
    void setBack(eng::Sprite* sprite);
    // The one card back; the id is not used.
    void setBack(int backId);
    eng::Sprite* getFront() const { return front; }
    eng::Sprite* getBack() const { return back; }
    eng::Sprite* getHighLight() const { return highlight; }
    // The face shows the named frame (keeping its layered card frames) when the frame exists and
    // the card has a face.
    void setFrontBackground(const std::string& frameName);
    // The special (gold) or the plain face background, in the card's size.
    void setSpecial(bool special);
    // On: the border blinks (built when there is none); off: an existing border is hidden.
    void setHighLight(bool on);
    // Builds the border and starts its blink, which removes the border at its end.
    void initHighLight();

    // Face up (with a flip when animated); a card without an index is closed instead.
    virtual void open(bool animated);
    // Face down at once; animated only clears the open flag.
    virtual void close(bool animated);
    // Back to an empty, reusable card (the size and a blinking border stay).
    virtual void reset();

    // Touches through a swallowing one-by-one listener bound to the four operations below.
    void setTouchEnable(bool on);
    bool isTouchEnable() const { return touchListener != nullptr; }
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);

    // Whether a point of the card's own space lies on its visible face, else on its visible back.
    bool containPoint(const eng::Vec2& point) const;
    // The size of the visible face (else the visible back) as scaled on the card; the node's own
    // content size without either. A query of the card's own: through a plain node pointer the
    // node's content size answers.
    eng::Size getContentSize();

  private:
    void replaceSprite(eng::Sprite*& slot, eng::Sprite* sprite);
    void showFace(bool face);

    int cardIndex = -1;
    bool isOpen = false;
    bool isFlipping = false;
    bool isSmall = false;
    eng::Sprite* front = nullptr;      // retained, a child
    eng::Sprite* back = nullptr;       // retained, a child
    eng::Sprite* highlight = nullptr;  // a child while it blinks
    eng::EventListenerTouchOneByOne* touchListener = nullptr;
};
