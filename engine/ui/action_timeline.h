#pragma once

#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/base/geometry.h"
#include "engine/tween_function.h"

namespace eng::ui {

// A timeline animation stored in a layout file: tracks of keyframes that set the position,
// scale, rotation, opacity or visibility of nodes found by their path of names below the node
// the timeline runs on ("" is that node itself, "PanelEventBackground/Glow" its child
// "PanelEventBackground"'s child "Glow"). Frames are counted at the timeline's frame rate (60 a
// second unless the file says otherwise). Between two keyframes the value moves along the first
// keyframe's ease (linear by default); visibility jumps. Before its first keyframe a track holds
// the first value, after its last the last.
//
// Run it on a node, then start it: `gotoFrameAndPlay(0, true)` plays from frame 0 to the end and
// again for ever. Played without a loop it ends (and leaves the node) at its last frame. Tracks
// whose path names no node are skipped.
class ActionTimeline : public Action {
  public:
    enum class Property { POSITION, SCALE, ROTATION, OPACITY, VISIBLE };

    struct Keyframe {
        int frame = 0;
        Vec2 value;  // POSITION and SCALE use both, ROTATION and OPACITY x, VISIBLE x != 0
        TweenType ease = TweenType::LINEAR;
    };

    struct Track {
        std::string target;
        Property property = Property::POSITION;
        std::vector<Keyframe> keyframes;  // frames in increasing order
    };

    static constexpr float kDefaultFrameRate = 60.0f;

    static ActionTimeline* create(std::vector<Track> tracks, int duration,
                                  float frameRate = kDefaultFrameRate);
    ~ActionTimeline() override;

    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

    void gotoFrameAndPlay(int startFrame, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    void gotoFrameAndPause(int frame);
    void pause() { playing_ = false; }
    void resume() { playing_ = !done_; }
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    int getCurrentFrame() const { return static_cast<int>(time_); }
    int getDuration() const { return duration_; }
    float getFrameRate() const { return frameRate_; }
    const std::vector<Track>& getTracks() const { return tracks_; }

  private:
    ActionTimeline() = default;
    void apply();
    void releaseTargets();

    std::vector<Track> tracks_;
    struct Target {
        Node* node = nullptr;   // null when not found
        bool retained = false;  // descendants are retained, the node run on is not
    };
    std::vector<Target> targets_;  // per track
    int duration_ = 0;
    float frameRate_ = kDefaultFrameRate;
    float time_ = 0.0f;  // in frames
    int startFrame_ = 0;
    int endFrame_ = 0;
    bool playing_ = false;
    bool loop_ = false;
    bool done_ = false;
};

}  // namespace eng::ui
