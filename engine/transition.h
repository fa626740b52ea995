#pragma once

#include "engine/base/color.h"
#include "engine/scene.h"

namespace eng {

class LayerColor;

// A scene that stands between two scenes while one replaces the other. Given to
// Director::replaceScene, it becomes the running scene: it takes over the old scene, makes the
// new scene enter at once, plays for its duration with both scenes alive, and then the director
// makes the new scene the running scene, the old one exiting and being released at that moment.
// Input is switched off while it plays.
class TransitionScene : public Scene {
  public:
    ~TransitionScene() override;

    Node* getInScene() const { return inScene_; }
    Node* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExit() override;

    // Director hooks: adopt the director's reference to the old scene; give up the reference to
    // the new scene when the director takes it over.
    void takeOutScene(Node* scene);
    void releaseInScene();

  protected:
    bool initWithDuration(float duration, Node* scene);
    // Starts the transition's own animation; it ends by calling `finish`.
    virtual void startTransition() = 0;
    // Hands over to the new scene (at the start of the next frame).
    void finish();

  private:
    Node* inScene_ = nullptr;
    Node* outScene_ = nullptr;
    float duration_ = 0.0f;
    bool finished_ = false;
};

// Fades to a colour over the first half of its duration, showing the old scene, then from the
// colour to the new scene over the second half.
class TransitionFade : public TransitionScene {
  public:
    static TransitionFade* create(float duration, Node* scene,
                                  const Color3B& color = Color3B::BLACK);

    // The colour layer drawn over the scene shown.
    LayerColor* getFadeLayer() const { return fadeLayer_; }
    // Which scene is drawn under the colour layer.
    bool isShowingInScene() const { return showingIn_; }
    // The scene shown, then the colour layer over it.
    void visit(DrawList& list, const AffineTransform& parentToWorld) const override;

  protected:
    void startTransition() override;

  private:
    LayerColor* fadeLayer_ = nullptr;
    bool showingIn_ = false;
};

}  // namespace eng
