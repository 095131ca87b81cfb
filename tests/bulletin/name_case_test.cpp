#include "bulletin/name_case.h"

#include <gtest/gtest.h>

namespace vistrels {
namespace {

struct NameCase {
  const char* given;
  const char* proper;
};

TEST(ProperName, CapitalisesWordsAndRomanSuffixes) {
  const NameCase cases[] = {
      {"o'neil-smith", "O'Neil-Smith"},
      {"MACDONALD", "Macdonald"},
      {"4th", "4Th"},
      {"John Smith Iii", "John Smith III"},
      {"john smith ii", "John Smith II"},
      {"JOHN PAUL JONES IV", "John Paul Jones IV"},
      {"Henry Iv", "Henry Iv"},            // one blank only: left mixed
      {"John Smith Jr", "John Smith Jr"},  // no other suffix is treated
      {"jos\x82 garc\xa1"
       "a",
       "Jos\x82 Garc\xa1"
       "A"},  // bytes above 127 end a word
      {"", ""},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(ProperName(c.given), c.proper) << "from " << c.given;
  }
}

}  // namespace
}  // namespace vistrels
