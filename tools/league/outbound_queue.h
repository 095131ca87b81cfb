// Handing a league file to the mailer: a line in the binkley-style flow file
// of the address (under its busy flag), or the file moved into a file box.
#pragma once
#include <stdexcept>
#include <string>

#include "league_config.h"

namespace vistrels {

/// The mailer held the address's busy flag for longer than we wait.
class OutboundBusy : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Where a file for one address goes.
struct MailerRoute {
  std::string outbound;  // the default zone's outbound
  int default_zone = 0;
  FtnAddress to;
  Flavour flavour = Flavour::kCrash;
  std::string file_box;  // when not empty, the file goes here instead
};

/// Queues the file (an absolute path): the flow file lists it as "^path"
/// (sent, then deleted by the mailer) unless it lists it already; a file box
/// takes the file itself. Throws OutboundBusy, or RuntimeError / a
/// filesystem error when the outbound cannot be written.
void QueueForMailer(const std::string& file, const MailerRoute& route);

/// Takes back the league files of the same origin as `kept` (same tag before
/// the "-") that wait for the address unsent, now that `kept` supersedes them:
/// their flow-file lines (under the busy flag) and the files themselves, in
/// `folder` or in the file box. Throws as QueueForMailer.
void WithdrawSuperseded(const std::string& folder, const std::string& kept,
                        const MailerRoute& route);

}  // namespace vistrels
