// The JSON reader: a streaming parser that stores each value straight into the field it belongs
// to, guided by the field descriptions; members without a field are checked and skipped.

#include "core/JsonText.h"
#include "core/ValuePath.h"
#include "core/VectorParts.h"
#include "engine/reflect/VisitValue.h"
#include "engine/text/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fmt/format.h>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

namespace lumenkite::json {

namespace {

using lk::FieldDesc;
using lk::TypeDesc;
using lk::ValueKind;

// Typed values nest no deeper than this (a record type that contains lists of itself could
// otherwise be driven arbitrarily deep by the text); skipped values have no limit.
constexpr int kMaxDepth = 256;

// Folds only the letters A to Z, without a locale, so bytes of non-ASCII names must match exactly.
bool asciiEqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A number already checked against the JSON grammar but not yet converted. The text is a view into
// the document or into the string a quoted number was copied to, so that storage must outlive the
// token.
struct NumberToken {
    std::string_view text;
    bool integral = true; // no fraction and no exponent
};

// Extends the live path for the duration of one member or item (only when notes are kept).
class LivePathPart {
public:
    // The dot is left out at the start of the path: "mRoad" comes first, and "x" below it then
    // gives "mRoad.x". A null path turns the whole object into a no-op.
    LivePathPart(std::string* path, std::string_view member) : path_(path) {
        if (path_ != nullptr) {
            size_ = path_->size();
            if (!path_->empty()) {
                path_->push_back('.');
            }
            path_->append(member);
        }
    }
    LivePathPart(std::string* path, std::size_t index) : path_(path) {
        if (path_ != nullptr) {
            size_ = path_->size();
            path_->append("[").append(std::to_string(index)).append("]");
        }
    }
    // Cuts the path back to its length before this part. That works because parts live in nested
    // scopes and so end in the reverse order of their creation.
    ~LivePathPart() {
        if (path_ != nullptr) {
            path_->resize(size_);
        }
    }
    // A copy would cut the path a second time, when it may already have grown again.
    LivePathPart(const LivePathPart&) = delete;
    LivePathPart& operator=(const LivePathPart&) = delete;

private:
    std::string* path_;
    std::size_t size_ = 0;
};

// Walks the text once with p_ and writes values into the destination as it meets them. A method
// that fails sets message_ and returns false, and its callers return false at once. On the way out
// they prepend their member or index to path_, so the path is built from the innermost part
// outwards. Values stored before a failure stay stored.
class Reader {
public:
    // Neither the text nor the notes are copied, so both must outlive the reader.
    Reader(std::string_view text, ReadNotes* notes)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), notes_(notes) {}

    lk::Result<bool> document(const TypeDesc& type, void* dst);

private:
    // --- failures -------------------------------------------------------------------------
    bool fail(std::string message);
    bool failHere(std::string_view expected);
    // Returns false so that a caller can add its part of the path and pass the failure on in one
    // statement.
    bool within(std::string_view member) {
        path_.prependMember(member);
        return false;
    }
    bool withinItem(std::size_t index) {
        path_.prependIndex(index);
        return false;
    }
    std::string describeNext() const;

