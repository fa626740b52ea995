#pragma once

#include "client/interface_popup_board.h"
#include "engine/ui/check_box.h"
#include "engine/ui/widget.h"

// How the settings board was opened (the argument of initValue).
enum SettingBoardMode : int {
    SETTING_FROM_LOBBY = 0,
    SETTING_FROM_GAME = 1,
};

// The settings board: the interface language (Vietnamese or English), sound effects and music on
// or off, the more-games popup, the privacy-policy page, sharing the game, rating it in the store
// and leaving the application after a confirmation, with a line of the app's version and the
// developer's name. Each choice takes effect and is stored at once by its owner (the text table,
// the player model, the sound manager); opened from a match the Exit button is disabled.
class LobbySettingBoard : public InterfacePopupBoard {
  public:
    static constexpr const char* kLayout = "ui/Common/LobbySettingBoard";
    static constexpr const char* kPrivacyPolicyKey = "function_privacy_policy_link";
    // The developer's privacy-policy page until remote configuration names the real one.
    static constexpr const char* kPrivacyPolicyDefault = "https://quillmoor.example/privacy";
    static constexpr float kPulseScale = 0.95f;
    // The version the build gives the program (the project's version), shown when no host
    // reports the app's own.
    static constexpr const char* kProjectVersion = TL_PROJECT_VERSION;

    ~LobbySettingBoard() override;
    bool init() override;
    void changeLanguage(Language language) override;

    // The widgets the board takes from its layout.
    static const eng::ui::WidgetTable<LobbySettingBoard>& widgetTable();

    void initScreen();
    // Shows the stored settings again and sets the Exit button for the mode (SettingBoardMode).
    void initValue(int mode);
    void onButtonClick(eng::Ref* sender);
    void onCheckBoxClick(eng::Ref* sender, eng::ui::CheckBox::EventType event);
    void selectLanguage(Language language, bool initialising);
    void selectSoundEffect(bool on, bool initialising);
    void selectSoundBackground(bool on, bool initialising);
    // Switches the language and tells the whole client (notification 107).
    void notifyChangeLanguage(Language language);
    void playChangeLanguageEffect();

  private:
    void showStoredState();
    void onLabelTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    static void pulse(eng::Node* node);
    static void resetBox(eng::ui::CheckBox* box, bool selected);

    eng::Node* _labelTitle = nullptr;
    eng::Node* _labelLanguage = nullptr;
    eng::ui::Widget* _labelLanguageVN = nullptr;
    eng::ui::Widget* _labelLanguageEN = nullptr;
    eng::Node* _labelSound = nullptr;
    eng::ui::Widget* _labelSoundEffect = nullptr;
    eng::ui::Widget* _labelSoundBackground = nullptr;
    eng::ui::CheckBox* _checkBoxLanguageVN = nullptr;
    eng::ui::CheckBox* _checkBoxLanguageEN = nullptr;
    eng::ui::CheckBox* _checkBoxSoundEffect = nullptr;
    eng::ui::CheckBox* _checkBoxSoundBackground = nullptr;
    eng::ui::Widget* _buttonClose = nullptr;
    eng::ui::Widget* _buttonMoreGame = nullptr;
    eng::ui::Widget* _buttonPolicy = nullptr;
    eng::ui::Widget* _buttonShare = nullptr;
    eng::ui::Widget* _buttonRate = nullptr;
    eng::ui::Widget* _buttonExit = nullptr;
    eng::Node* _labelMoreGame = nullptr;
    eng::Node* _labelPolicy = nullptr;
    eng::Node* _labelShare = nullptr;
    eng::Node* _labelRate = nullptr;
    eng::Node* _labelExit = nullptr;
    eng::Node* _textVersion = nullptr;
};
