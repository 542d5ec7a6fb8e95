// Tick steps and labels, and text made safe for the SVG document.
#include "injplot/picture/axis_ticks.h"

#include <gtest/gtest.h>

#include "injplot/picture/xml_text.h"

namespace injplot {
namespace {

TEST(AxisTicks, NiceSteps) {
  const struct {
    double least, step;
  } cases[] = {
      {1.0, 1.0},      {1.1, 2.0}, {2.0, 2.0},   {2.01, 5.0}, {7.0, 10.0},
      {0.0014, 0.002}, {0.2, 0.2}, {3e-7, 5e-7}, {4e5, 5e5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(nice_step(c.least), c.step) << c.least;
}

std::vector<std::string> labels(double low, double high, double step) {
  std::vector<std::string> texts;
  for (const Tick& tick : ticks_between(low, high, step)) texts.push_back(tick.label);
  return texts;
}

TEST(AxisTicks, LabelsShareTheDecimalsTheStepNeeds) {
  using Labels = std::vector<std::string>;
  // The typical run's window: every label with three decimals, 0.500 included.
  EXPECT_EQ(labels(0.49504, 0.50496, 0.002), (Labels{"0.496", "0.498", "0.500", "0.502", "0.504"}));
  // About the origin: no "-0.000", no sign on zero.
  EXPECT_EQ(labels(-0.0049, 0.0049, 0.002), (Labels{"-0.004", "-0.002", "0.000", "0.002", "0.004"}));
  EXPECT_EQ(labels(-12.0, 31.0, 10.0), (Labels{"-10", "0", "10", "20", "30"}));
  // Very small steps and very large values change to the exponent form, with enough digits
  // to tell neighbours apart.
  EXPECT_EQ(labels(1.1e-6, 4.1e-6, 1e-6), (Labels{"2e-06", "3e-06", "4e-06"}));
  EXPECT_EQ(labels(1.0000e7 - 1, 1.0003e7, 1000.0), (Labels{"1.0000e+07", "1.0001e+07", "1.0002e+07", "1.0003e+07"}));
  EXPECT_EQ(labels(0.6, 0.9, 0.5), Labels{});
}

TEST(XmlText, EscapesMarkupAndReplacesWhatXmlCannotCarry) {
  const struct {
    std::string text, escaped;
  } cases[] = {
      {"inj.dat", "inj.dat"},
      {"a&b <c> \"d\" 'e'", "a&amp;b &lt;c&gt; &quot;d&quot; &apos;e&apos;"},
      {"caf\xC3\xA9.dat", "caf\xC3\xA9.dat"},
      {"\xE2\x80\x94", "\xE2\x80\x94"},
      {"bad\xFF", "bad\xEF\xBF\xBD"},
      {"cut\xC3", "cut\xEF\xBF\xBD"},
      {"overlong\xC0\xAF", "overlong\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate\xED\xA0\x80", "surrogate\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {std::string("nul\0byte", 8),
       "nul\xEF\xBF\xBD"
       "byte"},
      {"bell\x07", "bell\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(xml_escaped(c.text), c.escaped) << c.text;
}

}  // namespace
}  // namespace injplot
