#include "engine/platform/settings_store.h"

#include <utility>

#include "engine/platform/log.h"
<<<<<<< HEAD
#include "engine/platform/utf8.h"
=======
#include "engine/platform/rename_compat.h"
#include "engine/platform/user_dirs.h"
>>>>>>> i18

namespace engine {
namespace {

namespace fs = std::filesystem;
<<<<<<< HEAD
=======
using Json = nlohmann::json;
using ValueMap = std::map<std::string, SettingsStore::Value, std::less<>>;

constexpr const char* kFileName = "settings.json";
// How many set-aside names one second may produce before giving up.
constexpr int kSetAsideAttempts = 1000;

std::string Join(auto&&... pieces) {
  return Log::Join(pieces...);
}

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

// JSON text is UTF-8; a key or string that is not could never be written to the file.
bool IsUtf8(std::string_view text) {
  try {
    (void)Json(std::string(text)).dump();
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

// The key as a JSON string literal, so that odd characters stay readable in a log line.
std::string Quoted(std::string_view key) {
  return Json(std::string(key)).dump();
}

// 0 when the whole file was read, else the errno of the failure (ENOENT: there is no file).
int ReadWholeFile(const fs::path& path, std::string& bytes) {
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

// A rename or a new directory entry is only on disk once the directory itself has been flushed.
// Empty on success, else what went wrong.
std::string SyncDirectory(const fs::path& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Join("cannot open directory ", dir.string(), ": ", ErrorText(errno));
  const bool synced = fsync(fd) == 0;
  const int error = errno;
  close(fd);
  if (!synced) return Join("cannot flush directory ", dir.string(), ": ", ErrorText(error));
  return {};
}

// Replaces target with bytes so that a crash at any point leaves either the old or the new file:
// the new contents go to a temporary file beside it, are flushed, and are renamed over target.
// Empty on success, else what went wrong.
std::string ReplaceFileDurably(const fs::path& target, std::string_view bytes) {
  const fs::path temp = fs::path(target) += ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Join("cannot create ", temp.string(), ": ", ErrorText(errno));
  std::string failure;
  if (!WriteAll(fd, bytes)) {
    failure = Join("cannot write ", temp.string(), ": ", ErrorText(errno));
  } else if (fsync(fd) != 0) {
    failure = Join("cannot flush ", temp.string(), ": ", ErrorText(errno));
  }
  if (close(fd) != 0 && failure.empty()) {
    failure = Join("cannot close ", temp.string(), ": ", ErrorText(errno));
  }
  if (failure.empty() && std::rename(temp.c_str(), target.c_str()) != 0) {
    failure =
        Join("cannot rename ", temp.string(), " to ", target.string(), ": ", ErrorText(errno));
  }
  if (!failure.empty()) {
    unlink(temp.c_str());
    return failure;
  }
  return SyncDirectory(target.parent_path());
}

// Renames file to <file>.damaged-<unix-seconds>, adding -1, -2, ... until the name is free, so an
// earlier set-aside file is never replaced. Empty on success, else what went wrong; movedTo is the
// new name, or stays empty when the file has gone meanwhile (nothing left to protect).
std::string SetAside(const fs::path& file, fs::path& movedTo) {
  const std::string base = Join(file.string(), ".damaged-", std::time(nullptr));
  for (int attempt = 0; attempt < kSetAsideAttempts; ++attempt) {
    const std::string candidate = attempt == 0 ? base : Join(base, "-", attempt);
    int moved = renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // The file system cannot refuse to replace on rename; look first. Only this store writes in
      // the directory, so the name cannot be taken in between.
      struct stat existing {};
      if (lstat(candidate.c_str(), &existing) == 0) continue;
      if (errno != ENOENT) return ErrorText(errno);
      moved = std::rename(file.c_str(), candidate.c_str());
    }
    if (moved == 0) {
      movedTo = candidate;
      // The file is out of the way either way; the next write flushes the directory again.
      (void)SyncDirectory(file.parent_path());
      return {};
    }
    if (errno == ENOENT) return {};
    if (errno != EEXIST) return ErrorText(errno);
  }
  return Join("every name up to ", base, "-", kSetAsideAttempts - 1, " is taken");
}

std::optional<int> ToInt(const Json& number) {
  if (number.is_number_unsigned()) {
    const auto value = number.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(value);
  }
  const auto value = number.get<std::int64_t>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// The parse error without the library's "[json.exception.parse_error.N] " tag.
std::string ParseErrorText(const Json::parse_error& error) {
  const std::string_view text = error.what();
  const std::size_t tagEnd = text.find("] ");
  return std::string(tagEnd == std::string_view::npos ? text : text.substr(tagEnd + 2));
}

// Fills values from the file's bytes. Empty when they form a settings object, else what is wrong.
std::string ParseSettings(const std::string& bytes, ValueMap& values) {
  Json document;
  try {
    document = Json::parse(bytes);
  } catch (const Json::parse_error& error) {
    return Join("it is not JSON (", ParseErrorText(error), ")");
  }
  if (!document.is_object()) {
    return Join("its top level is a JSON ", document.type_name(), ", not an object");
  }
  for (const auto& [key, value] : document.items()) {
    if (value.is_string()) {
      values.insert_or_assign(key, value.get<std::string>());
    } else if (!value.is_number_integer()) {
      const char* kind =
          value.is_number_float() ? "number that is not an integer" : value.type_name();
      return Join("the value of ", Quoted(key), " is a JSON ", kind,
                  "; only integers and strings are stored");
    } else if (const std::optional<int> number = ToInt(value)) {
      values.insert_or_assign(key, *number);
    } else {
      return Join("the value of ", Quoted(key), " (", value.dump(), ") does not fit in an int");
    }
  }
  return {};
}

std::string Serialize(const ValueMap& values) {
  Json document = Json::object();
  for (const auto& [key, value] : values) {
    const std::string& name = key;  // a lambda cannot capture a structured binding before C++20
    std::visit([&document, &name](const auto& held) { document[name] = held; }, value);
  }
  return document.dump(2) + "\n";
}
>>>>>>> i18

}  // namespace

SettingsStore::SettingsStore() = default;

void SettingsStore::SetKeyRules(SettingsKeyRules keyRules) {
  rules = std::move(keyRules);
}

void SettingsStore::ClearState() {
  saved = true;
  damagedInPlace = false;
  failureReported = false;
  openFailed = false;
}

bool SettingsStore::Open(const fs::path& dir) {
  ClearState();
  if (file.Open(dir) == SettingsFile::Access::Unbound) {
    openFailed = true;
    Log::Warning("settings: cannot use the directory ", dir.string(), " (", file.Problem(),
                 "); settings are kept in memory only");
    return false;
  }
  if (file.GetAccess() == SettingsFile::Access::ReadOnly) {
    Log::Warning("settings: ", file.Path().string(),
                 " is opened for reading only: ", file.Problem(),
                 "; changes in this run are kept in memory only");
  }
  Load();
  return true;
}

void SettingsStore::Load() {
  values.clear();
  const fs::path& path = file.Path();
  const bool writable = file.GetAccess() == SettingsFile::Access::Writable;
  const FileRead read = file.Read();
  if (read.outcome == FileRead::Missing) return;
  DecodedSettings decoded;
  if (read.outcome == FileRead::Refused) {
    decoded.unusable = read.problem;
  } else {
    decoded = DecodeSettings(read.bytes, rules);
  }
  for (const std::string& problem : decoded.problems) {
    Log::Warning("settings: ", path.string(), ": ", problem);
  }
  values = std::move(decoded.values);
  if (decoded.unusable.empty() && decoded.problems.empty()) return;

  const std::string what = decoded.unusable.empty()
                               ? std::string("the other keys are kept")
                               : Log::Join("it is damaged: ", decoded.unusable);
  if (!writable) {
    Log::Warning("settings: ", path.string(), ": ", what, "; the file is left as it is");
    return;
  }
  fs::path movedTo;
  if (const std::string failure = file.SetAside(movedTo); !failure.empty()) {
    damagedInPlace = true;
    saved = false;
    Log::Warning("settings: ", path.string(), ": ", what, "; it cannot be moved aside (", failure,
                 ") so it is left untouched, and settings are not saved until it can be");
    return;
  }
  Log::Warning(
      "settings: ", path.string(), ": ", what, "; moved it to ", movedTo.string(),
      decoded.unusable.empty() ? " and saved the rest" : " and starting with empty settings");
  if (!values.empty()) Save();
}

void SettingsStore::Save() {
  if (file.GetAccess() == SettingsFile::Access::Unbound) return;
  saved = false;
  // Read-only: already said when the file was opened.
  if (file.GetAccess() == SettingsFile::Access::ReadOnly) return;
  if (damagedInPlace) {
    fs::path movedTo;
    if (const std::string failure = file.SetAside(movedTo); !failure.empty()) {
      if (!failureReported) {
        Log::Warning("settings: not saved: the damaged ", file.Path().string(),
                     " still cannot be moved aside (", failure, ")");
      }
      failureReported = true;
      return;
    }
    damagedInPlace = false;
    if (!movedTo.empty()) {
      Log::Info("settings: moved the damaged ", file.Path().string(), " to ", movedTo.string());
    }
  }
  if (const std::string failure = file.Replace(EncodeSettings(values)); !failure.empty()) {
    if (!failureReported) {
      Log::Warning("settings: cannot save ", file.Path().string(), " (", failure,
                   "); changes are kept in memory only until a save succeeds");
    }
    failureReported = true;
    return;
  }
  if (failureReported) Log::Info("settings: saved ", file.Path().string(), " again");
  failureReported = false;
  saved = true;
  FlushUserFiles();
}

void SettingsStore::Set(std::string_view key, Value value) {
  if (!IsValidUtf8(key)) {
    Log::Warning("settings: refused a key that is not valid UTF-8");
    return;
  }
  if (const std::string* text = std::get_if<std::string>(&value); text && !IsValidUtf8(*text)) {
    Log::Warning("settings: refused a value for \"", key, "\" that is not valid UTF-8");
    return;
  }
  value = KeepInRange(FindRule(rules, key), std::move(value));
  const auto found = values.find(key);
  if (found != values.end() && found->second == value && saved) return;
  if (found != values.end()) {
    found->second = std::move(value);
  } else {
    values.emplace(std::string(key), std::move(value));
  }
  Save();
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const auto found = values.find(key);
  if (found == values.end()) return defaultValue;
  const int* number = std::get_if<int>(&found->second);
  return number ? *number : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto found = values.find(key);
  if (found == values.end()) return std::string(defaultValue);
  const std::string* text = std::get_if<std::string>(&found->second);
  return text ? *text : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) {
  Set(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool SettingsStore::HasKey(std::string_view key) const {
  return values.contains(key);
}

void SettingsStore::DeleteKey(std::string_view key) {
  const auto found = values.find(key);
  if (found == values.end() && saved) return;
  if (found != values.end()) values.erase(found);
  Save();
}

void SettingsStore::DeleteAll() {
  if (values.empty() && saved) return;
  values.clear();
  Save();
}

std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(values.size());
  for (const auto& [key, value] : values)
    entries.push_back({key, value});
  return entries;
}

const fs::path& SettingsStore::FilePath() const {
  return file.Path();
}

bool SettingsStore::CanSave() const {
  return !openFailed && saved && file.GetAccess() != SettingsFile::Access::ReadOnly;
}

}  // namespace engine
