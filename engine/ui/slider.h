#pragma once

#include <functional>
#include <string>

#include "engine/ui/widget.h"

namespace eng {

class Sprite;

namespace ui {

// A bar with a ball the finger drags. The percent runs from 0 to the maximum percent (100 by
// default) across the bar's width. Pressing the bar moves the ball under the finger and tells
// ON_SLIDEBALL_DOWN; moving tells ON_PERCENTAGE_CHANGED at each new place; lifting the finger
// tells ON_PERCENTAGE_CHANGED then ON_SLIDEBALL_UP; a cancelled touch ON_SLIDEBALL_CANCEL. The
// widget's own touch events come before these. `setPercent` moves the ball without an event.
class Slider : public Widget {
  public:
    enum class EventType {
        ON_PERCENTAGE_CHANGED,
        ON_SLIDEBALL_DOWN,
        ON_SLIDEBALL_UP,
        ON_SLIDEBALL_CANCEL
    };
    using Callback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    bool init() override;

    void loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& name,
                                TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& name,
                                   TextureResType type = TextureResType::LOCAL);
    const ResourceData& getBarFile() const { return barFile_; }
    const ResourceData& getProgressBarFile() const { return progressFile_; }
    const ResourceData& getBallFile() const { return ballFile_; }

    void setMaxPercent(int maxPercent);
    int getMaxPercent() const { return maxPercent_; }
    // Clamped to 0..maximum.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void addEventListener(Callback callback) { callback_ = std::move(callback); }

    Sprite* getBarRenderer() const { return bar_; }
    Sprite* getProgressBarRenderer() const { return progress_; }
    Sprite* getSlidBallRenderer() const { return ball_; }
    Size getVirtualRendererSize() const override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

  protected:
    Node* createCloneInstance() const override;
    void copyProperties(const Node& source) override;
    void layoutRenderers() override;

  private:
    int percentAt(const Vec2& worldPoint) const;
    void tell(EventType type);

    Sprite* bar_ = nullptr;
    Sprite* progress_ = nullptr;
    Sprite* ball_ = nullptr;
    ResourceData barFile_;
    ResourceData progressFile_;
    ResourceData ballFile_;
    int maxPercent_ = 100;
    int percent_ = 0;
    Callback callback_;
};

}  // namespace ui
}  // namespace eng
