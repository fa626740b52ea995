#pragma once

#include <functional>
#include <string>

#include "engine/layer.h"
#include "engine/ui/widget_table.h"

// The one busy overlay of the program: a turning spinner a screen puts on top of itself while it
// waits (here while an advertisement is being requested). A single instance for the whole run,
// moved onto whichever node needs it. It can appear after a delay, hides itself after 10 s unless
// told otherwise, can run one action a given time after it was shown (the ads wait), and swallows
// the back key while it is up. The screens reach it through ScreenShortcuts.
class LoadingLayer : public eng::Layer {
  public:
    static constexpr int kAutoHideTag = 100;
    static constexpr int kAppearTag = 101;
    static constexpr int kAdsWaitTag = 102;
    static constexpr float kAutoHideSeconds = 10.0f;
    static constexpr float kAdsHideSeconds = 0.5f;
    static constexpr float kSpinSeconds = 0.75f;
    static constexpr float kSpinDegrees = 180.0f;
    static constexpr const char* kLayout = "ui/Common/LoadingLayer";

    // Creates and initialises the overlay the first time (it keeps its own reference) and
    // returns it.
    static LoadingLayer* createInstance();
    // The overlay, or null before the first createInstance.
    static LoadingLayer* getInstance();
    // Takes the overlay from its parent and drops it.
    static void destroyInstance();

    bool init() override;
    // The widgets the overlay takes from its layout.
    static const eng::ui::WidgetTable<LoadingLayer>& widgetTable();
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // Takes the overlay from any parent and adds it to this one at z-order 300.
    void attach(eng::Node* parent);
    // Shows the overlay after its delay, the spinner turning; stops whatever it was doing.
    void show();
    void show(const std::string& text);
    // Shows it, and when the action is set runs it `delay` seconds later and hides the overlay
    // half a second after that.
    void showAdsLoading(float delay, const std::function<void()>& action);
    // Stops its timed steps and takes it from its parent; nothing when it has none.
    void hide();
    // (Re)starts the 10 s auto-hide.
    void runCountTimeAction();

    void setAutoHide(bool autoHide) { autoHide_ = autoHide; }
    bool isAutoHide() const { return autoHide_; }
    float getDelayTime() const { return delay_; }
    void setDelayTime(float delay) { delay_ = delay; }
    bool isShowing() const { return showing_; }
    eng::Node* getSpinner() const { return spinner_; }

  private:
    LoadingLayer() = default;
    void appear();

    eng::Node* root_ = nullptr;
    eng::Node* spinner_ = nullptr;
    bool showing_ = false;
    bool autoHide_ = true;
    float delay_ = 0.0f;
    std::function<void()> adsAction_;
};
