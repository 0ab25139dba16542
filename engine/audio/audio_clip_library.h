// The clips a game has, by name, synthesised from recipe files when they are loaded (a level's
// worth takes milliseconds). Sources look clips up here through the AudioSystem; they keep a
// shared reference, so loading a recipe again affects only sounds started afterwards.
//
// Load at start-up or between scenes, not while sounds are being started.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioClipLibrary {
 public:
  // Reads a recipe file { "clips": [ recipe, ... ] } (see sound_recipe.h). Returns the errors,
  // one line each with the file and JSON path; on any error nothing of the file is added.
  std::vector<std::string> LoadFile(const std::string& path);
  // The same from data already in memory; `file` labels the messages.
  std::vector<std::string> Load(const nlohmann::json& data, const std::string& file);

  void Add(AudioClip clip);
  // The clip with that name, or null.
  std::shared_ptr<const AudioClip> Find(std::string_view name) const;
  std::vector<std::string> Names() const;
  std::size_t Count() const { return clips_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine
