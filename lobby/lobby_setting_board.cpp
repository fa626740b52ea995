/*
 * Drives the settings popup: it binds the layout's widgets, shows the stored choices and passes
 * each tap to the object that keeps the setting. Check boxes and their labels end in the same
 * select methods, whose initialising flag tells a redraw from a player's choice: a redraw skips
 * the pulse. A language change goes through TextManager and a notification, while sound choices go
 * to UserData. The widgets must be bound before anything else runs, since every later step works
 * on the bound members.
 */
#include "lobby/lobby_setting_board.h"

#include <string>

#include "client/board_manager.h"
#include "client/client_globals.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/user_data.h"
#include "client/yes_no_confirm_popup.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "core/host/firebase.h"
#include "core/host/remote_config.h"
#include "core/notification_manager.h"
#include "engine/action.h"
#include "engine/action_interval.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/ui/layout.h"
#include "lobby/board_widgets.h"
#include "lobby/game_center_popup.h"
#include "lobby/game_share.h"

namespace {

// Tint of the Exit button while it is disabled, that is, when the board is opened from a match.
const eng::Color3B kGrey(100, 100, 100);

void playClick() {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
}

}  // namespace

LobbySettingBoard::~LobbySettingBoard() = default;

bool LobbySettingBoard::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    initScreen();
    return true;
}

const eng::ui::WidgetTable<LobbySettingBoard>& LobbySettingBoard::widgetTable() {
    using Self = LobbySettingBoard;
    // The table is built on the first call and shared by all later ones. The captions inside
    // buttons and check boxes are all named Label, so each is reached through its parent's name.
    static const eng::ui::WidgetTable<Self> table(
        {{kLayout, "/Root"}}, {{"//LabelTitle", &Self::_labelTitle},
                               {"//LabelLanguage", &Self::_labelLanguage},
                               {"//LabelSound", &Self::_labelSound},
                               {"//CheckBoxLanguageVN", &Self::_checkBoxLanguageVN},
                               {"//CheckBoxLanguageVN/Label", &Self::_labelLanguageVN},
                               {"//CheckBoxLanguageEN", &Self::_checkBoxLanguageEN},
                               {"//CheckBoxLanguageEN/Label", &Self::_labelLanguageEN},
                               {"//CheckBoxSoundEffect", &Self::_checkBoxSoundEffect},
                               {"//CheckBoxSoundEffect/Label", &Self::_labelSoundEffect},
                               {"//CheckBoxSoundBackground", &Self::_checkBoxSoundBackground},
                               {"//CheckBoxSoundBackground/Label", &Self::_labelSoundBackground},
                               {"//ButtonClose", &Self::_buttonClose},
                               {"//ButtonMoreGame", &Self::_buttonMoreGame},
                               {"//ButtonMoreGame/Label", &Self::_labelMoreGame},
                               {"//ButtonPolicy", &Self::_buttonPolicy},
                               {"//ButtonPolicy/Label", &Self::_labelPolicy},
                               {"//ButtonShare", &Self::_buttonShare},
                               {"//ButtonShare/Label", &Self::_labelShare},
                               {"//ButtonRate", &Self::_buttonRate},
                               {"//ButtonRate/Label", &Self::_labelRate},
                               {"//ButtonExit", &Self::_buttonExit},
                               {"//ButtonExit/Label", &Self::_labelExit},
                               {"//TextVersion", &Self::_textVersion}});
    return table;
}

