// A table of rendered texts against the texts they must be, each with the
// line of its case so that a failure points at the row:
//
//   const TextCase cases[] = {
//       {__LINE__, render<"{:>4}">(7), "   7"},
//   };
//   check_texts(cases);
#pragma once

#include <string>

#include <gtest/gtest.h>

namespace vorx::testing {

struct TextCase {
  int line;
  std::string got;
  std::string want;
};

template <std::size_t N>
void check_texts(const TextCase (&cases)[N]) {
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.got, c.want);
  }
}

}  // namespace vorx::testing
