/*
 * Turns a JSON layout into a node tree or an action timeline, and refuses the whole layout at its
 * first error. load parses the text, then Builder walks "root" recursively, creating, configuring
 * and attaching each node before its children, and reads "timeline" after that. Reader gives typed
 * access to the members and keeps the first error with its path; a failure travels up as false or
 * null until load logs it. The public functions differ in whether they start from a file or a text
 * and in which result they hand out.
 */
#include "engine/ui/layout_loader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/file_utils.h"
#include "engine/layout_component.h"
#include "engine/media/media_log.h"
#include "engine/sprite.h"
#include "engine/ui/action_timeline.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/widget_table.h"

namespace eng::ui {

namespace {

using Json = rapidjson::Value;
using Keys = std::set<std::string_view>;

// The default limits of a number, meaning no limit; range() leaves infinite limits out of its
// message.
constexpr float kInf = std::numeric_limits<float>::infinity();
// The highest frame number accepted, both for a keyframe and for the duration.
constexpr int kMaxFrame = 1000000;

// A table pairing each spelling used in layouts with its enum value. At namespace scope the array
// behind an initializer_list lives as long as the list itself, so these tables stay valid, and
// passing one to choice() copies no entries. A table returned from a function would not have that
// lifetime.
template <typename E>
using Names = std::initializer_list<std::pair<std::string_view, E>>;

const Names<TextureResType> kTextureTypes = {{"local", TextureResType::LOCAL},
                                             {"plist", TextureResType::PLIST}};
const Names<TextAlignment> kHAligns = {{"left", TextAlignment::LEFT},
                                       {"center", TextAlignment::CENTER},
                                       {"right", TextAlignment::RIGHT}};
const Names<TextVAlignment> kVAligns = {{"top", TextVAlignment::TOP},
                                        {"center", TextVAlignment::CENTER},
                                        {"bottom", TextVAlignment::BOTTOM}};
const Names<ScrollView::Direction> kDirections = {{"none", ScrollView::Direction::NONE},
                                                  {"vertical", ScrollView::Direction::VERTICAL},
                                                  {"horizontal", ScrollView::Direction::HORIZONTAL},
                                                  {"both", ScrollView::Direction::BOTH}};
const Names<ListView::Gravity> kGravities = {
    {"left", ListView::Gravity::LEFT},
    {"right", ListView::Gravity::RIGHT},
    {"centerHorizontal", ListView::Gravity::CENTER_HORIZONTAL},
    {"top", ListView::Gravity::TOP},
    {"bottom", ListView::Gravity::BOTTOM},
    {"centerVertical", ListView::Gravity::CENTER_VERTICAL}};
const Names<ListView::MagneticType> kMagnetics = {
    {"none", ListView::MagneticType::NONE},        {"center", ListView::MagneticType::CENTER},
    {"bothEnd", ListView::MagneticType::BOTH_END}, {"left", ListView::MagneticType::LEFT},
    {"right", ListView::MagneticType::RIGHT},      {"top", ListView::MagneticType::TOP},
    {"bottom", ListView::MagneticType::BOTTOM}};
const Names<Layout::BackGroundColorType> kBackgrounds = {
    {"none", Layout::BackGroundColorType::NONE}, {"solid", Layout::BackGroundColorType::SOLID}};
const Names<LayoutComponent::HorizontalEdge> kHorizontalEdges = {
    {"none", LayoutComponent::HorizontalEdge::NONE},
    {"left", LayoutComponent::HorizontalEdge::LEFT},
    {"right", LayoutComponent::HorizontalEdge::RIGHT},
    {"center", LayoutComponent::HorizontalEdge::CENTER}};
const Names<LayoutComponent::VerticalEdge> kVerticalEdges = {
    {"none", LayoutComponent::VerticalEdge::NONE},
    {"bottom", LayoutComponent::VerticalEdge::BOTTOM},
    {"top", LayoutComponent::VerticalEdge::TOP},
    {"center", LayoutComponent::VerticalEdge::CENTER}};
const Names<ActionTimeline::Property> kProperties = {
    {"position", ActionTimeline::Property::POSITION},
    {"scale", ActionTimeline::Property::SCALE},
    {"rotation", ActionTimeline::Property::ROTATION},
    {"opacity", ActionTimeline::Property::OPACITY},
    {"visible", ActionTimeline::Property::VISIBLE}};

// The node types a layout can name. A new one needs its spelling in kKinds, its members in keysOf,
// a case in create and one in typeProperties; if it adapts its size to its content, it also
// belongs in the adaptive test of commonProperties.
enum class Kind {
    NODE,
    SPRITE,
    LAYOUT,
    SCROLL_VIEW,
    LIST_VIEW,
    PAGE_VIEW,
    BUTTON,
    TEXT,
    TEXT_BM_FONT,
    TEXT_FIELD,
    IMAGE_VIEW,
    CHECK_BOX,
    SLIDER
};

const Names<Kind> kKinds = {{"Node", Kind::NODE},
                            {"Sprite", Kind::SPRITE},
                            {"Layout", Kind::LAYOUT},
                            {"ScrollView", Kind::SCROLL_VIEW},
                            {"ListView", Kind::LIST_VIEW},
                            {"PageView", Kind::PAGE_VIEW},
                            {"Button", Kind::BUTTON},
                            {"Text", Kind::TEXT},
                            {"TextBMFont", Kind::TEXT_BM_FONT},
                            {"TextField", Kind::TEXT_FIELD},
                            {"ImageView", Kind::IMAGE_VIEW},
                            {"CheckBox", Kind::CHECK_BOX},
                            {"Slider", Kind::SLIDER}};

// Gives the members a node of this kind may carry, starting from the ones common to all kinds.
// build() refuses any other member before it creates the node, so a misspelt key is reported
// rather than ignored. A member that typeProperties reads must therefore be listed here too, or a
// layout using it is refused.
Keys keysOf(Kind kind) {
    Keys keys = {"type",           "name",         "tag",     "position", "anchor", "size",
                 "scale",          "rotation",     "visible", "opacity",  "color",  "z",
                 "cascadeOpacity", "cascadeColor", "layout",  "children"};
    // The set holds views of string literals, which live for the whole run, so returning it by
    // value is fine.
    auto add = [&keys](std::initializer_list<std::string_view> more) { keys.insert(more); };
    if (kind != Kind::NODE && kind != Kind::SPRITE) {
        add({"touchEnabled", "enabled", "swallowTouches"});
    }
    switch (kind) {
        case Kind::NODE:
            break;
        case Kind::SPRITE:
            // Makes a given "size" an error for a sprite.
            keys.erase("size");
            add({"frame", "file", "flipX", "flipY"});
            break;
        case Kind::LAYOUT:
            add({"background", "backgroundColor", "backgroundOpacity", "clipping"});
            break;
        case Kind::SCROLL_VIEW:
            add({"background", "backgroundColor", "backgroundOpacity", "clipping", "direction",
                 "bounce", "scrollBar", "innerSize"});
            break;
        case Kind::LIST_VIEW:
            // There is no "innerSize" here: build() reads that member for a plain scroll view
            // alone.
            add({"background", "backgroundColor", "backgroundOpacity", "clipping", "direction",
                 "bounce", "scrollBar", "itemMargin", "gravity", "magnetic",
                 "magneticOutOfBoundary"});
            break;
        case Kind::PAGE_VIEW:
            // "direction" and "scrollBar" are not accepted, so the shared scroll view code finds
            // them absent and keeps the page view's own settings.
            add({"background", "backgroundColor", "backgroundOpacity", "clipping", "bounce"});
            break;
        case Kind::BUTTON:
            add({"normal", "pressed", "disabled", "textureType", "pressedZoom", "zoomScale"});
            break;
        case Kind::TEXT:
            // A text is given its box through "areaSize" or "maxWidth", so a "size" is refused.
            keys.erase("size");
            add({"text", "fontName", "fontSize", "textColor", "hAlign", "vAlign", "areaSize",
                 "maxWidth"});
            break;
        case Kind::TEXT_BM_FONT:
            keys.erase("size");
            add({"text", "font", "maxWidth"});
            break;
        case Kind::TEXT_FIELD:
            add({"text", "placeholder", "fontName", "fontSize", "textColor", "maxLength", "hAlign",
                 "vAlign", "maxWidth"});
            break;
        case Kind::IMAGE_VIEW:
            add({"texture", "textureType"});
            break;
        case Kind::CHECK_BOX:
            add({"background", "cross", "textureType", "selected"});
            break;
        case Kind::SLIDER:
            add({"bar", "progressBar", "ball", "textureType", "percent", "maxPercent"});
            break;
    }
    return keys;
}

// Typed reading of JSON members with the place of the first error. Each reader returns false
// on an error; an absent member leaves the output empty.
class Reader {
  public:
    // Empty while all is well. load() judges the whole layout by it once the walk is over.
    std::string error;

