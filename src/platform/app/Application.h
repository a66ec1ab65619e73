#pragma once
#include <string>

namespace Platform {

class World;

/// Can the device reach the internet, and how.
enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2
};

/// Facts about the running program that the build and the device supply.
namespace Application {
/// The build's app identifier; a development build's contains "dev".
const std::string& Identifier();
bool IsDevelopmentBuild();
/// Best effort, no traffic: an interface other than loopback is up and has an address (in the browser,
/// what the browser says).
NetworkReachability InternetReachability();
/// Authoring tools and `--editor` runs.
bool IsEditor(const World& world);
/// In the browser: sets the page's window.dustopolis to the JSON object given, for the page and its
/// tests, adding firstFrameMs (the page's clock since navigation at the first call). Natively nothing.
void PublishToPage(const std::string& json);
/// In the browser: whether the page asked for the play's replay (its "save replay" button) since the
/// last call. Natively false.
bool PageAsksForReplay();
/// In the browser: hands a replay file's text to the page, which offers it as a download. Natively nothing.
void HandReplayToPage(const std::string& text);
/// In the browser: sets the page's window.dustopolisReplayResult to the JSON object given (how a replay
/// the page was given played back). Natively nothing.
void PublishReplayResult(const std::string& json);
}  // namespace Application

}  // namespace Platform
