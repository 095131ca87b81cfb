// USERINFO.DAT: 19 lines read over the DOOR.SYS beside it, written back alone.
#include "dropfiles/drop_file_registry.h"
#include "dropfiles/field_rules.h"

namespace vistrels {
namespace {

constexpr LineRow kRows[] = {
    {1, kUserName},        {2, kBaudRate},        {3, kUserInfoLine3},      {4, kAnsiText},
    {5, kErrorCorrection}, {6, kUserInfoLine6},   {6, kLogonTimeFromStart}, {7, kUserInfoLine7},
    {8, kTimeAllowedLeft}, {9, kUserInfoLine9},   {10, kUserInfoLine10},    {11, kUserInfoLine11},
    {12, kUserInfoLine12}, {13, kUserInfoLine13}, {14, kUserInfoLine14},    {15, kAlias},
    {16, kUserInfoLine16}, {17, kUserInfoLine17}, {18, kUserInfoLine18},    {19, kLastScanDate},
};

}  // namespace

const TextLayout kUserInfoLayout{19, true, false, kRows};

}  // namespace vistrels
