// USERINFO.DAT: 19 lines read over the DOOR.SYS beside it, written back alone.
#include "dropfiles/drop_file_registry.h"
#include "dropfiles/field_rules.h"

namespace vistrels {
namespace {

constexpr LineRow kRows[] = {
    {1, kUserName},
    {2, kBaudRate},
    {3, kAsRead},
    {4, kAnsiText},
    {5, kErrorCorrection},
    {6, kAsRead},
    {6, kLogonTimeFromStart},
    {7, kAsRead},
    {8, kTimeAllowedLeft},
    {9, kAsRead},
    {10, kNumber16AsRead},
    {11, kNumber16AsRead},
    {12, kAsRead},
    {13, kNumber16AsRead},
    {14, kAsRead},
    {15, kAlias},
    {16, kAsRead},
    {17, kNumber32AsRead},
    {18, kNumber32AsRead},
    {19, kLastScanDate},
};

}  // namespace

const TextLayout kUserInfoLayout{19, true, false, kRows};

}  // namespace vistrels
