#pragma once
#include <string>

namespace Platform {

/// The shortest text that reads back as the same float ("1.75", "0", "-3.4028235e+38"), so that what the
/// game writes (a recorded play, a log line) reads back exactly.
std::string FloatText(float v);

namespace Detail {
/// FloatText without std::to_chars, which the browser build's libc++ lacks for floats: the fewest
/// significant digits of printf's %g that read back the same. Exposed for its test.
std::string FloatTextByPrintf(float v);
}  // namespace Detail

}  // namespace Platform
