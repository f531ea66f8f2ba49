#pragma once
// The fuzz targets' entry points. Each takes one input as bytes, feeds it to the code the game runs on such
// input from outside (a save file, a content document, rich text, an automation line, a Date header) and then
// checks what that code promises about its result. The libFuzzer programs in fuzz/targets/ call them; the
// test suite calls them on every input kept under fuzz/corpus/<target>/, so an input that once broke the game
// keeps being tried. The README says how to run the fuzzers.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace fuzz {

/// An input for which the code under test broke a promise without crashing: a content error that names no
/// file, a save that the game writes and cannot read back, text laid out at an endless size.
class BrokenPromise : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// The save file's text, read at start as the game reads it (repairs, the kept copy and the repaired save
/// included). The game must take the file, keep the player's bytes whenever it replaces them, and the
/// progress it loaded must save and read back unchanged, with no warning.
void LoadSave(std::string_view input);

/// One content document (a template, a scene or any other type) loaded with the built-in render assets and a
/// few shipped documents beside it, then instantiated. Bad content must end in one ContentError that starts
/// with the document's file.
void LoadContentDocument(std::string_view input);

/// Rich-text markup (after one byte that picks a label's settings) split into runs and laid out. Every run
/// lies in the markup, and every size and quad of the layout is finite.
void LayOutRichText(std::string_view input);

/// One line of an automation script, run by the driver's command table on an engine with every module and
/// the game's, but no game started. The answer must be one JSON object that says whether the line worked.
void RunAutomationLine(std::string_view input);

/// The value of an HTTP Date header as the network clock reads it. A moment it accepts must print back as the
/// same text, and every moment of years 1 to 9999 printed as a header must read back.
void ParseDateHeader(std::string_view input);

struct Target {
    /// The name of its corpus folder: fuzz/corpus/<Name>/.
    std::string_view Name;
    void (*Run)(std::string_view input);
};

/// Every target: save, content, richtext, automation, date.
std::span<const Target> Targets();

/// Runs one input as a libFuzzer program does: a broken promise, or an exception that escapes, is printed and
/// aborts, so the fuzzer keeps the input.
int RunForFuzzer(void (*run)(std::string_view input), const uint8_t* data, size_t size);

}  // namespace fuzz
