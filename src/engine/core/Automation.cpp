/*
 * Turns one line of script text into one JSON answer by looking up its first word among registered
 * handlers. Execute drives it: it splits the line into words, refuses malformed UTF-8, takes the
 * handler from the verb table or, after "get", from the query table, and merges what the handler
 * returns into the answer. Handlers and argument helpers report trouble by throwing, which Execute
 * turns into an error answer. Both tables are plain members, so a name has to be registered before
 * a line that uses it runs.
 */
#include "engine/core/Automation.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>

namespace engine {

namespace {

// The length of the well-formed UTF-8 sequence that starts at `at`, or 0 when the bytes there form none.
size_t Utf8SequenceLength(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    // Overlong forms, surrogates and values past the last code point all show in the second byte,
    // so only that byte gets a range that depends on the lead; later ones take the plain 80 to BF.
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        secondHigh = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // The length test comes first, so a sequence cut off by the end of the text is refused before
    // its second byte is read. E0 80 80 fails on the range: 80 is below A0.
    if (at + length > text.size() || byte(at + 1) < secondLow || byte(at + 1) > secondHigh) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

// Adding a name again replaces its entry. A verb called "get" would never run, since Execute takes
// that word for queries before it looks in this table.
void Automation::AddVerb(std::string name, std::string help, Handler handler) {
    _verbs[std::move(name)] = {std::move(help), std::move(handler)};
}

void Automation::AddQuery(std::string name, std::string help, Handler handler) {
    _queries[std::move(name)] = {std::move(help), std::move(handler)};
}

void Automation::RemoveVerb(const std::string& name) {
    _verbs.erase(name);
}

void Automation::RemoveQuery(const std::string& name) {
    _queries.erase(name);
}

std::vector<std::string> Automation::Split(const std::string& line) {
    std::vector<std::string> words;
    std::string current;
    // `any` records that a word has begun even if it holds no characters, so "" gives an empty
    // word while a run of spaces gives none. Quotes only switch the mode and may sit inside a
    // word: a"b c"d is the single word ab cd.
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (any) {
                words.push_back(current);
                current.clear();
                any = false;
            }
        } else {
            current.push_back(c);
            any = true;
        }
    }
    // The last word has no separator after it. An unclosed quote also ends here, with the rest of
    // the line as one word.
    if (any) {
        words.push_back(current);
    }
    return words;
}

double Automation::Number(const std::vector<std::string>& args, size_t index, const char* what) {
    if (index >= args.size()) {
        throw AutomationError(std::string("missing ") + what);
    }
    try {
        size_t used = 0;
        double v = std::stod(args[index], &used);
        // stod stops quietly at the first character it cannot use: for "12px" it returns 12 with
        // `used` at 2 of 4. It also accepts "nan" and "inf". Both cases join stod's own exceptions
        // in the catch below, so the caller sees one message.
        if (used != args[index].size() || !std::isfinite(v)) {
            throw std::invalid_argument("");
        }
        return v;
    } catch (const std::exception&) {
        throw AutomationError(std::string(what) + " must be a number, got '" + args[index] + "'");
    }
}

double Automation::Number(const std::vector<std::string>& args, size_t index, const char* what, double min,
                          double max) {
    const double v = Number(args, index, what);
    // Both bounds are allowed. NaN would pass these comparisons, but the call above has already
    // refused it.
    if (v < min || v > max) {
        throw AutomationError(fmt::format("{} must be from {} to {}, got '{}'", what, min, max, args[index]));
    }
    return v;
}

bool Automation::IsValidUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8SequenceLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string Automation::EscapeBytes(std::string_view text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8SequenceLength(text, at);
        if (length == 0) {
            // Only one byte is consumed, so reading resumes at the very next one and a good
            // sequence right after a bad byte is kept as it is.
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(text[at]));
            ++at;
        } else if (text[at] == '\\') {
            // Without the doubling, a backslash followed by xff typed in the text would look the
            // same as an escaped FF byte.
            out += "\\\\";
            ++at;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

std::string Automation::Word(const std::vector<std::string>& args, size_t index, const char* what) {
    if (index >= args.size()) {
        throw AutomationError(std::string("missing ") + what);
    }
    return args[index];
}

std::optional<Json> Automation::Execute(const std::string& line) {
    std::vector<std::string> words = Split(line);
    if (words.empty() || words.front().starts_with("#")) {
        return std::nullopt;
    }
    // Answers repeat parts of the line, and nlohmann's dump throws on malformed UTF-8 by default,
    // so such a line is turned away before any handler runs. Split cuts only at ASCII characters,
    // so the first word can be escaped on its own.
    if (!IsValidUtf8(line)) {
        return Json{{"ok", false},
                    {"verb", EscapeBytes(words.front())},
                    {"error", "the line is not valid UTF-8 (its bad bytes are shown as \\xNN)"},
                    {"line", EscapeBytes(line)}};
    }
    Json answer = Json::object();
    std::string verb = words.front();
    std::vector<std::string> args(words.begin() + 1, words.end());
    answer["ok"] = true;
    answer["verb"] = verb;
    try {
        Json extra;
        if (verb == "get") {
            std::string what = Word(args, 0, "what to get");
            auto it = _queries.find(what);
            if (it == _queries.end()) {
                throw AutomationError("unknown query 'get " + what + "'");
            }
            answer["what"] = what;
            // Word has thrown by now if `args` was empty, so begin() + 1 is valid; the query sees
            // only what follows its name.
            extra = it->second.Run(std::vector<std::string>(args.begin() + 1, args.end()));
        } else {
            auto it = _verbs.find(verb);
            if (it == _verbs.end()) {
                throw AutomationError("unknown verb '" + verb + "'");
            }
            extra = it->second.Run(args);
        }
        // An object's members are laid over the answer and may replace "ok" or "verb". Null adds
        // nothing, and any other result goes under "value": a handler returning 3 gives "value":
        // 3.
        if (extra.is_object()) {
            for (auto it = extra.begin(); it != extra.end(); ++it) {
                answer[it.key()] = it.value();
            }
        } else if (!extra.is_null()) {
            answer["value"] = extra;
        }
    } catch (const std::exception& e) {
        // The error starts from a fresh object so that nothing already put in `answer`, such as
        // "what", leaks into it.
        Json error = Json::object();
        error["ok"] = false;
        error["verb"] = verb;
        error["error"] = e.what();
        error["line"] = line;
        // Other exceptions carry only their text. Details default to null, which the is_object
        // test skips; given ones are written last and so win over the members above.
        if (const auto* refusal = dynamic_cast<const AutomationError*>(&e);
            refusal && refusal->Details().is_object()) {
            for (auto it = refusal->Details().begin(); it != refusal->Details().end(); ++it) {
                error[it.key()] = it.value();
            }
        }
        return error;
    }
    return answer;
}

// The names come out sorted, as the map keeps them, not in the order they were added.
std::vector<std::string> Automation::VerbNames() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : _verbs) {
        out.push_back(name);
    }
    return out;
}

std::vector<std::string> Automation::QueryNames() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : _queries) {
        out.push_back(name);
    }
    return out;
}

}  // namespace engine