    // --- lexing ---------------------------------------------------------------------------
    void skipWhitespace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) {
            ++p_;
        }
    }
    // Whitespace is skipped even when the character does not match, so after false p_ stands at
    // the next significant character or at the end.
    bool consume(char c) {
        skipWhitespace();
        if (p_ != end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }
    // Skips no whitespace and does not look at what follows the word: in "trueX" it takes "true"
    // and leaves the X for the caller's next check to refuse.
    bool literal(std::string_view word);
    // Steps over the null when it finds one, so a caller must act on a true result at once and
    // cannot ask twice.
    bool atNull() {
        skipWhitespace();
        if (static_cast<std::size_t>(end_ - p_) >= 4 && std::memcmp(p_, "null", 4) == 0) {
            p_ += 4;
            return true;
        }
        return false;
    }
    bool number(NumberToken& token);
    // Reads a string token; `out` receives its value. Keys without escapes come back as a view
    // into the text, everything else through `buffer`.
    bool stringToken(std::string_view& out, std::string& buffer);
    bool stringInto(std::string& out);
    // The text of a number token, for a string field ("ID":1 reads as "1").
    bool numberAsString(std::string& out);
    // Only looks at the first character, which is enough to choose a reader; whether the number is
    // well formed is for number() to check.
    bool atNumber() {
        skipWhitespace();
        return p_ != end_ && (*p_ == '-' || (*p_ >= '0' && *p_ <= '9'));
    }
    bool atString() {
        skipWhitespace();
        return p_ != end_ && *p_ == '"';
    }
    // A number for a numeric field: a JSON number, or a string that holds exactly one
    // ("Level":"5"). `held` keeps the string's text alive while the token views it.
    bool numericToken(NumberToken& token, std::string& held);

    // --- values ---------------------------------------------------------------------------
    bool value(const TypeDesc& type, void* dst, int depth);
    struct Visit; // the calls of lk::visitValue
    bool boolean(void* dst);
    template <class I>
    bool integer(void* dst);
    template <class I>
    bool storeInteger(const NumberToken& token, void* dst);
    template <class F>
    bool floating(void* dst);
    bool list(const TypeDesc& type, void* dst, int depth);
    bool record(const lk::RecordDesc& record, void* dst, int depth);
    bool vector(ValueKind kind, void* dst);
    bool skipValue();
    // Adds the member to the live path just long enough to record it, so the note holds the full
    // path, such as "mRoad[0].x".
    void noteDropped(std::string_view member) {
        if (notes_ != nullptr) {
            const LivePathPart part(&livePath_, member);
            notes_->droppedMembers.push_back(livePath_);
        }
    }
    bool nullNotAllowed(const TypeDesc& type);

    // Stays at the start of the text, since fail counts lines from here.
    const char* begin_;
    const char* p_;
    const char* end_;
    std::string message_;
    // Filled only while a failure travels outwards, unlike livePath_, which is maintained on the
    // way down.
    ValuePath path_;
    // Shared scratch space for keys and for string values. A key that held escapes is a view into
    // it, so such a view is dead as soon as the next string is read.
    std::string keyBuffer_;
    // Only when the caller asked for notes: the path of the value being read ("mRoad[0][2]"),
    // kept up to date on the way down so that dropped members can be named.
    ReadNotes* notes_;
    std::string livePath_;
};

// --- failures -----------------------------------------------------------------------------

bool Reader::fail(std::string message) {
    std::size_t line = 1;
    const char* lineStart = begin_;
    for (const char* q = begin_; q != p_; ++q) {
        if (*q == '\n') {
            ++line;
            lineStart = q + 1;
        }
    }
    const std::size_t column = static_cast<std::size_t>(p_ - lineStart) + 1;
    message_ = fmt::format("{} at line {}, column {}", message, line, column);
    return false;
}

std::string Reader::describeNext() const {
    if (p_ == end_) {
        return "the end of the text";
    }
    const auto c = static_cast<unsigned char>(*p_);
    // Control and non-ASCII bytes are shown in hexadecimal, since a lone byte of a UTF-8 sequence
    // would make the message itself invalid text.
    if (c < 0x20 || c >= 0x7F) {
        return fmt::format("byte 0x{:02X}", c);
    }
    return fmt::format("'{}'", *p_);
}

bool Reader::failHere(std::string_view expected) {
    // Skipped first so that the reported position and character are those of the unexpected token,
    // not of the blanks before it.
    skipWhitespace();
    return fail(fmt::format("expected {}, found {}", expected, describeNext()));
}

// --- lexing -------------------------------------------------------------------------------

bool Reader::literal(std::string_view word) {
    // The length is compared first, so memcmp never reads past the end of the text.
    if (static_cast<std::size_t>(end_ - p_) >= word.size() &&
        std::memcmp(p_, word.data(), word.size()) == 0) {
        p_ += word.size();
        return true;
    }
    return false;
}