    // Keeps the first message only, and returns false so that a reader can end with `return
    // fail(...)`. An empty path is written as "/". A message reads, for example,
    // "/root/children/0/visible: must be true or false".
    bool fail(const std::string& where, const std::string& what) {
        if (error.empty()) {
            error = (where.empty() ? std::string("/") : where) + ": " + what;
        }
        return false;
    }

    // `object` must be a JSON object, which the callers check beforehand. A member holding a JSON
    // null is found like any other, so it fails the reader's type check and does not pass as
    // absent.
    static const Json* find(const Json& object, const char* key) {
        auto it = object.FindMember(key);
        return it == object.MemberEnd() ? nullptr : &it->value;
    }

    bool onlyKeys(const Json& object, const Keys& keys, const std::string& where) {
        for (const auto& member : object.GetObject()) {
            // Built with the stored length, so a key with a zero byte inside is not cut short and
            // taken for a known one.
            const std::string_view key(member.name.GetString(), member.name.GetStringLength());
            if (!keys.count(key)) {
                return fail(where, "unknown member \"" + std::string(key) + "\"");
            }
        }
        return true;
    }

    // Both limits are inclusive and are compared as doubles, before the value is narrowed to
    // float. On an error `out` stays as it was.
    bool number(const Json& object, const char* key, const std::string& where,
                std::optional<float>& out, float min = -kInf, float max = kInf) {
        const Json* value = find(object, key);
        if (!value) {
            return true;
        }
        if (!value->IsNumber() || !std::isfinite(value->GetDouble()) || value->GetDouble() < min ||
            value->GetDouble() > max) {
            return fail(where + "/" + key, range("a number", min, max));
        }
        out = static_cast<float>(value->GetDouble());
        return true;
    }

    // IsInt looks at how the number was parsed: 5 passes, while 5.0 and a value too large for int
    // are refused.
    bool integer(const Json& object, const char* key, const std::string& where,
                 std::optional<int>& out, int min = std::numeric_limits<int>::min(),
                 int max = std::numeric_limits<int>::max()) {
        const Json* value = find(object, key);
        if (!value) {
            return true;
        }
        if (!value->IsInt() || value->GetInt() < min || value->GetInt() > max) {
            return fail(where + "/" + key,
                        range("a whole number", static_cast<float>(min), static_cast<float>(max)));
        }
        out = value->GetInt();
        return true;
    }

    bool boolean(const Json& object, const char* key, const std::string& where,
                 std::optional<bool>& out) {
        const Json* value = find(object, key);
        if (!value) {
            return true;
        }
        if (!value->IsBool()) {
            return fail(where + "/" + key, "must be true or false");
        }
        out = value->GetBool();
        return true;
    }

    bool text(const Json& object, const char* key, const std::string& where,
              std::optional<std::string>& out) {
        const Json* value = find(object, key);
        if (!value) {
            return true;
        }
        if (!value->IsString()) {
            return fail(where + "/" + key, "must be a text");
        }
        // The stored length keeps a text with a zero byte inside whole.
        out = std::string(value->GetString(), value->GetStringLength());
        return true;
    }

