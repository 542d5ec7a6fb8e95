// A small XML reader for the tests: checks that a document is well formed and gives its tree.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace injplot_test {

struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;  // values with their references resolved
  std::string text;                               // the character data directly inside
  std::vector<std::unique_ptr<XmlElement>> children;

  std::string attribute(const std::string& key) const {
    const auto found = attributes.find(key);
    return found == attributes.end() ? "" : found->second;
  }
  // Every element below this one (not itself) of that name, in document order.
  std::vector<const XmlElement*> descendants(const std::string& element_name) const;
  // The descendant elements whose class attribute holds `class_name` among its words.
  std::vector<const XmlElement*> of_class(const std::string& class_name) const;
};

// Parses `text`: one XML declaration at most, comments, one root element, matching tags,
// quoted and unique attributes, only the five predefined and numeric character references,
// no '<' or unescaped '&' in text. Throws std::runtime_error with the offset of the first fault.
std::unique_ptr<XmlElement> parse_xml(const std::string& text);

}  // namespace injplot_test