// Checks the number's form and marks its extent without converting it, so integer fields can later
// be read without a detour through floating point.
bool Reader::number(NumberToken& token) {
    skipWhitespace();
    const char* start = p_;
    auto digits = [this] {
        const char* from = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
            ++p_;
        }
        return p_ != from;
    };
    if (p_ != end_ && *p_ == '-') {
        ++p_;
    }
    // A leading zero stands alone: "012" gives the token "0" and leaves "12", which every caller
    // refuses as unexpected text.
    if (p_ != end_ && *p_ == '0') {
        ++p_;
    } else if (!digits()) {
        // Nothing was taken, not even a minus sign, so this is some other token rather than a
        // broken number.
        if (p_ == start) {
            return failHere("a number");
        }
        return fail("a number needs digits after '-'");
    }
    token.integral = true;
    if (p_ != end_ && *p_ == '.') {
        ++p_;
        // Set for "5.0" as well: the mark is about how the number is written, not about its value.
        token.integral = false;
        if (!digits()) {
            return fail("a number needs digits after its decimal point");
        }
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
        ++p_;
        token.integral = false;
        if (p_ != end_ && (*p_ == '+' || *p_ == '-')) {
            ++p_;
        }
        if (!digits()) {
            return fail("a number needs digits in its exponent");
        }
    }
    token.text = std::string_view(start, static_cast<std::size_t>(p_ - start));
    return true;
}

// Leaves p_ after the closing quote on success. The result views either the text or the buffer, so
// it holds only while both stay unchanged.
bool Reader::stringToken(std::string_view& out, std::string& buffer) {
    if (!consume('"')) {
        return failHere("a string");
    }
    const char* start = p_;
    bool nonAscii = false;
    // Fast path: a string without escapes is a view of the text.
    while (p_ != end_) {
        const auto c = static_cast<unsigned char>(*p_);
        // JSON allows no raw control characters in a string; stopping at one lets the check after
        // the loops report it.
        if (c == '"' || c == '\\' || c < 0x20) {
            break;
        }
        // Remembered so that UTF-8 validation is skipped for strings that are pure ASCII.
        nonAscii |= c >= 0x80;
        ++p_;
    }
    const char* rawStart = start;
    bool escaped = p_ != end_ && *p_ == '\\';
    const bool usesBuffer = escaped;
    if (escaped) {
        // The first escape ends the fast path: what was scanned so far is copied, and from here on
        // the value is assembled in the buffer.
        buffer.assign(start, static_cast<std::size_t>(p_ - start));
    }
    // Each round decodes one escape and then copies the plain run after it. The loop ends at the
    // closing quote, a raw control character or the end of the text.
    while (escaped) {
        // p_ is at a backslash.
        ++p_;
        if (p_ == end_) {
            return fail("the text ends inside a string");
        }
        const char e = *p_++;
        switch (e) {
        case '"':
            buffer.push_back('"');
            break;
        case '\\':
            buffer.push_back('\\');
            break;
        case '/':
            buffer.push_back('/');
            break;
        case 'b':
            buffer.push_back('\b');
            break;
        case 'f':
            buffer.push_back('\f');
            break;
        case 'n':
            buffer.push_back('\n');
            break;
        case 'r':
            buffer.push_back('\r');
            break;
        case 't':
            buffer.push_back('\t');
            break;
        case 'u': {
            // Moves p_ only when all four digits are valid, so a failure leaves the position for
            // the caller to set.
            auto hex4 = [this](char32_t& unit) {
                if (end_ - p_ < 4) {
                    return false;
                }
                unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int d = hexDigit(p_[i]);
                    if (d < 0) {
                        return false;
                    }
                    unit = unit * 16 + static_cast<char32_t>(d);
                }
                p_ += 4;
                return true;
            };
            char32_t unit = 0;
            // p_ is just past the 'u'; two back is the backslash, which every failure of this
            // escape reports as its position.
            p_ -= 2;
            const char* escapeStart = p_;
            p_ += 2;
            if (!hex4(unit)) {
                p_ = escapeStart;
                return fail("\\u needs four hexadecimal digits");
            }
            // A low surrogate is valid only as the second half of a pair, and the branch below
            // consumes it there.
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                p_ = escapeStart;
                return fail("a \\u escape holds a lone low surrogate");
            }
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                char32_t low = 0;
                if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u' || (p_ += 2, !hex4(low)) ||
                    low < 0xDC00 || low > 0xDFFF) {
                    p_ = escapeStart;
                    return fail("a \\u escape holds a high surrogate without its low surrogate");
                }
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
            lk::text::appendUtf8(buffer, unit);
            break;
        }
        default:
            // Back to the backslash, so the position names the start of the escape.
            p_ -= 2;
            return fail(fmt::format("unknown escape '\\{}' in a string", e));
        }
        const char* run = p_;
        while (p_ != end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"' || c == '\\' || c < 0x20) {
                break;
            }
            nonAscii |= c >= 0x80;
            ++p_;
        }
        buffer.append(run, static_cast<std::size_t>(p_ - run));
        escaped = p_ != end_ && *p_ == '\\';
    }
    if (p_ == end_) {
        return fail("the text ends inside a string");
    }
    if (*p_ != '"') {
        return fail(fmt::format("a string holds the control character 0x{:02X} unescaped",
                                static_cast<unsigned char>(*p_)));
    }
    // The string as written, escapes included, between its quotes.
    const std::string_view raw(rawStart, static_cast<std::size_t>(p_ - rawStart));
    if (nonAscii) {
        // Escapes are ASCII, so checking the raw text checks every byte that was copied.
        if (auto bad = lk::text::validateUtf8(raw)) {
            // The offset counts from the start of the raw text, so it converts directly into a
            // position in the document; an offset into the unescaped buffer would not.
            p_ = rawStart + bad->offset;
            return fail("a string is not valid UTF-8 (" + std::string(bad->reason()) + ")");
        }
    }
    ++p_;
    out = usesBuffer ? std::string_view(buffer) : raw;
    return true;
}

