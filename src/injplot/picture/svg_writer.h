// Writing an SVG document element by element, every attribute value and text escaped.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace injplot {

class SvgWriter {
 public:
  using Attributes = std::initializer_list<std::pair<std::string_view, std::string>>;

  // <name a="v" ...>content</name>, or <name .../> without content.
  void element(std::string_view name, Attributes attributes, std::string_view content = {});
  // <name a="v" ...>, closed later by close(name).
  void open(std::string_view name, Attributes attributes);
  void close(std::string_view name);
  // Bytes written as they are: for markup made here, never for data.
  void raw(std::string_view text) { svg_ += text; }
  std::string& text() { return svg_; }

 private:
  void start_tag(std::string_view name, Attributes attributes);
  std::string svg_;
};

// A length or coordinate in pixels, to a hundredth.
std::string px(double value);

}  // namespace injplot
