// Helpers shared by the file code of the platform layer (files, locks, rewrites):
// descriptor I/O, the write permission rule, links, owner and mode, our
// temporary files and the locks this process holds. Not for use outside platform/.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/errors.h"

namespace vistrels::file_internals {

/// The RuntimeError to throw for an errno value (the current one by default).
RuntimeError ErrnoError(int error_number = errno);

/// The same after a failed create: ENOENT there means a directory of the
/// path is missing, error 76 ("Path not found").
RuntimeError CreateError();

/// Every byte at the offset, retrying interrupted and short writes.
/// Throws RuntimeError.
void WriteAllAt(int fd, off_t offset, std::string_view bytes);

/// Reads up to size bytes at the offset (fewer only at the end of the file).
/// Throws RuntimeError.
size_t ReadAllAt(int fd, off_t offset, char* buffer, size_t size);

/// The path with every symbolic link of its last component followed, so that
/// a rewrite replaces the link's target, not the link. Throws RuntimeError
/// (ELOOP) for a cycle.
std::string FollowLinks(const std::string& path);

/// Throws RuntimeError 70 unless the door may write the existing file: it needs
/// a write permission bit for someone (a file made read-only stays so, even for
/// the superuser, as a read-only file did on DOS) and write access for us.
void CheckMayWrite(const std::string& path, const struct stat& info);

/// Gives the new file (fd) the old file's mode, and its owner and group when
/// they differ from ours. False when the owner cannot be kept.
bool TakeOwnerAndMode(int fd, const struct stat& old_info);

/// Creates "<target>.tmpXXXXXX" and locks it, the sign that a live door is
/// writing it. -1 with errno set when it cannot be made.
int CreateLockedTemporary(const std::string& target, std::string& temporary);

/// Deletes temporary files of our naming beside the target that no live door
/// holds (left by a door that was killed).
void ClearStaleTemporaries(const std::string& target);

/// True when this process already holds the lock on the file (dev, ino): a
/// second flock on another descriptor of it would wait for ourselves.
bool HeldHere(const struct stat& info);
void NoteHeld(const struct stat& info);
void NoteReleased(const struct stat& info);

bool SameFile(const struct stat& a, const struct stat& b);

}  // namespace vistrels::file_internals