// Reuses keyBuffer_, which ends the life of a key view into it. The target is assigned only once
// the whole string has been accepted.
bool Reader::stringInto(std::string& out) {
    std::string_view view;
    keyBuffer_.clear();
    if (!stringToken(view, keyBuffer_)) {
        return false;
    }
    out.assign(view);
    return true;
}

bool Reader::numberAsString(std::string& out) {
    NumberToken token;
    if (!number(token)) {
        return false;
    }
    // Copied as written, without normalising: 1.50 becomes "1.50" and 1e2 stays "1e2".
    out.assign(token.text);
    return true;
}

bool Reader::numericToken(NumberToken& token, std::string& held) {
    if (!atString()) {
        return number(token);
    }
    const char* start = p_;
    std::string_view view;
    keyBuffer_.clear();
    if (!stringToken(view, keyBuffer_)) {
        return false;
    }
    // Copied because the view may lie in keyBuffer_; the token found below points into this copy.
    held.assign(view);
    // The whole string must be one JSON number, without surrounding spaces.
    Reader inner(held, nullptr);
    // number() skips leading whitespace, so a leading space has to be tested apart. The end test
    // refuses "5 " and "5x". The inner reader's own message is dropped for the one below, which
    // quotes the string.
    const bool isNumber =
        !held.empty() && held.front() != ' ' && inner.number(token) && inner.p_ == inner.end_;
    if (!isNumber) {
        // Back to the opening quote, since stringToken has already moved past the closing one.
        p_ = start;
        return fail(fmt::format("the string \"{}\" holds no number", held));
    }
    return true;
}

// --- values -------------------------------------------------------------------------------

bool Reader::nullNotAllowed(const TypeDesc& type) {
    // Correct only straight after atNull returned true, which moved p_ over exactly these four
    // letters.
    p_ -= 4; // point at the null
    return fail(fmt::format("null is not a value for a field of type {}", type.name));
}

bool Reader::boolean(void* dst) {
    // Needed here because literal() compares at p_ as it stands.
    skipWhitespace();
    if (literal("true")) {
        *static_cast<bool*>(dst) = true;
        return true;
    }
    if (literal("false")) {
        *static_cast<bool*>(dst) = false;
        return true;
    }
    return failHere("true or false");
}

