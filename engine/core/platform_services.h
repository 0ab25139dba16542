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

  // Requests are completed within the frame that polls them (see WebRequests::Settle), so the
  // frame an answer lands in does not hang on the machine's speed. A headless run asks for it.
  void SetSettleRequests(bool settle) { settleRequests_ = settle; }

  void OnFrameUpdate(float /*deltaTime*/) override {
    if (settleRequests_) {
      web_.Settle();
    } else {
      web_.Poll();
    }
  }

 private:
  bool settleRequests_ = false;
  WebRequests web_;
  UrlOpener urls_;
  AppInfo app_;
};

}  // namespace engine
