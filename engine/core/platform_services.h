// The platform's services for game code: web requests (polled once a frame on the main thread),
// opening URLs, and the application's identity and quit request. The application adds one to the
// world before the first scene; game code finds it with World::GetSystem<PlatformServices>().
#pragma once

#include "engine/core/system.h"
#include "engine/platform/app_info.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/web_requests.h"

namespace engine {

class PlatformServices : public System {
 public:
  // Headless runs record URLs instead of opening them.
  explicit PlatformServices(bool headless) : urls_(headless) {}

  WebRequests& Web() { return web_; }
  UrlOpener& Urls() { return urls_; }
  const UrlOpener& Urls() const { return urls_; }
  AppInfo& App() { return app_; }
  const AppInfo& App() const { return app_; }

  void OnFrameUpdate(float /*deltaTime*/) override { web_.Poll(); }

 private:
  WebRequests web_;
  UrlOpener urls_;
  AppInfo app_;
};

}  // namespace engine
