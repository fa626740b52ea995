#pragma once

#include <string>

#include "core/host/call_to_other_language.h"
#include "engine/node.h"

// The master switch of every ad operation; set once by the start-up scene from the remote switch
// "function_show_ads" (default true).
extern bool s_enableShowAds;

// Stands between the screens and the host's advertising service. It preloads interstitials on a
// timer, retries the loading of a rewarded video on request, shows interstitials and rewarded
// videos behind the loading overlay, and turns the host's report that an interstitial was hidden
// (or the lack of one within a few seconds) into exactly one notification 108
// {"name_function", "closed"} per request that wants one. The screens decide when an ad is due and
// name its placement.
//
// A node that is never part of a scene: its per-second step is scheduled on the engine's
// scheduler directly. While it exists it receives the host's interstitial reports
// (NativeCallBack). Engine thread only.
class AdsManager : public eng::Node {
  public:
    static constexpr float kStepSeconds = 1.0f;
    static constexpr float kInterstitialPreloadSeconds = 30.0f;
    // A pending request counts as closed, and is ended by the step, once more than this many
    // whole seconds have passed.
    static constexpr double kCallbackTimeoutSeconds = 4.0;
    static constexpr float kOverlayDelaySeconds = 1.0f;
    static constexpr const char* kStepKey = "ads_update";
    static constexpr const char* kFetchVideoKey = "schedule_fetch_video";

    static AdsManager* getInstance();
    static bool hasInstance();
    static void destroyInstance();

    ~AdsManager() override;
    bool init() override;
    void update(float dt) override;

    // The preload half of the step alone.
    void scheduleFetchInterstitial(const float& dt);
    void initAds();
    void loadAllAds();
    void loadInterstitialAds();
    bool canShowInterstitialAds();
    void fetchRewardedAds();
    bool isRewardedAdsAvailable();
    // Three tries to load a rewarded video, about 2, 7 and 12 s from now (a new call starts again).
    void scheduleFetchVideo();
    // Asks for an interstitial at a placement; see the class comment for the notification.
    void showInterferingAds(bool show, bool needCallback, const std::string& name);
    void showInterstitialAds(bool needCallback, const std::string& name);
    void showRewardedAds(VideoAdsRequestSourceEnum source);
    void setCallbackInterstitial(bool needCallback, double time, const std::string& name);
    // Ends the pending request of that name (notification 108); nothing for another name or none.
    void callbackInterstitial(const std::string& name, bool closed);
    void showBannerAds(const std::string& placement, int position, float x, float y);
    void hideBannerAds(const std::string& placement);

    bool isCallbackPending() const { return _needCallback && _callbackTime > -1; }
    const std::string& getCallbackName() const { return _callbackName; }
    float getTimeLoadInterstitial() const { return _timeLoadInterstitial; }

  private:
    AdsManager() = default;
    void fetchVideoStep();

    float _timeLoadInterstitial = 0.0f;
    double _callbackTime = -1;
    std::string _callbackName;
    bool _needCallback = false;
};
