// The field rules of several formats that need more than a member and a
// conversion: the logon time, the com port.
#include "dropfiles/field_rules.h"

#include "dropfiles/text_lines.h"

namespace vistrels {

const FieldRule kLogonNow =
    ReadOnly([](const std::string&, CallerRecord& caller, const LineReadContext& context) {
      caller.logon_time = HoursMinutes(context.now);
      caller.logon_minute = MinuteOfDay(context.now);
    });

const FieldRule kComPortFromName =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext& context) {
      caller.com_port = ComPortNumber(line, context.location);
    });

const FieldRule kHighComPortIsLocal =
    ReadOnly([](const std::string&, CallerRecord& caller, const LineReadContext&) {
      ApplyHighComPortRule(caller);
    });

const FieldRule kLogonTimeFromStart =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      caller.logon_time = Trim(Left(line, 5));
      caller.logon_minute = MinuteFromTimeText(caller.logon_time);
    });

const FieldRule kLogonMinuteFromLine =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      caller.logon_minute = MinuteFromTimeText(line);
    });

}  // namespace vistrels
