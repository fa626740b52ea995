#pragma once

#include <array>
#include <utility>
#include <vector>

#include "client/interface_popup_board.h"
#include "engine/base/geometry.h"
#include "engine/ui/check_box.h"
#include "engine/ui/slider.h"
#include "engine/ui/widget.h"

namespace eng {
class ActionInterval;
}  // namespace eng

namespace eng::ui {
class TextBMFont;
}  // namespace eng::ui

// The bet and rule chooser that the bet board (before a match) and the continue-to-play board
// (between matches) share: three rule boxes and a slider with one tappable point per bet of the
// player's money class, built from the server's bet table s_betRange for the chosen rule, the
// board's city (else city 1) and the player's money, plus a point for the next bet level with the
// money it requires.
//
// Each board's widget table takes in the chooser's table and binds it; the layout holds, below
// "LayoutContent", the panel "PanelSliderBet" with "SliderBet", its marker "ImageInnerBar" and the
// bet-point template "PanelBetPoint" beside it, and the next-level panel "PanelSliderBetSoFar"
// with "PanelBetPointSoFar"; and the rule boxes "CheckBoxRule1" to "CheckBoxRule3" (tags 0 to 2).
//
// The points' places are kept in the slider's parent's space, so the nearest point to a slider
// percent does not drift while the board's content is scaled by its opening animation.
class BetChooserBoard : public InterfacePopupBoard {
  public:
    // The zoom of a tapped or highlighted bet point; one at a time per point.
    static constexpr int kZoomTag = 11;
    // The slider's inner margin on each side, in its own space.
    static constexpr float kSliderMargin = 20.0f;

    ~BetChooserBoard() override;

    // Stores the rule, selects its box (none when no box has that tag), stores it as the
    // player's rule ("IdRuleSelected") and rebuilds the chooser.
    virtual void selectRule(int rule);
    // The bets of the money class that holds the money (empty when there is none).
    std::vector<double> getBetRange(double money) const;
    // The next money class above the money with another top bet: (its threshold, its bets), or
    // (-1, empty).
    std::pair<double, std::vector<double>> getBetRangeSoFar(double money) const;
    void updateBetRange();
    void updateBetRangeSoFar();
    // Selects point `index` (nothing outside the points): the slider, the bet, the marker, the
    // highlight.
    void selectBetRange(int index);
    // Highlights point `index` only.
    void updateBetMoney(int index);
    // The point nearest to a slider percent; a tie goes to the later point; 0 without points.
    int getBetRangeFromPercent(float percent) const;
    // The index of the bet in the current list, -1 when absent.
    int getBetRangeIndex(double bet) const;
    // Places the marker at the slider's percent.
    void updateUIAcordingPercent(eng::ui::Slider* slider);
    static eng::ActionInterval* getZoomInActionBetPoint();
    static void setCheckRuleLabel(eng::ui::TextBMFont* label, int rule);

    void sliderEvent(eng::Ref* sender, eng::ui::Slider::EventType type);
    void onSliderTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onRuleCheckBox(eng::Ref* sender, eng::ui::CheckBox::EventType type);

    int get_rule() const { return rule_; }
    void set_rule(int rule) { rule_ = rule; }
    double getBet() const { return bet_; }
    void setBet(double bet) { bet_ = bet; }
    int getCityType() const { return city_; }
    void setCityType(int city) { city_ = city; }

    const std::vector<eng::ui::Widget*>& getBetPoints() const { return betPoints_; }
    const std::vector<double>& getBetList() const { return betList_; }
    eng::ui::Slider* getSlider() const { return slider_; }
    eng::ui::Widget* getMarker() const { return innerBar_; }

  protected:
    // What differs between the two boards.
    struct Options {
        bool cascadePoints = true;     // the points cascade their opacity
        bool storeBetOnSelect = true;  // every selected point is stored as the player's bet
        bool clickOnBoxEvent = false;  // every check-box event plays the click
        bool bounceSelectedBox = false;
    };

    explicit BetChooserBoard(const Options& options) : options_(options) {}

    // The widgets of a bet point (a clone of the template "PanelBetPoint").
    struct BetPoint {
        eng::Node* label = nullptr;
        eng::ui::Widget* money = nullptr;
        eng::ui::Widget* moneyText = nullptr;
        eng::ui::Widget* note = nullptr;
    };
    static const eng::ui::WidgetTable<BetPoint>& betPointTable();
    // The chooser's widgets below the board's root, which each board's own table takes in.
    static const eng::ui::WidgetTable<BetChooserBoard>& chooserTable();

    // Wires the chooser's widgets, once the board's table is bound.
    void initChooser();
    void initRuleBoxes();
    void initBetPointTemplate();
    void initSoFarPanel();
    // The rule boxes' captions in the current language.
    void applyRuleLabels();

    eng::ui::Widget* layoutContent_ = nullptr;
    eng::ui::Slider* slider_ = nullptr;
    eng::ui::Widget* innerBar_ = nullptr;
    std::array<eng::ui::CheckBox*, 3> ruleBoxes_{};
    std::array<eng::ui::Widget*, 3> ruleLabels_{};
    eng::ui::Widget* betPointTemplate_ = nullptr;  // retained, detached
    BetPoint betPointTemplateWidgets_;
    eng::ui::Widget* sliderPanel_ = nullptr;
    eng::ui::Widget* sliderPanelSoFar_ = nullptr;
    eng::ui::Widget* betPointSoFar_ = nullptr;
    eng::Node* betPointSoFarLabel_ = nullptr;
    eng::ui::Widget* betPointSoFarRequire_ = nullptr;
    eng::Size sliderPanelSize_;
    std::vector<eng::ui::Widget*> betPoints_;  // retained
    std::vector<BetPoint> betPointWidgets_;    // the widgets of each point
    std::vector<eng::Vec2> betPointPositions_;
    std::vector<double> betList_;
    bool sliderTouching_ = false;
    double bet_ = 0.0;
    int city_ = 0;
    int rule_ = 0;

  private:
    void clearBetPoints();
    void onBetPointTouch(eng::ui::Widget* point, eng::ui::Widget::TouchEventType type);
    void onSoFarTouch(eng::ui::Widget::TouchEventType type);
    // The marker's x for a percent of the slider.
    float markerX(float percent) const;

    Options options_;
};
