/*
 * Connects the program to its host. In the browser, small JavaScript functions trade numbers and
 * strings with the page through properties of globalThis; natively, the system's interface list
 * answers the reachability question and the page calls do nothing.
 */
#include "platform/app/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#endif

#include "platform/core/World.h"

#ifdef __EMSCRIPTEN__
// The bodies are JavaScript, which the formatter would break.
// clang-format off
// The browser knows whether it is online, and on some phones over which kind of network.
EM_JS(int, BrowserReachability, (), {
  // Under Node (the replay checker) there is no navigator: reachable, as a desktop on a network.
  if (typeof navigator == 'undefined') return 2;
  if (!navigator.onLine) return 0;
  return navigator.connection && navigator.connection.type === 'cellular' ? 1 : 2;
});

// Replaces the whole object on each call, so firstFrameMs has to be copied over from the previous
// one to keep the first call's time.
EM_JS(void, SetPageObject, (const char* json), {
  var state = JSON.parse(UTF8ToString(json));
  var previous = globalThis.dustopolis;
  state.firstFrameMs = previous && previous.firstFrameMs ? previous.firstFrameMs : performance.now();
  globalThis.dustopolis = state;
});

// The page's replay hooks (web/replay.js).
EM_JS(int, TakeReplayRequest, (), {
  var asked = globalThis.dustopolisReplayWanted === true;
  globalThis.dustopolisReplayWanted = false;
  return asked ? 1 : 0;
});

// Without the page's hook the text is dropped.
EM_JS(void, GiveReplay, (const char* text), {
  if (globalThis.dustopolisReplayReady) globalThis.dustopolisReplayReady(UTF8ToString(text));
});

EM_JS(void, SetReplayResult, (const char* json), {
  globalThis.dustopolisReplayResult = JSON.parse(UTF8ToString(json));
});
// clang-format on
#endif

#ifndef DUSTOPOLIS_APP_IDENTIFIER
// Used when the build defines no identifier; it contains "dev", so such a build counts as a
// development build.
#define DUSTOPOLIS_APP_IDENTIFIER "com.dustopolis.game.dev"
#endif

namespace Platform::Application {

const std::string& Identifier() {
  static const std::string id = DUSTOPOLIS_APP_IDENTIFIER;
  return id;
}

bool IsDevelopmentBuild() { return Identifier().find("dev") != std::string::npos; }

#ifdef __EMSCRIPTEN__

// The script's 0, 1 and 2 are the enum's own values, so the two must change together.
NetworkReachability InternetReachability() { return static_cast<NetworkReachability>(BrowserReachability()); }

#else

NetworkReachability InternetReachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // An interface can be listed without an address, so the null check has to come before the
    // family is read below.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING))
      continue;
    up = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
  }
  freeifaddrs(list);
  // The kind of link is not examined: natively, a usable interface is reported as a local network,
  // never as a carrier one.
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

#endif

bool IsEditor(const World& world) { return world.IsEditor(); }

#ifdef __EMSCRIPTEN__
void PublishToPage(const std::string& json) { SetPageObject(json.c_str()); }
// Asking clears the page's flag, so one request gives a single true.
bool PageAsksForReplay() { return TakeReplayRequest() != 0; }
void HandReplayToPage(const std::string& text) { GiveReplay(text.c_str()); }
void PublishReplayResult(const std::string& json) { SetReplayResult(json.c_str()); }
#else
void PublishToPage(const std::string&) {}
bool PageAsksForReplay() { return false; }
void HandReplayToPage(const std::string&) {}
void PublishReplayResult(const std::string&) {}
#endif

}  // namespace Platform::Application