// Runs once from init. Binding comes first, then the listeners, and the stored state and the texts
// are filled in last, when all the widgets are known.
void LobbySettingBoard::initScreen() {
    initContentFromLayout(widgetTable(), ContentPlacement::LAYOUT);

    using W = eng::ui::Widget;
    using Box = eng::ui::CheckBox;
    for (W* button :
         {_buttonClose, _buttonMoreGame, _buttonPolicy, _buttonShare, _buttonRate, _buttonExit}) {
        BoardWidgets::onClick(button, [this](eng::Ref* sender) { onButtonClick(sender); });
    }
    const UserData* user = UserData::getInstance();
    BoardWidgets::setVisible(_buttonMoreGame, user->isEnableGameCenterPopup());
    BoardWidgets::setVisible(_buttonRate, user->isEnableButtonRating());

    Box* boxes[] = {_checkBoxLanguageVN, _checkBoxLanguageEN, _checkBoxSoundEffect,
                    _checkBoxSoundBackground};
    for (Box* box : boxes) {
        if (box) {
            box->addEventListener(
                [this](eng::Ref* sender, Box::EventType event) { onCheckBoxClick(sender, event); });
        }
    }
    // Runs parallel to boxes: labels[i] is the caption of boxes[i], for example index 2 is sound
    // effects in both. Keep the two arrays in the same order and the loop bound equal to their
    // length.
    W* labels[] = {_labelLanguageVN, _labelLanguageEN, _labelSoundEffect, _labelSoundBackground};
    for (int i = 0; i < 4; ++i) {
        // A caption becomes touchable only if its check box exists, because a touch on it stands
        // for a tap on that box.
        if (W* label = boxes[i] ? labels[i] : nullptr) {
            label->setTouchEnabled(true);
            label->addTouchEventListener(
                [this](eng::Ref* sender, W::TouchEventType type) { onLabelTouch(sender, type); });
        }
    }
    showStoredState();
    changeLanguage(TextManager::getInstance()->getLanguageType());
}

// Every value passed on is the one already stored, so the comparisons in the select methods find
// no difference: no notification is posted and the music is neither started nor stopped. Only the
// boxes are redrawn, without a pulse.
void LobbySettingBoard::showStoredState() {
    selectLanguage(TextManager::getInstance()->getLanguageType(), true);
    resetBox(_checkBoxSoundEffect, UserData::getInstance()->getSoundEffect());
    selectSoundBackground(UserData::getInstance()->getSoundBackground(), true);
}

// The argument is not used; every string comes from text(). A new caption in the layout needs a
// line here, or it keeps its old words after a switch.
void LobbySettingBoard::changeLanguage(Language) {
    BoardWidgets::setText(_labelTitle, text(text_id::kSettings));
    BoardWidgets::setText(_labelLanguage, text(text_id::kLanguage));
    BoardWidgets::setText(_labelSound, text(text_id::kSound));
    BoardWidgets::setText(_labelLanguageVN, text(text_id::kVietnamese));
    BoardWidgets::setText(_labelLanguageEN, text(text_id::kEnglish));
    BoardWidgets::setText(_labelSoundEffect, text(text_id::kSoundEffects));
    BoardWidgets::setText(_labelSoundBackground, text(text_id::kMusic));
    BoardWidgets::setText(_labelExit, text(text_id::kQuit));
    BoardWidgets::setText(_labelMoreGame, text(text_id::kMoreGames));
    BoardWidgets::setText(_labelPolicy, text(text_id::kPrivacyPolicy));
    BoardWidgets::setText(_labelShare, text(text_id::kShareGame));
    BoardWidgets::setText(_labelRate, text(text_id::kRateUs));
    // The host's version name and code; without a host (code 0) the project's version.
    const std::string version = s_versionCode == 0
                                    ? std::string(kProjectVersion)
                                    : s_versionName + "." + std::to_string(s_versionCode);
    // With the name "2.3" and the code 45 the version reads "2.3.45". With code 0 the name is
    // ignored and kProjectVersion is shown.
    BoardWidgets::setText(_textVersion,
                          GameUtils::formatTemplate(text(text_id::kVersion),
                                                    {version, GameUtils::getDeveloperName()}));
}

// A mode other than the two known ones leaves the Exit button as it was. The lobby branch undoes
// both changes of the match branch, so one board can serve either mode in turn.
void LobbySettingBoard::initValue(int mode) {
    showStoredState();
    if (_buttonExit == nullptr) {
        return;
    }
    if (mode == SETTING_FROM_GAME) {
        _buttonExit->setColor(kGrey);
        _buttonExit->setEnabled(false);
    } else if (mode == SETTING_FROM_LOBBY) {
        _buttonExit->setColor(eng::Color3B::WHITE);
        _buttonExit->setEnabled(true);
    }
}

// ScaleBy is relative and ScaleTo absolute: from 1.0 the node shrinks to 0.95 in 0.1 s and returns
// to exactly 1.0 in 0.05 s. The select methods run resetBox first, so a pulse cut short by a quick
// second tap does not leave a smaller starting scale.
void LobbySettingBoard::pulse(eng::Node* node) {
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    node->runAction(eng::Sequence::create(
        {eng::ScaleBy::create(0.1f, kPulseScale), eng::ScaleTo::create(0.05f, 1.0f)}));
}

