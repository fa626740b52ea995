#pragma once

#include <vector>

#include "client/screen_fit.h"
#include "client/text_manager.h"
#include "engine/layer.h"
#include "engine/ui/widget_table.h"
#include "gameplay/tl_card.h"
#include "gameplay/tl_card_property.h"

namespace eng {
namespace ui {
class Button;
class ImageView;
class Text;
class TextBMFont;
class Widget;
}  // namespace ui
}  // namespace eng

// The local player's hand layer of the gameplay scene (child tag GameLayerTag::CONTROL, drawn
// above the table): the hand on its fan, the reveal of a dealt hand, the re-layout after plays
// and sorts, the taps on the cards, the cards leaving for the table and the clearing of the hand;
// and the play controls: Fight, Pass and Sort, the rule that enables Fight, the auto-selection
// after a tap, the turn-start hints and highlights and the wrong-play notice.
//
// The hand and the selection are GlobalCardIndex lists; every call into the card rules and the
// hand assistance converts to TienLenCardIndex and back. The server decides every play: the
// controls only prepare and send the play and pass requests (104).
//
// Touches reach the hand only through the layer's own swallowing listener, which finds the card
// under the finger. Engine thread only.
class GPTLControlCardLayer : public eng::Layer {
  public:
    // What the layer needs of the gameplay scene that owns it (the scene implements it).
    class GameTL {
      public:
        // The cards of the last play on the table, which the player must beat; empty when the
        // player leads.
        virtual std::vector<int>& getListCardBotThrowDown() = 0;
        // The player's accepted play flies from the hand poses (world space) to the table.
        virtual void showCardsOnTable(const std::vector<TLCardProperty>& poses,
                                      const std::vector<int>& cards, int type, int count,
                                      int bombFlag) = 0;
        // The player passed: the pass mark of the player's seat.
        virtual void onMainUserPass() = 0;

      protected:
        ~GameTL() = default;
    };

    static constexpr const char* kLayoutFile = "ui/GameplayScene/TienLen/GPTLControlLayer";
    static constexpr int kRootZOrder = 100;
    static constexpr float kSafeAreaMargin = kSafeAreaInset;
    static constexpr float kRevealStep = 0.02f;     // seconds between the cards turning up
    static constexpr float kHandReadyDelay = 0.4f;  // from the reveal to taps and Sort
    static constexpr float kRelayoutTime = 0.2f;
    static constexpr float kCollectHideDelay = 0.5f;
    static constexpr float kButtonSlide = 200.0f;  // px between a button's in and out places
    static constexpr float kButtonSlideTime = 0.2f;
    static constexpr float kTurnHintDelay = 0.4f;
    static constexpr float kNotifyTime = 2.0f;

    // The widgets the layer takes from its layout.
    static const eng::ui::WidgetTable<GPTLControlCardLayer>& widgetTable();

    static GPTLControlCardLayer* create();
    GPTLControlCardLayer();
    ~GPTLControlCardLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual GameTL* getGameTL() const { return gameTL; }
    virtual void setGameTL(GameTL* scene) { gameTL = scene; }

    // ----- The hand -----

    // Loads the layout into a layer of the given size and fits it to the screen.
    void initLayout(const eng::Size& size);
    // The fan poses of a full hand of 13 with world positions, for the deal animation.
    std::vector<TLCardProperty> getPositionDealCard();
    // Empties the hand and puts the buttons away.
    void reset();
    // Builds the hand from the dealt cards (face down on the fan) and reveals it.
    void initListHandCards(const std::vector<int>& cards, bool animated);
    void showCardsOnHand();
    // The fan poses for n cards, in the cards panel's space (left to right).
    std::vector<TLCardProperty> listPositionCardsOnHandAccordingNumberCards_Curve(int n);
    std::vector<TLCardProperty> listPositionCardsOnHandAccordingNumberCards(int n);
    // Re-orders the hand by kind, then moves the cards to their new fan places.
    void arrangeCardOnHand(TypeArrangeCardOnHand kind, int, int, int);
    // The server accepted the player's play: the cards leave the hand for the table.
    void fightCards(const std::vector<int>& cards, int specialCombine, int specialCombineCounter,
                    int bombFlag);
    // The player's cards leave play (end of the match, banned, finished).
    void collectAllCards();
    // The GlobalCardIndex values of the raised cards, in hand order.
    std::vector<int> getSelectedCardIndex() const;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void onKeyPressed(eng::KeyCode key, eng::Event* event) override;

    // ----- The play controls -----

