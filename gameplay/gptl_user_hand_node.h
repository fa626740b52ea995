#pragma once

#include <vector>

#include "engine/node.h"

namespace eng {
class Sprite;
}

// An opponent's hand next to the seat: a small fan of face-down cards on a circle of radius 100
// whose top is the widget's origin (its centre at (0, -100)). It is dealt in, opens wider while
// the opponent is on turn, loses cards from its right end as the opponent plays and folds away
// when cleared. It knows nothing of the cards' values. The 13 card backs and their container are
// made once and reused for every match.
class GPTLUserHandNode : public eng::Node {
  public:
    static constexpr int kCards = 13;
    static constexpr float kRadius = 100.0f;
    static constexpr float kDealArc = -30.0f;    // degrees; negative runs left to right
    static constexpr float kExpandArc = -50.0f;  // for a full hand; shrinks with the count
    static constexpr float kCardWidth = 40.8f;
    static constexpr float kDealTime = 0.6f;  // of the last card of the deal-in
    static constexpr float kFoldTime = 0.3f;  // of the outer cards of the fold-in
    static constexpr float kFanTime = 0.3f;

    static GPTLUserHandNode* create();
    GPTLUserHandNode() = default;
    ~GPTLUserHandNode() override;
    bool init() override;

    // Shows a hand of `count` cards and deals it in (the flag is not used).
    void showHand(int count, bool animated);
    void playShowHandAnimation();
    void playClearHandAnimation();
    // Folds the hand in while fading it out, then takes it off the widget.
    void clearHand();
    // Drops cards from the right end while the fan holds more than `count`.
    void relignHand(int count);
    void setRemainCardNum(int count);
    void setOnTurn(bool on);
    void expandHand();
    void collapseHand();
    void reset();
    void setPass(bool passed);

    int getRemainCardNum() const { return remaining; }
    bool isOnTurn() const { return onTurn; }
    const std::vector<eng::Sprite*>& getShownCards() const { return shownCards; }
    const std::vector<eng::Sprite*>& getAllCards() const { return allCards; }
    eng::Node* getContainer() const { return container; }
    const std::vector<eng::Vec2>& getHandPositions() const { return handPositions; }
    const std::vector<float>& getHandRotations() const { return handRotations; }

  private:
    void dropCardsAbove(int count);
    void spread(float arc, bool visibleOnly);

    int remaining = kCards;
    bool onTurn = false;
    std::vector<eng::Sprite*> shownCards;  // retained
    std::vector<eng::Sprite*> allCards;    // retained
    eng::Node* container = nullptr;        // retained
    std::vector<eng::Vec2> handPositions;
    std::vector<float> handRotations;
};
