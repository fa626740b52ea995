#pragma once

#include <string>

#include "client/interface_popup_board.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

// Invites the player to update the app: Update opens the app's store page and closes, Later
// closes; the back key and a tap outside close it without opening the store. The lobby opens it
// on the update-suggestion reply (41) once per version. Built by
// BoardManager::createSuggestUpdatePopup (tag 1038).
class SuggestUpdatePopup : public InterfacePopupBoard {
  public:
    static constexpr const char* kLayout = "ui/Common/SuggestUpdatePopup";

    SuggestUpdatePopup() = default;
    ~SuggestUpdatePopup() override;
    bool init() override;
    void changeLanguage(Language language) override;

    // The widgets the popup takes from its layout.
    static const eng::ui::WidgetTable<SuggestUpdatePopup>& widgetTable();

    void initScreen();
    // A text that is not empty replaces the default suggestion.
    void initValue(const std::string& text);

  private:
    void onButton(eng::Ref* sender);

    eng::ui::Text* textContent_ = nullptr;
    eng::ui::Button* buttonUpdate_ = nullptr;
    eng::ui::Button* buttonLater_ = nullptr;
    eng::Node* labelUpdate_ = nullptr;
    eng::Node* labelLater_ = nullptr;
};
