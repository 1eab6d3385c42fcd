#pragma once
// Tweens of a text: the end text is written over the start text from left to right, one
// character at a time (characters are Unicode code points, not bytes).
//
// At share s of the way, the first round(s * n) characters of the end text (n characters long)
// are shown. After them comes, with ScrambleMode::None, the rest of the start text from the same
// place on (so "hello" → "world" passes "wollo"); with a scramble mode, random characters of
// the mode's set up to the end text's length, drawn anew at every update. At the end the text
// is exactly the end text. A relative tween appends the end text to the start text.

#include "engine/tween/Tween.h"

#include <functional>
#include <string>

namespace lk {

class TextLabel;

enum class ScrambleMode {
    None,      // no scrambling: the start text is overwritten
    All,       // A-Z, a-z and 0-9
    Uppercase, // A-Z
    Lowercase, // a-z
    Numerals,  // 0-9
    Custom,    // the characters given to the tween
};

TweenPtr tweenText(std::function<std::string()> get, std::function<void(std::string)> set,
                   std::string end, float duration, ScrambleMode scramble = ScrambleMode::None,
                   std::string scrambleChars = {});
// The text of a label, linked to it.
TweenPtr tweenText(TextLabel& label, std::string end, float duration,
                   ScrambleMode scramble = ScrambleMode::None, std::string scrambleChars = {});

} // namespace lk
