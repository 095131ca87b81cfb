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
    std::string name = c.given;
    ProperName(name);
    EXPECT_EQ(name, c.proper) << "from " << c.given;
  }
}

TEST(UpperCasePc, TurnsAccentedSmallLettersIntoTheirCapitals) {
  // e acute, u diaeresis, n tilde, c cedilla, a ring get capitals; a
  // circumflex (0x83) has none in the PC character set and stays.
  EXPECT_EQ(UpperCasePc("pel\x82 m\x81ller pe\xa4"
                        "a \x87\x86\x83"),
            "PEL\x90 M\x9aLLER PE\xa5"
            "A \x80\x8f\x83");
  EXPECT_EQ(UpperCasePc("o'neil-smith 4th {^}"), "O'NEIL-SMITH 4TH {^}");
}

}  // namespace
}  // namespace vistrels