    // Reads exactly two finite numbers. `min` applies to both, and it also picks the message: a
    // minimum of 0 describes the pair as a width and a height, while no minimum describes it as x
    // and y.
    bool pair(const Json& value, const std::string& where, Vec2& out, float min = -kInf) {
        if (!value.IsArray() || value.Size() != 2 || !value[0].IsNumber() || !value[1].IsNumber() ||
            !std::isfinite(value[0].GetDouble()) || !std::isfinite(value[1].GetDouble()) ||
            value[0].GetDouble() < min || value[1].GetDouble() < min) {
            return fail(where, min >= 0.0f ? "must be [width, height], neither negative"
                                           : "must be a pair of numbers [x, y]");
        }
        out = Vec2(static_cast<float>(value[0].GetDouble()),
                   static_cast<float>(value[1].GetDouble()));
        return true;
    }

    bool vec2(const Json& object, const char* key, const std::string& where,
              std::optional<Vec2>& out, float min = -kInf) {
        const Json* value = find(object, key);
        if (!value) {
            return true;
        }
        // Read into a local first, so `out` is filled only when both numbers have passed.
        Vec2 v;
        if (!pair(*value, where + "/" + key, v, min)) {
            return false;
        }
        out = v;
        return true;
    }

    // A number (both axes) or a pair.
    bool scale(const Json& value, const std::string& where, Vec2& out) {
        if (value.IsNumber() && std::isfinite(value.GetDouble())) {
            out =
                Vec2(static_cast<float>(value.GetDouble()), static_cast<float>(value.GetDouble()));
            return true;
        }
        // Caught here so that the message names both accepted forms; an array of the wrong length
        // gets the message of pair(). A plain 2 becomes (2, 2) above.
        if (!value.IsArray()) {
            return fail(where, "must be a number or a pair of numbers [x, y]");
        }
        return pair(value, where, out);
    }

    // `alpha` tells whether a fourth channel is allowed. Without it four channels are an error, so
    // an alpha that would have no effect is not dropped silently.
    bool color(const Json& object, const char* key, const std::string& where,
               std::optional<Color4B>& out, bool alpha) {
        const Json* value = find(object, key);
        if (!value) {
            return true;
        }
        const std::string place = where + "/" + key;
        // This test also bounds the loop below, which writes into an array of four.
        const bool sized =
            value->IsArray() && (value->Size() == 3 || (alpha && value->Size() == 4));
        if (!sized) {
            return fail(place, alpha ? "must be [red, green, blue] or [red, green, blue, alpha]"
                                     : "must be [red, green, blue]");
        }
        // Alpha starts at 255, so [255, 128, 0] gives the opaque colour (255, 128, 0, 255).
        int channels[4] = {0, 0, 0, 255};
        for (rapidjson::SizeType i = 0; i < value->Size(); ++i) {
            const Json& c = (*value)[i];
            if (!c.IsInt() || c.GetInt() < 0 || c.GetInt() > 255) {
                return fail(place, "channels must be whole numbers from 0 to 255");
            }
            channels[i] = c.GetInt();
        }
        out =
            Color4B(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                    static_cast<std::uint8_t>(channels[2]), static_cast<std::uint8_t>(channels[3]));
        return true;
    }

    // Looks up a text member in a table by exact spelling, upper and lower case included. An
    // absent member counts as success with `out` empty, so a caller that needs the value must
    // check for that itself, as build() does for "type" and timeline() for "property".
    template <typename E>
    bool choice(const Json& object, const char* key, const std::string& where, Names<E> names,
                std::optional<E>& out) {
        std::optional<std::string> name;
        if (!text(object, key, where, name)) {
            return false;
        }
        if (!name) {
            return true;
        }
        // Collects the spellings passed over; when none matches, it holds the whole table for the
        // message.
        std::string known;
        // Within the loop `text` is the spelling in the table and hides the method of that name.
        for (const auto& [text, value] : names) {
            if (text == *name) {
                out = value;
                return true;
            }
            known += std::string(known.empty() ? "" : ", ") + "\"" + std::string(text) + "\"";
        }
        return fail(where + "/" + key, "\"" + *name + "\" is not one of " + known);
    }

  private:
    // Words what was expected together with its limits, such as "must be a whole number from 0 to
    // 255". Limits that are absent are left out.
    static std::string range(const char* what, float min, float max) {
        std::string text = std::string("must be ") + what;
        // Prints 240.0 as "240" but 0.5 with its decimals. It is called only for limits that
        // passed the finite test below, because casting an infinity to an integer is undefined.
        auto show = [](float v) {
            return std::floor(v) == v ? std::to_string(static_cast<long long>(v))
                                      : std::to_string(v);
        };
        // The extremes of int count as no limit as well. As a float 2147483647 rounds to
        // 2147483648, and so does the literal here, so the comparison is false. An integer with a
        // minimum of 0 and no maximum is thus described as "a whole number of at least 0".
        const bool low = std::isfinite(min) && min > -2147483648.0f;
        const bool high = std::isfinite(max) && max < 2147483647.0f;
        if (low && high) {
            text += " from " + show(min) + " to " + show(max);
        } else if (low) {
            text += " of at least " + show(min);
        } else if (high) {
            text += " of at most " + show(max);
        }
        return text;
    }
};

// Builds the nodes and the timeline of one layout through a single Reader, so the first error of
// either stops both. The error is never reset, so each layout needs a Builder of its own.
class Builder {
  public:
    Reader reader;

    // Builds the node described at `where`, adds it to `parent` (when given) and returns it;
    // null after an error.
    Node* build(const Json& value, const std::string& where, int depth, Node* parent);
    // Null after an error, which `reader` then holds.
    ActionTimeline* timeline(const Json& value, const std::string& where);

