/*
 * Reads a whole regular file into memory up to a byte limit, or says why it cannot. The checks use
 * the open descriptor, so the file examined is the one read. Once open, the outcome is Refused
 * until they pass, and a failed read returns no partial bytes.
 */
#include "engine/platform/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/platform/log.h"

namespace engine {
namespace {

std::string CannotRead(int error) {
  return Log::Join("it cannot be read (", std::generic_category().message(error), ")");
}

std::string TooLarge(std::size_t limit) {
  // Whole kilobytes, rounded down: a limit of 1536 bytes is reported as 1 KB.
  return Log::Join("it is larger than ", limit / 1024, " KB");
}

}  // namespace

FileRead ReadSmallFile(const std::filesystem::path& path, std::size_t limit) {
  FileRead result;
  // Non-blocking, so that opening a pipe with no writer cannot hang.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // A missing file is not a refusal: the result goes back as constructed.
    if (errno != ENOENT) {
      result.outcome = FileRead::Refused;
      result.problem = CannotRead(errno);
    }
    return result;
  }
  result.outcome = FileRead::Refused;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    result.problem = CannotRead(errno);
  } else if (S_ISDIR(info.st_mode)) {
    result.problem = "it is a directory";
  } else if (!S_ISREG(info.st_mode)) {
    result.problem = "it is not a regular file";
  } else if (static_cast<std::size_t>(info.st_size) > limit) {
    result.problem = TooLarge(limit);
  } else {
    result.outcome = FileRead::Read;
    char chunk[16384];
    // Bytes can pass the limit by at most one chunk before the loop stops; a read interrupted by a
    // signal (EINTR) is retried.
    for (;;) {
      const ssize_t count = read(fd, chunk, sizeof chunk);
      if (count > 0) {
        result.bytes.append(chunk, static_cast<std::size_t>(count));
        if (result.bytes.size() > limit) {  // it grew while being read
          result.outcome = FileRead::Refused;
          result.problem = TooLarge(limit);
          break;
        }
      } else if (count == 0) {
        break;
      } else if (errno != EINTR) {
        result.outcome = FileRead::Refused;
        result.problem = CannotRead(errno);
        break;
      }
    }
  }
  close(fd);
  if (result.outcome != FileRead::Read) result.bytes.clear();
  return result;
}

}  // namespace engine
