#pragma once

#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/layer.h"
#include "engine/ui/widget_table.h"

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

    static DebugLayer* getInstance();
    static bool hasInstance();
    static void destroyInstance();

    ~DebugLayer() override;
    bool init() override;
    // The widgets the overlay takes from its layout.
    static const eng::ui::WidgetTable<DebugLayer>& widgetTable();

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
    eng::ui::Button* buttonLog_ = nullptr;
    eng::ui::Button* buttonClose_ = nullptr;
    eng::ui::Button* buttonCopy_ = nullptr;
    eng::ui::Button* buttonClear_ = nullptr;
    std::vector<std::string> lines_;
};
