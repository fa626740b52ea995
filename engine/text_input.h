#pragma once

#include <string>

#include "engine/base/geometry.h"

namespace eng {

// What takes typed text while it holds the keyboard focus: a text field being edited. At most
// one delegate holds the focus at a time. A delegate that goes away gives the focus up.
class TextInputDelegate {
  public:
    TextInputDelegate() = default;
    TextInputDelegate(const TextInputDelegate&) = delete;
    TextInputDelegate& operator=(const TextInputDelegate&) = delete;
    virtual ~TextInputDelegate();

    // Typed text (whole characters, UTF-8, no control characters) and the erasing key.
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    // Whether a touch at this world point lands on the delegate; a touch that begins anywhere
    // else takes the focus away.
    virtual bool takesTouchAt(const Vec2& worldPoint) const = 0;
    // The focus came or went.
    virtual void didAttachWithIME() {}
    virtual void didDetachWithIME() {}
};

// The keyboard focus for typed text. The platform's text input (the desktop window's, the
// phone's keyboard) feeds it: text, the erasing key and the end of editing (Enter) go to the
// delegate holding the focus, and nowhere while none does. The platform shows its text input
// while `getFocused` is not null.
class TextInput {
  public:
    // Gives the focus to `delegate` (the one holding it before loses it first).
    static void attach(TextInputDelegate* delegate);
    // Takes the focus from `delegate`, when it holds it.
    static void detach(TextInputDelegate* delegate);
    static TextInputDelegate* getFocused();

    // Typed text: malformed UTF-8 becomes U+FFFD; control characters (line breaks, tabs,
    // escapes) are dropped; nothing reaches the delegate when nothing is left.
    static void insertText(const std::string& text);
    static void deleteBackward();
    // The end of editing (Enter): the focus goes.
    static void submit();
    // A touch begins at this world point (the input dispatcher calls it before the touch is
    // delivered): off the focused delegate, the focus goes.
    static void touchBegan(const Vec2& worldPoint);
};

}  // namespace eng
