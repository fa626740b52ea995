#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class Label;
class Node;
class ParticleSystem;
class Sprite;

namespace ui {

class Button;
class CheckBox;
class ImageView;
class Layout;
class ListView;
class PageView;
class ScrollView;
class Slider;
class Text;
class TextBMFont;
class TextField;
class TextWidget;
class Widget;

// The node a path of names leads to from `from`, or null. A path is a row of steps: "/Name" is
// the child of that name, "//Name" the first node of that name at any depth below (depth first,
// children in order, the node itself not included), "/.." the parent. The empty path is `from`
// itself; a path that does not start with "/" starts with a child step.
Node* followPath(Node* from, std::string_view path);

// Whether a screen needs a widget of its layout or does without it. At run time both are bound
// the same way (a missing widget leaves its member null and the screen does without it); the
// layout checker fails a layout that lacks a required widget.
enum class Need { REQUIRED, OPTIONAL };

// The name of a widget class as the layout files write its type ("Button", "TextBMFont"); "Node"
// for any node and "Widget" for any widget.
template <typename T>
constexpr std::string_view kindName() {
    if constexpr (std::is_same_v<T, Node>) {
        return "Node";
    } else if constexpr (std::is_same_v<T, Widget>) {
        return "Widget";
    } else if constexpr (std::is_same_v<T, Layout>) {
        return "Layout";
    } else if constexpr (std::is_same_v<T, Button>) {
        return "Button";
    } else if constexpr (std::is_same_v<T, CheckBox>) {
        return "CheckBox";
    } else if constexpr (std::is_same_v<T, ImageView>) {
        return "ImageView";
    } else if constexpr (std::is_same_v<T, ListView>) {
        return "ListView";
    } else if constexpr (std::is_same_v<T, PageView>) {
        return "PageView";
    } else if constexpr (std::is_same_v<T, ScrollView>) {
        return "ScrollView";
    } else if constexpr (std::is_same_v<T, Slider>) {
        return "Slider";
    } else if constexpr (std::is_same_v<T, Text>) {
        return "Text";
    } else if constexpr (std::is_same_v<T, TextBMFont>) {
        return "TextBMFont";
    } else if constexpr (std::is_same_v<T, TextField>) {
        return "TextField";
    } else if constexpr (std::is_same_v<T, TextWidget>) {
        return "TextWidget";
    } else if constexpr (std::is_same_v<T, Sprite>) {
        return "Sprite";
    } else if constexpr (std::is_same_v<T, Label>) {
        return "Label";
    } else if constexpr (std::is_same_v<T, ParticleSystem>) {
        return "ParticleSystem";
    } else {
        static_assert(!std::is_same_v<T, T>, "a widget class without a kind name");
        return "";
    }
}

// One widget a table names, as the layout checker reads it: its path from the layout's top node,
// the class the screen takes it as, and whether the screen needs it.
struct ExpectedWidget {
    std::string path;
    std::string_view kind;
    Need need = Need::REQUIRED;
    bool (*isKind)(const Node*) = nullptr;
};

// A layout file a table applies to, and the path from the file's top node to the node its rows
// start from ("/Root" for the usual content, "/LayoutMailBoxItem" for a row template beside it).
// `timeline`: the screen also runs the layout's timeline animation.
struct LayoutPlace {
    std::string_view layout;
    std::string base;
    bool timeline = false;
};

// Paths made at run time, for a row over an array member.
struct PathList {
    std::vector<std::string> paths;
};

// What every widget table tells the layout checker, whatever its owner.
class LayoutWidgets {
  public:
    LayoutWidgets(std::vector<LayoutPlace> places) : places_(std::move(places)) {}
    virtual ~LayoutWidgets() = default;
    LayoutWidgets(const LayoutWidgets&) = delete;
    LayoutWidgets& operator=(const LayoutWidgets&) = delete;

    // Where the table applies; empty for a table used only inside another one.
    const std::vector<LayoutPlace>& places() const { return places_; }
    // Every widget of the table with its path from the node the rows start from, the rows of
    // groups spelt out below their group's path.
    virtual std::vector<ExpectedWidget> expectedWidgets() const = 0;

