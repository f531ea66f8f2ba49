/*
 * Turns one script line into one JSON answer. The line is split into words; the first picks a
 * handler from the verb table, or, after "get", the second picks one from the query table, and the
 * handler receives the words that remain. Handlers and the argument helpers report trouble by
 * throwing, and Execute makes an error answer of it.
 */
#include "engine/core/Automation.h"

#include <cmath>
#include <exception>

namespace engine {

void Automation::AddVerb(std::string name, std::string help, Handler handler) {
    // Registering a name again replaces the earlier entry.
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
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            // Quotes toggle anywhere and are dropped, so a"b c"d is the single word ab cd. Marking
            // a word as begun here is what lets a bare "" count as an empty word.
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
        // stod stops at the first character it cannot use: for 12px it gives 12 with two of four
        // characters used, so the lengths differ. It also accepts inf and nan, which the finite
        // test turns away.
        if (used != args[index].size() || !std::isfinite(v)) {
            throw std::invalid_argument("");
        }
        return v;
    } catch (const std::exception&) {
        throw AutomationError(std::string(what) + " must be a number, got '" + args[index] + "'");
    }
}

std::string Automation::Word(const std::vector<std::string>& args, size_t index, const char* what) {
    if (index >= args.size()) {
        throw AutomationError(std::string("missing ") + what);
    }
    return args[index];
}

std::optional<Json> Automation::Execute(const std::string& line) {
    std::vector<std::string> words = Split(line);
    // The # only has to start the first word, so #note is a comment as well.
    if (words.empty() || words.front().starts_with("#")) {
        return std::nullopt;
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
            extra = it->second.Run(std::vector<std::string>(args.begin() + 1, args.end()));
        } else {
            auto it = _verbs.find(verb);
            if (it == _verbs.end()) {
                throw AutomationError("unknown verb '" + verb + "'");
            }
            extra = it->second.Run(args);
        }
        if (extra.is_object()) {
            // These members are written over the answer, so a handler returning "ok" or "verb"
            // replaces the value set above.
            for (auto it = extra.begin(); it != extra.end(); ++it) {
                answer[it.key()] = it.value();
            }
        } else if (!extra.is_null()) {
            // An array, number or string goes under "value"; null adds nothing.
            answer["value"] = extra;
        }
    } catch (const std::exception& e) {
        // A fresh object, so nothing from the half-filled answer ends up in the error.
        Json error = Json::object();
        error["ok"] = false;
        error["verb"] = verb;
        error["error"] = e.what();
        error["line"] = line;
        return error;
    }
    return answer;
}

std::vector<std::string> Automation::VerbNames() const {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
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
