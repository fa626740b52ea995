#pragma once

#include <string>

#include "engine/media/particle_emitter.h"
#include "engine/node.h"

namespace eng {

class Texture2D;

// A node showing a particle effect described by a particle description file
// (docs/media_formats.md), stepped by its per-frame update on the director's clock while the node
// is running: a paused or detached system stands still, and moving it to another parent keeps it
// going there.
//
// Emission starts when the system is made; `resetSystem` starts it again from nothing (the
// effect's restart), `stopSystem` ends the emission and lets the live particles run out. Each
// particle is drawn as a square of its size, centred on it, showing the effect's picture tinted
// by the particle's colour and the node's displayed colour and opacity; an effect that names no
// picture draws plain squares of the particle's colour. The node's scale and rotation apply to
// the particles' sizes and paths.
//
// Where the particles live (`PositionType`):
//  - FREE (the default): in the world; born where the node is, they stay behind when the node
//    (or any ancestor) moves.
//  - RELATIVE: in the parent's space; they follow the parent, not the node.
//  - GROUPED: in the node's space; they follow the node.
//
// A file that is missing or wrong loads as nothing: the system exists, emits nothing and draws
// nothing (the media log says why); so does an effect whose picture cannot be loaded, which
// draws nothing. With auto-remove on, the system takes itself out of its parent once its
// emission has ended and its last particle has died.
class ParticleSystem : public Node {
  public:
    enum class PositionType { FREE, RELATIVE, GROUPED };

    static ParticleSystem* create(const std::string& file);
    // `source` names the description in log lines (the picture it names is loaded as in a file).
    static ParticleSystem* createWithConfig(const ParticleConfig& config,
                                            const std::string& source = "");
    ParticleSystem() = default;
    ~ParticleSystem() override;

    // False when the description could not be read (the system then shows nothing).
    bool isLoaded() const { return emitter_.isLoaded(); }
    const std::string& getFile() const { return file_; }
    const ParticleConfig& getConfig() const { return emitter_.getConfig(); }

    void resetSystem();
    void stopSystem();
    bool isActive() const { return emitter_.isActive(); }
    // Not emitting and no particle left.
    bool isFinished() const { return emitter_.isFinished(); }
    std::size_t getParticleCount() const { return emitter_.getParticleCount(); }
    const ParticleEmitter& getEmitter() const { return emitter_; }

    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    // The picture every particle shows (retained); null draws plain squares.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }

    void onEnter() override;
    void update(float dt) override;
    void visit(DrawList& list, const AffineTransform& parentToWorld) const override;

  protected:
    Node* createCloneInstance() const override;
    void copyProperties(const Node& source) override;
    void draw(DrawList& list, const AffineTransform& nodeToWorld) const override;

  private:
    void takeConfig(const ParticleConfig& config, const std::string& source);
    // The node's origin in the space its particles live in.
    Vec2 emissionOrigin() const;

    ParticleEmitter emitter_;
    std::string file_;
    Texture2D* texture_ = nullptr;
    bool textureMissing_ = false;  // the effect names a picture that could not be loaded
    PositionType positionType_ = PositionType::FREE;
    bool autoRemoveOnFinish_ = false;
    // The parent's world transform of the frame being drawn (for RELATIVE).
    mutable AffineTransform parentToWorld_;
};

}  // namespace eng