void LobbySettingBoard::resetBox(eng::ui::CheckBox* box, bool selected) {
    if (box == nullptr) {
        return;
    }
    // The actions are stopped before the scale is set; a pulse still running would otherwise
    // overwrite it on the next frame.
    box->stopAllActions();
    box->setScale(1.0f);
    box->setSelected(selected);
}

// Makes the two boxes behave as a radio pair: both are cleared, then the one for the language is
// set. A tap on the box that is already on therefore leaves it on. For a language without a box
// both stay clear.
void LobbySettingBoard::selectLanguage(Language language, bool initialising) {
    if (language != TextManager::getInstance()->getLanguageType()) {
        notifyChangeLanguage(language);
    }
    resetBox(_checkBoxLanguageVN, false);
    resetBox(_checkBoxLanguageEN, false);
    eng::ui::CheckBox* selected = nullptr;
    if (language == Language::VIETNAMESE) {
        selected = _checkBoxLanguageVN;
    } else if (language == Language::ENGLISH) {
        selected = _checkBoxLanguageEN;
    } else {
        return;
    }
    if (selected) {
        selected->setSelected(true);
        if (!initialising) {
            pulse(selected);
        }
    }
}

void LobbySettingBoard::notifyChangeLanguage(Language language) {
    TextManager* texts = TextManager::getInstance();
    // The method is public, so it repeats the caller's test: choosing the current language again
    // posts nothing and shows no flash.
    if (language == texts->getLanguageType()) {
        return;
    }
    // The language is stored before the notification goes out, so a listener that asks TextManager
    // for the language already gets the new one.
    texts->setLanguageType(language);
    NotificationManager::getInstance()->postNotification(
        CHANGE_LANGUAGE,
        eng::Value(eng::ValueMap{{"language_type", eng::Value(static_cast<int>(language))}}));
    playChangeLanguageEffect();
}

// Covers the board with a black layer that fades in for 0.05 s and out for 0.1 s while the texts
// change.
void LobbySettingBoard::playChangeLanguageEffect() {
    eng::ui::Layout* flash = eng::ui::Layout::create();
    // Five units larger than the board and centred on it, so the layer reaches 2.5 units past each
    // edge: a board of 800 by 600 gets a layer of 805 by 605.
    flash->setContentSize(eng::Size(size.width + 5.0f, size.height + 5.0f));
    flash->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    flash->setPosition(size.width * 0.5f, size.height * 0.5f);
    flash->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
    flash->setBackGroundColor(eng::Color3B(0, 0, 0));
    flash->setBackGroundColorOpacity(255);
    // The colour itself is opaque; the node starts transparent so that FadeIn has something to
    // raise.
    flash->setOpacity(0);
    addChild(flash, 300);
    // The layer removes itself as the last step of its own sequence, so nobody has to keep a
    // pointer to it.
    flash->runAction(
        eng::Sequence::create({eng::FadeIn::create(0.05f), eng::FadeOut::create(0.1f),
                               eng::CallFunc::create([flash] { flash->removeFromParent(); })}));
}

// The box is always redrawn, but the setting is written only if it differs from the stored one.
void LobbySettingBoard::selectSoundEffect(bool on, bool initialising) {
    resetBox(_checkBoxSoundEffect, on);
    UserData* user = UserData::getInstance();
    if (user->getSoundEffect() != on) {
        user->setSoundEffect(on);
    }
    if (!initialising) {
        pulse(_checkBoxSoundEffect);
    }
}

// Music is started or stopped only when the stored value really changes, so showing the board
// again does not restart the track.
void LobbySettingBoard::selectSoundBackground(bool on, bool initialising) {
    resetBox(_checkBoxSoundBackground, on);
    UserData* user = UserData::getInstance();
    if (user->getSoundBackground() != on) {
        user->setSoundBackground(on);
        if (!on) {
            SoundManager::getInstance()->stopBackgroundMusicAuto();
        } else {
            // The restore flag is cleared as it is used, so the audio focus listener is registered
            // once per raised flag, and before the music starts.
            if (user->getRestoreSoundBG()) {
                user->setRestoreSoundBG(false);
                CallToOtherLanguage::forceToRegisterAudioFocusListenner();
            }
            SoundManager::getInstance()->playBackgroundMusicAuto();
        }
    }
    if (!initialising) {
        pulse(_checkBoxSoundBackground);
    }
}

