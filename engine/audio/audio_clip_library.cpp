/*
 * Builds playable clips from JSON recipes and keeps them in a map by name. A load works in two
 * passes: the listed recipes are parsed and checked first, and they are synthesised and added only
 * if no error was found. Lookups hand out shared pointers, so a clip that gets replaced lives on
 * for those still holding it.
 */
#include "engine/audio/audio_clip_library.h"
#include "engine/core/json_file.h"

#include <fstream>
#include <set>

#include "engine/audio/sound_recipe.h"

namespace engine {

std::vector<std::string> AudioClipLibrary::LoadFile(const std::string& path) {
  std::vector<std::string> errors;
  const std::optional<nlohmann::json> data = ReadJsonFile(path, errors);
  return data ? Load(*data, path) : errors;
}

std::vector<std::string> AudioClipLibrary::Load(const nlohmann::json& data,
                                                const std::string& file) {
  std::vector<std::string> errors;
  if (!data.is_object()) return {file + ": /: expected an object { \"clips\": [ ... ] }"};
  // An unknown key does not end the check, so its error is listed beside those of the recipes, yet
  // it still blocks the whole file.
  for (const auto& [key, unused] : data.items()) {
    if (key != "clips") errors.push_back(file + ": /" + key + ": unknown key (known keys: clips)");
  }
  auto list = data.find("clips");
  if (list == data.end() || !list->is_array()) {
    errors.push_back(file + ": /clips: expected a list of recipes");
    return errors;
  }
  std::vector<SoundRecipe> recipes;
  std::set<std::string, std::less<>> names;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string path = "/clips/" + std::to_string(i);
    std::optional<SoundRecipe> recipe = ParseSoundRecipe((*list)[i], file, path, errors);
    if (!recipe) continue;
    // Catches repeats within this file only; a name loaded earlier is replaced in Add.
    if (!names.insert(recipe->name).second) {
      errors.push_back(file + ": " + path + "/name: clip \"" + recipe->name +
                       "\" is declared twice");
      continue;
    }
    recipes.push_back(std::move(*recipe));
  }
  if (!errors.empty()) return errors;
  for (const SoundRecipe& recipe : recipes)
    Add(Synthesise(recipe));
  return errors;
}

void AudioClipLibrary::Add(AudioClip clip) {
  // The name is copied out because the clip is moved from next.
  std::string name = clip.name;
  clips_[std::move(name)] = std::make_shared<const AudioClip>(std::move(clip));
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it != clips_.end() ? it->second : nullptr;
}

std::vector<std::string> AudioClipLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, clip] : clips_)
    names.push_back(name);
  return names;
}

}  // namespace engine
