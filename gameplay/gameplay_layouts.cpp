/*
 * Gathers the widget tables that the gameplay classes publish into one list, so that a caller can
 * walk them without knowing the classes.
 */
#include "gameplay/gameplay_layouts.h"

#include "gameplay/gptl_control_card_layer.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/gptl_user_slot_node.h"
#include "gameplay/money_box_node.h"
#include "gameplay/rule_details.h"
#include "gameplay/tutorial_view.h"

const std::vector<const eng::ui::LayoutWidgets*>& gameplayWidgetTables() {
    // The list is built on the first call and then reused. It holds addresses, so the accessors
    // must return references to tables that outlive it.
    static const std::vector<const eng::ui::LayoutWidgets*> tables = {
        &GPTLInterfaceLayer::widgetTable(),
        &GPTLInterfaceLayer::templateTable(),
        &GPTLInterfaceLayer::tableLayoutTable(),
        &GPTLUserSlotNode::widgetTable(),
        &GPTLControlCardLayer::widgetTable(),
        &MoneyBoxNode::widgetTable(),
        &RuleDetails::widgetTable(),
        &TutorialView::widgetTable(),
        &TutorialView::pageButtonTable(),
    };
    return tables;
}
