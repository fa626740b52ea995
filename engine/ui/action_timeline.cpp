/*
 * Plays keyframe tracks on a node and its descendants. `create` stores the tracks,
 * `startWithTarget` resolves each track's path to a node, `step` advances the time in frames, and
 * `apply` writes each track's value at that time to its node. `targets_` runs parallel to
 * `tracks_`, index for index, so the two must change together. Playback may be set before or after
 * the timeline is run on a node, since `apply` does nothing without a target.
 */
#include "engine/ui/action_timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/media/media_log.h"
#include "engine/node.h"

namespace eng::ui {

namespace {

// Takes one name per round: "a/b" looks up "a", then "b" below it. An empty path returns the base,
// and a missing child ends the walk with null.
Node* findByPath(Node* base, const std::string& path) {
    Node* node = base;
    std::size_t start = 0;
    while (node && start < path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        node = node->getChildByName(path.substr(start, end - start));
        start = end + 1;
    }
    return node;
}

// Needs at least one keyframe, which `create` ensures by dropping empty tracks. With keys of 0 at
// frame 10 and 100 at frame 20, linear, frame 15 gives t = 0.5 and the value 50.
Vec2 valueAt(const ActionTimeline::Track& track, float frame) {
    const auto& keys = track.keyframes;
    if (frame <= static_cast<float>(keys.front().frame)) {
        return keys.front().value;
    }
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const auto& from = keys[i];
        const auto& to = keys[i + 1];
        // The frame is already at or past `from`, so passing this test means `to` is later and the
        // division below is not by zero, even when two keys share a frame.
        if (frame < static_cast<float>(to.frame)) {
            if (track.property == ActionTimeline::Property::VISIBLE) {
                return from.value;
            }
            const float t = (frame - static_cast<float>(from.frame)) /
                            static_cast<float>(to.frame - from.frame);
            return from.value + (to.value - from.value) * tween(from.ease, t);
        }
    }
    return keys.back().value;
}

}  // namespace

ActionTimeline* ActionTimeline::create(std::vector<Track> tracks, int duration, float frameRate) {
    auto* timeline = new ActionTimeline();
    tracks.erase(std::remove_if(tracks.begin(), tracks.end(),
                                [](const Track& track) { return track.keyframes.empty(); }),
                 tracks.end());
    timeline->tracks_ = std::move(tracks);
    timeline->duration_ = std::max(0, duration);
    timeline->frameRate_ = frameRate > 0.0f ? frameRate : kDefaultFrameRate;
    timeline->endFrame_ = timeline->duration_;
    timeline->autorelease();
    return timeline;
}

ActionTimeline::~ActionTimeline() {
    releaseTargets();
}

void ActionTimeline::releaseTargets() {
    for (const Target& entry : targets_) {
        if (entry.retained) {
            entry.node->release();
        }
    }
    targets_.clear();
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // A second start must first give up the nodes retained for the previous target.
    releaseTargets();
    for (const Track& track : tracks_) {
        Node* node = findByPath(target, track.target);
        const bool retain = node && node != target;
        if (retain) {
            node->retain();
        }
        if (!node) {
            logMedia("timeline: no node \"" + track.target + "\" below \"" + target->getName() +
                     "\"; its track is skipped");
        }
        // Added even when the node is null, to keep the indices in step with the tracks.
        targets_.push_back(Target{node, retain});
    }
    // When playback was set before there was a target, its first frame is shown now and not one
    // step later.
    if (playing_) {
        apply();
    }
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, bool loop) {
    gotoFrameAndPlay(startFrame, duration_, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    // The end is clamped first because the start is limited by it: with a duration of 60, a
    // request for 50 to 40 becomes 40 to 40.
    endFrame_ = std::clamp(endFrame, 0, duration_);
    startFrame_ = std::clamp(startFrame, 0, endFrame_);
    time_ = static_cast<float>(startFrame_);
    loop_ = loop;
    playing_ = true;
    done_ = false;
    apply();
}

void ActionTimeline::gotoFrameAndPause(int frame) {
    time_ = static_cast<float>(std::clamp(frame, 0, duration_));
    playing_ = false;
    apply();
}

void ActionTimeline::step(float dt) {
    if (!playing_ || !target_) {
        return;
    }
    // Half a second at 60 frames a second adds 30 frames; a negative step adds nothing.
    time_ += std::max(0.0f, dt) * frameRate_;
    const float end = static_cast<float>(endFrame_);
    const float start = static_cast<float>(startFrame_);
    // The tolerance lets a sum of steps that rounding left just short of the end count as having
    // reached it.
    if (time_ + 1e-4f >= end) {
        if (loop_ && end > start) {
            // Carries the excess into the next round: playing 10 to 30, a time of 35 becomes 10 +
            // 5 = 15.
            time_ = start + std::fmod(std::max(0.0f, time_ - start), end - start);
            // A time accepted just short of the end keeps nearly the whole length as its
            // remainder, so it is moved to the start.
            if (end - time_ <= 1e-4f) {
                time_ = start;
            }
        } else if (loop_) {
            // A loop over a single frame holds it and does not finish; the remainder above would
            // divide by zero.
            time_ = start;
        } else {
            // Set to the exact end, so the last frame is what `apply` leaves on the nodes.
            time_ = end;
            playing_ = false;
            done_ = true;
        }
    }
    apply();
}

void ActionTimeline::apply() {
    if (!target_) {
        return;
    }
    for (std::size_t i = 0; i < tracks_.size() && i < targets_.size(); ++i) {
        Node* node = targets_[i].node;
        if (!node) {
            continue;
        }
        const Vec2 value = valueAt(tracks_[i], time_);
        switch (tracks_[i].property) {
            case Property::POSITION:
                node->setPosition(value);
                break;
            case Property::SCALE:
                node->setScale(value.x, value.y);
                break;
            case Property::ROTATION:
                node->setRotation(value.x);
                break;
            case Property::OPACITY:
                // Overshooting eases can leave 0..255: 270 would wrap to 14 in eight bits, so the
                // value is clamped before it is narrowed.
                node->setOpacity(
                    static_cast<std::uint8_t>(std::clamp(std::lround(value.x), 0L, 255L)));
                break;
            case Property::VISIBLE:
                node->setVisible(value.x != 0.0f);
                break;
        }
    }
}

}  // namespace eng::ui
