// Season dates: ISO days, and the score file's birth day for the first season.
#include "season_dates.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "files/files.h"

namespace vistrels {

std::string IsoDate(const LocalTime& day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

std::string FileBirthDate(std::string_view dos_path) {
  struct statx info {};
  time_t when = time(nullptr);
  if (statx(AT_FDCWD, ResolveDosPath(dos_path).c_str(), 0, STATX_BTIME | STATX_MTIME, &info) == 0)
    when = (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
  struct tm local {};
  localtime_r(&when, &local);
  return IsoDate({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

}  // namespace vistrels
