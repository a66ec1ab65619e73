#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/audio/AudioDecoder.h"
#include "platform/resources/Resources.h"

namespace Platform {

namespace {

struct DecodedAudio : DecodedResource {
  AudioData data;
};

struct SndfileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

// A WAV whose data chunk is shorter than its header claims is read silently to its end by libsndfile;
// its log is the only place that tells, and a cut-off sound must fail like any broken file.
bool LogReportsTruncatedData(SNDFILE* f) {
  char log[4096] = {};
  sf_command(f, SFC_GET_LOG_INFO, log, sizeof log);
  for (const char* line = log; line && *line;) {
    const char* end = std::strchr(line, '\n');
    const size_t len = end ? static_cast<size_t>(end - line) : std::strlen(line);
    const std::string_view l(line, len);
    if (l.starts_with("data") && l.find("(should be") != std::string_view::npos) return true;
    line = end ? end + 1 : nullptr;
  }
  return false;
}

// Messages name the file as the resource loader does: from "resources/" on.
std::string DisplayPath(const std::string& file) {
  const size_t at = file.rfind("/resources/");
  return at == std::string::npos ? file : file.substr(at + 1);
}

}  // namespace

bool DecodeAudioFile(const std::string& path, AudioData& out, std::string& error) {
  const std::string file = DisplayPath(path);
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndfileCloser> f(sf_open(path.c_str(), SFM_READ, &info));
  if (!f) {
    error = file + ": not a readable audio file (" + sf_strerror(nullptr) + ")";
    return false;
  }
  if (info.channels < 1 || info.channels > 2) {
    error = file + ": " + std::to_string(info.channels) + " channels; only mono and stereo are supported";
    return false;
  }
  if (info.samplerate <= 0 || info.frames < 0) {
    error = file + ": invalid sample rate or length";
    return false;
  }
  // A device cannot hold an empty buffer; a sound without samples is a broken file.
  if (info.frames == 0) {
    error = file + ": contains no samples";
    return false;
  }
  if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV && LogReportsTruncatedData(f.get())) {
    error = file + ": truncated: the data chunk is shorter than the header says";
    return false;
  }
  // Always read as float: 16-bit reads of float files give zeros.
  std::vector<float> pcm(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t read = sf_readf_float(f.get(), pcm.data(), info.frames);
  if (read != info.frames || sf_error(f.get()) != SF_ERR_NO_ERROR) {
    error = file + ": truncated or corrupt audio data at frame " + std::to_string(read) + " of " +
            std::to_string(info.frames);
    return false;
  }
  out.channels = info.channels;
  out.sampleRate = info.samplerate;
  out.samples.resize(pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i) {
    const float s = std::clamp(pcm[i], -1.0f, 1.0f);
    out.samples[i] = static_cast<int16_t>(std::lrint(s * 32767.0f));
  }
  return true;
}

void InstallAudioLoaders(World& world) {
  auto* resources = world.Get<Resources>();
  if (!resources) return;
  for (const char* suffix : {".wav", ".ogg"}) {
    ResourceLoader loader;
    loader.suffix = suffix;
    loader.decode = [](const std::string& file, std::string& error) -> std::unique_ptr<DecodedResource> {
      auto decoded = std::make_unique<DecodedAudio>();
      if (!DecodeAudioFile(file, decoded->data, error)) return nullptr;
      return decoded;
    };
    loader.finish = [](World&, const std::string&, const std::string&, std::unique_ptr<DecodedResource> decoded,
                       std::string& error) -> std::unique_ptr<Asset> {
      auto* audio = dynamic_cast<DecodedAudio*>(decoded.get());
      if (!audio) {
        error = "internal: audio loader got another loader's data";
        return nullptr;
      }
      return std::make_unique<AudioClip>(std::move(audio->data));
    };
    resources->AddLoader(std::move(loader));
  }
}

}  // namespace Platform
