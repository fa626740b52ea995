/*
 * Turns an aspect ratio into a drawing scale and adjusts a panel's layout margins, so that the
 * panel still covers the wanted size once it is scaled down.
 */
#include "gameplay/screen_fit.h"

#include "engine/layout_component.h"
#include "engine/node.h"

float screenFitScale(float ratio) {
    if (ratio <= 1.4f) {
        return 0.86f;
    }
    return ratio <= 1.6f ? 0.88f : 1.0f;
}

bool isNarrowScreen(float ratio) {
    return ratio <= 1.6f;
}

void stretchForScale(eng::Node* panel, const eng::Size& size, float scale) {
    if (!panel || scale <= 0.0f) {
        return;
    }
    const eng::Size own = panel->getContentSize();
    // A negative result pushes the edges outwards. With own and wanted width 1280 and scale 0.88,
    // the layout width must be about 1454.5, so each side margin changes by about -87.3 and the
    // drawn width is 1280 again.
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