    void onButtonClick(eng::Ref* sender);
    // The player's turn starts (on) or ends; the lists and the last argument are not used.
    void setMainUserOnTurn(bool onTurn, const std::vector<std::vector<int>>& suggestions,
                           int canPass, int hasCardToPlay);
    void passTurn();
    void sortCardOnHand();
    // Enables Fight exactly when the selection is a combination that may be played on the table.
    void checkEnableForButtonThrowDown();
    // After a tap raised a card: the selection becomes the proposal that holds the tapped card.
    void checkAutoSelectedCardsShouldBeSelected(const std::vector<int>& tapped);
    std::vector<std::vector<int>> getListCardAutoSelect(int tappedCard);
    void playEffectWhenMainUserStartTurn();
    void suggestAndSelectCardKO();
    void highlightSpecialCards(bool afterDeal);
    void buttonMoveIn(eng::ui::Button* button);
    void buttonMoveOut(eng::ui::Button* button);
    void runZoomOutButtonAnimation(eng::ui::Button* button, float delay);
    // A refused play (reply 105 with a result other than 1).
    void showNotify(int code);
    void showNotifyWrong(const std::string& text);
    void changeLanguage(Language language);
    void setPlayFirstIndex(int seat) { playFirstIndex = seat; }
    // True replays the turn-start effect; false does nothing.
    void setBombOn(bool on);
    void setDoBombTurn(bool on);

    // ----- Views for the scene and the tests -----

    const std::vector<TLCard*>& getListHandCards() const { return listHandCards; }
    eng::ui::Widget* getLayoutCard() const { return layoutCard; }
    eng::Node* getNodeAnchorCard() const { return nodeAnchorCard; }
    eng::ui::Widget* getRoot() const { return root; }
    eng::ui::Widget* getLayoutContent() const { return layoutContent; }
    eng::ui::Button* getButtonFighting() const { return buttonFighting; }
    eng::ui::Button* getButtonPass() const { return buttonPass; }
    eng::ui::Button* getButtonSort() const { return buttonSort; }
    eng::ui::ImageView* getImageSuggestPass() const { return imageSuggestPass; }
    eng::ui::Widget* getLayoutNotify() const { return layoutNotify; }
    eng::ui::Text* getTextNotify() const { return textNotify; }
    const eng::Vec2& getAnchorPosition() const { return anchorPosition; }
    const eng::Size& getCardSize() const { return cardSize; }
    float getCardScale() const { return cardScale; }
    int getSortMode() const { return sortMode; }
    const std::vector<int>& getSortedCards() const { return sortedCards; }
    int getPlayFirstIndex() const { return playFirstIndex; }
    bool isMainUserOnTurn() const { return isOnTurn; }
    bool isMainUserTurnEnded() const { return isTurnEnded; }
    bool isHandCollected() const { return isCollected; }
    bool isHandTouchReady() const { return isHandReady; }
    const std::vector<std::vector<int>>& getAutoSelectCandidates() const {
        return autoSelectCandidates;
    }
    // The fan's radius and the angle between neighbouring cards, as last computed.
    static float getFanRadius() { return _r; }
    static float getAngleBetweenTwoCards() { return _angleBetweenTwoCards; }

  private:
    // The top-most hand card under a world point; null when none.
    TLCard* findCardAt(const eng::Vec2& worldPoint) const;
    std::vector<int> handCardIndexes() const;
    // The table play of the scene; empty without a scene.
    std::vector<int> tablePlay() const;
    void enableFight();
    void disableFight();
    void hidePassHint();
    // Stores the pose on the card and gives it the pose's draw order and scale at once.
    static void givePose(TLCard* card, const TLCardProperty& pose);
    // Recomputes _r and _angleBetweenTwoCards for n cards.
    void computeFan(int n);

    bool isCollected = false;
    eng::Size layerSize;
    eng::ui::Widget* root = nullptr;
    eng::ui::Widget* layoutContent = nullptr;
    eng::ui::Widget* layoutCard = nullptr;
    eng::Node* nodeAnchorCard = nullptr;
    eng::ui::Button* buttonPass = nullptr;
    eng::ui::Button* buttonFighting = nullptr;
    eng::ui::Button* buttonSort = nullptr;
    eng::ui::ImageView* imageSuggestPass = nullptr;
    eng::Vec2 suggestPassPosition;
    eng::ui::Widget* layoutNotify = nullptr;
    eng::ui::Text* textNotify = nullptr;
    eng::ui::TextBMFont* labelFighting = nullptr;
    eng::ui::TextBMFont* labelPass = nullptr;
    eng::ui::TextBMFont* labelSort = nullptr;
    std::vector<TLCard*> listHandCards;
    eng::Vec2 anchorPosition;
    float cardScale = 1.0f;
    bool isOnTurn = false;
    std::vector<int> sortedCards;
    bool isTurnEnded = false;
    int sortMode = 0;
    float handScale = 1.0f;
    eng::Size cardSize;
    eng::Vec2 passInPosition;
    eng::Vec2 passOutPosition;
    eng::Vec2 fightInPosition;
    eng::Vec2 fightOutPosition;
    std::vector<std::vector<int>> autoSelectCandidates;
    bool isHandReady = false;
    int playFirstIndex = -1;
    GameTL* gameTL = nullptr;

    static float _r;
    static float _angleBetweenTwoCards;
};
