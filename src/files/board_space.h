// A member board's own space under the game directory, "boards/<TAG>/": the
// tag's rule, the directory's name, its making on a first call and the list
// of the spaces there are.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vistrels {

/// The directory under the game directory that holds the boards' spaces.
inline constexpr std::string_view kBoardsDirectory = "boards";
inline constexpr size_t kLongestBoardTag = 8;

/// The tag upper-cased, or nullopt when it is not 1 to 8 letters or digits
/// (ASCII): a tag that passes names one directory and nothing else.
std::optional<std::string> BoardTag(std::string_view tag);

/// "" for no tag (the game directory itself), else "boards/<TAG>/". The tag
/// is checked again here, where the path is made: a bad one throws
/// RuntimeError (a bad file name), so no path ever leaves the game directory.
std::string BoardDirectory(std::string_view tag);

/// Makes "boards/" and "boards/<TAG>/" where missing, with the game
/// directory's own mode; true when the board's directory was made now (its
/// first call). Nothing (false) for no tag. Throws RuntimeError.
bool MakeBoardDirectory(std::string_view tag);

/// Makes an empty file with the mode of the model file (and its owner's
/// write permission), so that the writes that fill it keep that mode; nothing
/// when the model is not there or the file already is. Throws RuntimeError.
void CreateEmptyLike(std::string_view dos_path, std::string_view model);

/// The tags of the spaces under "boards/" (directories with a sound tag for
/// a name), in name order; none when there is no "boards/".
std::vector<std::string> BoardTags();

}  // namespace vistrels
