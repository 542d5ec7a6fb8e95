// A small XML reader for the tests: checks that a document is well formed and gives its tree.
#include "xml_document.h"

#include <sstream>
#include <stdexcept>

namespace injplot_test {
namespace {

// Reads XML by recursive descent and builds the tree of elements that the searches below walk. All
// methods share the cursor at_: each starts there and leaves it just past what it consumed. A
// fault throws with the cursor's offset, so a caller gets a whole tree or none. The text is held
// by reference and must outlive the parser.
class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  std::unique_ptr<XmlElement> document() {
    // The declaration is accepted at offset 0 only; after leading white space its '?' fails in
    // name().
    if (text_.compare(0, 5, "<?xml") == 0) {
      const std::size_t end = text_.find("?>");
      if (end == std::string::npos) fail("unterminated XML declaration");
      at_ = end + 2;
    }
    skip_misc();
    if (!peek('<')) fail("no root element");
    auto root = element();
    skip_misc();
    if (at_ != text_.size()) fail("content after the root element");
    return root;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    std::ostringstream message;
    message << "not well-formed XML at offset " << at_ << ": " << what;
    throw std::runtime_error(message.str());
  }
  bool peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
  bool starts(const char* prefix) const {
    return text_.compare(at_, std::char_traits<char>::length(prefix), prefix) == 0;
  }
  static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  void skip_space() {
    while (at_ < text_.size() && is_space(text_[at_])) ++at_;
  }
  void skip_misc() {
    for (;;) {
      skip_space();
      if (!starts("<!--")) return;
      // Searching from past the opening four characters keeps "<!-->" from closing itself with its
      // own dashes.
      const std::size_t end = text_.find("-->", at_ + 4);
      if (end == std::string::npos) fail("unterminated comment");
      at_ = end + 3;
    }
  }
  std::string name() {
    const std::size_t start = at_;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
                          (static_cast<unsigned char>(c) >= 0x80);
      const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
      // Digits, '-' and '.' may continue a name but not begin it: "a1" is read whole, while "1a"
      // stops at once and fails below.
      if (!letter && !(other && at_ > start)) break;
      ++at_;
    }
    if (at_ == start) fail("expected a name");
    return text_.substr(start, at_ - start);
  }
  // Character data up to `stop`, with its references resolved.
  std::string characters(char stop) {
    std::string value;
    // Stops before `stop` without consuming it, and also at the end of the text, so callers must
    // check which of the two happened.
    while (at_ < text_.size() && text_[at_] != stop) {
      const char c = text_[at_];
      if (c == '<') fail("'<' in character data");
      if (c == '&') {
        const std::size_t end = text_.find(';', at_);
        if (end == std::string::npos) fail("unterminated reference");
        const std::string reference = text_.substr(at_ + 1, end - at_ - 1);
        // The five predefined names are resolved; a numeric reference becomes a single '?'
        // whatever its number, so "&#233;" counts as one character.
        if (reference == "amp")
          value += '&';
        else if (reference == "lt")
          value += '<';
        else if (reference == "gt")
          value += '>';
        else if (reference == "quot")
          value += '"';
        else if (reference == "apos")
          value += '\'';
        else if (reference.size() > 1 && reference[0] == '#')
          value += '?';
        else
          fail("unknown reference &" + reference + ";");
        at_ = end + 1;
        continue;
      }
      // Compared unsigned, since UTF-8 bytes from 0x80 up could be negative as char and would be
      // taken for control characters.
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 && !is_space(c)) fail("control character");
      value += c;
      ++at_;
    }
    return value;
  }
  std::unique_ptr<XmlElement> element() {
    ++at_;  // '<'
    auto node = std::make_unique<XmlElement>();
    node->name = name();
    for (;;) {
      // Noted before skip_space() consumes the evidence: a="1"b="2" is refused, yet "<a/>" needs
      // no space because both tag ends are tested first.
      const bool spaced = at_ < text_.size() && is_space(text_[at_]);
      skip_space();
      if (starts("/>")) {
        at_ += 2;
        return node;
      }
      if (peek('>')) {
        ++at_;
        break;
      }
      if (!spaced) fail("attributes must be separated by white space");
      const std::string key = name();
      skip_space();
      if (!peek('=')) fail("expected '=' after " + key);
      ++at_;
      skip_space();
      if (!peek('"') && !peek('\'')) fail("unquoted value of " + key);
      const char quote = text_[at_++];
      std::string value = characters(quote);
      if (!peek(quote)) fail("unterminated value of " + key);
      ++at_;
      // emplace keeps the first value and reports false for a repeated key.
      if (!node->attributes.emplace(key, value).second) fail("attribute " + key + " twice");
    }
    for (;;) {
      // Text around children is joined: "<a>x<b/>y</a>" gives the text "xy" and one child.
      node->text += characters('<');
      if (at_ >= text_.size()) fail("element " + node->name + " is not closed");
      // End tags and comments must be ruled out before the recursion below, which takes any other
      // '<' as a child's start.
      if (starts("</")) {
        at_ += 2;
        if (name() != node->name) fail("end tag does not match " + node->name);
        skip_space();
        if (!peek('>')) fail("expected '>'");
        ++at_;
        return node;
      }
      if (starts("<!--")) {
        const std::size_t end = text_.find("-->", at_ + 4);
        if (end == std::string::npos) fail("unterminated comment");
        at_ = end + 3;
        continue;
      }
      node->children.push_back(element());
    }
  }

  const std::string& text_;
  std::size_t at_ = 0;
};

// Matches come in document order, nested ones included but not the starting element. The pointers
// are into the tree and last only as long as it does.
void collect(const XmlElement& element, const std::string& name, std::vector<const XmlElement*>& found) {
  for (const auto& child : element.children) {
    if (child->name == name) found.push_back(child.get());
    collect(*child, name, found);
  }
}

void collect_class(const XmlElement& element, const std::string& class_name, std::vector<const XmlElement*>& found) {
  for (const auto& child : element.children) {
    // Whole words are compared, so "marks wide" matches "marks" but not "mark".
    std::istringstream words(child->attribute("class"));
    for (std::string word; words >> word;) {
      if (word == class_name) {
        found.push_back(child.get());
        // Leaves the word loop only: a class named twice adds the element once, and its children
        // are still searched.
        break;
      }
    }
    collect_class(*child, class_name, found);
  }
}

}  // namespace

std::vector<const XmlElement*> XmlElement::descendants(const std::string& element_name) const {
  std::vector<const XmlElement*> found;
  collect(*this, element_name, found);
  return found;
}

std::vector<const XmlElement*> XmlElement::of_class(const std::string& class_name) const {
  std::vector<const XmlElement*> found;
  collect_class(*this, class_name, found);
  return found;
}

std::unique_ptr<XmlElement> parse_xml(const std::string& text) { return Parser(text).document(); }

}  // namespace injplot_test
