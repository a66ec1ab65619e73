// Ogg Vorbis straight through the Vorbis codec library, from memory. Both higher-level readers we tried
// fail the leak checker or worse on damaged streams (the sound file library's and the codec's own file
// reader keep what they allocated when an open fails; the small single-file decoder crashes), so this
// file owns every codec state and clears each one on every way out.
#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioDecoder.h"

namespace Platform::AudioDecode {

namespace {

// Walks the Ogg pages: a page cut short, or no page marked as the end of the stream, means the file was
// cut off, which the decoder itself reports only as damage somewhere.
bool OggPagesComplete(std::span<const uint8_t> b) {
  bool sawEnd = false;
  size_t at = 0;
  while (at + 27 <= b.size()) {
    if (std::memcmp(b.data() + at, "OggS", 4) != 0) return true;  // not our question: the decoder judges it
    const size_t segments = b[at + 26];
    if (at + 27 + segments > b.size()) return false;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += b[at + 27 + i];
    const size_t end = at + 27 + segments + body;
    if (end > b.size()) return false;
    sawEnd = sawEnd || (b[at + 5] & 0x04) != 0;
    at = end;
  }
  return at == b.size() && sawEnd;
}

// Every codec state of one decode, cleared in reverse order of setting up.
struct Codec {
  ogg_sync_state sync;
  ogg_stream_state stream;
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  bool streamReady = false, dspReady = false;
  Codec() {
    ogg_sync_init(&sync);
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Codec() {
    if (dspReady) {
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    if (streamReady) ogg_stream_clear(&stream);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ogg_sync_clear(&sync);
  }
  Codec(const Codec&) = delete;
  Codec& operator=(const Codec&) = delete;
};

}  // namespace

bool DecodeVorbis(std::span<const uint8_t> bytes, AudioData& out, std::string& reason) {
  if (!OggPagesComplete(bytes)) {
    reason = "truncated Ogg stream: it ends before its last page";
    return false;
  }
  if (bytes.size() > static_cast<size_t>(kMaxAudioFileBytes)) {
    reason = "Ogg stream too large";
    return false;
  }
  Codec c;
  char* into = ogg_sync_buffer(&c.sync, static_cast<long>(bytes.size()));
  if (!into) {
    reason = "Ogg stream too large";
    return false;
  }
  std::memcpy(into, bytes.data(), bytes.size());
  ogg_sync_wrote(&c.sync, static_cast<long>(bytes.size()));

  int headers = 0;
  int64_t total = 0, lastGranule = -1;
  int serial = 0;
  ogg_page page;
  ogg_packet packet;
  while (ogg_sync_pageout(&c.sync, &page) == 1) {
    if (!c.streamReady) {
      serial = ogg_page_serialno(&page);
      if (ogg_stream_init(&c.stream, serial) != 0) {
        reason = "Ogg stream cannot be set up";
        return false;
      }
      c.streamReady = true;
    }
    if (ogg_page_serialno(&page) != serial) continue;  // another logical stream: only the first is the clip
    if (ogg_stream_pagein(&c.stream, &page) != 0) {
      reason = "corrupt Ogg page after " + std::to_string(total) + " sample frames";
      return false;
    }
    if (ogg_page_granulepos(&page) >= 0) lastGranule = ogg_page_granulepos(&page);
    for (int got; (got = ogg_stream_packetout(&c.stream, &packet)) != 0;) {
      if (got < 0) {
        reason = "corrupt Ogg Vorbis data: a gap in the stream after " + std::to_string(total) + " sample frames";
        return false;
      }
      if (headers < 3) {
        const int r = vorbis_synthesis_headerin(&c.info, &c.comment, &packet);
        if (r != 0) {
          reason = headers == 0 && r == OV_ENOTVORBIS ? "not an Ogg Vorbis stream" : "corrupt Ogg Vorbis headers";
          return false;
        }
        if (++headers < 3) continue;
        if (c.info.channels < 1 || c.info.channels > 2) {
          reason = std::to_string(c.info.channels) + " channels; only mono and stereo are supported";
          return false;
        }
        if (c.info.rate <= 0 || c.info.rate > kMaxAudioSampleRate) {
          reason = "impossible sample rate " + std::to_string(c.info.rate) + " Hz";
          return false;
        }
        if (vorbis_synthesis_init(&c.dsp, &c.info) != 0) {
          reason = "corrupt Ogg Vorbis headers";
          return false;
        }
        vorbis_block_init(&c.dsp, &c.block);
        c.dspReady = true;
        out.channels = c.info.channels;
        out.sampleRate = static_cast<int>(c.info.rate);
        continue;
      }
      if (vorbis_synthesis(&c.block, &packet) != 0 || vorbis_synthesis_blockin(&c.dsp, &c.block) != 0) {
        reason = "corrupt Ogg Vorbis data after " + std::to_string(total) + " sample frames";
        return false;
      }
      float** pcm = nullptr;
      for (int n; (n = vorbis_synthesis_pcmout(&c.dsp, &pcm)) > 0;) {
        total += n;
        if (total > kMaxAudioFrames) {
          reason = "longer than " + std::to_string(kMaxAudioFrames) + " sample frames";
          return false;
        }
        for (int i = 0; i < n; ++i)
          for (int ch = 0; ch < out.channels; ++ch) {
            const float v = pcm[ch][i];
            const float s = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
            out.samples.push_back(static_cast<int16_t>(std::lrint(s * 32767.0f)));
          }
        vorbis_synthesis_read(&c.dsp, n);
      }
    }
  }
  if (headers < 3) {
    reason = headers == 0 ? "not an Ogg Vorbis stream" : "truncated Ogg Vorbis headers";
    return false;
  }
  // The last block decodes whole; the stream's final position says where the sound really ends.
  if (lastGranule >= 0 && lastGranule < total)
    out.samples.resize(static_cast<size_t>(lastGranule) * static_cast<size_t>(out.channels));
  return true;
}

}  // namespace Platform::AudioDecode
