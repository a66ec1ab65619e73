/*
 * Turns resource paths into assets held by the world, either at once or across frames. A path is
 * checked as text, located under the real root with links followed, and given to a loader chosen
 * by suffix: decode reads the file, then finish builds the asset. Asynchronous requests sit in
 * inFlight_ while a worker thread, or the frame loop where there is none, decodes them; the task
 * phase of a later frame finishes them. mutex_ guards the queue, the stop flag and the worker's
 * results, and is released while decode and finish steps run.
 */
#include "platform/resources/Resources.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/core/TypeName.h"

namespace Platform {

namespace fs = std::filesystem;

// The browser build runs without threads.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

Resources::Resources(World& world) : world_(world), useWorker_(kThreads) {}

// CompleteReady and WaitUntilDecoded choose who decodes by useWorker_, so it must not change while
// requests are under way. Where there are no threads, asking for the worker leaves it off.
void Resources::SetWorkerThread(bool on) {
  if (worker_.joinable() || !inFlight_.empty()) {
    world_.GetLog().Error("Resources::SetWorkerThread: call it before the first asynchronous load");
    return;
  }
  useWorker_ = on && kThreads;
}

Resources::~Resources() {
  {
    // The flag is set under the mutex so that the worker cannot miss it between testing its
    // condition and going to sleep. A decode already running is finished before join returns;
    // requests still queued are dropped.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

bool Resources::ValidatePath(std::string_view path, std::string& error) {
  if (path.empty()) {
    error = "empty resource path";
    return false;
  }
  if (path.find('\0') != std::string_view::npos) {
    error = "resource path contains a NUL character";
    return false;
  }
  if (path.find('\\') != std::string_view::npos) {
    error = "resource path '" + std::string(path) + "' contains a backslash";
    return false;
  }
  if (path.front() == '/' || (path.size() > 1 && path[1] == ':')) {
    error = "resource path '" + std::string(path) + "' is absolute";
    return false;
  }
  size_t start = 0;
  // Whole components are compared, so "a/../b" is refused while "a..b" passes. A trailing slash
  // gives one last empty component, which is accepted.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part == "..") {
      error = "resource path '" + std::string(path) + "' contains '..'";
      return false;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

void Resources::AddLoader(ResourceLoader loader) {
  // Each loader has its own allocation, so the pointers that requests keep stay valid when
  // loaders_ grows.
  loaders_.push_back(std::make_unique<ResourceLoader>(std::move(loader)));
}

std::string Resources::DisplayName(std::string_view path, std::string_view suffix) {
  return "resources/" + std::string(path) + std::string(suffix);
}

// Resolving every component of a path through links costs a call into the file system each, which is
// slow where that is emulated (the browser): a level names hundreds of files in a few dozen folders.
std::string Resources::RealFolder(const std::string& folder) const {
  {
    std::lock_guard<std::mutex> lock(foldersMutex_);
    if (auto it = realFolders_.find(folder); it != realFolders_.end()) return it->second;
  }
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(fs::path(folder), ec);
  if (ec) return folder;
  // A folder that is not there yet may appear (and be a link) later: only existing ones are kept.
  if (fs::is_directory(real, ec)) {
    // The lock is not held while the file system is asked. If two callers resolve the same folder
    // at once, emplace keeps the first result.
    std::lock_guard<std::mutex> lock(foldersMutex_);
    realFolders_.emplace(folder, real.string());
  }
  return real.string();
}

// Links may point anywhere: only files whose real location stays under the root are served.
Resources::Found Resources::Locate(const std::string& relative, std::string& real) const {
  std::error_code ec;
  const fs::path rootDir(world_.ResourcesRoot());
  const fs::path rel(relative);
  const fs::path root(RealFolder(rootDir.string()));
  const fs::path candidate = fs::path(RealFolder((rootDir / rel.parent_path()).string())) / rel.filename();
  // The folder is real already; only a file that is a link itself needs resolving (one call into the
  // file system for a plain file).
  const fs::file_status own = fs::symlink_status(candidate, ec);
  const bool link = fs::is_symlink(own);
  // For a link the test follows it to its target; for anything else the status already fetched is
  // enough. Folders, devices and dangling links all count as missing.
  if (link ? !fs::is_regular_file(candidate, ec) : !fs::is_regular_file(own)) return Found::Missing;
  const fs::path resolved = link ? fs::weakly_canonical(candidate, ec) : candidate.lexically_normal();
  // With root /g/res, /g/res/a.wav becomes "a.wav" and is inside, while /g/other/a.wav becomes
  // "../other/a.wav" and is outside. Comparing components also keeps /g/res2 from passing as
  // /g/res, which a plain prefix test would allow.
  const auto inside = resolved.lexically_relative(root);
  if (ec || inside.empty() || *inside.begin() == "..") return Found::Outside;
  real = resolved.string();
  return Found::Yes;
}

std::string Resources::FindFile(std::string_view path, std::string& error) const {
  if (!ValidatePath(path, error)) return {};
  // Suffixes are tried in the order the loaders were added. A file that lies outside ends the
  // search with an error instead of trying the next suffix.
  for (const auto& l : loaders_) {
    std::string real;
    switch (Locate(std::string(path) + l->suffix, real)) {
      case Found::Yes: return real;
      case Found::Outside:
        error = "resource path '" + std::string(path) + "' resolves outside the resources folder";
        return {};
      case Found::Missing: break;
    }
  }
  error = "resource '" + std::string(path) + "' not found";
  return {};
}

std::string Resources::ResolveFile(std::string_view path, std::string_view suffix, std::string& error) const {
  if (!ValidatePath(path, error)) return {};
  std::string real;
  switch (Locate(std::string(path) + std::string(suffix), real)) {
    case Found::Yes: return real;
    case Found::Outside: error = "resolves outside the resources folder"; break;
    // HotReload::Poll compares the reason with this exact text to stay quiet about files that are
    // gone, so both must change together.
    case Found::Missing: error = "no such file"; break;
  }
  return {};
}

void Resources::NameFile(std::string& error, const std::string& display) {
  if (error.empty()) error = "cannot be loaded";
  // rfind from position 0 tests only for a prefix. "bad header" becomes "resources/a.wav: bad
  // header", and an error that already starts so is left alone.
  if (error.rfind(display, 0) != 0) error = display + ": " + error;
}

const ResourceLoader* Resources::LoaderFor(const std::string& file) const {
  // The first match in registration order wins, so a suffix that is the tail of another, as
  // ".json" is of ".asset.json", has to be added after the longer one.
  for (const auto& l : loaders_)
    if (file.size() >= l->suffix.size() &&
        file.compare(file.size() - l->suffix.size(), l->suffix.size(), l->suffix) == 0)
      return l.get();
  return nullptr;
}

Asset* Resources::TryLoadAsset(std::string_view path, std::string& error) {
  if (Asset* a = world_.FindAsset(path)) return a;
  std::string file = FindFile(path, error);
  if (file.empty()) return nullptr;
  // An asset is added to the world only after its finish step, so FindAsset cannot see one still
  // being built. If A's finish loads B and B's finish loads A, the second A is caught here instead
  // of recursing without end.
  if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
    error = "resource '" + std::string(path) + "' refers to itself through its references";
    return nullptr;
  }
  loading_.emplace_back(path);
  // Takes the path off on every way out. Nested loads push and pop in pairs, so the last entry is
  // this call's own.
  struct Pop {
    std::vector<std::string>& v;
    ~Pop() { v.pop_back(); }
  } pop{loading_};
  const ResourceLoader* loader = LoaderFor(file);
  const std::string display = DisplayName(path, loader->suffix);
  auto decoded = loader->decode(file, display, error);
  if (!decoded) {
    NameFile(error, display);
    return nullptr;
  }
  auto asset = loader->finish(world_, std::string(path), file, std::move(decoded), error);
  if (!asset) {
    NameFile(error, display);
    return nullptr;
  }
  // A finish step may have loaded the same path recursively; keep the first.
  if (Asset* a = world_.FindAsset(path)) return a;
  return world_.AddAsset(std::string(path), std::move(asset));
}

Asset* Resources::LoadAsset(std::string_view path) {
  std::string error;
  Asset* a = TryLoadAsset(path, error);
  if (!a) {
    std::string key(path);
    if (std::find(loggedFailures_.begin(), loggedFailures_.end(), key) == loggedFailures_.end()) {
      loggedFailures_.push_back(key);
      world_.GetLog().Error(error);
    }
  }
  return a;
}

void Resources::ReportWrongType(std::string_view path, const std::type_info& wanted) {
  // The type name in the key gives one message per path and wanted type, apart from the plain path
  // key that LoadAsset uses.
  std::string key = std::string(path) + "#" + wanted.name();
  if (std::find(loggedFailures_.begin(), loggedFailures_.end(), key) != loggedFailures_.end()) return;
  loggedFailures_.push_back(key);
  world_.GetLog().Error("resource '" + std::string(path) + "' is not a " + TypeNameOf(wanted));
}

std::vector<Asset*> Resources::LoadAllAssets(std::string_view folder) {
  std::vector<Asset*> out;
  std::string error;
  if (!folder.empty() && !ValidatePath(folder, error)) {
    world_.GetLog().Error(error);
    return out;
  }
  std::error_code ec;
  fs::path dir = fs::path(world_.ResourcesRoot()) / std::string(folder);
  if (!fs::is_directory(dir, ec)) return out;
  // The set sorts the paths, since a directory is listed in no fixed order, and merges files that
  // differ only in suffix, so each path is loaded once.
  std::set<std::string> paths;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    const ResourceLoader* l = LoaderFor(name);
    if (!l) continue;
    // "Coin.asset.json" has 15 characters and its suffix 11, which leaves "Coin".
    std::string stem = name.substr(0, name.size() - l->suffix.size());
    paths.insert(folder.empty() ? stem : std::string(folder) + "/" + stem);
  }
  for (const auto& p : paths)
    if (Asset* a = LoadAsset(p)) out.push_back(a);
  return out;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path) {
  auto req = std::make_shared<ResourceRequest>();
  req->path_ = std::string(path);
  if (Asset* a = world_.FindAsset(path)) {
    req->asset_ = a;
    req->done_ = true;
    return req;
  }
  // A path that is refused or not found completes at once with its error in the request; nothing
  // is logged here.
  req->file_ = FindFile(path, req->error_);
  if (req->file_.empty()) {
    req->done_ = true;
    return req;
  }
  req->loader_ = LoaderFor(req->file_);
  req->display_ = DisplayName(path, req->loader_->suffix);
  req->issuedFrame_ = world_.FrameNumber();
  if (useWorker_) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(req);
      // The thread starts with the first request that needs it. Its first step is to take mutex_,
      // so it waits until this block ends.
      if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    }
    wake_.notify_one();
  }
  // The worker never touches inFlight_, so it needs no lock here.
  inFlight_.push_back(req);
  return req;
}

