#pragma once

class InterfaceScene;

// What the gameplay scene answers and does when its interface layer calls back: the state of the
// table the layer shows and the actions of the layer's buttons. The gameplay scene implements it
// and hands itself to the layer (GPTLInterfaceLayer::setGPTLScene).
class GPTLSceneCalls {
  public:
    virtual ~GPTLSceneCalls() = default;

    // The scene node itself: popups and the local player's seat are attached to it.
    virtual InterfaceScene* getGameScene() = 0;

    // The table's rule (TLRule).
    virtual int getRule() = 0;
    // The table is the jackpot table.
    virtual bool isJackpot() = 0;
    // A jackpot round is under way.
    virtual bool inRound() = 0;
    // The pot of the jackpot round as last shown.
    virtual double getJackpotMoney() = 0;

    // The after-match panel's buttons.
    virtual void onContinue() = 0;
    virtual void onChooseBet() = 0;
    // The help button: opens the help view.
    virtual void showTutorial(bool tutorial, int page) = 0;
    // A press on the jackpot panel: the jackpot explanation.
    virtual void openRoundPopup() = 0;
};
