/*
 * Writes booleans, numbers, strings and entity references as text and parses them back. A reader
 * looks only at the bytes before the end position and moves the caller's position past what it
 * accepts, so that calls can be chained. An entity travels as its quoted path, which is looked up
 * again on reading. A reader that cannot go on throws with the problem, the column and the whole
 * text, and the position may then stand partway through the value.
 */
#include <Zym/Dir.h>
#include <Zym/Text.h>

#include <cxxabi.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <string>

namespace Zym {

namespace {

constexpr char quote = '\'';
constexpr char escape = '\\';
constexpr std::string_view nullReference = "None";
constexpr std::string_view whiteSpace = " \t\n\v\f\r";

String8 columnOf(TextPosition const& position) {
    return format("column %lld", static_cast<long long>(position.index()));
}

// Columns count from 0. For the text 'ab\q' the message is: bad escape at column 4 deserializing
// 'ab\q'.
[[noreturn]] void refuse(String8 const& problem, TextPosition const& position) {
    throwRangeException(problem + " at " + columnOf(position) + " deserializing " +
                        position.text());
}

// Leaves the position alone when the text does not match, so a caller can try one alternative
// after another.
bool consume(TextPosition& position, TextPosition const& end, std::string_view expected) {
    bool const found = textBetween(position, end).starts_with(expected);
    if (found)
        position += expected.size();
    return found;
}

template <class Number>
Number readNumber(TextPosition& position, TextPosition const& end, Number max) {
    auto const text = textBetween(position, end);
    Number value{};
    // Parsing stops at the first character that does not fit: "12ab" gives 12 and leaves "ab" for
    // the caller. An unsigned type takes no minus sign.
    auto const [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::invalid_argument)
        refuse(std::unsigned_integral<Number> ? "expected an unsigned number" : "expected a number",
               position);
    // Catches both what overflows the type and what fits it but exceeds the caller's limit, such
    // as 300 where max is 255.
    if (error != std::errc() || value > max)
        refuse("number out of range", position);
    position += static_cast<std::size_t>(stop - text.data());
    return value;
}

/// Reads what follows a backslash.
char readEscaped(TextPosition& position, TextPosition const& end) {
    auto const text = textBetween(position, end);
    if (text.starts_with(quote) || text.starts_with(escape)) {
        position += 1;
        return text.front();
    }
    constexpr std::size_t length = 3; // xHH
    unsigned char byte = 0;
    // The length is tested first, because the digits are then read without further checks. Both
    // must be hexadecimal: "x41" gives the letter A, while "x4g" stops one digit short and is
    // refused.
    if (text.size() < length || text.front() != 'x' ||
        std::from_chars(&text[1], text.data() + length, byte, 16).ptr != text.data() + length)
        refuse("bad escape", position);
    position += length;
    return static_cast<char>(byte);
}

} // namespace

String8 valueToStrep(bool value) { return value ? "True" : "False"; }

String8 valueToStrep(unsigned long long value) { return std::to_string(value); }

String8 valueToStrep(double value) {
    // The longest shortest form of a double has 24 characters, so the conversion cannot run out of
    // room.
    std::array<char, 32> text{};
    char const* const end = std::to_chars(text.begin(), text.end(), value).ptr;
    return std::string_view(text.data(), end);
}

String8 valueToStrep(String8 const& value) {
    std::string text(1, quote);
    for (char const c : value.view()) {
        // Works byte by byte, so a newline becomes \x0a and a two-byte UTF-8 character becomes two
        // escapes. Bytes above 127 fail the range test below whether char is signed or not.
        if (c == quote || c == escape)
            (text += escape) += c;
        else if (c >= ' ' && c <= '~')
            text += c;
        else
            text += format("\\x%02x", static_cast<unsigned char>(c)).view();
    }
    return text += quote;
}

String8 valueToStrep(Name const& value) { return valueToStrep(String8(value)); }

String8 valueToStrepOfRawPtr(Entity const* entity, std::type_info const& /*declaredType*/) {
    // The path is quoted and None is not, so an entity whose path is None cannot be mistaken for a
    // null reference.
    return entity ? valueToStrep(entity->uriPath()) : String8(nullReference);
}

std::string_view textBetween(TextPosition const& position, TextPosition const& end) {
    // An end that lies before the position gives an empty text instead of a huge unsigned length.
    auto const length = end.index() > position.index() ? end.index() - position.index() : 0;
    return position.rest().substr(0, length);
}

void needString(TextPosition& position, TextPosition const& end, std::string_view expected) {
    for (char const& c : expected) {
        if (c == ' ') {
            auto const text = textBetween(position, end);
            // When only white space is left the search answers npos, and the minimum turns that
            // into the end of the text.
            position += std::min(text.find_first_not_of(whiteSpace), text.size());
        } else if (!consume(position, end, {&c, 1})) {
            refuse("expected \"" + String8(expected) + "\"", position);
        }
    }
}

void needEnd(TextPosition const& position) {
    if (!position.atEnd())
        refuse("junk", position);
}

unsigned long long sequenceToUnsigned(TextPosition& position, TextPosition const& end,
                                      unsigned long long max) {
    return readNumber(position, end, max);
}

bool sequenceToValue(TextPosition& position, TextPosition const& end, bool*) {
    for (bool const value : {false, true})
        if (consume(position, end, valueToStrep(value)))
            return value;
    refuse("expected True or False", position);
}

double sequenceToValue(TextPosition& position, TextPosition const& end, double*) {
    // With infinity as the limit, only the range of double itself restricts the number.
    return readNumber(position, end, std::numeric_limits<double>::infinity());
}

String8 sequenceToValue(TextPosition& position, TextPosition const& end, String8*) {
    if (!consume(position, end, {&quote, 1}))
        refuse("expected a quoted string", position);
    std::string value;
    for (;;) {
        auto const text = textBetween(position, end);
        // Must come before front(), which needs at least one byte.
        if (text.empty())
            refuse("unterminated string", position);
        position += 1;
        if (text.front() == quote)
            return value;
        // The position is already past the backslash here, as readEscaped expects.
        value += text.front() == escape ? readEscaped(position, end) : text.front();
    }
}

Name sequenceToValue(TextPosition& position, TextPosition const& end, Name*) {
    return sequenceToValue(position, end, static_cast<String8*>(nullptr));
}

Ptr<Entity> sequenceToValueOfPtr(TextPosition& position, TextPosition const& end, Entity*) {
    if (consume(position, end, nullReference))
        return nullptr;
    // Kept so that an unknown path is reported where it begins, not where reading stopped.
    auto const start = position;
    auto entity = Dir::resolve(sequenceToValue(position, end, static_cast<String8*>(nullptr)));
    if (!entity)
        refuse("unknown path", start);
    return entity;
}

void cannotConvert(TextPosition const& position, TextPosition const& /*end*/,
                   std::type_info const& expected) {
    // The demangled name is allocated with malloc, hence free as the deleter. It is null when
    // demangling fails, and the message then says "its type".
    std::unique_ptr<char, void (*)(void*)> const name(
        abi::__cxa_demangle(expected.name(), nullptr, nullptr, nullptr), std::free);
    refuse(format("cannot convert to %s the reference that ends", name ? name.get() : "its type"),
           position);
}

void rethrowFromDeserializeAttr(RangeException const& error, String8 const& attribute) {
    // The inner message already carries column and text, so only the attribute's name goes in
    // front.
    throwRangeException("attribute " + attribute + ": " + error.message());
}

} // namespace Zym
