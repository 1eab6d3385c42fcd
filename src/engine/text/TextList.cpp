/*
 * Fills a list with its own copy of the texts: one character buffer and a vector of views into it,
 * with texts_ spanning those views. The copying constructors and copy assignment go through
 * copyFrom.
 */
#include "engine/text/TextList.h"

#include <algorithm>

namespace lk {

template <class Text>
void TextList::copyFrom(std::span<const Text> texts) {
    if (texts.empty()) {
        own_.reset();
        texts_ = {};
        return;
    }
    auto copy = std::make_unique<Copy>();
    std::size_t characters = 0;
    for (const Text& text : texts) {
        characters += text.size();
    }
    // Reserved whole before the views are taken, so that no append moves the characters.
    copy->characters.reserve(characters);
    copy->views.reserve(texts.size());
    for (const Text& text : texts) {
        const std::size_t at = copy->characters.size();
        copy->characters.append(text);
        copy->views.emplace_back(copy->characters.data() + at, text.size());
    }
    // The old copy is released only here, after the new one is complete, so the source may refer
    // into this list's own texts.
    own_ = std::move(copy);
    texts_ = own_->views;
}

TextList::TextList(std::initializer_list<std::string_view> texts) {
    copyFrom(std::span<const std::string_view>(texts.begin(), texts.size()));
}

TextList::TextList(std::span<const std::string_view> texts) {
    copyFrom(texts);
}

TextList::TextList(std::span<const std::string> texts) {
    copyFrom(texts);
}

TextList& TextList::operator=(const TextList& other) {
    if (this != &other) {
        copyFrom(other.texts_);
    }
    return *this;
}

bool operator==(const TextList& a, const TextList& b) {
    // Compares texts in order; owning and referring lists can be equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace lk
