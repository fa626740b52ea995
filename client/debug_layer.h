#pragma once

#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/layer.h"

namespace eng::ui {
class Button;
class ListView;
class Widget;
}  // namespace eng::ui

// A developer overlay: a log view with copy and clear buttons. No screen opens it and no line is
// ever added (addText does nothing in this build); it exists for development only. A singleton
// made by its own getInstance.
class DebugLayer : public eng::Layer {
  public:
    static constexpr const char* kLayout = "ui/Common/DebugLayer";
    // Each side of the content widens by this much on a screen with a safe-area inset.
    static constexpr float kSafeAreaMargin = 45.0f;

    static DebugLayer* getInstance();
    static bool hasInstance();
    static void destroyInstance();

    ~DebugLayer() override;
    bool init() override;

    void addText(const std::string& text, const eng::Color3B& colour);
    void attach(eng::Node* parent);
    // Every log line followed by "\n"; "" when there is none.
    std::string getStringLog() const;

  private:
    DebugLayer() = default;
    void togglePanel();
    void copyLog();
    void clearLog();

    eng::Node* root_ = nullptr;
    eng::ui::Widget* layoutDebug_ = nullptr;
    eng::ui::ListView* listViewLog_ = nullptr;
    std::vector<std::string> lines_;
};
