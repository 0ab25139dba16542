/*
 * Loads one file into a JSON tree, turning a failed open or parse into an error line and nullopt.
 */
#include "engine/core/json_file.h"

#include <fstream>

namespace engine {

std::optional<nlohmann::json> ReadJsonFile(const std::string& path,
                                           std::vector<std::string>& errors) {
  std::ifstream in(path);
  if (!in) {
    errors.push_back(path + ": cannot open the file");
    return std::nullopt;
  }
  // With exceptions off, bad syntax yields a discarded value. An empty file counts as bad syntax
  // too.
  nlohmann::json data = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (data.is_discarded()) {
    errors.push_back(path + ": not valid JSON");
    return std::nullopt;
  }
  return data;
}

}  // namespace engine