template <class I>
bool Reader::storeInteger(const NumberToken& token, void* dst) {
    I v{};
    // Plain digits are converted directly in the field's own type, so 64-bit values beyond 2^53
    // keep every digit.
    if (token.integral) {
        auto [ptr, ec] =
            std::from_chars(token.text.data(), token.text.data() + token.text.size(), v);
        if (ec == std::errc() && ptr == token.text.data() + token.text.size()) {
            *static_cast<I*>(dst) = v;
            return true;
        }
        // For an unsigned type from_chars refuses the minus sign itself, so "-5" arrives here and
        // gets a clearer message than a range error.
        if (token.text.front() == '-' && std::is_unsigned_v<I> && token.text != "-0") {
            return fail(
                fmt::format("{} is negative, the field holds no negative numbers", token.text));
        }
        // Reached for unsigned fields only; signed ones already read "-0" as 0 above.
        if (token.text == "-0") {
            *static_cast<I*>(dst) = 0;
            return true;
        }
        return fail(fmt::format("{} does not fit the field's integer range [{}, {}]", token.text,
                                std::numeric_limits<I>::min(), std::numeric_limits<I>::max()));
    }
    // A whole number written with a fraction or exponent ("100.0", "1e2") is accepted when it is
    // exactly representable; anything else is not an integer.
    double d = 0;
    auto [ptr, ec] = std::from_chars(token.text.data(), token.text.data() + token.text.size(), d);
    (void)ptr;
    constexpr double kExact = 9007199254740992.0; // 2^53
    // "1e2" gives 100 and passes, "1.5" fails the trunc test, and "1e16" is refused even for a
    // 64-bit field, because doubles beyond 2^53 no longer represent every integer.
    if (ec != std::errc() || d != std::trunc(d) || std::fabs(d) > kExact) {
        return fail(fmt::format("{} is not an integer", token.text));
    }
    // Keeps the cast below defined, since converting an out-of-range double is undefined
    // behaviour. The maximum of a 64-bit type rounds up as a double, which does no harm here
    // because the value is already limited to 2^53.
    if (d < static_cast<double>(std::numeric_limits<I>::min()) ||
        d > static_cast<double>(std::numeric_limits<I>::max())) {
        return fail(fmt::format("{} does not fit the field's integer range [{}, {}]", token.text,
                                std::numeric_limits<I>::min(), std::numeric_limits<I>::max()));
    }
    *static_cast<I*>(dst) = static_cast<I>(d);
    return true;
}

template <class I>
bool Reader::integer(void* dst) {
    // Blanks are skipped first so that start marks the number itself, or its opening quote.
    const char* start = (skipWhitespace(), p_);
    NumberToken token;
    std::string held;
    if (!numericToken(token, held)) {
        return false;
    }
    // The place to go on from after success; for a quoted number it lies past the closing quote.
    const char* after = p_;
    p_ = start; // failures point at the number
    if (!storeInteger<I>(token, dst)) {
        return false;
    }
    p_ = after;
    return true;
}

template <class F>
bool Reader::floating(void* dst) {
    const char* start = (skipWhitespace(), p_);
    NumberToken token;
    std::string held;
    if (!numericToken(token, held)) {
        return false;
    }
    const char* first = token.text.data();
    const char* last = first + token.text.size();
    F v{};
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports both overflow and underflow; only overflow is a value that does not
        // fit. Underflow reads as the nearest value, zero or a tiny number, as the sign says.
        long double wide = 0;
        std::from_chars(first, last, wide);
        // In a float field 1e39 exceeds the maximum of about 3.4e38 and fails, while 1e-50 passes
        // and is stored as 0.
        if (std::fabs(wide) > static_cast<long double>(std::numeric_limits<F>::max())) {
            p_ = start;
            return fail(fmt::format("{} is beyond the range of a {}", token.text,
                                    sizeof(F) == 4 ? "float" : "double"));
        }
        v = static_cast<F>(wide);
    } else if (ec != std::errc() || ptr != last) {
        p_ = start;
        return fail(fmt::format("{} cannot be read as a number", token.text));
    }
    *static_cast<F*>(dst) = v;
    return true;
}

