// Writing an SVG document element by element, every attribute value and text escaped.
#include "injplot/picture/svg_writer.h"

#include "injplot/measures/number_text.h"
#include "injplot/picture/xml_text.h"

namespace injplot {

// Appends markup to one growing string. start_tag leaves the tag unfinished so that element and
// open can each add their own ending. Attribute values and content are escaped, but tag and
// attribute names are not, so those must come from the code. Nothing checks that open and close
// match.
void SvgWriter::start_tag(std::string_view name, Attributes attributes) {
  svg_ += '<';
  svg_ += name;
  for (const auto& [attribute, value] : attributes) {
    svg_ += ' ';
    svg_ += attribute;
    svg_ += "=\"";
    svg_ += xml_escaped(value);
    svg_ += '"';
  }
}

void SvgWriter::element(std::string_view name, Attributes attributes, std::string_view content) {
  start_tag(name, attributes);
  // Empty content counts as none and gives a self-closing tag.
  if (content.empty()) {
    svg_ += "/>\n";
    return;
  }
  svg_ += '>';
  svg_ += xml_escaped(content);
  svg_ += "</";
  svg_ += name;
  svg_ += ">\n";
}

void SvgWriter::open(std::string_view name, Attributes attributes) {
  start_tag(name, attributes);
  svg_ += ">\n";
}

void SvgWriter::close(std::string_view name) {
  svg_ += "</";
  svg_ += name;
  svg_ += ">\n";
}

std::string px(double value) { return fixed_text(value, 2); }

}  // namespace injplot
