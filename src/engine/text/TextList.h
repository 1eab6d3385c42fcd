#pragma once
// A read-only list of texts that either refers to texts kept elsewhere or holds its own copy.
//
// Binary tables read millions of short texts: a list that refers to the table's memory costs no
// allocation of its own and nothing to free, where a std::vector<std::string> costs a heap block
// per list and a walk over every string when it goes. A list made in code (from strings, or by
// copying another list) holds its own copy, so a copy stays valid after the memory the original
// referred to is gone; moving a list keeps what it is.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lk {

class TextList {
public:
    using value_type = std::string_view;
    using const_iterator = std::span<const std::string_view>::iterator;
    using iterator = const_iterator;

    TextList() = default;
    TextList(std::initializer_list<std::string_view> texts);
    explicit TextList(std::span<const std::string_view> texts);
    explicit TextList(std::span<const std::string> texts);

    // A list of the texts in `texts`, not copied: the views and the characters they show must
    // outlive the list and every list moved from it.
    static TextList referTo(std::span<const std::string_view> texts) {
        TextList list;
        list.texts_ = texts;
        return list;
    }

    TextList(const TextList& other) : TextList(other.texts_) {}
    TextList& operator=(const TextList& other);
    TextList(TextList&& other) noexcept
        : texts_(std::exchange(other.texts_, {})), own_(std::move(other.own_)) {}
    TextList& operator=(TextList&& other) noexcept {
        texts_ = std::exchange(other.texts_, {});
        own_ = std::move(other.own_);
        return *this;
    }
    ~TextList() = default;

    std::size_t size() const { return texts_.size(); }
    bool empty() const { return texts_.empty(); }
    std::string_view operator[](std::size_t i) const { return texts_[i]; }
    const_iterator begin() const { return texts_.begin(); }
    const_iterator end() const { return texts_.end(); }
    std::span<const std::string_view> texts() const { return texts_; }
    // True when the list holds its own copy rather than referring to texts kept elsewhere.
    bool ownsTexts() const { return own_ != nullptr; }

    std::vector<std::string> toStrings() const { return {texts_.begin(), texts_.end()}; }

    friend bool operator==(const TextList& a, const TextList& b);

private:
    // The characters of all texts back to back, and a view of each.
    struct Copy {
        std::string characters;
        std::vector<std::string_view> views;
    };
    template <class Text>
    void copyFrom(std::span<const Text> texts);

    std::span<const std::string_view> texts_;
    std::unique_ptr<Copy> own_;
};

} // namespace lk
