// The size classes and their mass fractions, against values computed apart from the program.
#include "injectors/size_classes.h"

#include <gtest/gtest.h>

namespace injectors {
namespace {

// Computed with Python's math module from the definitions: d_k = min + k (max - min) / (K - 1),
// the bounds midway between neighbours with min and max at the ends, each class's share the
// difference of exp(-(d/mean)^n) (Rosin-Rammler) or of 0.5 (1 + erf(ln(d/median) / (sigma
// sqrt 2))) (log-normal) at its bounds, divided by the difference at min and max.
TEST(SizeClasses, RosinRammlerFractions) {
  design::Sizes sizes;
  sizes.distribution = design::Distribution::rosin_rammler;
  sizes.min = 5e-6, sizes.max = 80e-6, sizes.mean = 30e-6, sizes.spread = 3.5, sizes.classes = 8;
  const double diameters[] = {5e-06,
                              1.5714285714285715e-05,
                              2.642857142857143e-05,
                              3.7142857142857143e-05,
                              4.785714285714286e-05,
                              5.8571428571428575e-05,
                              6.928571428571429e-05,
                              8e-05};
  const double fractions[] = {0.022041154246907557,  0.2285834780760799,    0.4548555656035003,
                              0.26054583364436207,   0.03338154346886182,   0.0005916902202906746,
                              7.347119008085445e-07, 2.8096866498433998e-11};
  const SizeClasses classes = size_classes(sizes);
  ASSERT_EQ(classes.diameters.size(), 8u);
  double sum = 0;
  for (std::size_t k = 0; k < 8; ++k) {
    EXPECT_DOUBLE_EQ(classes.diameters[k], diameters[k]) << k;
    EXPECT_NEAR(classes.fractions[k], fractions[k], fractions[k] * 1e-9) << k;
    sum += classes.fractions[k];
  }
  EXPECT_NEAR(sum, 1.0, 1e-15);
}

TEST(SizeClasses, LogNormalFractions) {
  design::Sizes sizes;
  sizes.distribution = design::Distribution::log_normal;
  sizes.min = 5e-6, sizes.max = 80e-6, sizes.median = 30e-6, sizes.sigma = 0.5, sizes.classes = 6;
  const double diameters[] = {5e-06, 2e-05, 3.5000000000000004e-05, 5e-05, 6.500000000000001e-05, 8e-05};
  const double fractions[] = {0.0408325396250362,  0.4009987390132051,  0.33443840273217273,
                              0.15018844818964897, 0.05928505972846981, 0.014256810711467222};
  const SizeClasses classes = size_classes(sizes);
  ASSERT_EQ(classes.diameters.size(), 6u);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_DOUBLE_EQ(classes.diameters[k], diameters[k]) << k;
    EXPECT_NEAR(classes.fractions[k], fractions[k], fractions[k] * 1e-9) << k;
  }
}

TEST(SizeClasses, OneDiameterAndATable) {
  design::Sizes single;
  single.diameter = 2e-5;
  const SizeClasses one = size_classes(single);
  EXPECT_EQ(one.diameters, std::vector<double>{2e-5});
  EXPECT_EQ(one.fractions, std::vector<double>{1.0});

  design::Sizes table;
  table.distribution = design::Distribution::table;
  table.diameters = {1e-5, 2e-5, 4e-5};
  table.fractions = {0.2, 0.3, 0.5000004};  // within the reader's 1e-6 of 1: divided by the sum
  const SizeClasses listed = size_classes(table);
  EXPECT_EQ(listed.diameters, table.diameters);
  EXPECT_NEAR(listed.fractions[0], 0.2 / 1.0000004, 1e-16);
  EXPECT_NEAR(listed.fractions[2], 0.5000004 / 1.0000004, 1e-16);
}

TEST(SizeClasses, ASpectrumWithoutMassBetweenItsEndsIsRefused) {
  // The mean 1 um far below min: exp(-(50)^3.5) is 0 in double precision at every bound.
  design::Sizes sizes;
  sizes.distribution = design::Distribution::rosin_rammler;
  sizes.min = 50e-6, sizes.max = 80e-6, sizes.mean = 1e-6, sizes.spread = 3.5, sizes.classes = 4;
  EXPECT_FALSE(has_mass(size_classes(sizes)));
  sizes.mean = 60e-6;
  EXPECT_TRUE(has_mass(size_classes(sizes)));
}

}  // namespace
}  // namespace injectors
