// The facts about a format that the door reads from the registry rather than
// from its code: the name and place the unknown-drop-file screen lists it
// under, and whether it holds PCBoard's sysop flag.
#include <gtest/gtest.h>

#include <set>

#include "dropfiles/drop_file_registry.h"

namespace vistrels {
namespace {

TEST(RegistryColumns, EveryFormatListedOnceInTheScreensOrder) {
  const std::vector<std::string_view> expected = {
      "USERS.SYS",   "PCBOARD.SYS", "DOOR.SYS",   "CALLINFO.BBS", "USERINFO.DAT", "DORINFOx.DEF",
      "SFDOORS.DAT", "CHAIN.TXT",   "GTUSER.BBS", "TRIBBS.SYS",   "DOOR32.SYS"};
  EXPECT_EQ(NamesAsListed(), expected);
  std::set<int> places;
  for (const DropFileFormatRow& format : DropFileFormats()) places.insert(format.listed.place);
  EXPECT_EQ(places.size(), DropFileFormats().size()) << "two formats share a place";
}

TEST(RegistryColumns, OnlyThePcboardFormatsHoldTheSysopFlag) {
  for (const DropFileFormatRow& format : DropFileFormats()) {
    const bool pcboard = format.code == kPcboardSys || format.code == kUsersSys;
    EXPECT_EQ(HoldsPcboardSysopFlag(format.code), pcboard) << format.key;
  }
  EXPECT_FALSE(HoldsPcboardSysopFlag(kNoDropFile));
  EXPECT_FALSE(HoldsPcboardSysopFlag(99));
}

}  // namespace
}  // namespace vistrels
