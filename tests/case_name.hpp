#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace vardek::test_names {

// The name of a parameterised test made of its case's `name`: letters and digits as they
// are, every other character '_'. Each case type also has a PrintTo that gives its name,
// so that no test is listed as the bytes of its parameter.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& case_info) {
  std::string name = case_info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

}  // namespace vardek::test_names
