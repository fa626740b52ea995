#pragma once

#include <map>
#include <string>
#include <vector>

#include "client/text_manager.h"
#include "engine/base/geometry.h"
#include "engine/layer.h"
#include "gameplay/tl_card_property.h"
#include "gameplay/tl_result_info.h"

namespace eng {
class Node;
class ParticleSystem;
class SpriteFrame;
namespace ui {
class Layout;
}
}  // namespace eng

class Card;
class GPTLInterfaceLayer;
class GPTLUserHandNode;
class InterfaceScene;
class MoneyBoxNode;
class SlotInfo;

// The table layer of the gameplay scene (child tag GameLayerTag::CARD): the played combinations of
// the four seats with their special-play effects (flash, particle, bomb voice, table shake), the
// opponents' hand widgets, the remaining cards shown face up at the end of a match, the pass,
// banned and place marks, the end-of-match result show with its money boxes and special results,
// and the jackpot effects (contributions, round banner, streak badge, claim).
//
// Seats are addressed by screen position (0 the local player at the bottom, 1 left, 2 top, 3
// right); card values are GlobalCardIndex values. All geometry comes from the interface layer's
// per-seat markers. Wiring, right after creation: setGPTLScene, setInterfaceLayer,
// initLayout(visible size), setPositionOfTextBonus. Engine thread only; every timing is an
// engine action sequence on the layer or on the node made for the effect.
class GPTLCardLayer : public eng::Layer {
  public:
    // What the layer needs of the gameplay scene that owns it (the scene implements it). The
    // first three have the same signatures as the interface layer's scene calls, so one
    // override in the scene answers both.
    class GameTL {
      public:
        // The scene node itself: the money boxes, jackpot effects and the round banner are
        // attached to it, and the table shake moves it.
        virtual InterfaceScene* getGameScene() = 0;
        // The table's rule (TLRule; 2 pays per card left).
        virtual int getRule() = 0;
        // The table is the jackpot table.
        virtual bool isJackpot() = 0;
        // The result show is over but for its last wait (jackpot table, or a jackpot claim).
        virtual void onMatchBeforeCompleted() = 0;
        // The result show is over.
        virtual void onMatchCompleted() = 0;
        // The claim effects of a jackpot round are over.
        virtual void onAllRoundCompleted() = 0;
        // The local player's contribution has reached the pot.
        virtual void updateRoundJackpot() = 0;

      protected:
        ~GameTL() = default;
    };

    static constexpr const char* kParticleFile = "particle/test3.plist";
    static constexpr const char* kSpecialFlashFrame = "plist/ImageCard2/front_special.png";
    static constexpr const char* kFont = "ui/fonts/font_normal.fnt";
    static constexpr int kTagSpecText = 101;  // the one text over a seat's remaining cards
    static constexpr int kTagBorder = 100;    // marks removed by removeBorder

    static GPTLCardLayer* create();
    GPTLCardLayer();
    ~GPTLCardLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // ----- Wiring -----

    void setGPTLScene(GameTL* scene) { gameScene = scene; }
    GameTL* getGPTLScene() const { return gameScene; }
    void setInterfaceLayer(GPTLInterfaceLayer* layer) { interfaceLayer = layer; }
    GPTLInterfaceLayer* getInterfaceLayer() const { return interfaceLayer; }
    // Fits the layer to the screen and builds the per-seat holders, the hand widgets, the local
    // player's money box (on the scene) and the special particle. Needs both pointers.
    void initLayout(const eng::Size& size);
    // The four hand widgets (entry 0 included), for the interface layer to adopt.
    std::vector<GPTLUserHandNode*> getListUserHandNode() const { return handNodes; }
    // World position of the interface layer's bonus-rate text.
    void setPositionOfTextBonus(const eng::Vec2& point) { positionOfTextBonus = point; }

    // ----- Cards on the table -----

    // An opponent's play; positions below 1 are ignored.
    void showCardOnTable(int position, const std::vector<int>& cards, int type, int counter,
                         int bombFlag);
    // The local player's play; `poses` are the cards' hand poses (world space), one per card.
    void showMainUserCardsOnTable(const std::vector<int>& cards,
                                  const std::vector<TLCardProperty>& poses, int type, int counter,
                                  int bombFlag);
    // Greys and pushes aside the groups already on the table.
    void moveOldCardOnTable();
    // 1 special, 0 ordinary, -1 no combination type.
    static int getCombineType(const std::vector<int>& cards, int type);
    // The row layout of a played group around its origin, one point per card.
    std::vector<eng::Vec2> calculateCardPositionOnTable(const std::vector<Card*>& cards,
                                                        bool compressed,
                                                        const eng::Size& cardSize) const;
    float getCardOnTableOverlapRatio(int count) const;