  private:
    bool typeProperties(Kind kind, Node* node, const Json& v, const std::string& where);
    bool commonProperties(Kind kind, Node* node, const Json& v, const std::string& where);
    bool layoutComponent(Node* node, const Json& v, const std::string& where);
    bool keyframeValue(ActionTimeline::Property property, const Json& value,
                       const std::string& where, Vec2& out);
};

// Makes a node with its default settings. The static casts in typeProperties and build() rely on
// this mapping from kind to class, so the two must change together.
Node* create(Kind kind) {
    switch (kind) {
        case Kind::NODE:
            return Node::create();
        case Kind::SPRITE:
            return Sprite::create();
        case Kind::LAYOUT:
            return Layout::create();
        case Kind::SCROLL_VIEW:
            return ScrollView::create();
        case Kind::LIST_VIEW:
            return ListView::create();
        case Kind::PAGE_VIEW:
            return PageView::create();
        case Kind::BUTTON:
            return Button::create();
        case Kind::TEXT:
            return Text::create();
        case Kind::TEXT_BM_FONT:
            return TextBMFont::create();
        case Kind::TEXT_FIELD:
            return TextField::create();
        case Kind::IMAGE_VIEW:
            return ImageView::create();
        case Kind::CHECK_BOX:
            return CheckBox::create();
        case Kind::SLIDER:
            return Slider::create();
    }
    return nullptr;
}

// Works from the top down: the node gets its own properties, then its parent, then its layout
// component and last its children. `where` is the path within the JSON used in messages, and
// `depth` counts levels from 1 at the root.
Node* Builder::build(const Json& v, const std::string& where, int depth, Node* parent) {
    // Bounds the recursion, so a deeply nested layout ends in an error message and not in an
    // exhausted call stack. Exactly kMaxDepth levels are accepted.
    if (depth > LayoutLoader::kMaxDepth) {
        reader.fail(where, "nodes nested deeper than " + std::to_string(LayoutLoader::kMaxDepth));
        return nullptr;
    }
    if (!v.IsObject()) {
        reader.fail(where, "a node must be an object");
        return nullptr;
    }
    std::optional<Kind> kind;
    // choice() accepts an absent member, so the required one is tested first; otherwise *kind
    // below would read an empty optional.
    if (!Reader::find(v, "type")) {
        reader.fail(where, "\"type\" is missing");
        return nullptr;
    }
    // The allowed members depend on the kind, so the type is read first, and the short circuit
    // keeps *kind unread when its spelling was wrong.
    if (!reader.choice(v, "type", where, kKinds, kind) ||
        !reader.onlyKeys(v, keysOf(*kind), where)) {
        return nullptr;
    }
    Node* node = create(*kind);
    // The kind's own properties come first because loading a picture can change the size of a
    // widget; the "size" applied by commonProperties then has the last word.
    if (!typeProperties(*kind, node, v, where) || !commonProperties(*kind, node, v, where)) {
        return nullptr;
    }
    std::optional<int> z;
    if (!reader.integer(v, "z", where, z)) {
        return nullptr;
    }
    if (parent) {
        // An item goes in through pushBackCustomItem, which takes a widget and no z order. Hence a
        // plain node or a sprite is refused here, and a "z" on an item is checked but has no
        // effect.
        if (auto* list = dynamic_cast<ListView*>(parent)) {
            auto* item = dynamic_cast<Widget*>(node);
            if (!item) {
                reader.fail(where, "the items of a list or page view must be widgets");
                return nullptr;
            }
            list->pushBackCustomItem(item);
        } else {
            parent->addChild(node, z.value_or(0));
        }
    }
    // By now the node has its own size and position and, unless it is the root, its parent, so the
    // component is bound to a node already in place.
    if (const Json* layout = Reader::find(v, "layout")) {
        if (!layoutComponent(node, *layout, where + "/layout")) {
            return nullptr;
        }
    }
    if (const Json* children = Reader::find(v, "children")) {
        if (!children->IsArray()) {
            reader.fail(where + "/children", "must be a list of nodes");
            return nullptr;
        }
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            // The index becomes part of the path, so the second child of the root is
            // "/root/children/1". The first child that fails ends the whole build, and its
            // siblings after it are not looked at.
            if (!build((*children)[i], where + "/children/" + std::to_string(i), depth + 1, node)) {
                return nullptr;
            }
        }
    }
    // Applied after the children have been added and the view has its own size. Neither number may
    // be negative, and without the member the inner container is left alone.
    if (*kind == Kind::SCROLL_VIEW) {
        std::optional<Vec2> inner;
        if (!reader.vec2(v, "innerSize", where, inner, 0.0f)) {
            return nullptr;
        }
        if (inner) {
            static_cast<ScrollView*>(node)->setInnerContainerSize(Size(inner->x, inner->y));
        }
    }
    return node;
}

// Applies the members that belong to one kind of node. `node` must have been made by create() for
// the same kind, since the casts are unchecked. A failure can come after some properties have
// already been set; that does no harm, because build() then returns null and the layout is refused
// as a whole.
bool Builder::typeProperties(Kind kind, Node* node, const Json& v, const std::string& where) {
    Reader& r = reader;
    std::optional<std::string> a, b, c, d;
    std::optional<bool> flag1, flag2;
    std::optional<float> number;
    std::optional<int> whole1, whole2;
    std::optional<TextureResType> type;
    std::optional<Color4B> color;
    std::optional<TextAlignment> hAlign;
    std::optional<TextVAlignment> vAlign;
    std::optional<Vec2> area;
    // Picture names in a layout are taken from "plist" unless "textureType" says otherwise. The
    // load functions of the widgets default to LOCAL, so the type must be passed on in each call.
    const TextureResType textures = TextureResType::PLIST;
    switch (kind) {
        case Kind::NODE:
            return true;
        case Kind::SPRITE: {
            if (!r.text(v, "frame", where, a) || !r.text(v, "file", where, b) ||
                !r.boolean(v, "flipX", where, flag1) || !r.boolean(v, "flipY", where, flag2)) {
                return false;
            }
            // One picture would replace the other, so naming both is an error. Naming neither is
            // allowed and leaves the sprite without a picture from the layout.
            if (a && b) {
                return r.fail(where, "a sprite takes \"frame\" or \"file\", not both");
            }
            auto* sprite = static_cast<Sprite*>(node);
            if (a) {
                sprite->setSpriteFrame(*a);
            } else if (b) {
                sprite->setTexture(*b);
            }
            sprite->setFlippedX(flag1.value_or(false));
            sprite->setFlippedY(flag2.value_or(false));
            return true;
        }
        case Kind::LAYOUT:
        case Kind::SCROLL_VIEW:
        case Kind::LIST_VIEW:
        case Kind::PAGE_VIEW: {
            std::optional<Layout::BackGroundColorType> background;
            if (!r.choice(v, "background", where, kBackgrounds, background) ||
                !r.color(v, "backgroundColor", where, color, false) ||
                !r.integer(v, "backgroundOpacity", where, whole1, 0, 255) ||
                !r.boolean(v, "clipping", where, flag1)) {
                return false;
            }
            // All four kinds are panels, so their background and clipping are set through the
            // common base class.
            auto* panel = static_cast<Layout*>(node);
            // Colour and opacity come before the type, so the colour layer, which is created when
            // the type turns solid, starts with the right values.
            if (color) {
                panel->setBackGroundColor(Color3B(color->r, color->g, color->b));
            }
            if (whole1) {
                panel->setBackGroundColorOpacity(static_cast<std::uint8_t>(*whole1));
            }
            if (background) {
                panel->setBackGroundColorType(*background);
            }
            if (flag1) {
                panel->setClippingEnabled(*flag1);
            }
            // A plain panel is finished here; the other three go on as scroll views.
            if (kind == Kind::LAYOUT) {
                return true;
            }
            auto* scroll = static_cast<ScrollView*>(node);
            std::optional<ScrollView::Direction> direction;
            if (!r.choice(v, "direction", where, kDirections, direction) ||
                !r.boolean(v, "bounce", where, flag1) || !r.boolean(v, "scrollBar", where, flag2)) {
                return false;
            }
            if (direction) {
                scroll->setDirection(*direction);
            }
            scroll->setBounceEnabled(flag1.value_or(false));
            if (flag2) {
                scroll->setScrollBarEnabled(*flag2);
            }
            // The list settings that follow are in place before build() adds the first item.
            if (kind != Kind::LIST_VIEW) {
                return true;
            }
            auto* list = static_cast<ListView*>(node);
            std::optional<ListView::Gravity> gravity;
            std::optional<ListView::MagneticType> magnetic;
            if (!r.number(v, "itemMargin", where, number) ||
                !r.choice(v, "gravity", where, kGravities, gravity) ||
                !r.choice(v, "magnetic", where, kMagnetics, magnetic) ||
                !r.boolean(v, "magneticOutOfBoundary", where, flag1)) {
                return false;
            }
            if (number) {
                list->setItemsMargin(*number);
            }
            if (gravity) {
                list->setGravity(*gravity);
            }
            if (magnetic) {
                list->setMagneticType(*magnetic);
            }
            if (flag1) {
                list->setMagneticAllowedOutOfBoundary(*flag1);
            }
            return true;
        }
        case Kind::BUTTON: {
            // The button scales by 1 plus the zoom scale, so the limits stand for factors from 0,
            // where the held picture shrinks to nothing, to 11.
            if (!r.text(v, "normal", where, a) || !r.text(v, "pressed", where, b) ||
                !r.text(v, "disabled", where, c) ||
                !r.choice(v, "textureType", where, kTextureTypes, type) ||
                !r.boolean(v, "pressedZoom", where, flag1) ||
                !r.number(v, "zoomScale", where, number, -1.0f, 10.0f)) {
                return false;
            }
            auto* button = static_cast<Button*>(node);
            // A missing name is passed as an empty one, which the button takes to mean that it has
            // no pressed or disabled picture and shows the normal one.
            button->loadTextures(a.value_or(""), b.value_or(""), c.value_or(""),
                                 type.value_or(textures));
            button->setPressedActionEnabled(flag1.value_or(false));
            if (number) {
                button->setZoomScale(*number);
            }
            return true;
        }
        case Kind::TEXT:
        case Kind::TEXT_FIELD: {
            // The width limit is a setting of TextWidget, the base of both classes, so it is
            // handled once before the two part ways.
            std::optional<float> maxWidth;
            if (!r.number(v, "maxWidth", where, maxWidth, 0.0f)) {
                return false;
            }
            if (maxWidth) {
                static_cast<TextWidget*>(node)->setMaxWidth(*maxWidth);
            }
            if (!r.text(v, "text", where, a) || !r.text(v, "fontName", where, b) ||
                !r.number(v, "fontSize", where, number, 1.0f, 512.0f) ||
                !r.color(v, "textColor", where, color, true) ||
                !r.choice(v, "hAlign", where, kHAligns, hAlign) ||
                !r.choice(v, "vAlign", where, kVAligns, vAlign)) {
                return false;
            }
            // The remaining setters are called on the concrete classes, so each kind has its own
            // branch over the same values.
            if (kind == Kind::TEXT) {
                if (!r.vec2(v, "areaSize", where, area, 0.0f)) {
                    return false;
                }
                auto* text = static_cast<Text*>(node);
                if (b) {
                    text->setFontName(*b);
                }
                if (number) {
                    text->setFontSize(*number);
                }
                if (color) {
                    text->setTextColor(*color);
                }
                if (hAlign) {
                    text->setTextHorizontalAlignment(*hAlign);
                }
                if (vAlign) {
                    text->setTextVerticalAlignment(*vAlign);
                }
                if (area) {
                    text->setTextAreaSize(Size(area->x, area->y));
                }
                // The string goes in last, when font, colour, alignment and area are settled. A
                // missing "text" gives an empty string.
                text->setString(a.value_or(""));
                return true;
            }
            if (!r.text(v, "placeholder", where, c) ||
                !r.integer(v, "maxLength", where, whole1, 0)) {
                return false;
            }
            auto* field = static_cast<TextField*>(node);
            if (b) {
                field->setFontName(*b);
            }
            if (number) {
                field->setFontSize(*number);
            }
            if (color) {
                field->setTextColor(*color);
            }
            if (hAlign) {
                field->setTextHorizontalAlignment(*hAlign);
            }
            if (vAlign) {
                field->setTextVerticalAlignment(*vAlign);
            }
            // The limit is in force before the string is set below. Without "maxLength" the field
            // keeps its own setting, whereas "maxLength": 0 switches the limit on with a length of
            // 0.
            if (whole1) {
                field->setMaxLengthEnabled(true);
                field->setMaxLength(*whole1);
            }
            field->setPlaceHolder(c.value_or(""));
            field->setString(a.value_or(""));
            return true;
        }
        case Kind::TEXT_BM_FONT: {
            std::optional<float> maxWidth;
            if (!r.text(v, "text", where, a) || !r.text(v, "font", where, b) ||
                !r.number(v, "maxWidth", where, maxWidth, 0.0f)) {
                return false;
            }
            auto* text = static_cast<TextBMFont*>(node);
            // Width limit and font are set before the string, as for the other texts.
            if (maxWidth) {
                text->setMaxWidth(*maxWidth);
            }
            if (b) {
                text->setFntFile(*b);
            }
            text->setString(a.value_or(""));
            return true;
        }
        case Kind::IMAGE_VIEW: {
            if (!r.text(v, "texture", where, a) ||
                !r.choice(v, "textureType", where, kTextureTypes, type)) {
                return false;
            }
            // Without a "texture" no load is made, unlike the button and check box, which are
            // given an empty name.
            if (a) {
                static_cast<ImageView*>(node)->loadTexture(*a, type.value_or(textures));
            }
            return true;
        }
        case Kind::CHECK_BOX: {
            if (!r.text(v, "background", where, a) || !r.text(v, "cross", where, b) ||
                !r.choice(v, "textureType", where, kTextureTypes, type) ||
                !r.boolean(v, "selected", where, flag1)) {
                return false;
            }
            auto* box = static_cast<CheckBox*>(node);
            box->loadTextureBackGround(a.value_or(""), type.value_or(textures));
            box->loadTextureFrontCross(b.value_or(""), type.value_or(textures));
            // Raises no selection event, so a box can start ticked without a listener being
            // called.
            box->setSelected(flag1.value_or(false));
            return true;
        }
        case Kind::SLIDER: {
            if (!r.text(v, "bar", where, a) || !r.text(v, "progressBar", where, b) ||
                !r.text(v, "ball", where, c) ||
                !r.choice(v, "textureType", where, kTextureTypes, type) ||
                !r.integer(v, "maxPercent", where, whole2, 1) ||
                !r.integer(v, "percent", where, whole1, 0)) {
                return false;
            }
            auto* slider = static_cast<Slider*>(node);
            slider->loadBarTexture(a.value_or(""), type.value_or(textures));
            slider->loadProgressBarTexture(b.value_or(""), type.value_or(textures));
            slider->loadSlidBallTextureNormal(c.value_or(""), type.value_or(textures));
            // The maximum goes first, so that a "percent" of 150 with a "maxPercent" of 200 is set
            // against 200 and not against the slider's earlier maximum.
            if (whole2) {
                slider->setMaxPercent(*whole2);
            }
            if (whole1) {
                slider->setPercent(*whole1);
            }
            return true;
        }
    }
    return true;
}

// Applies the members shared between kinds. All of them are read before the first setter runs, so
// a bad value leaves the node as typeProperties left it. "z", "layout" and "children" are read in
// build() instead.
bool Builder::commonProperties(Kind kind, Node* node, const Json& v, const std::string& where) {
    Reader& r = reader;
    std::optional<std::string> name;
    std::optional<int> tag, opacity;
    std::optional<Vec2> position, anchor, size;
    std::optional<float> rotation;
    std::optional<bool> visible, cascadeOpacity, cascadeColor, touch, enabled, swallow;
    std::optional<Color4B> color;
    // Members that do not suit the kind, such as "size" on a sprite, were refused by onlyKeys, so
    // here they are simply absent and need no test of the kind.
    if (!r.text(v, "name", where, name) || !r.integer(v, "tag", where, tag) ||
        !r.vec2(v, "position", where, position) || !r.vec2(v, "anchor", where, anchor) ||
        !r.vec2(v, "size", where, size, 0.0f) || !r.number(v, "rotation", where, rotation) ||
        !r.boolean(v, "visible", where, visible) ||
        !r.integer(v, "opacity", where, opacity, 0, 255) ||
        !r.color(v, "color", where, color, false) ||
        !r.boolean(v, "cascadeOpacity", where, cascadeOpacity) ||
        !r.boolean(v, "cascadeColor", where, cascadeColor) ||
        !r.boolean(v, "touchEnabled", where, touch) || !r.boolean(v, "enabled", where, enabled) ||
        !r.boolean(v, "swallowTouches", where, swallow)) {
        return false;
    }
    // The scale is set even when it is not given, and is then 1 on both axes.
    Vec2 scale(1.0f, 1.0f);
    if (const Json* value = Reader::find(v, "scale")) {
        if (!r.scale(*value, where + "/scale", scale)) {
            return false;
        }
    }
    auto* widget = dynamic_cast<Widget*>(node);
    if (size) {
        // These kinds can take their size from their content, so that must be switched off before
        // a size is given, or the content's size would win. A button with a 100 x 40 picture and
        // "size": [200, 40] then shows its picture stretched to twice its width.
        const bool adaptive = kind == Kind::BUTTON || kind == Kind::IMAGE_VIEW ||
                              kind == Kind::CHECK_BOX || kind == Kind::SLIDER ||
                              kind == Kind::TEXT_FIELD;
        if (widget && adaptive) {
            widget->ignoreContentAdaptWithSize(false);
        }
        node->setContentSize(Size(size->x, size->y));
    }
    if (name) {
        node->setName(*name);
    }
    if (tag) {
        node->setTag(*tag);
    }
    if (anchor) {
        node->setAnchorPoint(*anchor);
    }
    if (position) {
        node->setPosition(*position);
    }
    node->setScale(scale.x, scale.y);
    if (rotation) {
        node->setRotation(*rotation);
    }
    if (visible) {
        node->setVisible(*visible);
    }
    // Whether children inherit opacity and colour is settled before the two values themselves are
    // set.
    if (cascadeOpacity) {
        node->setCascadeOpacityEnabled(*cascadeOpacity);
    }
    if (cascadeColor) {
        node->setCascadeColorEnabled(*cascadeColor);
    }
    if (opacity) {
        node->setOpacity(static_cast<std::uint8_t>(*opacity));
    }
    if (color) {
        node->setColor(Color3B(color->r, color->g, color->b));
    }
    // Null for plain nodes and sprites. keysOf does not allow them the touch members, so nothing
    // given in the layout is lost by skipping this block.
    if (widget) {
        if (swallow) {
            widget->setSwallowTouches(*swallow);
        }
        if (touch) {
            widget->setTouchEnabled(*touch);
        }
        if (enabled) {
            widget->setEnabled(*enabled);
        }
    }
    return true;
}

// Reads the whole "layout" object before binding a component, so a faulty one leaves the node
// without it. Edges and margins are set only when given and otherwise keep the component's own
// values.
bool Builder::layoutComponent(Node* node, const Json& v, const std::string& where) {
    Reader& r = reader;
    if (!v.IsObject()) {
        return r.fail(where, "must be an object");
    }
    if (!r.onlyKeys(v,
                    {"horizontalEdge", "verticalEdge", "left", "right", "top", "bottom",
                     "stretchWidth", "stretchHeight"},
                    where)) {
        return false;
    }
    std::optional<LayoutComponent::HorizontalEdge> horizontal;
    std::optional<LayoutComponent::VerticalEdge> vertical;
    std::optional<float> left, right, top, bottom;
    std::optional<bool> stretchWidth, stretchHeight;
    if (!r.choice(v, "horizontalEdge", where, kHorizontalEdges, horizontal) ||
        !r.choice(v, "verticalEdge", where, kVerticalEdges, vertical) ||
        !r.number(v, "left", where, left) || !r.number(v, "right", where, right) ||
        !r.number(v, "top", where, top) || !r.number(v, "bottom", where, bottom) ||
        !r.boolean(v, "stretchWidth", where, stretchWidth) ||
        !r.boolean(v, "stretchHeight", where, stretchHeight)) {
        return false;
    }
    LayoutComponent* component = LayoutComponent::bindLayoutComponent(node);
    if (horizontal) {
        component->setHorizontalEdge(*horizontal);
    }
    if (vertical) {
        component->setVerticalEdge(*vertical);
    }
    if (left) {
        component->setLeftMargin(*left);
    }
    if (right) {
        component->setRightMargin(*right);
    }
    if (top) {
        component->setTopMargin(*top);
    }
    if (bottom) {
        component->setBottomMargin(*bottom);
    }
    // Unlike the margins, both stretch settings are always written, and a missing one means false.
    component->setStretchWidthEnabled(stretchWidth.value_or(false));
    component->setStretchHeightEnabled(stretchHeight.value_or(false));
    return true;
}

// Packs the value of a keyframe into a Vec2, whatever the property. Position and scale use both
// parts; the others use x and set y to 0. An opacity of 128 becomes (128, 0), and a visible value
// of true becomes (1, 0).
bool Builder::keyframeValue(ActionTimeline::Property property, const Json& value,
                            const std::string& where, Vec2& out) {
    switch (property) {
        case ActionTimeline::Property::POSITION:
            return reader.pair(value, where, out);
        case ActionTimeline::Property::SCALE:
            return reader.scale(value, where, out);
        case ActionTimeline::Property::ROTATION:
            if (!value.IsNumber() || !std::isfinite(value.GetDouble())) {
                return reader.fail(where, "must be a number");
            }
            out = Vec2(static_cast<float>(value.GetDouble()), 0.0f);
            return true;
        case ActionTimeline::Property::OPACITY:
            if (!value.IsInt() || value.GetInt() < 0 || value.GetInt() > 255) {
                return reader.fail(where, "must be a whole number from 0 to 255");
            }
            out = Vec2(static_cast<float>(value.GetInt()), 0.0f);
            return true;
        case ActionTimeline::Property::VISIBLE:
            if (!value.IsBool()) {
                return reader.fail(where, "must be true or false");
            }
            out = Vec2(value.GetBool() ? 1.0f : 0.0f, 0.0f);
            return true;
    }
    return false;
}

// Checks the tracks in order, collects them and creates the timeline only when all of them are
// valid. Along the way `last` follows the highest frame seen, which serves as the duration when
// none is given.
ActionTimeline* Builder::timeline(const Json& v, const std::string& where) {
    Reader& r = reader;
    if (!v.IsObject()) {
        r.fail(where, "must be an object");
        return nullptr;
    }
    std::optional<float> fps;
    std::optional<int> duration;
    if (!r.onlyKeys(v, {"fps", "duration", "tracks"}, where) ||
        !r.number(v, "fps", where, fps, 1.0f, 240.0f) ||
        !r.integer(v, "duration", where, duration, 0, kMaxFrame)) {
        return nullptr;
    }
    const Json* tracks = Reader::find(v, "tracks");
    // The member is required, but the list may be empty; `last` then stays 0, and so does a
    // duration that is not given.
    if (!tracks || !tracks->IsArray()) {
        r.fail(where + "/tracks", "must be a list of tracks");
        return nullptr;
    }
    std::vector<ActionTimeline::Track> parsed;
    int last = 0;
    for (rapidjson::SizeType i = 0; i < tracks->Size(); ++i) {
        const std::string place = where + "/tracks/" + std::to_string(i);
        const Json& t = (*tracks)[i];
        if (!t.IsObject()) {
            r.fail(place, "a track must be an object");
            return nullptr;
        }
        std::optional<std::string> target;
        std::optional<ActionTimeline::Property> property;
        if (!r.onlyKeys(t, {"target", "property", "keyframes"}, place) ||
            !r.text(t, "target", place, target) ||
            !r.choice(t, "property", place, kProperties, property)) {
            return nullptr;
        }
        // The property has no default, because keyframeValue needs it to know what form the values
        // take. A missing "target", by contrast, becomes an empty path.
        if (!property) {
            r.fail(place, "\"property\" is missing");
            return nullptr;
        }
        const Json* keys = Reader::find(t, "keyframes");
        // A track that reaches the timeline therefore holds at least one keyframe.
        if (!keys || !keys->IsArray() || keys->Empty()) {
            r.fail(place + "/keyframes", "must be a list of at least one keyframe");
            return nullptr;
        }
        ActionTimeline::Track track;
        track.target = target.value_or("");
        track.property = *property;
        for (rapidjson::SizeType k = 0; k < keys->Size(); ++k) {
            const std::string at = place + "/keyframes/" + std::to_string(k);
            const Json& key = (*keys)[k];
            if (!key.IsObject()) {
                r.fail(at, "a keyframe must be an object");
                return nullptr;
            }
            std::optional<int> frame;
            std::optional<std::string> easeName;
            if (!r.onlyKeys(key, {"frame", "value", "ease"}, at) ||
                !r.integer(key, "frame", at, frame, 0, kMaxFrame) ||
                !r.text(key, "ease", at, easeName)) {
                return nullptr;
            }
            const Json* value = Reader::find(key, "value");
            if (!frame || !value) {
                r.fail(at, "\"frame\" and \"value\" are both needed");
                return nullptr;
            }
            // Frames must rise strictly, so each track is sorted and has no two values for one
            // frame. After frame 10, another 10 or a 5 is refused. The test for an empty list
            // keeps back() from being called before the first keyframe is in.
            if (!track.keyframes.empty() && *frame <= track.keyframes.back().frame) {
                r.fail(at + "/frame", "frames must increase along a track");
                return nullptr;
            }
            ActionTimeline::Keyframe keyframe;
            keyframe.frame = *frame;
            if (!keyframeValue(track.property, *value, at + "/value", keyframe.value)) {
                return nullptr;
            }
            // Without "ease" the keyframe keeps the default of its type. An unknown name is an
            // error, so a misspelling does not quietly change the motion.
            if (easeName) {
                auto ease = tweenTypeFromName(*easeName);
                if (!ease) {
                    r.fail(at + "/ease", "\"" + *easeName + "\" is no known ease");
                    return nullptr;
                }
                keyframe.ease = *ease;
            }
            // Frames rise within one track only, so the maximum is taken across tracks: tracks
            // ending at 30 and 45 give 45 in either order.
            last = std::max(last, *frame);
            track.keyframes.push_back(keyframe);
        }
        parsed.push_back(std::move(track));
    }
    // A duration may run past the last keyframe but not cut it off. With the last keyframe at 45,
    // a duration of 60 is accepted and 40 is refused.
    if (duration && *duration < last) {
        r.fail(where + "/duration",
               "is shorter than the last keyframe (" + std::to_string(last) + ")");
        return nullptr;
    }
    return ActionTimeline::create(std::move(parsed), duration.value_or(last),
                                  fps.value_or(ActionTimeline::kDefaultFrameRate));
}

// Reads a whole layout; `node` and `timeline` (either may be null) receive what was asked for.
bool load(const std::string& text, const std::string& label, Node** node,
          ActionTimeline** timeline) {
    rapidjson::Document document;
    // The iterative flag keeps the parser's stack on the heap, so deeply nested text cannot
    // exhaust the call stack before build() gets to check the depth.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    Builder builder;
    if (document.HasParseError()) {
        logMedia("layout " + label + ": not JSON (" +
                 rapidjson::GetParseError_En(document.GetParseError()) + " at byte " +
                 std::to_string(document.GetErrorOffset()) + ")");
        return false;
    }
    Node* root = nullptr;
    ActionTimeline* animation = nullptr;
    if (!document.IsObject()) {
        builder.reader.fail("", "a layout must be an object");
    } else if (builder.reader.onlyKeys(document, {"root", "timeline"}, "")) {
        const Json* rootValue = Reader::find(document, "root");
        if (!rootValue) {
            builder.reader.fail("", "\"root\" is missing");
        } else {
            // The nodes are built even when only the timeline is wanted, so an error in the tree
            // also costs the timeline. The root counts as level 1 and has no parent to be added
            // to.
            root = builder.build(*rootValue, "/root", 1, nullptr);
            const Json* timelineValue = Reader::find(document, "timeline");
            if (root && timelineValue) {
                animation = builder.timeline(*timelineValue, "/timeline");
            }
        }
    }
    // Success is judged by the error text and not by the pointers, because a layout without a
    // "timeline" is valid and leaves `animation` null. The outputs are written only after this
    // test, so a failed load does not touch them.
    if (!builder.reader.error.empty()) {
        logMedia("layout " + label + ": " + builder.reader.error + "; nothing loaded");
        return false;
    }
    if (node) {
        *node = root;
    }
    if (timeline) {
        *timeline = animation;
    }
    return true;
}

// Derives the file name from the path and reads the file. `label` is filled even when reading
// fails, and the callers pass it on so that later messages name the same file.
bool readLayoutFile(const std::string& path, std::string& text, std::string& label) {
    label = LayoutLoader::fileNameFor(path);
    if (!FileUtils::getInstance()->getContentsFromFile(label, text)) {
        logMedia("layout " + label + ": missing or unreadable; nothing loaded");
        return false;
    }
    return true;
}

}  // namespace