void Resources::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    auto req = queue_.front();
    queue_.pop_front();
    // Decoding without the lock lets the frame loop queue more requests meanwhile. The local
    // shared_ptr keeps the request alive.
    lock.unlock();
    std::string error;
    auto decoded = req->loader_->decode(req->file_, req->display_, error);
    if (!decoded) NameFile(error, req->display_);
    lock.lock();
    req->decoded_ = std::move(decoded);
    if (!req->decoded_) req->error_ = error;
    req->decodedReady_ = true;
    decodedSignal_.notify_all();
  }
}

// Called only when there is no worker, so decodedReady_ is written without the mutex.
void Resources::DecodeHere(ResourceRequest& req) {
  std::string error;
  req.decoded_ = req.loader_->decode(req.file_, req.display_, error);
  if (!req.decoded_) {
    NameFile(error, req.display_);
    req.error_ = error;
  }
  req.decodedReady_ = true;
}

// With all false, a request issued in frame 10 is left alone in frame 10 and completed in frame
// 11. With all true the frame is ignored.
void Resources::CompleteReady(bool all) {
  if (inFlight_.empty()) return;
  // Finishing may load again and re-enter; each call works on its own list.
  std::vector<std::shared_ptr<ResourceRequest>> ready;
  ready.swap(readyScratch_);
  const uint64_t frame = world_.FrameNumber();
  if (!useWorker_)
    for (auto& r : inFlight_)
      if (!r->decodedReady_ && (all || r->issuedFrame_ < frame)) DecodeHere(*r);
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Exactly in the frame after the one that issued it, waiting for the worker if it is not done yet:
    // frame-by-frame behaviour must not depend on decode speed, or a replay would not play the same.
    decodedSignal_.wait(lock, [&] {
      for (const auto& r : inFlight_)
        if (!r->decodedReady_ && (all || r->issuedFrame_ < frame)) return false;
      return true;
    });
    // Closes the gaps in place and keeps the order of issue. If only the second of three requests
    // stays, it moves to slot 0 and the list shrinks to one.
    size_t kept = 0;
    for (size_t i = 0; i < inFlight_.size(); ++i) {
      std::shared_ptr<ResourceRequest>& r = inFlight_[i];
      if (!r->decodedReady_ || (!all && r->issuedFrame_ >= frame)) {
        if (kept != i) inFlight_[kept] = std::move(r);
        ++kept;
      } else {
        ready.push_back(std::move(r));
      }
    }
    inFlight_.resize(kept);
  }
  // The lock is released by now. A finish step may call LoadAsync, which locks mutex_ itself and
  // would deadlock if it were still held.
  for (auto& req : ready) {
    if (req->decoded_) {
      // An earlier request or a direct load may have added this path since; its asset is shared
      // and the new decode is thrown away.
      if (Asset* a = world_.FindAsset(req->path_)) {
        req->asset_ = a;
      } else {
        auto asset = req->loader_->finish(world_, req->path_, req->file_, std::move(req->decoded_), req->error_);
        if (asset) req->asset_ = world_.AddAsset(req->path_, std::move(asset));
        else NameFile(req->error_, req->display_);
      }
    }
    req->decoded_.reset();
    req->done_ = true;
  }
  ready.clear();
  // clear keeps the capacity, so the next call can reuse the buffer.
  if (readyScratch_.empty()) readyScratch_.swap(ready);
}

void Resources::WaitUntilDecoded() {
  if (!useWorker_) {
    for (auto& r : inFlight_)
      if (!r->decodedReady_) DecodeHere(*r);
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  decodedSignal_.wait(lock, [this] {
    for (auto& r : inFlight_)
      if (!r->decodedReady_) return false;
    return true;
  });
}

void Resources::FinishPending() {
  WaitUntilDecoded();
  CompleteReady(true);
}

void Resources::RunPhase(FramePhase phase, float) {
  if (phase == FramePhase::Tasks) CompleteReady(false);
}

bool Resources::Unload(Asset* asset) {
  if (!asset) return false;
  // The path is copied first because the asset may be gone after the unload. Dropping the key lets
  // a later failure of this path be logged again.
  std::string key = asset->Path();
  bool ok = world_.UnloadAsset(asset);
  if (ok) std::erase(loggedFailures_, key);
  return ok;
}

}  // namespace Platform
