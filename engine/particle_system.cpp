/*
 * Steps a particle emitter on the node's per-frame update and turns its live particles into quads
 * or plain rectangles in the draw list. A description enters through takeConfig, which hands it to
 * the emitter and loads its picture. Each update sets the emitter's origin, in the space chosen by
 * the position type, before stepping it. When drawing, visit first keeps the parent's transform,
 * then draw uses the same position type to map each particle from that space into the world, so
 * the two sides must agree.
 */
#include "engine/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/media/media_log.h"
#include "engine/texture_2d.h"
#include "engine/texture_cache.h"

namespace eng {

namespace {

// Clamping comes before the scaling, so a value out of range cannot wrap in the byte: 1.2 gives
// 255, and 0.5 gives 127.5, rounded to 128.
std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// A system is returned even when the file cannot be loaded; it keeps the file name, and its
// emitter stays without a configuration.
ParticleSystem* ParticleSystem::create(const std::string& file) {
    ParticleSystem* system = createNode<ParticleSystem>();
    system->file_ = file;
    if (std::optional<ParticleConfig> config = ParticleEmitter::loadConfig(file)) {
        system->takeConfig(*config, file);
    }
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                 const std::string& source) {
    ParticleSystem* system = createNode<ParticleSystem>();
    system->file_ = source;
    system->takeConfig(config, source);
    return system;
}

ParticleSystem::~ParticleSystem() {
    safeRelease(texture_);
}

void ParticleSystem::takeConfig(const ParticleConfig& config, const std::string& source) {
    emitter_.setConfig(config);
    textureMissing_ = false;
    Texture2D* texture = nullptr;
    if (!config.texture.empty()) {
        texture = Director::getInstance()->getTextureCache()->addImage(config.texture);
        if (!texture) {
            textureMissing_ = true;
            logMedia("particle file \"" + source + "\": its picture \"" + config.texture +
                     "\" cannot be loaded; the effect draws nothing");
        }
    }
    // Also called with null, which drops the picture of an earlier configuration. Null leaves
    // textureMissing_ as set above, so a failed picture is not taken for an effect without one.
    setTexture(texture);
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == texture_) {
        return;
    }
    if (texture) {
        // The new picture is retained before the old one is released; the member owns one
        // reference, dropped by the destructor.
        texture->retain();
        textureMissing_ = false;
    }
    safeRelease(texture_);
    texture_ = texture;
}

void ParticleSystem::resetSystem() {
    emitter_.resetSystem();
}

void ParticleSystem::stopSystem() {
    emitter_.stopSystem();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Scheduled on every entry: leaving a parent with clean-up drops the schedule.
    scheduleUpdate();
}

// With an unscaled node at (100, 50) in a parent at (10, 0) of the world, FREE gives (110, 50),
// RELATIVE (100, 50) and GROUPED (0, 0).
Vec2 ParticleSystem::emissionOrigin() const {
    switch (positionType_) {
        case PositionType::FREE:
            return getNodeToWorldTransform().apply(Vec2::ZERO);
        case PositionType::RELATIVE:
            return getNodeToParentTransform().apply(Vec2::ZERO);
        case PositionType::GROUPED:
            break;
    }
    return Vec2::ZERO;
}

void ParticleSystem::update(float dt) {
    emitter_.setOrigin(emissionOrigin());
    emitter_.update(dt);
    if (autoRemoveOnFinish_ && emitter_.isFinished() && getParent()) {
        // Kept alive to the end of the frame: this is the node's own update.
        retain();
        removeFromParent();
        // Hands the reference taken above to the pool, which balances the count at its next drain.
        autorelease();
    }
}

void ParticleSystem::visit(DrawList& list, const AffineTransform& parentToWorld) const {
    // Kept for draw, which receives only the node's own transform but needs the parent's for
    // RELATIVE particles.
    parentToWorld_ = parentToWorld;
    Node::visit(list, parentToWorld);
}

void ParticleSystem::draw(DrawList& list, const AffineTransform& nodeToWorld) const {
    if (!emitter_.isLoaded() || textureMissing_ || emitter_.getParticles().empty()) {
        return;
    }
    std::shared_ptr<const Image> image;
    Rect source;
    if (texture_) {
        image = texture_->getImage();
        source = Rect(Vec2::ZERO, texture_->getContentSize());
        if (!image) {
            return;
        }
    }
    const Color3B& tint = getDisplayedColor();
    const std::uint8_t opacity = getDisplayedOpacity();
    for (const Particle& p : emitter_.getParticles()) {
        // Written as a negation so that a NaN size is skipped too.
        if (!(p.size > 0.0f)) {
            continue;
        }
        Vec2 base = p.origin;
        if (positionType_ == PositionType::RELATIVE) {
            base = parentToWorld_.apply(p.origin);
        } else if (positionType_ == PositionType::GROUPED) {
            base = nodeToWorld.apply(p.origin);
        }
        // The node's scale and rotation, about the particle's centre.
        AffineTransform transform = nodeToWorld;
        // Without its translation the transform only scales, skews and rotates the particle's
        // offset from its origin. At scale 2, a base of (100, 50) and an offset of (3, 4) give the
        // centre (106, 58), and a size of 10 is drawn 20 wide.
        transform.tx = 0.0f;
        transform.ty = 0.0f;
        const Vec2 centre = base + transform.apply(p.position);
        transform.tx = centre.x;
        transform.ty = centre.y;
        const float half = p.size * 0.5f;
        const Rect rect(-half, -half, p.size, p.size);
        const Color4B color(
            multiply(channel(p.color.r), tint.r), multiply(channel(p.color.g), tint.g),
            multiply(channel(p.color.b), tint.b), multiply(channel(p.color.a), opacity));
        if (image) {
            list.addQuad(transform, rect, color, image, source, false, false, false,
                         texture_->isAntialiased());
        } else {
            list.addRect(transform, rect, color);
        }
    }
}

Node* ParticleSystem::createCloneInstance() const {
    return createNode<ParticleSystem>();
}

void ParticleSystem::copyProperties(const Node& source) {
    Node::copyProperties(source);
    const auto& other = static_cast<const ParticleSystem&>(source);
    file_ = other.file_;
    positionType_ = other.positionType_;
    autoRemoveOnFinish_ = other.autoRemoveOnFinish_;
    if (other.emitter_.isLoaded()) {
        emitter_.setConfig(other.emitter_.getConfig());
    }
    setTexture(other.texture_);
    // Copied after setTexture, which clears the flag when it takes a new picture.
    textureMissing_ = other.textureMissing_;
}

}  // namespace eng
