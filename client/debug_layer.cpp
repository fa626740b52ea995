/*
 * Builds the log overlay from its layout and connects its buttons to showing, copying and clearing
 * the log. The text lives in two places, the list view for display and lines_ for copying, and
 * clearing empties both. One static pointer holds the singleton together with the reference its
 * creation gave.
 */
#include "client/debug_layer.h"

#include "client/client_globals.h"
#include "client/widget_helper.h"
#include "core/host/call_to_other_language.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"

namespace {

DebugLayer* s_debugLayer = nullptr;

}  // namespace

DebugLayer* DebugLayer::getInstance() {
    if (s_debugLayer == nullptr) {
        auto* layer = new DebugLayer();
        // The pointer is set only after init() succeeds. After a failure getInstance() returns
        // null, and the next call tries again from the start.
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        s_debugLayer = layer;  // the singleton keeps the creator's reference
    }
    return s_debugLayer;
}

bool DebugLayer::hasInstance() {
    return s_debugLayer != nullptr;
}

void DebugLayer::destroyInstance() {
    if (s_debugLayer != nullptr) {
        DebugLayer* layer = s_debugLayer;
        // Cleared before the layer is taken down, so hasInstance() already answers false during
        // the removal. removeFromParent() gives up the parent's reference, if there is one, and
        // release() the singleton's own.
        s_debugLayer = nullptr;
        layer->removeFromParent();
        layer->release();
    }
}

DebugLayer::~DebugLayer() = default;

const eng::ui::WidgetTable<DebugLayer>& DebugLayer::widgetTable() {
    using Self = DebugLayer;
    static const eng::ui::WidgetTable<Self> table({{kLayout, "/Root"}},
                                                  {{"//LayoutDebug", &Self::layoutDebug_},
                                                   {"//ListViewLog", &Self::listViewLog_},
                                                   {"//ButtonLog", &Self::buttonLog_},
                                                   {"//ButtonClose", &Self::buttonClose_},
                                                   {"//ButtonCopy", &Self::buttonCopy_},
                                                   {"//ButtonClear", &Self::buttonClear_}});
    return table;
}

bool DebugLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    root_ = widget_helper::addCentredRoot(this, kLayout, s_enableSafeArea);
    // Binding has to come before the listeners are added, because it fills the widget pointers;
    // one that stays null is skipped below.
    widgetTable().bind(*this, root_);
    // The log and close buttons share one action: each flips the panel's visibility.
    for (eng::ui::Button* button : {buttonLog_, buttonClose_}) {
        if (button) {
            button->addClickEventListener([this](eng::Ref*) { togglePanel(); });
        }
    }
    if (buttonCopy_) {
        buttonCopy_->addClickEventListener([this](eng::Ref*) { copyLog(); });
    }
    if (buttonClear_) {
        buttonClear_->addClickEventListener([this](eng::Ref*) { clearLog(); });
    }
    if (listViewLog_) {
        listViewLog_->setSwallowTouches(false);
        listViewLog_->setScrollBarEnabled(true);
    }
    togglePanel();  // a panel the layout shows starts hidden
    return true;
}

void DebugLayer::togglePanel() {
    if (layoutDebug_) {
        layoutDebug_->setVisible(!layoutDebug_->isVisible());
    }
}

void DebugLayer::addText(const std::string&, const eng::Color3B&) {}

void DebugLayer::attach(eng::Node*) {}

std::string DebugLayer::getStringLog() const {
    std::string log;
    for (const std::string& line : lines_) {
        // Lines "a" and "b" give "a", a newline, "b", a newline: the last line is terminated too.
        log += line + "\n";
    }
    return log;
}

void DebugLayer::copyLog() {
    CallToOtherLanguage::copyToClipboard(getStringLog());
}

void DebugLayer::clearLog() {
    if (listViewLog_) {
        listViewLog_->removeAllItems();
    }
    // Emptied together with the view, so that a later copy does not bring back cleared lines.
    lines_.clear();
}