// The event carries the box's new state, which the sound settings take as it is. The language
// boxes ignore it, because a tap there means "this language" whether the box went on or off.
void LobbySettingBoard::onCheckBoxClick(eng::Ref* sender, eng::ui::CheckBox::EventType event) {
    const bool selected = event == eng::ui::CheckBox::EventType::SELECTED;
    if (sender == nullptr) {
        return;
    }
    if (sender == _checkBoxLanguageVN) {
        selectLanguage(Language::VIETNAMESE, false);
    } else if (sender == _checkBoxLanguageEN) {
        selectLanguage(Language::ENGLISH, false);
    } else if (sender == _checkBoxSoundEffect) {
        selectSoundEffect(selected, false);
    } else if (sender == _checkBoxSoundBackground) {
        selectSoundBackground(selected, false);
    }
}

void LobbySettingBoard::onLabelTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    // Only BEGAN counts, so one touch acts once although the widget also reports its later phases.
    if (type != eng::ui::Widget::TouchEventType::BEGAN || sender == nullptr) {
        return;
    }
    playClick();
    if (sender == _labelLanguageVN) {
        selectLanguage(Language::VIETNAMESE, false);
    } else if (sender == _labelLanguageEN) {
        selectLanguage(Language::ENGLISH, false);
    } else if (sender == _labelSoundEffect && _checkBoxSoundEffect) {
        // Touching the caption does not flip the box, so the wanted value is the opposite of what
        // it shows: a selected box gives false, which switches the effects off.
        selectSoundEffect(!_checkBoxSoundEffect->isSelected(), false);
    } else if (sender == _labelSoundBackground && _checkBoxSoundBackground) {
        selectSoundBackground(!_checkBoxSoundBackground->isSelected(), false);
    }
}

void LobbySettingBoard::onButtonClick(eng::Ref* sender) {
    playClick();
    if (sender == nullptr) {
        return;
    }
    if (sender == _buttonClose) {
        close(false);
    } else if (sender == _buttonExit) {
        YesNoConfirmPopup* question = BoardManager::createYesNoConfirmPopup();
        if (question == nullptr) {
            return;
        }
        question->setContent(text(text_id::kQuitQuestion), "");
        question->setButtonLabel(text(text_id::kQuit), text(text_id::kNo));
        // The callback captures the popup and not this board, which is closed right after the
        // question is attached and may be gone when the answer comes.
        question->setCallback([question](YesNoConfirmResult result) {
            if (result == YesNoConfirmResult::NO) {
                question->close(false);
            } else if (result == YesNoConfirmResult::YES) {
                eng::Director::getInstance()->end();
            }
        });
        // The question goes on the parent, since a child of this board would disappear with it.
        // getParent() has to be read before close. If no popup could be created, the board stays
        // open.
        question->attach(getParent(), 300);
        close(true);
    } else if (sender == _buttonMoreGame) {
        // The button's visibility was settled when the board was built, so the switch is read
        // again here in case it has changed since.
        if (!UserData::getInstance()->isEnableGameCenterPopup()) {
            CallToOtherLanguage::showAlert(text(text_id::kNotAvailable).c_str());
            return;
        }
        GameCenterPopup* games = BoardManager::createGameCenterPopup();
        if (games == nullptr) {
            return;
        }
        games->attach(getParent(), 300);
        close(true);
    } else if (sender == _buttonPolicy) {
        // The default address is handed over as the fallback for the configuration key.
        const std::string link = RemoteConfig::getString(kPrivacyPolicyKey, kPrivacyPolicyDefault);
        if (eng::Application* application = eng::Application::getInstance()) {
            application->openURL(link);
        }
    } else if (sender == _buttonShare) {
        GameShare::shareToMessenger();
    } else if (sender == _buttonRate) {
        Firebase::logOpenAppRating();
        CallToOtherLanguage::openAppInStore();
    }
}