bool Reader::list(const TypeDesc& type, void* dst, int depth) {
    if (atNull()) {
        // Null stands for an empty list, so whatever the field held before is dropped.
        type.list.resize(dst, 0);
        return true;
    }
    if (!consume('[')) {
        return failHere("an array");
    }
    const TypeDesc& element = type.element();
    // Emptied before reading, so the array replaces the field's earlier items instead of being
    // added to them.
    type.list.resize(dst, 0);
    if (consume(']')) {
        return true;
    }
    for (std::size_t i = 0;; ++i) {
        // Growing the list may move its items, so the address of an item is asked for anew after
        // each resize and not kept beyond the item's read.
        type.list.resize(dst, i + 1);
        const LivePathPart item(notes_ ? &livePath_ : nullptr, i);
        if (!value(element, type.list.at(dst, i), depth + 1)) {
            return withinItem(i);
        }
        if (consume(',')) {
            // The loop now requires another value, so a trailing comma as in "[1,]" is an error.
            continue;
        }
        if (consume(']')) {
            return true;
        }
        // The message is set before the index is added; the path then names the last item read,
        // the one the separator should follow.
        failHere("',' or ']' in an array");
        return withinItem(i);
    }
}

// Fields the text does not mention keep their present values. A member that appears twice is read
// twice into the same field.
bool Reader::record(const lk::RecordDesc& record, void* dst, int depth) {
    if (!consume('{')) {
        return failHere("an object");
    }
    if (consume('}')) {
        return true;
    }
    const std::vector<FieldDesc>& fields = record.fields;
    std::size_t expected = 0; // members usually come in declared order
    for (;;) {
        std::string_view key;
        keyBuffer_.clear();
        skipWhitespace();
        // Also refuses a trailing comma, since after ',' another name must follow and not '}'.
        if (p_ == end_ || *p_ != '"') {
            return failHere("a member name in quotes");
        }
        if (!stringToken(key, keyBuffer_)) {
            return false;
        }
        const FieldDesc* field = nullptr;
        // With members in declared order each lookup is a single comparison, and the searches
        // below are never needed.
        if (expected < fields.size() && fields[expected].name == key) {
            field = &fields[expected];
        } else {
            // All exact names are tried before any inexact one: with fields "id" and "ID", the key
            // "ID" finds the second, although the first would match it without regard to case.
            for (const FieldDesc& f : fields) {
                if (f.name == key) {
                    field = &f;
                    break;
                }
            }
            if (field == nullptr) {
                for (const FieldDesc& f : fields) {
                    if (asciiEqualIgnoringCase(f.name, key)) {
                        field = &f;
                        break;
                    }
                }
            }
        }
        if (!consume(':')) {
            failHere("':' after a member name");
            return within(field != nullptr ? std::string_view(field->name) : "(unknown member)");
        }
        if (field != nullptr) {
            // The guess follows the member just matched, so after a gap or a jump in the order the
            // fast comparison works again.
            expected = static_cast<std::size_t>(field - fields.data()) + 1;
            // Depth 0 is the document's own object; for a document that is an array the count
            // stays 0. The member counts before its value is read, so one whose value fails is
            // included.
            if (notes_ != nullptr && depth == 0) {
                ++notes_->matchedTopLevelMembers;
            }
            const LivePathPart member(notes_ ? &livePath_ : nullptr, field->name);
            // From here on the key may be overwritten, as reading the value can reuse its buffer;
            // the field's own name serves for the path.
            if (!value(field->type(), field->in(dst), depth + 1)) {
                return within(field->name);
            }
        } else {
            std::string name(key); // the key's buffer is reused while skipping
            noteDropped(name);
            // An unknown member still has to be valid JSON; an error inside it fails the whole
            // read.
            if (!skipValue()) {
                return within(name);
            }
        }
        if (consume(',')) {
            continue;
        }
        if (consume('}')) {
            return true;
        }
        return failHere("',' or '}' in an object");
    }
}