  private:
    std::vector<LayoutPlace> places_;
};

// The one list of the widgets a screen takes from a layout: for each, where it lies (a path, as
// followPath reads it, from the node the rows start from), what it is (the class of the member),
// whether the screen needs it, and the member of `Owner` it fills. The screen binds from the
// table and the layout checker reads it, so a widget's name is written in the layout file and
// here only.
//
// A row fills a member pointer, an array of member pointers (one path per element), or a group:
// a member struct (or an array of them) with a table of its own, bound from the node at the
// group's path, for parts of a layout that repeat (the seats, the rows of a panel). A row may also
// take in the whole table of a base class of the owner.
template <typename Owner>
class WidgetTable final : public LayoutWidgets {
  public:
    class Row {
      public:
        // One widget into a member.
        template <typename T, typename C>
        Row(std::string path, T* C::*member, Need need = Need::REQUIRED)
            : paths_{std::move(path)}, need_(need), kind_(kindName<T>()), isKind_(&isA<T>) {
            static_assert(std::is_base_of_v<C, Owner>);
            fill_ = [member](Owner& owner, std::size_t, Node* node) {
                owner.*member = dynamic_cast<T*>(node);
            };
        }
        // One widget into each element of an array member, in the order of the paths.
        template <typename T, typename C, std::size_t N>
        Row(const std::string_view (&paths)[N], std::array<T*, N> C::*member,
            Need need = Need::REQUIRED)
            : paths_(std::begin(paths), std::end(paths)),
              need_(need),
              kind_(kindName<T>()),
              isKind_(&isA<T>) {
            static_assert(std::is_base_of_v<C, Owner>);
            fill_ = [member](Owner& owner, std::size_t index, Node* node) {
                (owner.*member)[index] = dynamic_cast<T*>(node);
            };
        }
        // The same with the paths made at run time (from a table of the screen's own data); paths
        // beyond the array's size are ignored and elements beyond the paths stay null.
        template <typename T, typename C, std::size_t N>
        Row(PathList paths, std::array<T*, N> C::*member, Need need = Need::REQUIRED)
            : paths_(std::move(paths.paths)), need_(need), kind_(kindName<T>()), isKind_(&isA<T>) {
            static_assert(std::is_base_of_v<C, Owner>);
            paths_.resize(std::min(paths_.size(), N));
            fill_ = [member](Owner& owner, std::size_t index, Node* node) {
                (owner.*member)[index] = dynamic_cast<T*>(node);
            };
        }
        // A group: the rows of `table` bound into a member struct from the node at the path.
        template <typename Sub, typename C>
        Row(std::string path, Sub C::*member, const WidgetTable<Sub>& table,
            Need need = Need::REQUIRED)
            : paths_{std::move(path)},
              need_(need),
              kind_(kindName<Node>()),
              isKind_(&isA<Node>),
              sub_(&table) {
            static_assert(std::is_base_of_v<C, Owner>);
            fill_ = [member, &table](Owner& owner, std::size_t, Node* node) {
                table.bind(owner.*member, node);
            };
        }
        // Groups into each element of an array member, in the order of the paths.
        template <typename Sub, typename C, std::size_t N>
        Row(const std::string_view (&paths)[N], std::array<Sub, N> C::*member,
            const WidgetTable<Sub>& table, Need need = Need::REQUIRED)
            : paths_(std::begin(paths), std::end(paths)),
              need_(need),
              kind_(kindName<Node>()),
              isKind_(&isA<Node>),
              sub_(&table) {
            static_assert(std::is_base_of_v<C, Owner>);
            fill_ = [member, &table](Owner& owner, std::size_t index, Node* node) {
                table.bind((owner.*member)[index], node);
            };
        }

        // The rows of a base class's table, from the same node (the widgets a base class binds
        // for every screen built on it).
        template <typename Base>
        Row(const WidgetTable<Base>& table)
            : paths_{""},
              need_(Need::REQUIRED),
              kind_(kindName<Node>()),
              isKind_(&isA<Node>),
              sub_(&table) {
            static_assert(std::is_base_of_v<Base, Owner>);
            fill_ = [&table](Owner& owner, std::size_t, Node* node) {
                table.bind(static_cast<Base&>(owner), node);
            };
        }

      private:
        friend class WidgetTable;
        template <typename T>
        static bool isA(const Node* node) {
            return dynamic_cast<const T*>(node) != nullptr;
        }

        std::vector<std::string> paths_;
        Need need_;
        std::string_view kind_;
        bool (*isKind_)(const Node*);
        const LayoutWidgets* sub_ = nullptr;
        std::function<void(Owner&, std::size_t, Node*)> fill_;
    };

    WidgetTable(std::vector<LayoutPlace> places, std::vector<Row> rows)
        : LayoutWidgets(std::move(places)), rows_(std::move(rows)) {}
    // A table used only as the group of another table.
    explicit WidgetTable(std::vector<Row> rows) : WidgetTable({}, std::move(rows)) {}

    // Fills every member the rows name from the tree below `from`; a widget that is missing, or
    // of another class, leaves its member null (every member, for a null `from`).
    void bind(Owner& owner, Node* from) const {
        for (const Row& row : rows_) {
            for (std::size_t i = 0; i < row.paths_.size(); ++i) {
                row.fill_(owner, i, from ? followPath(from, row.paths_[i]) : nullptr);
            }
        }
    }

    std::vector<ExpectedWidget> expectedWidgets() const override {
        std::vector<ExpectedWidget> list;
        for (const Row& row : rows_) {
            for (const std::string& path : row.paths_) {
                list.push_back({path, row.kind_, row.need_, row.isKind_});
                if (row.sub_) {
                    for (ExpectedWidget widget : row.sub_->expectedWidgets()) {
                        widget.path.insert(0, path);
                        if (row.need_ == Need::OPTIONAL) {
                            widget.need = Need::OPTIONAL;
                        }
                        list.push_back(std::move(widget));
                    }
                }
            }
        }
        return list;
    }

  private:
    std::vector<Row> rows_;
};

}  // namespace ui
}  // namespace eng
