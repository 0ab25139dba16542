// Reading a data file as JSON, for every loader of data/.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The file's JSON, or nullopt with one line appended to `errors` ("PATH: cannot open the file",
// "PATH: not valid JSON").
std::optional<nlohmann::json> ReadJsonFile(const std::string& path,
                                           std::vector<std::string>& errors);

}  // namespace engine
