#include "engine/platform/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <map>
#include <thread>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/rename_compat.h"
#include "engine/platform/user_dirs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "settings.json";
constexpr const char* kLockName = "settings.lock";
// Temporary files are named <kTempPrefix>XXXXXX, unique per write.
constexpr const char* kTempPrefix = ".settings.json.tmp-";
// How many set-aside names one second may produce before giving up.
constexpr int kSetAsideAttempts = 1000;

std::string Join(auto&&... pieces) {
  return Log::Join(pieces...);
}

// Temporary files a killed writer left behind; only the lock holder may remove them.
void RemoveStaleTemporaries(const fs::path& dir) {
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().starts_with(kTempPrefix)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

}  // namespace

// The folder's lock, shared by every store of this process that uses the folder.
struct SettingsFile::Lock {
  int fd = -1;
  ~Lock() {
    if (fd >= 0) close(fd);
  }
};

SettingsFile::SettingsFile() = default;

SettingsFile::~SettingsFile() = default;

void SettingsFile::Close() {
  access_ = Access::Unbound;
  problem_.clear();
  path_.clear();
  lock_.reset();
}

SettingsFile::Access SettingsFile::Open(const fs::path& dir, std::chrono::milliseconds lockWait) {
  Close();
  std::error_code error;
  fs::create_directories(dir, error);
  if (!fs::is_directory(dir)) {
    problem_ = error ? error.message() : "not a directory";
    return access_;
  }
  if (access(dir.c_str(), R_OK | X_OK) != 0) {
    problem_ = ErrorText(errno);
    return access_;
  }
  path_ = dir / kFileName;
  access_ = Access::ReadOnly;
  if (access(dir.c_str(), W_OK) != 0) {
    problem_ = Join("the folder cannot be written (", ErrorText(errno), ")");
    return access_;
  }

  static std::map<std::string, std::weak_ptr<Lock>> held;
  const std::string key = fs::weakly_canonical(dir, error).string();
  lock_ = held[key].lock();
  if (lock_ == nullptr) {
    const fs::path lockPath = dir / kLockName;
    auto lock = std::make_shared<Lock>();
    lock->fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock->fd < 0) {
      problem_ = Join("cannot open ", lockPath.string(), " (", ErrorText(errno), ")");
      return access_;
    }
    const auto giveUp = std::chrono::steady_clock::now() + lockWait;
    while (flock(lock->fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        problem_ = Join("cannot lock ", lockPath.string(), " (", ErrorText(errno), ")");
        return access_;
      }
      if (std::chrono::steady_clock::now() >= giveUp) {
        problem_ = "another instance of the game is using it";
        return access_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    held[key] = lock;
    lock_ = std::move(lock);
    RemoveStaleTemporaries(dir);
  }
  access_ = Access::Writable;
  return access_;
}

FileRead SettingsFile::Read() const {
  if (path_.empty()) return {};
  return ReadSmallFile(path_, kSizeLimit);
}

std::string SettingsFile::Replace(std::string_view bytes) {
  if (access_ != Access::Writable) return Join("the file is read-only (", problem_, ")");
  const fs::path dir = path_.parent_path();
  std::string temp = (dir / kTempPrefix).string() + "XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Join("cannot create a file in ", dir.string(), ": ", ErrorText(errno));
  if (fchmod(fd, 0644) != 0) {
    std::string failure = Join("cannot set the mode of ", temp, ": ", ErrorText(errno));
    close(fd);
    unlink(temp.c_str());
    return failure;
  }
  std::string committed = CommitReplacement(fd, temp, path_, bytes);
  if (committed.empty()) FlushUserFiles();  // the browser's persistent copy follows every write
  return committed;
}

std::string SettingsFile::SetAside(fs::path& movedTo) {
  if (access_ != Access::Writable) return Join("the file is read-only (", problem_, ")");
  const std::string base = Join(path_.string(), ".damaged-", std::time(nullptr));
  for (int attempt = 0; attempt < kSetAsideAttempts; ++attempt) {
    const std::string candidate = attempt == 0 ? base : Join(base, "-", attempt);
    int moved = renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // The file system cannot refuse to replace on rename; look first. Only the lock holder
      // writes in the directory, so the name cannot be taken in between.
      struct stat existing {};
      if (lstat(candidate.c_str(), &existing) == 0) continue;
      if (errno != ENOENT) return ErrorText(errno);
      moved = std::rename(path_.c_str(), candidate.c_str());
    }
    if (moved == 0) {
      movedTo = candidate;
      // The file is out of the way either way; the next write flushes the directory again.
      (void)SyncDirectory(path_.parent_path());
      return {};
    }
    if (errno == ENOENT) return {};
    if (errno != EEXIST) return ErrorText(errno);
  }
  return Join("every name up to ", base, "-", kSetAsideAttempts - 1, " is taken");
}

}  // namespace engine