    // ----- Clearing -----

    void clearCardOnTable();
    void clearUserCardsRemain();
    void clearUserHandNode();
    void clearUserHandCard();
    void clearUserHandCard(int position);
    void clearRankEffect();
    void clearPassEffect();
    // Between matches.
    void reset();

    // ----- Markers (world points; (0, 0) when missing) -----

    // The interface layer's per-seat marker lists the lookups read, in the order of kMarkerLists.
    enum class Marker { HAND, REMAIN, RANK, PLAY_START, ACTION, WIN_STREAK };
    eng::Vec2 getUserHandPosition(int seat) const { return marker(Marker::HAND, seat); }
    eng::Vec2 getRemainCardPosition(int seat) const { return marker(Marker::REMAIN, seat); }
    eng::Vec2 getRankEffectPosition(int seat) const { return marker(Marker::RANK, seat); }
    eng::Vec2 getShowCardStartPosition(int seat) const { return marker(Marker::PLAY_START, seat); }
    eng::Vec2 getUserActionEffectPosition(int seat) const { return marker(Marker::ACTION, seat); }
    eng::Vec2 getWinConsecutivePosition(int seat) const { return marker(Marker::WIN_STREAK, seat); }
    // Where played groups gather, in this layer's coordinates.
    eng::Vec2 getCardOnTablePosition() const;

    // ----- Jackpot and round effects -----

    void shakeTable();
    void showGiveJackpotMoney(int position, double amount);
    void showStartRoundEffect(int round);
    void showWinConsecutive(int position, int count);
    void showClaimJackpotEffect();

    // ----- Remaining cards -----

    void showUserRemainCards(int position, const std::vector<int>& cards);
    std::vector<eng::Vec2> calculateRemainCardPosition(const std::vector<Card*>& cards,
                                                       int position) const;
    float getRemainOverlapRatio() const;
    void showRemainCardNumTextEffect(int position, int count);

    // ----- Marks -----

    void setUserPass(int position, bool pass);
    void setUserBanned(int position);
    void setUserWin(int position, int place);
    eng::SpriteFrame* getRankEffectSpriteFrame(int place) const;
    void changeLanguage(Language language);
    void setUserOnTurn(int position, bool onTurn);
    void setUserRemainCard(int position, int count);
    void showUserStartMatchAnimation(const std::vector<int>& positions);

    // ----- Result input and the result show -----

    // Stores the end-of-match records, regroups them and counts the special steps.
    void setResultInfo(const std::vector<TLUserResultInfo>& infos);
    void setBombResultInfo(const std::vector<TLUserResultInfo>& infos);
    void setJackpotInfo(const std::vector<TLUserResultInfo>& infos);
    bool isInstanceWin() const;
    void showResult();
    void showFinalResultEffect();
    void showBombResult();
    void onStepCompleted();

    // ----- Money boxes -----

    void showFinalResultEffectAnimation(int position, double money, bool withBonus, bool);
    void showUserMoneyEffect(int position, double money);
    void moveMoneyBoxToUser(double money, bool withBonus, bool hasRemainingCards);
    void moveBonusToMoney(double money);

    // ----- Special results -----

    void filterFinalResultBeforeShow();
    static bool isLastSpecPair(const TLResultInfo& a, const TLResultInfo& b);
    void showLastSpecResultEffect();
    void showLastSpecResultAnimation(int position, double money, int type,
                                     const std::vector<int>& cards, int hand);
    void showSpecResTextAnimation(int position, int type, int hand);
    void showSpecResOnRemainCard(int position, int type, const std::vector<int>& cards);
    void showBorder(int, int, int type, const std::vector<Card*>& cards, bool);
    void removeBorder(int position);
    void removeSpecResText(int position);
    static std::vector<int> getListOfTwo(const std::vector<int>& cards);

    // ----- Views for the scene and the tests -----

