// The top ten of every board together: the game directory's list and each
// member board's, merged best first, each name with its board's tag.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "bulletin/top_ten_data.h"

namespace vistrels {

/// One board's list as read: its tag ("" for the door's own board).
struct BoardList {
  std::string board_tag;
  TopTenList list;
};

/// The width a name keeps beside its tag: with the blank and the longest tag
/// it still ends before the plain bulletin's score columns.
inline constexpr size_t kTaggedNameWidth = 32;

/// "Name" cut and padded to kTaggedNameWidth, a blank, then the tag; the
/// name alone when the tag is "".
std::string TaggedName(std::string_view name, std::string_view board_tag);

/// The ten best places of all the lists, best first (equal scores in the
/// lists' order), each name tagged. A fresh list's empty places ("NO NAME",
/// 0) are no callers; places left over are empty ones.
TopTenList MergeBoardLists(const std::vector<BoardList>& lists);

/// The lists of the game directory and of every board's space that has a
/// readable data file; nothing is made or changed. Throws RuntimeError.
std::vector<BoardList> ReadBoardLists(std::string_view base_name);

}  // namespace vistrels
