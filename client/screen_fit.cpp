/*
 * Sorts a frame ratio into a width class, picks the fitting scale from that class and adjusts a
 * panel's layout margins to suit. The two panel functions add to the margins already there, so a
 * second call on the same panel applies the change again.
 */
#include "client/screen_fit.h"

#include "engine/layout_component.h"
#include "engine/node.h"

namespace {

constexpr float kNarrowRatio = 1.4f;
constexpr float kMediumRatio = 1.6f;

}  // namespace

FrameWidth frameWidthOf(float ratio) {
    // Both limits belong to the narrower class: 1.4 itself is narrow and 1.6 itself is medium.
    if (ratio <= kNarrowRatio) {
        return FrameWidth::NARROW;
    }
    return ratio <= kMediumRatio ? FrameWidth::MEDIUM : FrameWidth::WIDE;
}

float screenFitScale(float ratio) {
    return byFrameWidth(ratio, kFitScaleNarrow, kFitScaleMedium, kFitScaleWide);
}

bool isNarrowScreen(float ratio) {
    return frameWidthOf(ratio) != FrameWidth::WIDE;
}

void stretchForScale(eng::Node* panel, const eng::Size& size, float scale) {
    if (!panel || scale <= 0.0f) {
        return;
    }
    const eng::Size own = panel->getContentSize();
    // For a panel and a size both 880 wide and a scale of 0.88, (880 - 1000) / 2 gives -60: each
    // side margin shrinks by 60.
    const float horizontal = (own.width - size.width / scale) / 2.0f;
    const float vertical = (own.height - size.height / scale) / 2.0f;
    eng::LayoutComponent* component = eng::LayoutComponent::bindLayoutComponent(panel);
    component->setLeftMargin(component->getLeftMargin() + horizontal);
    component->setRightMargin(component->getRightMargin() + horizontal);
    component->setTopMargin(component->getTopMargin() + vertical);
    component->setBottomMargin(component->getBottomMargin() + vertical);
    component->refreshLayout();
    panel->setScale(scale);
}

void widenForSafeArea(eng::Node* panel) {
    if (!panel) {
        return;
    }
    eng::LayoutComponent* component = eng::LayoutComponent::bindLayoutComponent(panel);
    component->setLeftMargin(component->getLeftMargin() + kSafeAreaInset);
    component->setRightMargin(component->getRightMargin() + kSafeAreaInset);
    component->refreshLayout();
}
