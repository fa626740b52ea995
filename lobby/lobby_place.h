#pragma once

#include <string>
#include <vector>

#include "client/text_manager.h"
#include "engine/ref.h"
#include "engine/ui/widget_table.h"
#include "engine/value.h"

namespace eng::ui {
class Layout;
class Widget;
}  // namespace eng::ui

class LobbyScene;

// The controller of one city panel (a place) of the lobby: a locked panel with its price and an
// unlock button, or an unlocked panel that leads to the city's table. Touching an unlocked place
// stores it as the selected place and asks the server for its ticket with the stored table
// (request 5); touching a locked one shakes it. A pulsing badge shows when the player's money
// reaches the price. The lobby scene builds one controller per city of each profile reply over
// its own panels; a process-wide list finds them by city id.
//
// The controller keeps its panel alive and takes its listeners and running animations off the
// panel when it goes, so a panel outliving its controller stays harmless. Engine thread only.
class LobbyPlace : public eng::Ref {
  public:
    enum class State : int {
        CONDITION_NOT_MET = -1,  // locked; its unlock condition is not met
        PURCHASABLE = 0,         // locked; it can be bought
        UNLOCKED = 1,
    };

    // The press and shake timings and the badge's scale steps.
    static constexpr float kPressScale = 0.95f;
    static constexpr float kPressSeconds = 0.1f;
    static constexpr float kSelectDelay = 0.1f;
    static constexpr float kShakeStepSeconds = 0.075f;
    static constexpr float kFadeSeconds = 0.4f;

    LobbyPlace(LobbyScene* scene, eng::ui::Layout* layout);
    ~LobbyPlace() override;
    // The widgets of a place's panel (one of the lobby's room panels).
    static const eng::ui::WidgetTable<LobbyPlace>& widgetTable();

    // Fills the panel; called once after construction.
    void initValue(int id, State state, const std::string& name, long price);
    void setState(State state);
    void unlock();
    void showBuyNotify(bool show);
    void changeLanguage(Language language);
    void onNotify(void* sender, int id, const eng::Value& value);

    // True when the layout is this controller's panel.
    bool checkTouchCity(eng::ui::Layout* layout) const;
    void touchBegin();
    void playActionTouchBegin();
    void touchEnd();
    void playActionTouchEnd();
    // The action of a completed touch: the ticket of an unlocked place, the shake of a locked one.
    void select();
    void playActionVibration();
    void stopActionVibration();
    // The spin after an unlock; it stores the city as the selected place and sends nothing.
    void reopenTicket();
    void fadeOut();
    void fadeIn();

    static void setListPlace(const std::vector<LobbyPlace*>& places);
    // The first controller of the list with that city id; null when none has it.
    static LobbyPlace* getLobbyPlaceByID(int id);

    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    State getState() const { return state_; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    long getPrice() const { return price_; }
    void setPrice(long price) { price_ = price; }

    eng::ui::Layout* getLayout() const { return layout_; }

  private:
    LobbyScene* scene_;
    eng::ui::Layout* layout_;  // retained
    eng::ui::Widget* panelCity_ = nullptr;
    eng::ui::Widget* panelUnlock_ = nullptr;
    eng::ui::Widget* panelLock_ = nullptr;
    eng::ui::Widget* buttonUnlock_ = nullptr;
    eng::ui::Widget* buttonAction_ = nullptr;
    eng::ui::Widget* buttonGuide_ = nullptr;
    eng::ui::Widget* lockLabel_ = nullptr;
    eng::ui::Widget* lockNotify_ = nullptr;
    eng::Node* actionLabel_ = nullptr;
    eng::ui::Widget* textTitle_ = nullptr;
    eng::ui::Widget* background_ = nullptr;
    int id_ = 0;
    State state_ = State::CONDITION_NOT_MET;
    std::string name_;
    long price_ = 0;

    static std::vector<LobbyPlace*> _listPlace;  // not owning
};
