/*
 * Wraps POSIX descriptor calls and hands failures back as values: an errno from ReadWholeFile, a
 * sentence from the functions that write or flush. A replacement runs from ReplaceFileDurably,
 * which creates the temporary file, through CommitReplacement, which fills and renames it, to
 * SyncDirectory. Nothing is kept between calls, but errno has to be picked up before a later
 * system call can overwrite it.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "engine/platform/log.h"

namespace engine {
namespace {

// write may take fewer bytes than offered, so the rest is offered again until none is left. On
// false, errno still holds the cause for the caller's message.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

// After a read error, the chunks appended before it stay in `bytes`.
int ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  char chunk[16384];
  for (;;) {
    const ssize_t count = read(fd, chunk, sizeof chunk);
    if (count > 0) {
      bytes.append(chunk, static_cast<std::size_t>(count));
    } else if (count == 0) {
      break;
    } else if (errno != EINTR) {
      error = errno;
      break;
    }
  }
  close(fd);
  return error;
}

std::string SyncDirectory(const std::filesystem::path& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Log::Join("cannot open directory ", dir.string(), ": ", ErrorText(errno));
  const bool synced = fsync(fd) == 0;
  // Saved first because close may change errno.
  const int error = errno;
  close(fd);
  if (!synced) return Log::Join("cannot flush directory ", dir.string(), ": ", ErrorText(error));
  return {};
}

std::string ReplaceFileDurably(const std::filesystem::path& target, std::string_view bytes) {
  const std::filesystem::path temp = std::filesystem::path(target) +=
      Log::Join(".tmp-", static_cast<long>(getpid()));
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Log::Join("cannot create ", temp.string(), ": ", ErrorText(errno));
  return CommitReplacement(fd, temp, target, bytes);
}

std::string CommitReplacement(int fd, const std::filesystem::path& temp,
                              const std::filesystem::path& target, std::string_view bytes) {
  std::string failure;
  if (!WriteAll(fd, bytes)) {
    failure = Log::Join("cannot write ", temp.string(), ": ", ErrorText(errno));
  } else if (fsync(fd) != 0) {
    failure = Log::Join("cannot flush ", temp.string(), ": ", ErrorText(errno));
  }
  // fd is closed on every path, but a close error is reported only when nothing failed before it,
  // so the first cause is kept.
  if (close(fd) != 0 && failure.empty()) {
    failure = Log::Join("cannot close ", temp.string(), ": ", ErrorText(errno));
  }
  if (failure.empty() && std::rename(temp.c_str(), target.c_str()) != 0) {
    failure =
        Log::Join("cannot rename ", temp.string(), " to ", target.string(), ": ", ErrorText(errno));
  }
  if (!failure.empty()) {
    unlink(temp.c_str());
    return failure;
  }
  // By now target already has the new contents; a failure here concerns only flushing the
  // directory.
  return SyncDirectory(target.parent_path());
}

}  // namespace engine