// A "timeline" in the text is read as well and its result dropped, so an error there makes this
// return null too.
Node* LayoutLoader::createNodeFromText(const std::string& text, const std::string& label) {
    Node* node = nullptr;
    return load(text, label, &node, nullptr) ? node : nullptr;
}

// Null after an error, and also for a valid layout that has no "timeline"; only the error is
// logged.
ActionTimeline* LayoutLoader::createTimelineFromText(const std::string& text,
                                                     const std::string& label) {
    ActionTimeline* timeline = nullptr;
    return load(text, label, nullptr, &timeline) ? timeline : nullptr;
}

Node* LayoutLoader::createNode(const std::string& path) {
    std::string text, label;
    return readLayoutFile(path, text, label) ? createNodeFromText(text, label) : nullptr;
}

ActionTimeline* LayoutLoader::createTimeline(const std::string& path) {
    std::string text, label;
    return readLayoutFile(path, text, label) ? createTimelineFromText(text, label) : nullptr;
}

// Builds the tree and then detaches the node at "/Root" from it, so the two results are separate
// trees afterwards. The braces fix the order, but `top` is made beforehand in any case. When the
// file cannot be loaded, both are null.
LayoutLoader::Loaded LayoutLoader::loadRoot(const std::string& path) {
    Node* top = createNode(path);
    return {top, takeNode(top, "/Root")};
}

// Detaches the node at `path` below `from` and returns it, or null when `from` is null or the path
// leads to no node. A path that leads to `from` itself returns it still attached to its parent.
Node* LayoutLoader::takeNode(Node* from, std::string_view path) {
    Node* node = from ? followPath(from, path) : nullptr;
    if (node && node != from) {
        // The parent may hold the last reference, so the node is retained before it is removed.
        // autorelease gives that reference back later, so the caller must retain the node or add
        // it to a parent to keep it.
        node->retain();
        node->removeFromParent();
        node->autorelease();
    }
    return node;
}

}  // namespace eng::ui