bool Reader::vector(ValueKind kind, void* dst) {
    const vectorparts::Parts parts = vectorparts::of(kind);
    float values[4];
    // Starts from the current parts, so one missing from the text keeps its value. Working on a
    // copy also leaves the destination untouched when a later part fails.
    std::memcpy(values, dst, parts.count * sizeof(float));
    if (!consume('{')) {
        return failHere("an object");
    }
    if (!consume('}')) {
        for (;;) {
            std::string_view key;
            keyBuffer_.clear();
            if (!stringToken(key, keyBuffer_)) {
                return false;
            }
            // The count itself, one past the last valid index, stands for a name that is none of
            // the parts.
            std::size_t index = parts.count;
            for (std::size_t i = 0; i < parts.count; ++i) {
                if (asciiEqualIgnoringCase(parts.names[i], key)) {
                    index = i;
                    break;
                }
            }
            // Copied because the key may view keyBuffer_, which a quoted number such as "x":"1.5"
            // reuses.
            std::string name(key);
            if (!consume(':')) {
                return failHere("':' after a member name");
            }
            bool ok = false;
            if (index < parts.count) {
                if (atNull()) {
                    fail("null is not a value for a float");
                    return within(name);
                }
                ok = floating<float>(&values[index]);
            } else {
                noteDropped(name);
                ok = skipValue();
            }
            if (!ok) {
                return within(name);
            }
            if (consume(',')) {
                continue;
            }
            if (consume('}')) {
                break;
            }
            return failHere("',' or '}' in an object");
        }
    }
    // Reached only after the closing brace, so the parts change together or not at all.
    std::memcpy(dst, values, parts.count * sizeof(float));
    return true;
}

// One call per C++ type of value. Null is none for strings and lists, an error elsewhere.
struct Reader::Visit {
    // The reader the calls act on; position, message and path are kept there, not in the visitor.
    Reader& r;
    int depth;

    // Being no template, this overload wins over the integral one below, which would otherwise
    // accept bool and read it as a number.
    bool scalar(const TypeDesc& type, bool& v) {
        return r.atNull() ? r.nullNotAllowed(type) : r.boolean(&v);
    }
    template <class I>
    requires std::is_integral_v<I>
    bool scalar(const TypeDesc& type, I& v) {
        return r.atNull() ? r.nullNotAllowed(type) : r.integer<I>(&v);
    }
    bool scalar(const TypeDesc& type, float& v) {
        return r.atNull() ? r.nullNotAllowed(type) : r.floating<float>(&v);
    }
    bool scalar(const TypeDesc& type, double& v) {
        return r.atNull() ? r.nullNotAllowed(type) : r.floating<double>(&v);
    }
    bool scalar(const TypeDesc&, std::string& s) {
        // A plain string has no none: null reads as the empty string.
        if (r.atNull()) {
            s.clear();
            return true;
        }
        return r.atNumber() ? r.numberAsString(s) : r.stringInto(s);
    }
    // Keeps null and the empty string apart: null leaves no value, "" leaves an empty string.
    bool scalar(const TypeDesc&, std::optional<std::string>& s) {
        if (r.atNull()) {
            s.reset();
            return true;
        }
        if (!s) {
            // The readers write through a reference, so a string has to exist first. If the read
            // then fails, it stays behind empty.
            s.emplace();
        }
        return r.atNumber() ? r.numberAsString(*s) : r.stringInto(*s);
    }
    bool vector(const TypeDesc& type, void* dst) {
        return r.atNull() ? r.nullNotAllowed(type) : r.vector(type.kind, dst);
    }
    bool list(const TypeDesc& type, void* dst) { return r.list(type, dst, depth); }
    bool textList(const TypeDesc&, lk::TextList& texts) {
        // Read as the list of strings it stands for, then copied in whole.
        std::vector<std::string> read;
        // Filled separately, so a failure leaves the caller's texts as they were.
        if (!r.list(lk::typeOf<std::vector<std::string>>(), &read, depth)) {
            return false;
        }
        texts = lk::TextList(read);
        return true;
    }
    bool record(const TypeDesc& type, void* dst) {
        return r.atNull() ? r.nullNotAllowed(type) : r.record(type.record(), dst, depth);
    }
    // Refused whatever the text holds, null included.
    bool reference(const TypeDesc& type, void*) {
        return r.fail(
            fmt::format("a field of kind {} cannot be read from JSON", lk::toString(type.kind)));
    }
};

bool Reader::value(const TypeDesc& type, void* dst, int depth) {
    // The document starts at depth 0 and each list item or record member adds one, so depth 256 is
    // still read and 257 fails. The check comes before any descent, which bounds the recursion.
    if (depth > kMaxDepth) {
        return fail(fmt::format("values nest deeper than {} levels", kMaxDepth));
    }
    return lk::visitValue(type, dst, Visit{*this, depth});
}

