// The session passwords setup makes and the words it takes.
#include "session_password.h"

#include <gtest/gtest.h>

#include <set>

namespace vistrels {
namespace {

// Draws 200 words and checks their length, their characters and that no two are equal. Each must
// also pass ValidSessionPassword, so a made word can never be one that setup would turn down if it
// were typed in.
TEST(SessionPasswordTest, MadeOnesAreLettersAndDigitsAndEachNew) {
  std::set<std::string> made;
  std::set<char> seen;
  for (int i = 0; i < 200; ++i) {
    std::string word = RandomSessionPassword();
    ASSERT_EQ(word.size(), kSessionPasswordLength);
    for (char c : word) {
      // The cast is needed because isalnum is undefined for negative values, which a plain char
      // can hold.
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << word;
      seen.insert(c);
    }
    EXPECT_TRUE(ValidSessionPassword(word)) << word;
    made.insert(word);
  }
  EXPECT_EQ(made.size(), 200u);
  // The 62 are 26 capitals, 26 small letters and 10 digits. With even draws, a given character
  // stays absent from 4000 with a chance of about e^-65, so a failure means a gap in the alphabet.
  EXPECT_EQ(seen.size(), 62u) << "every letter and digit turns up in 4000 draws";
}

TEST(SessionPasswordTest, AGivenWordMustFitABinkdNodeLine) {
  struct Case {
    const char* word;
    bool valid;
  };
  // A dash is fine inside a word but not as the whole word. The last two rows fix the limit: 40
  // characters pass, 41 do not.
  for (const Case& entry : std::vector<Case>{{"s3cret-Word!", true},
                                             {"", false},
                                             {"-", false},
                                             {"two words", false},
                                             {"in,pkt", false},
                                             {"a\"b", false},
                                             {"a#b", false},
                                             {"tab\there", false},
                                             {"caf\xc3\xa9", false},
                                             {"0123456789012345678901234567890123456789", true},
                                             {"01234567890123456789012345678901234567890", false}})
    EXPECT_EQ(ValidSessionPassword(entry.word), entry.valid) << entry.word;
}

}  // namespace
}  // namespace vistrels
