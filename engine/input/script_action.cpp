/*
 * Splits a script line into words and lets the first one decide how many arguments must follow and
 * how they are read. A good line gives a filled action and leaves error untouched; a bad one gives
 * nullopt and a message. Whether a named button or control exists is not checked here.
 */
#include "engine/input/script_action.h"

#include <cctype>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// The words are views into text, so they are valid only as long as its storage. Runs of blanks
// yield no empty words: "tap  3 4" gives three.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r'))
      ++i;
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r')
      ++end;
    if (end > i) words.push_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

// A decimal number with a dot, whatever the process's locale says.
bool ParseNumber(std::string_view word, float& value) {
  // Stream extraction would skip leading whitespace and accept a plus sign, so both are refused
  // first.
  if (word.empty() || word[0] == '+' || std::isspace(static_cast<unsigned char>(word[0]))) {
    return false;
  }
  std::istringstream in{std::string(word)};
  in.imbue(std::locale::classic());
  in >> value;
  // The order matters: after a number that ends the word, peek itself sets the fail bit, so fail
  // is asked before it. The peek rejects "1.5x", where the x is left over.
  return !in.fail() && in.peek() == std::char_traits<char>::eof() && std::isfinite(value);
}

}  // namespace

std::optional<ScriptAction> ParseScriptAction(std::string_view text, std::string& error) {
  const std::vector<std::string_view> words = Words(text);
  if (words.empty()) {
    error = "no action";
    return std::nullopt;
  }
  const std::string_view verb = words[0];
  ScriptAction action;
  if (verb == "press" || verb == "release") {
    if (words.size() != 2) {
      error = std::string(verb) + " wants one button NAME";
      return std::nullopt;
    }
    action.kind = verb == "press" ? ScriptAction::Kind::Press : ScriptAction::Kind::Release;
    action.name = words[1];
    return action;
  }
  if (verb == "axis") {
    // The range is not enforced here: "axis Stick 2 0" parses with x = 2, and
    // VirtualControl::SetAxes later clamps it to 1.
    if (words.size() != 4 || !ParseNumber(words[2], action.x) || !ParseNumber(words[3], action.y)) {
      error = "axis wants NAME X Y (numbers, -1..1)";
      return std::nullopt;
    }
    action.kind = ScriptAction::Kind::Axis;
    action.name = words[1];
    return action;
  }
  if (verb == "key") {
    // The count is tested before words[1] is read, so a lone "key" gets the same error as an
    // unknown name.
    const std::optional<Key> key = words.size() == 2 ? KeyFromName(words[1]) : std::nullopt;
    if (!key) {
      error = "key wants one key name such as G, Space, Escape or F11";
      return std::nullopt;
    }
    action.kind = ScriptAction::Kind::Key;
    action.key = *key;
    return action;
  }
  if (verb == "tap") {
    if (words.size() != 3 || !ParseNumber(words[1], action.x) || !ParseNumber(words[2], action.y)) {
      error = "tap wants X Y (screen pixels, origin top-left)";
      return std::nullopt;
    }
    action.kind = ScriptAction::Kind::Tap;
    return action;
  }
  error = "unknown action \"" + std::string(verb) + "\" (press, release, axis, key or tap)";
  return std::nullopt;
}

}  // namespace engine