// Checks and steps over one value of any shape, without recursion: `open` holds the kinds of
// the containers entered so far.
bool Reader::skipValue() {
    // Holds '{' or '[' for each open container, innermost last. Keeping them here instead of on
    // the call stack is what lets skipped values nest without a limit.
    std::vector<char> open;
    std::string scratch;
    for (;;) {
        // A value is expected here.
        skipWhitespace();
        if (p_ == end_) {
            return failHere("a value");
        }
        const char c = *p_;
        if (c == '{' || c == '[') {
            ++p_;
            // An empty container is complete at once and is never pushed; pushing it would make
            // the code below expect a first item.
            if (consume(c == '{' ? '}' : ']')) {
                // empty container: fall through to "after a value"
            } else {
                open.push_back(c);
                // The first key is read here, so that the top of the loop finds a value next in
                // objects and arrays alike.
                if (c == '{') {
                    std::string_view key;
                    scratch.clear();
                    if (!stringToken(key, scratch)) {
                        return false;
                    }
                    if (!consume(':')) {
                        return failHere("':' after a member name");
                    }
                }
                continue;
            }
        } else if (c == '"') {
            std::string_view ignored;
            scratch.clear();
            // Keys and strings get the same checks as stored ones, for escapes, control characters
            // and UTF-8, and only the result is discarded.
            if (!stringToken(ignored, scratch)) {
                return false;
            }
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            NumberToken token;
            if (!number(token)) {
                return false;
            }
        } else if (!literal("true") && !literal("false") && !literal("null")) {
            return failHere("a value");
        }
        // After a value: close finished containers, or go on to the next item.
        for (;;) {
            // Nothing is open any more, so the value the call began with is complete and p_ stands
            // just behind it.
            if (open.empty()) {
                return true;
            }
            const char container = open.back();
            // In an object the next key must follow the comma. The break then returns to the outer
            // loop, which requires a value, so trailing commas fail here too.
            if (consume(',')) {
                if (container == '{') {
                    std::string_view key;
                    scratch.clear();
                    if (!stringToken(key, scratch)) {
                        return false;
                    }
                    if (!consume(':')) {
                        return failHere("':' after a member name");
                    }
                }
                break;
            }
            if (consume(container == '{' ? '}' : ']')) {
                // A closed container is itself a finished value of the one around it, hence
                // another round. In {"a":[1,2]} the ']' pops the array, the '}' pops the object,
                // and the empty stack ends the call.
                open.pop_back();
                continue;
            }
            return failHere(container == '{' ? "',' or '}' in an object"
                                             : "',' or ']' in an array");
        }
    }
}

// Has three outcomes: true when a value was stored, false when the text is just null and the
// destination was left alone, and an error otherwise.
lk::Result<bool> Reader::document(const TypeDesc& type, void* dst) {
    if (atNull()) {
        skipWhitespace();
        if (p_ != end_) {
            failHere("the end of the text after the JSON value");
            return lk::makeError(message_);
        }
        return false;
    }
    if (!value(type, dst, 0)) {
        if (notes_ != nullptr) {
            notes_->failedReason = message_;
            notes_->failedPath = path_.text();
        }
        // The path is added only if the failure lay inside a member or item; a document of the
        // wrong kind altogether has none.
        return lk::makeError(path_.empty() ? message_
                                           : fmt::format("{} (path: {})", message_, path_.text()));
    }
    skipWhitespace();
    // Only one value may stand in the text. When something follows it, the call fails although the
    // value has already been stored.
    if (p_ != end_) {
        failHere("the end of the text after the JSON value");
        return lk::makeError(message_);
    }
    return true;
}

} // namespace

// The value is filled in place, so after an error it can hold a mixture of new and earlier
// contents; a caller that needs all or nothing must read into a separate object.
lk::Result<bool> read(std::string_view text, const TypeDesc& type, void* value, ReadNotes* notes) {
    Reader reader(text, notes);
    return reader.document(type, value);
}

} // namespace lumenkite::json
