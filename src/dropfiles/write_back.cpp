#include "dropfiles/drop_file.h"
#include "dropfiles/drop_file_formats.h"
#include "dropfiles/pcboard.h"
#include "platform/files.h"

namespace vistrels {
namespace {

// A text drop file goes through a temporary file renamed into place: a
// failure part-way leaves the BBS the file it wrote.
void WriteTextDropFile(const CallerRecord& caller, std::string (*serialise)(const CallerRecord&)) {
  RewriteFile(caller.drop_file_path, serialise(caller));
}

}  // namespace

bool WriteDropFile(const CallerRecord& caller, const LocalTime& now) {
  switch (caller.drop_file_format) {
    case kPcboardSys: WritePcboardSys(caller); return true;
    case kUsersSys: WriteUsersSys(caller, now); return true;
    case kDoorSys: WriteTextDropFile(caller, SerialiseDoorSys); return true;
    case kCallInfo: WriteTextDropFile(caller, SerialiseCallInfo); return true;
    case kDorInfo: WriteTextDropFile(caller, SerialiseDorInfo); return true;
    case kSfDoors: WriteTextDropFile(caller, SerialiseSfDoors); return true;
    case kUserInfo: WriteTextDropFile(caller, SerialiseUserInfo); return true;
    case kTriBbs: WriteTextDropFile(caller, SerialiseTriBbs); return true;
    case kChainTxt:
    case kGtUser: return true;
    default: return false;
  }
}

}  // namespace vistrels
