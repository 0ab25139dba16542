// The component types that data may name, each with a function that makes a fresh one. The game
// registers its types once at start-up, before any template or scene data is loaded.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args);

class ComponentTypes {
 public:
  using Maker = std::function<std::unique_ptr<Component>()>;

  template <class T>
  void Register(std::string name) {
    Register(std::move(name), [] { return std::unique_ptr<Component>(MakeComponent<T>()); });
  }
  void Register(std::string name, Maker maker);

  bool Has(std::string_view name) const;
  // A fresh component of that type, or null for an unknown name.
  std::unique_ptr<Component> Make(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Maker, std::less<>> makers_;
};

}  // namespace engine
