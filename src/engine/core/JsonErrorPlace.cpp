/*
 * Finds where a JSON text stops being valid, giving line, column and the containers around that
 * point. FindJsonError runs nlohmann's event parser over the text with a Locator, which pushes a
 * container at each start, pops it at each end and so holds just the open ones. When the parser
 * reports an error, that stack becomes the path of the result.
 */
#include "engine/core/JsonErrorPlace.h"

#include <algorithm>

#include "engine/core/Json.h"

namespace engine {
namespace {

// A reader of the parser's events that keeps only the way down to the current value.
class Locator {
public:
    explicit Locator(std::string_view text) : _text(text) {}
    std::optional<JsonErrorPlace>& Error() { return _error; }

    // The parser's events.
    bool null() { return Scalar(); }
    bool boolean(bool) { return Scalar(); }
    bool number_integer(Json::number_integer_t) { return Scalar(); }
    bool number_unsigned(Json::number_unsigned_t) { return Scalar(); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return Scalar(); }
    bool binary(Json::binary_t&) { return Scalar(); }
    bool string(Json::string_t& text) {
        // Only a string directly inside an object can label it. The label is known only if it
        // stands before the error.
        if (!_path.empty() && !_path.back().IsArray) {
            JsonErrorPlace::Container& object = _path.back();
            if (object.Key == "name") {
                object.Name = text;
            } else if (object.Key == "type") {
                object.Type = text;
            }
        }
        return Scalar();
    }
    bool start_object(std::size_t) {
        _path.emplace_back();
        return true;
    }
    bool key(Json::string_t& key) {
        // The key is stored before its value is read, so an error within the value is placed under
        // the right member.
        _path.back().Key = key;
        return true;
    }
    bool end_object() { return End(); }
    bool start_array(std::size_t) {
        _path.emplace_back().IsArray = true;
        return true;
    }
    bool end_array() { return End(); }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& e) {
        JsonErrorPlace place;
        place.Path = std::move(_path);
        // Steps back from the characters read to where the last token begins. The inner min stops
        // the subtraction from wrapping below zero; the outer one keeps the result within the
        // text.
        const size_t start = std::min(_text.size(), position - std::min(position, lastToken.size()));
        const std::string_view before = _text.substr(0, start);
        place.Line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
        const size_t lineStart = before.rfind('\n');
        place.Column = 1 + (lineStart == std::string_view::npos ? start : start - lineStart - 1);
        place.What = e.id == 406 ? "the number " + lastToken + " is past the range of a double" : e.what();
        _error = std::move(place);
        // Returning false ends the parse, so the moved-from path is not used again.
        return false;
    }

private:
    // A value inside an array is done: the next one is the following element.
    bool Scalar() {
        if (!_path.empty() && _path.back().IsArray) {
            ++_path.back().Index;
        }
        return true;
    }
    bool End() {
        // The pop comes first so that the closed container counts as one finished element of the
        // array around it, not of itself.
        _path.pop_back();
        return Scalar();
    }

    std::string_view _text;
    std::vector<JsonErrorPlace::Container> _path;
    std::optional<JsonErrorPlace> _error;
};

}  // namespace

std::optional<JsonErrorPlace> FindJsonError(std::string_view text) {
    Locator locator(text);
    // The returned flag is not needed: a failure has left its place in the locator, and a valid
    // text leaves it empty. Text after the first complete value is an error too, with an empty
    // path.
    Json::sax_parse(text, &locator);
    return std::move(locator.Error());
}

}  // namespace engine
