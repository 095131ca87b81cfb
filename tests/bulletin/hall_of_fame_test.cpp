// halloffame.json read: its seasons, and the documents refused.
#include "bulletin/hall_of_fame.h"

#include <gtest/gtest.h>

namespace vistrels {
namespace {

// An empty top_ten is a valid season, and the name with a letter outside ASCII must come back
// unchanged.
TEST(HallOfFame, ReadsTheSeasonsOldestFirst) {
  std::string problem;
  auto seasons = ParseHallOfFame(R"({"version":1,"seasons":[
    {"season":1,"began":"2026-01-01","ended":"2026-03-31",
     "top_ten":[{"place":1,"name":"JOHN SMITH","points":1234},{"place":2,"name":"Zoë","points":99}]},
    {"season":2,"began":"2026-04-01","ended":"2026-06-30","top_ten":[]}]})",
                                 &problem);
  ASSERT_TRUE(seasons) << problem;
  ASSERT_EQ(seasons->size(), 2u);
  EXPECT_EQ((*seasons)[0].number, 1);
  EXPECT_EQ((*seasons)[0].ended, "2026-03-31");
  ASSERT_EQ((*seasons)[0].top_ten.size(), 2u);
  EXPECT_EQ((*seasons)[0].top_ten[0].name, "JOHN SMITH");
  EXPECT_EQ((*seasons)[0].top_ten[0].points, 1234);
  EXPECT_EQ((*seasons)[0].top_ten[1].name, "Zoë");
  EXPECT_TRUE((*seasons)[1].top_ten.empty());
  // No seasons at all is still a good document: the result is present but empty, unlike a refusal,
  // which gives no result.
  EXPECT_TRUE(ParseHallOfFame(R"({"version":1,"seasons":[]})", &problem)->empty());
}

// The documents fail at different depths: no JSON, a wrong or absent version, seasons that is not
// an array, then a season with members absent or of the wrong type.
TEST(HallOfFame, RefusesWhatIsNotOfItsShape) {
  const char* documents[] = {
      "",
      "not json",
      R"({"version":2,"seasons":[]})",
      R"({"seasons":[]})",
      R"({"version":1,"seasons":{}})",
      R"({"version":1,"seasons":[{"season":1,"began":"2026-01-01"}]})",
      R"({"version":1,"seasons":[{"season":"one","began":"a","ended":"b","top_ten":[]}]})",
      R"({"version":1,"seasons":[{"season":1,"began":"a","ended":"b","top_ten":7}]})",
  };
  for (const char* document : documents) {
    // Made anew for each document, so that a message left by an earlier refusal cannot satisfy the
    // check that this one explains itself.
    std::string problem;
    EXPECT_FALSE(ParseHallOfFame(document, &problem)) << document;
    EXPECT_FALSE(problem.empty()) << document;
  }
}

}  // namespace
}  // namespace vistrels