    MoneyBoxNode* getMoneyBox() const { return moneyBox; }
    eng::Vec2 getMoneyBoxPosition() const { return moneyBoxPosition; }
    eng::ParticleSystem* getSpecialParticle() const { return specialParticle; }
    const std::vector<Card*>& getLastPlayedCards() const { return lastPlayedCards; }
    const std::vector<eng::Node*>& getPlayedGroups() const { return playedGroups; }
    const std::vector<eng::Node*>& getRemainCardNodes() const { return remainCardNodes; }
    const std::vector<eng::Node*>& getRankNodes() const { return rankNodes; }
    const std::vector<eng::Node*>& getPassNodes() const { return passNodes; }
    const std::vector<std::vector<Card*>>& getRemainCards() const { return remainCards; }
    const std::vector<TLUserResultInfo>& getResultInfo() const { return resultInfos; }
    const std::vector<TLUserResultInfo>& getBombResultInfo() const { return bombResultInfos; }
    const std::vector<TLUserResultInfo>& getJackpotInfo() const { return jackpotInfos; }
    const std::map<int, MoneyBoxNode*>& getUserMoneyBoxes() const { return userMoneyBoxes; }
    const std::vector<int>& getSpecialStepCounters() const { return specialStepCounters; }
    eng::Size getTableCardSize() const { return tableCardSize; }
    eng::Size getRemainCardSize() const { return remainCardSize; }
    bool isSlideLeft() const { return slideLeft; }
    int getSpecialStepCount() const { return specialStepCount; }
    bool isStepCompleted() const { return stepCompleted; }
    eng::Vec2 getPositionOfTextBonus() const { return positionOfTextBonus; }
    double getCollectedJackpotMoney() const { return collectedJackpotMoney; }

  private:
    eng::Node* sceneNode() const;
    // The entry of a marker list of the interface layer; (0, 0) when either is missing.
    eng::Vec2 marker(Marker list, int position) const;
    eng::Vec2 worldToLayer(const eng::Vec2& world) const;
    // The size of one played card for a play of n cards.
    eng::Size playCardSize(int n, bool special) const;
    // A face-up card for the table, touches off, scaled to the width.
    static Card* makeTableCard(int value, float width);
    // The special flash behind one card.
    static void playSpecialFlash(Card* card);
    // The particle and the bomb voice for a group.
    void playSpecialEffects(eng::Node* group, const std::vector<int>& cards, int type, bool special,
                            bool shake);
    // Prepares a text template in place: at (0, 0), its "Label" showing the text, its width
    // the label's plus the padding (in the label's scale), laid out again. Nothing for null.
    static void prepareTextTemplate(eng::ui::Layout* templ, const std::string& text, float padding);
    // Books one item's money (never below 0) and, for the local player, its level.
    static void bookMoney(int slotIdx, int seat, const TLResultInfo& item);
    // The level fields the item gives (those of -1 are not given).
    static void takeLevel(SlotInfo* info, const TLResultInfo& item);
    // Books and shows every item of one type: place money (0, with the multiplier) or a bomb
    // settlement (2, which then counts as fresh for a second).
    void playMoneyItems(const std::vector<TLUserResultInfo>& infos, int type, bool withBonus);
    void retainInto(std::vector<eng::Node*>& list, eng::Node* node);
    static void releaseAll(std::vector<eng::Node*>& list);
    static void releaseAll(std::vector<Card*>& list);

    GPTLInterfaceLayer* interfaceLayer = nullptr;
    GameTL* gameScene = nullptr;
    MoneyBoxNode* moneyBox = nullptr;  // a child of the scene, retained
    eng::ParticleSystem* specialParticle = nullptr;
    eng::Vec2 moneyBoxPosition;
    std::vector<Card*> lastPlayedCards;
    std::vector<eng::Node*> playedGroups;
    std::vector<GPTLUserHandNode*> handNodes;
    std::vector<eng::Node*> remainCardNodes;
    std::vector<eng::Node*> rankNodes;
    std::vector<eng::Node*> passNodes;
    std::vector<TLUserResultInfo> resultInfos;
    std::vector<TLUserResultInfo> bombResultInfos;
    std::vector<TLUserResultInfo> jackpotInfos;
    std::vector<std::vector<Card*>> remainCards;
    std::map<int, MoneyBoxNode*> userMoneyBoxes;
    std::vector<int> specialStepCounters;
    eng::Size tableCardSize{80.0f, 80.0f};
    eng::Size remainCardSize{58.0f, 58.0f};
    bool slideLeft = true;
    int specialStepCount = 0;
    bool stepCompleted = false;
    eng::Vec2 positionOfTextBonus;
    double collectedJackpotMoney = 0.0;
};
