/*
 * Routes typed text, deletions and touches to the one delegate that has focus, held in s_focused.
 * Focus is changed before a delegate is told, so its call-back already sees the new state.
 */
#include "engine/text_input.h"

#include "engine/base/utf8.h"

namespace eng {

namespace {

TextInputDelegate* s_focused = nullptr;

// 0x7F to 0x9F count as control characters too; 0xA0 is the first printable one after them.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The printable characters of the text, malformed sequences as U+FFFD.
std::string printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // The loop has no step of its own because decodeUtf8 moves `i` forward.
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = decodeUtf8(text, i);
        if (!isControl(c)) {
            appendUtf8(out, c);
        }
    }
    return out;
}

}  // namespace

TextInputDelegate::~TextInputDelegate() {
    if (s_focused == this) {
        s_focused = nullptr;  // no call-back: the delegate is mostly gone already
    }
}

void TextInput::attach(TextInputDelegate* delegate) {
    if (delegate == s_focused) {
        return;
    }
    if (TextInputDelegate* previous = s_focused) {
        // Cleared before the call-back, so a detach from inside it finds no focus and does not
        // notify twice.
        s_focused = nullptr;
        previous->didDetachWithIME();
    }
    s_focused = delegate;
    if (delegate) {
        delegate->didAttachWithIME();
    }
}

void TextInput::detach(TextInputDelegate* delegate) {
    if (delegate == nullptr || delegate != s_focused) {
        return;
    }
    s_focused = nullptr;
    delegate->didDetachWithIME();
}

TextInputDelegate* TextInput::getFocused() {
    return s_focused;
}

void TextInput::insertText(const std::string& text) {
    if (s_focused == nullptr) {
        return;
    }
    const std::string typed = printable(text);
    // Text made up only of control characters, such as a lone line break, does not reach the
    // delegate.
    if (!typed.empty()) {
        s_focused->insertText(typed);
    }
}

void TextInput::deleteBackward() {
    if (s_focused) {
        s_focused->deleteBackward();
    }
}

void TextInput::submit() {
    detach(s_focused);
}

void TextInput::touchBegan(const Vec2& worldPoint) {
    if (s_focused && !s_focused->takesTouchAt(worldPoint)) {
        detach(s_focused);
    }
}

}  // namespace eng
