/*
 * Writes one text over another by code points, through a getter and a setter, so it works for a
 * label or for whatever text the caller keeps. When the tween begins it reads the current text and
 * settles the start and end texts as code points. Each render then builds the whole text anew from
 * those two and the share, and encodes it back to UTF-8 for the setter. The label version wraps
 * the label in a pair of such functions and links the tween to it.
 */
#include "engine/tween/StringTween.h"

#include "engine/text/Utf8.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace lk {

namespace {

std::u32string codePoints(const std::string& text) {
    auto decoded = text::decodeUtf8(text);
    if (decoded) {
        return *decoded;
    }
    // Not UTF-8: take the bytes as they are.
    return {text.begin(), text.end()};
}

// An empty set is what tells render to overwrite instead of scramble. None leaves it empty, and
// Custom without characters therefore acts like None.
std::u32string scrambleSet(ScrambleMode mode, const std::string& custom) {
    std::u32string set;
    auto range = [&set](char32_t from, char32_t to) {
        for (char32_t c = from; c <= to; ++c) {
            set.push_back(c);
        }
    };
    switch (mode) {
    case ScrambleMode::None:
        break;
    case ScrambleMode::All:
        range(U'A', U'Z');
        range(U'a', U'z');
        range(U'0', U'9');
        break;
    case ScrambleMode::Uppercase:
        range(U'A', U'Z');
        break;
    case ScrambleMode::Lowercase:
        range(U'a', U'z');
        break;
    case ScrambleMode::Numerals:
        range(U'0', U'9');
        break;
    case ScrambleMode::Custom:
        set = codePoints(custom);
        break;
    }
    return set;
}

class StringTween final : public Tween {
public:
    StringTween(std::function<std::string()> get, std::function<void(std::string)> set,
                std::string end, float duration, ScrambleMode scramble, std::string chars)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), requested_(std::move(end)),
          scramble_(scrambleSet(scramble, chars)) {}

protected:
    void begin() override {
        std::string current = get_ ? get_() : std::string();
        // With "ab" as the current text and "cd" requested, a relative tween runs from "ab" to
        // "abcd", and with from() it runs from "abcd" to "ab".
        std::string other = relative() ? current + requested_ : requested_;
        start_ = codePoints(from() ? other : current);
        end_ = codePoints(from() ? current : other);
    }
    void render(float share, int) override {
        if (!set_) {
            return;
        }
        if (share >= 1) {
            set_(text::encodeUtf8(end_));
            return;
        }
        float s = std::max(0.0f, share);
        // Halves round up: 5 characters at share 0.5 give 2.5, so 3 are shown, and "hello" to
        // "world" reads "worlo".
        auto shown = static_cast<std::size_t>(std::lround(s * static_cast<float>(end_.size())));
        shown = std::min(shown, end_.size());
        std::u32string text = end_.substr(0, shown);
        if (scramble_.empty()) {
            // substr throws when its position is past the end, which happens once more characters
            // are shown than the start text had. A longer start text keeps its tail until share 1.
            if (start_.size() > shown) {
                text += start_.substr(shown);
            }
        } else {
            Tweens& random = Tweens::get();
            for (std::size_t i = shown; i < end_.size(); ++i) {
                auto pick = static_cast<std::size_t>(random.random() *
                                                     static_cast<float>(scramble_.size()));
                // The limit keeps the index inside the set even if the product comes out as its
                // full size.
                text.push_back(scramble_[std::min(pick, scramble_.size() - 1)]);
            }
        }
        set_(text::encodeUtf8(text));
    }
    // Counted in code points of the longer text; the lengths are known only after begin.
    float travelDistance() const override {
        return static_cast<float>(std::max(start_.size(), end_.size()));
    }

private:
    std::function<std::string()> get_;
    std::function<void(std::string)> set_;
    std::string requested_;
    std::u32string scramble_;
    std::u32string start_;
    std::u32string end_;
};

} // namespace

TweenPtr tweenText(std::function<std::string()> get, std::function<void(std::string)> set,
                   std::string end, float duration, ScrambleMode scramble,
                   std::string scrambleChars) {
    return Tweens::get().add(std::make_shared<StringTween>(std::move(get), std::move(set),
                                                           std::move(end), duration, scramble,
                                                           std::move(scrambleChars)));
}

TweenPtr tweenText(TextLabel& label, std::string end, float duration, ScrambleMode scramble,
                   std::string scrambleChars) {
    // The functions hold a handle, not a reference: once the label is gone, reading gives an empty
    // text and writing does nothing.
    Handle<TextLabel> handle(&label);
    TweenPtr tween = tweenText([handle] { return handle ? handle->text() : std::string(); },
                               [handle](std::string text) {
                                   if (TextLabel* l = handle.get()) {
                                       l->setText(std::move(text));
                                   }
                               },
                               std::move(end), duration, scramble, std::move(scrambleChars));
    tween->setTarget(&label);
    return tween;
}

} // namespace lk
