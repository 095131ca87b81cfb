// The plain and the colour bulletin made from the top-ten list, and the
// rewrite of all three files.
#include "bulletin/bulletin_files.h"

#include <algorithm>
#include <cstdio>

#include "files/file_rewrite.h"
#include "files/files.h"

namespace vistrels {
namespace {

constexpr std::string_view kEsc = "\x1b";
constexpr std::string_view kLineEnd = "\r\n";
constexpr int kLineWidth = 80;
constexpr int kScoreColumn = 57;  // plain bulletin: scores in 57-66
// The longest name whose place text still ends by column 56, before the
// plain bulletin's score columns; the colour bulletin's moves stay positive too.
constexpr size_t kLongestShownName = 42;

struct PlaceLine {
  int indent;  // blanks before the place text
  std::string text;
};

std::string Heading(std::string_view door_title) {
  return std::string(door_title) + " Top Ten Scores";
}

std::string DateLine(const LocalTime& when) {
  return "Last updated on " + DateText(when) + " at " + TimeText(when).substr(0, 5);
}

int CentreOffset(const std::string& text) {
  return (kLineWidth - static_cast<int>(text.size())) / 2;
}

// Places 1-9 start one column further right so that the dots line up.
PlaceLine Place(const TopTenList& list, size_t index) {
  int place = static_cast<int>(index) + 1;
  std::string name = list.names[index].substr(0, kLongestShownName);
  return {place == 10 ? 9 : 10, " " + std::to_string(place) + ". " + name};
}

std::string Score(int32_t score) {
  char text[16];
  std::snprintf(text, sizeof text, "%10d", static_cast<int>(score));
  return text;
}

std::string Blanks(int count) { return std::string(static_cast<size_t>(std::max(count, 0)), ' '); }

std::string Colour(std::string_view sgr) {
  return std::string(kEsc) + "[" + std::string(sgr) + "m";
}

std::string Right(int count) { return std::string(kEsc) + "[" + std::to_string(count) + "C"; }

std::string PlainPlace(const TopTenList& list, size_t index) {
  PlaceLine place = Place(list, index);
  std::string line = Blanks(place.indent) + place.text;
  line += Blanks(kScoreColumn - 1 - static_cast<int>(line.size()));
  return line + Score(list.scores[index]);
}

std::string ColourPlace(const TopTenList& list, size_t index) {
  PlaceLine place = Place(list, index);
  std::string colour = Colour(index == 0 ? "1;31;40" : "1;36;40");
  int move = 60 - (static_cast<int>(place.text.size()) + place.indent + 1);
  return colour + Right(place.indent + 1) + place.text + colour + Right(move) +
         Score(list.scores[index]);
}

}  // namespace

std::string ColourBulletinPath(std::string_view plain_path) {
  size_t split = plain_path.find_last_of("\\/");
  size_t name_start = split == std::string_view::npos ? 0 : split + 1;
  std::string directory(plain_path.substr(0, name_start));
  std::string name(plain_path.substr(name_start));
  size_t dot = name.find('.');
  if (dot != std::string::npos) {
    size_t stem = dot == 8 ? 7 : dot;
    return directory + name.substr(0, stem) + "G" + name.substr(dot);
  }
  if (name.size() < 8) return directory + name + "G";
  return directory + name.substr(0, 7) + "G";
}

std::string PlainBulletin(std::string_view door_title, const LocalTime& when,
                          const TopTenList& list) {
  std::string heading = Heading(door_title), date = DateLine(when);
  std::string rule(79, '=');
  std::string text = Blanks(CentreOffset(heading)) + heading + std::string(kLineEnd);
  text += Blanks(CentreOffset(date)) + date + std::string(kLineEnd);
  text += rule + std::string(kLineEnd);
  for (size_t i = 0; i < list.scores.size(); ++i)
    text += PlainPlace(list, i) + std::string(kLineEnd);
  return text + rule + std::string(kLineEnd);
}

std::string ColourBulletin(std::string_view door_title, const LocalTime& when,
                           const TopTenList& list) {
  std::string heading = Heading(door_title), date = DateLine(when);
  std::string rule = Colour("1;33;40") + std::string(79, '\xCD');
  std::string text =
      Colour("1;37;40") + Right(CentreOffset(heading)) + heading + std::string(kLineEnd);
  text += Colour("1;32;40") + Right(CentreOffset(date)) + date + std::string(kLineEnd);
  text += rule + std::string(kLineEnd);
  for (size_t i = 0; i < list.scores.size(); ++i)
    text += ColourPlace(list, i) + std::string(kLineEnd);
  return text + rule + std::string(kLineEnd);
}

// All three are made ready before any is put in place, so a full disk leaves
// the old three. The data file goes in last: it carries the list's lock, and
// a door that finds it replaced may go ahead at once.
void WriteBulletin(std::string_view door_title, const Clock& clock, const GameFiles& files,
                   const TopTenList& list) {
  LocalTime now = clock.Now();
  std::string plain_path = files.Bulletin(list.bulletin_path);
  FileRewrite plain(plain_path, PlainBulletin(door_title, now, list));
  FileRewrite data(files.top_ten_data, FormatTopTenData(list));
  FileRewrite colour(ColourBulletinPath(plain_path), ColourBulletin(door_title, now, list));
  plain.Commit();
  colour.Commit();
  data.Commit();
}

}  // namespace vistrels
