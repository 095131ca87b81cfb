/*
 * Checks two lookups case by case: the text for an error number, and the number logged for an
 * errno value.
 */
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace vistrels {
namespace {

TEST(ErrorName, KnownAndUnknownCodes) {
  struct Case {
    int number;
    const char* name;
  } cases[] = {
      {53, "File not found"},  {61, "Disk Full"},      {75, "Path/File access error"},
      {1, "NEXT without FOR"}, {2, "Syntax Error"},    {76, "Path not found"},
      {8, "Undefined error"},  {0, "Undefined error"}, {-53, "Undefined error"},
  };
  // Numbers without a text, here 8, 0 and -53, share one answer; -53 is not taken for 53.
  for (const Case& c : cases)
    EXPECT_EQ(ErrorName(static_cast<ErrorNumber>(c.number)), c.name) << c.number;
}

TEST(ErrorCodeForErrno, FileFailuresAsTheLogNumbersThem) {
  struct Case {
    int error_number;
    int logged;
  } cases[] = {{ENOENT, 53}, {ENOSPC, 61}, {EFBIG, 61},        {ENOTDIR, 76}, {EACCES, 70},
               {EROFS, 70},  {EEXIST, 58}, {ENAMETOOLONG, 64}, {ENXIO, 68},   {EIO, 57}};
  // Different causes may share a number: ENOSPC and EFBIG both log 61.
  for (const Case& c : cases)
    EXPECT_EQ(LoggedNumber(ErrorCodeForErrno(c.error_number)), c.logged) << c.error_number;
}

}  // namespace
}  // namespace vistrels
