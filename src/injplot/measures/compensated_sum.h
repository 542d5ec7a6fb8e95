// A sum of many numbers that keeps the digits a plain running sum loses.
#pragma once

#include <cmath>

namespace injplot {

// Neumaier's compensated sum: a million mass flows of 1e-7 add up to 0.1 to the last digit.
class CompensatedSum {
 public:
  void add(double value) {
    const double t = sum_ + value;
    compensation_ += std::fabs(sum_) >= std::fabs(value) ? (sum_ - t) + value : (value - t) + sum_;
    sum_ = t;
  }
  double value() const { return sum_ + compensation_; }

 private:
  double sum_ = 0.0;
  double compensation_ = 0.0;
};

}  // namespace injplot
