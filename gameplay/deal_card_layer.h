#pragma once

#include <functional>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/layer.h"
#include "gameplay/tl_card_property.h"

namespace eng {
class FiniteTimeAction;
class Sprite;
}  // namespace eng

// The deal of every match: a deck of 52 card backs lies in the middle of the table and 13 rounds
// of cards fly from it, one card per seat per round: the opponents' cards to their seats, fading
// out on the way, the local player's cards to the exact poses of the player's hand fan, so that
// the real hand can replace them when the deal ends. The layer knows nothing of the cards' faces
// or of the match: the scene gives it the targets, the hand poses and three call-backs.
//
// The 52 sprites are made once with the layer and reused by every deal. Engine thread only.
class DealCardLayer : public eng::Layer {
  public:
    using Callback = std::function<void()>;

    static constexpr int kDeckSize = 52;
    static constexpr int kRounds = 13;
    static constexpr float kCardWidth = 75.0f;

    // The layer for a game: `seatTargets` in world space, served in their order each round; the
    // entry `localSeatIndex` gets the hand poses instead; `dealCentre` in the layer's own space.
    // Null when the layer cannot be made.
    static DealCardLayer* createLayerForGame(const eng::Size& size, const eng::Vec2& position,
                                             const std::vector<eng::Vec2>& seatTargets,
                                             int localSeatIndex, const eng::Vec2& dealCentre,
                                             int cardBackId);

    DealCardLayer();
    ~DealCardLayer() override;
    bool init() override;

    void setListSlotPos(const std::vector<eng::Vec2>& seatTargets, int localSeatIndex);
    // The local player's fan of 13 cards, positions in world space.
    void setListDealCardPropertyOfMainUser(const std::vector<TLCardProperty>& poses);
    TLCardProperty getListPropertyDealCardOfMainUser(int i) const;
    // Each may be empty.
    void setDealCardCallback(const Callback& start, const Callback& localCard, const Callback& end);
    // Takes effect at the next stacking.
    void setDealCardCenter(const eng::Vec2& centre) { dealCentre = centre; }
    void setCardBackId(int id);
    void updateFakeCardSprite();
    int getNumCardForGame() const { return kRounds; }
    // Stacks the deck at the deal centre.
    void moveFakeCardToCenter();
    // Stops the deal and lays the full deck out again.
    void reset();
    // Shows the layer with the full deck waiting in the middle.
    void prepareDeal();
    void playDealCardAnimation();
    // Builds and starts the 13 rounds; either action may be null.
    void onPlayAnimation(eng::FiniteTimeAction* localCardAction, eng::FiniteTimeAction* endAction);
    // An opponent's card on its way: it goes under the deck and fades out.
    void onCardMoveToPlace(int cardIndex, int round, int seat);

    const std::vector<eng::Sprite*>& getFakeCards() const { return fakeCards; }
    const std::vector<eng::Vec2>& getSeatTargets() const { return seatTargets; }
    const eng::Vec2& getDealCentre() const { return dealCentre; }

  private:
    // Scales a card uniformly to the width.
    static void fitWidth(eng::Sprite* card, float width);

    std::vector<eng::Sprite*> fakeCards;  // retained; card 0 is dealt first
    std::vector<eng::Vec2> seatTargets;
    int localSeatIndex = 0;
    eng::Vec2 dealCentre;
    int cardBackId = 0;
    std::vector<TLCardProperty> handPoses;
    Callback startCallback;
    Callback localCardCallback;
    Callback endCallback;
};
