#pragma once

namespace Platform {

class World;

/// Gives the world this platform's advertising mediation SDK and install-attribution SDK, unless it
/// already has them (a test's recording fake, or a mobile bridge registered first). The desktop has
/// neither: its mediation SDK takes the key, says once that advertising is not available and never
/// finishes initialising; its attribution SDK does nothing. The browser's mediation SDK is the page's
/// ad placement API (WebAdMediationSdk).
void RegisterAdPlatform(World& world);

}  // namespace Platform
