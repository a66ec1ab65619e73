#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/flow/GameStateController.h"
#include "game/flow/Level.h"
#include "game/flow/ReactiveValue.h"
#include "game/suction/MessMaker.h"
#include "game/suction/MessMakerPoole.h"
#include "game/suction/Player.h"
#include "game/suction/Suckable.h"
#include "game/ui/PauseMenu.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/UiSystem.h"

namespace App {

namespace {
using Platform::InputEvent;
using Platform::Vector2;
using Platform::Vector3;

constexpr float kInf = std::numeric_limits<float>::infinity();
// Half the player's width plus a little: cells closer than this to a wall are not walked.
constexpr float kWallClearance = 0.6f;
constexpr uint64_t kPlanEveryFrames = 10;
// Close enough to walk straight at the target instead of along the grid path.
constexpr float kDirectRange = 2.5f;
constexpr double kIgnoreSeconds = 30.0;
// Targets given up on at once, before the ignore list has to grow.
constexpr size_t kIgnoredRoom = 64;
// Side of the coarse cells over which the score on offer is summed: a target among others is worth more.
constexpr float kClusterCell = 3.0f;
// What is around a target counts this much of its score: it is near, not certain; what lies further in
// its region (kRegionCells coarse cells either way) counts less, but draws the bot to a rich part of the level.
constexpr float kClusterShare = 0.5f;
constexpr int kRegionCells = 3;
constexpr float kRegionShare = 0.2f;
// Walk (in units) a target costs beyond its way: turning, the pull and the swallow.
constexpr float kReachCost = 2.0f;
// The current target is kept while it is worth this share of the best one, so the bot does not dither.
constexpr float kKeepShare = 0.75f;
// Walk (in units) per object taken among others.
constexpr float kWalkPerObject = 1.5f;
// A visit to a mess maker is counted at this much a copy it puts down (the clutter is small), plus the walk
// out of its reach to make it put clutter down again.
constexpr float kMakerValuePerCopy = 1.0f;
constexpr float kMakerLeave = 5.0f;
// Without this much headway in kStuckSeconds the bot gives up on its target (pushed along a wall).
constexpr float kHeadway = 1.0f;
constexpr double kStuckSeconds = 3.0;

void PrintLine(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  // Flushed per line, so progress shows at once even when stdout is a pipe and fully buffered.
  std::fflush(stdout);
}
}  // namespace

AutoplayBot::AutoplayBot(Platform::World& world) : AutoplayBot(world, Settings{}) {}

AutoplayBot::AutoplayBot(Platform::World& world, Settings settings) : world_(world), settings_(std::move(settings)) {
  // Poll calls report without testing it, so it must hold a callable from here on.
  if (!settings_.report) settings_.report = PrintLine;
  // The bot is part of every frame's input; its lists should not grow while it plays.
  ignored_.reserve(kIgnoredRoom);
  ignoredUntil_.reserve(kIgnoredRoom);
}

bool AutoplayBot::Bind() {
  // Lookups repeat on every Poll until the state controller is found; after that levelNumber_ is
  // not looked up again, and it may stay empty.
  if (state_) return true;
  state_ = dynamic_cast<Game::GameStateController*>(world_.FindAsset("Assets/Flow/GameStateController"));
  levelNumber_ = dynamic_cast<Game::IntValue*>(world_.FindAsset("Assets/Flow/LevelNumber"));
  return static_cast<bool>(state_);
}

void AutoplayBot::Push(std::vector<InputEvent>& out, InputEvent::Type type, Vector2 at, Platform::Key key) {
  InputEvent e;
  e.type = type;
  e.key = key;
  e.x = at.x;
  e.y = at.y;
  out.push_back(std::move(e));
}

void AutoplayBot::Poll(uint64_t /*frame*/, std::vector<InputEvent>& out) {
  if (escapeFrames_ > 0 && --escapeFrames_ == 0) Push(out, InputEvent::Type::KeyUp, {}, Platform::Key::Escape);
  if (!Bind()) return;
  if (ResumeIfPaused(out)) return;
  const double now = world_.GetTime().TimeSinceStart();
  const auto state = state_->GameState();
  const int s = static_cast<int>(state);
  if (s != lastState_) {
    if (state == Game::GameStates::Started) {
      playStarted_ = now;
      upgrades_.clear();
      lastPower_ = 1;
      progressSince_ = now;
    }
    // The level is judged by its own flag: only a won level counts, whatever ended the play.
    if (state == Game::GameStates::Ended && lastState_ == static_cast<int>(Game::GameStates::Started)) {
      auto* level = world_.FindObjectOfType<Game::Level>();
      if (level && level->IsSuccess()) {
        ++levelsWon_;
        const int shown = levelNumber_ ? levelNumber_->Value() + 1 : levelsWon_;
        char line[96];
        std::snprintf(line, sizeof line, "level %d won in %.1f s", shown, now - playStarted_);
        settings_.report(upgrades_.empty() ? std::string(line) : std::string(line) + " (" + upgrades_ + ")");
        if (settings_.levelLimit > 0 && levelsWon_ >= settings_.levelLimit && !finished_) {
          finished_ = true;
          Push(out, InputEvent::Type::KeyDown, {}, Platform::Key::Escape);
          escapeFrames_ = 1;
        }
      }
    }
    lastState_ = s;
    stateSince_ = now;
    target_.Reset();
    makerTarget_.Reset();
    player_.Reset();
    path_.clear();
  }
  if (tapPending_) {
    Push(out, InputEvent::Type::PointerUp, settings_.pressPoint);
    tapPending_ = false;
    return;
  }
  switch (state) {
    case Game::GameStates::Loaded:
      if (pressed_) Release(out);
      else if (!finished_ && now - stateSince_ >= settings_.tapDelaySeconds) Tap(out);
      break;
    case Game::GameStates::Started:
      if (!finished_) Play(out);
      break;
    default:
      if (pressed_) Release(out);
      break;
  }
}

bool AutoplayBot::ResumeIfPaused(std::vector<InputEvent>& out) {
  if (resumePending_) {
    Push(out, InputEvent::Type::PointerUp, resumeAt_);
    resumePending_ = false;
    return true;
  }
  if (!pauseMenu_) pauseMenu_ = world_.FindObjectOfType<Game::UI::PauseMenu>();
  Game::UI::PauseMenu* menu = pauseMenu_.Get();
  if (!menu || !menu->IsPaused()) return false;
  auto* ui = world_.Get<Platform::UiSystem>();
  Platform::SceneObject* resume = menu->ResumeButton();
  if (!ui || !resume) return false;
  if (pressed_) Release(out);
  resumeAt_ = ui->ScreenRectOf(*resume).Center();
  Push(out, InputEvent::Type::PointerDown, resumeAt_);
  resumePending_ = true;
  return true;
}

void AutoplayBot::Tap(std::vector<InputEvent>& out) {
  Push(out, InputEvent::Type::PointerDown, settings_.pressPoint);
  tapPending_ = true;
}

void AutoplayBot::Release(std::vector<InputEvent>& out) {
  Push(out, InputEvent::Type::PointerUp, settings_.pressPoint);
  pressed_ = false;
}

void AutoplayBot::Play(std::vector<InputEvent>& out) {
  if (!player_) player_ = world_.FindObjectOfType<Game::Player>();
  Game::Player* player = player_.Get();
  if (!player) return;
  if (!pressed_) {
    // The press point becomes the centre of the stick; the drag starts from the next frame.
    Push(out, InputEvent::Type::PointerDown, settings_.pressPoint);
    pressed_ = true;
    return;
  }
  const Vector3 pos = player->GetTransform().Position();
  const uint64_t frame = world_.FrameNumber();
  const double now = world_.GetTime().TimeSinceStart();
  if (player->SuckingPower() > lastPower_) {
    lastPower_ = player->SuckingPower();
    char part[48];
    std::snprintf(part, sizeof part, "%spower %d at %.1f s", upgrades_.empty() ? "" : ", ", lastPower_,
                  now - playStarted_);
    upgrades_ += part;
  }
  const Vector3 moved = pos - progressAt_;
  if (moved.x * moved.x + moved.z * moved.z > kHeadway * kHeadway) {
    progressAt_ = pos;
    progressSince_ = now;
  }
  Platform::Object* aim = target_ ? static_cast<Platform::Object*>(target_.Get()) : makerTarget_.Get();
  if (aim && !(target_ && target_->IsSucked()) &&
      (now - targetSince_ > settings_.giveUpSeconds || now - progressSince_ > kStuckSeconds)) {
    GiveUp(aim, now);
    target_.Reset();
    makerTarget_.Reset();
    progressSince_ = now;
  }
  const bool targetDone = target_ ? target_->IsSucked() || !target_->GetSceneObject().ActiveInHierarchy()
                                  : !makerTarget_ || makerTarget_->IsPlayerInside();
  if (targetDone || frame - lastPlanFrame_ >= kPlanEveryFrames) {
    Plan(pos, player->SuckingPower());
    lastPlanFrame_ = frame;
  }
  const Vector3 dir = Steer(pos);
  Vector2 at = settings_.pressPoint;
  const float len = std::sqrt(dir.x * dir.x + dir.z * dir.z);
  // Screen x drives world x and screen y drives world z, so the drag points the way to walk.
  if (len > 1e-4f) at = at + Vector2{dir.x / len, dir.z / len} * settings_.dragRadiusPixels;
  // Whole pixels, as a mouse or a touch screen reports them: a recorded play keeps only the moves that
  // change the pointer, and short numbers.
  at = {std::round(at.x), std::round(at.y)};
  Push(out, InputEvent::Type::PointerMove, at);
}

void AutoplayBot::GiveUp(Platform::Object* what, double now) {
  ignored_.push_back(what);
  ignoredUntil_.push_back(now + kIgnoreSeconds);
}

bool AutoplayBot::IsIgnored(const Platform::Object* what) const {
  return std::find(ignored_.begin(), ignored_.end(), what) != ignored_.end();
}

int AutoplayBot::Grid::CellOf(const Vector3& p) const {
  // Rounds down rather than toward zero: a point 0.3 left of the origin must give -1, outside the
  // grid, and not cell 0. The y of origin holds world z.
  const int x = static_cast<int>(std::floor((p.x - origin.x) / cell));
  const int z = static_cast<int>(std::floor((p.z - origin.y) / cell));
  return Inside(x, z) ? Index(x, z) : -1;
}

Vector3 AutoplayBot::Grid::Centre(int index) const {
  const int x = index % width, z = index / width;
  return {origin.x + (static_cast<float>(x) + 0.5f) * cell, 0.0f, origin.y + (static_cast<float>(z) + 0.5f) * cell};
}

void AutoplayBot::RebuildGridIfWallsChanged() {
  walls_.clear();
  world_.FindAllWithTag("Wall", walls_);
  // Cheap identity of the wall set: a level change or an opened wall changes it.
  size_t signature = walls_.size();
  for (auto* w : walls_) {
    const Vector3 c = w->GetTransform().Position();
    signature = signature * 31u + static_cast<size_t>(std::lround(c.x * 8.0f)) * 7u +
                static_cast<size_t>(std::lround(c.z * 8.0f));
  }
  if (signature == grid_.signature && !grid_.blocked.empty()) return;
  grid_.signature = signature;

  Vector2 lo{kInf, kInf}, hi{-kInf, -kInf};
  auto& boxes = wallBoxes_;
  boxes.clear();
  for (auto* w : walls_) {
    auto* c = w->GetComponent<Platform::Collider>();
    if (!c || c->IsTrigger()) continue;
    const Platform::Bounds b = c->GetBounds();
    boxes.push_back(b);
    lo = {std::min(lo.x, b.Min().x), std::min(lo.y, b.Min().z)};
    hi = {std::max(hi.x, b.Max().x), std::max(hi.y, b.Max().z)};
  }
  if (boxes.empty()) lo = {-50.0f, -50.0f}, hi = {50.0f, 50.0f};
  lo = lo - Vector2{4.0f, 4.0f};
  hi = hi + Vector2{4.0f, 4.0f};
  grid_.origin = lo;
  grid_.width = std::clamp(static_cast<int>(std::ceil((hi.x - lo.x) / grid_.cell)), 1, 400);
  grid_.height = std::clamp(static_cast<int>(std::ceil((hi.y - lo.y) / grid_.cell)), 1, 400);
  const size_t n = static_cast<size_t>(grid_.width) * static_cast<size_t>(grid_.height);
  grid_.blocked.assign(n, 0);
  grid_.distance.assign(n, kInf);
  grid_.parent.assign(n, -1);
  // A path visits each cell at most once, and the search queue rarely holds more entries than cells.
  path_.reserve(n);
  grid_.heap.reserve(n);
  for (const auto& b : boxes) {
    const Vector3 mn = b.Min(), mx = b.Max();
    const int x0 = std::max(0, static_cast<int>(std::floor((mn.x - kWallClearance - lo.x) / grid_.cell)));
    const int x1 = std::min(grid_.width - 1, static_cast<int>(std::floor((mx.x + kWallClearance - lo.x) / grid_.cell)));
    const int z0 = std::max(0, static_cast<int>(std::floor((mn.z - kWallClearance - lo.y) / grid_.cell)));
    const int z1 =
        std::min(grid_.height - 1, static_cast<int>(std::floor((mx.z + kWallClearance - lo.y) / grid_.cell)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const Vector3 c = grid_.Centre(grid_.Index(x, z));
        if (c.x > mn.x - kWallClearance && c.x < mx.x + kWallClearance && c.z > mn.z - kWallClearance &&
            c.z < mx.z + kWallClearance)
          grid_.blocked[grid_.Index(x, z)] = 1;
      }
  }
}

// Dijkstra's search from the player's cell to every cell it can reach. A negative start leaves all
// cells unreached, so Plan then finds no target.
void AutoplayBot::Flood(int from) {
  std::fill(grid_.distance.begin(), grid_.distance.end(), kInf);
  std::fill(grid_.parent.begin(), grid_.parent.end(), -1);
  if (from < 0) return;
  auto& heap = grid_.heap;
  heap.clear();
  // The standard heap keeps the largest element on top; comparing with > brings out the smallest
  // distance first.
  const auto cmp = [](const auto& a, const auto& b) { return a.first > b.first; };
  // The start is not tested for being blocked, so a player standing within the wall clearance can
  // still find a way out. Its parent stays -1, which ends the path walk in Plan.
  grid_.distance[from] = 0.0f;
  heap.push_back({0.0f, from});
  static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
  static constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), cmp);
    const auto [d, i] = heap.back();
    heap.pop_back();
    // A cell is pushed again whenever a shorter way to it is found; the older, longer entries are
    // dropped here.
    if (d > grid_.distance[i]) continue;
    const int x = i % grid_.width, z = i / grid_.width;
    for (int k = 0; k < 8; ++k) {
      const int nx = x + kDx[k], nz = z + kDz[k];
      if (!grid_.Inside(nx, nz)) continue;
      const int j = grid_.Index(nx, nz);
      if (grid_.blocked[j]) continue;
      // No cutting a blocked corner diagonally.
      if (k >= 4 && (grid_.blocked[grid_.Index(nx, z)] || grid_.blocked[grid_.Index(x, nz)])) continue;
      const float nd = d + (k < 4 ? 1.0f : 1.41421356f) * grid_.cell;
      if (nd < grid_.distance[j]) {
        grid_.distance[j] = nd;
        grid_.parent[j] = i;
        heap.push_back({nd, j});
        std::push_heap(heap.begin(), heap.end(), cmp);
      }
    }
  }
}

// Relies on the distances of the last Flood. The 5 by 5 block is searched only if the 3 by 3 one
// has no reached cell, and among candidates the one with the shortest walk from the player wins.
// Returns -1 if there is none or the cell is outside the grid.
int AutoplayBot::ReachableCellNear(int cell) const {
  if (cell < 0) return -1;
  if (grid_.distance[cell] < kInf) return cell;
  // Objects beside a wall sit in its clearance band: walk to the nearest reached cell next to it.
  const int x = cell % grid_.width, z = cell / grid_.width;
  int best = -1;
  for (int r = 1; r <= 2 && best < 0; ++r)
    for (int dz = -r; dz <= r; ++dz)
      for (int dx = -r; dx <= r; ++dx) {
        if (!grid_.Inside(x + dx, z + dz)) continue;
        const int j = grid_.Index(x + dx, z + dz);
        if (grid_.distance[j] < kInf && (best < 0 || grid_.distance[j] < grid_.distance[best])) best = j;
      }
  return best;
}

void AutoplayBot::Plan(const Vector3& playerPos, int power) {
  const double now = world_.GetTime().TimeSinceStart();
  for (size_t i = 0; i < ignored_.size();) {
    if (!ignored_[i] || ignoredUntil_[i] <= now) {
      ignored_[i] = ignored_.back();
      ignored_.pop_back();
      ignoredUntil_[i] = ignoredUntil_.back();
      ignoredUntil_.pop_back();
    } else {
      ++i;
    }
  }
  RebuildGridIfWallsChanged();
  Flood(grid_.CellOf(playerPos));

  scratch_.clear();
  world_.FindObjectsOfType(scratch_);
  const auto takeable = [&](const Game::Suckable* s) {
    return !s->IsSucked() && s->suckPowerNeeded < power && !IsIgnored(s);
  };
  // The score the vacuum can take, summed per coarse cell.
  const float span = grid_.cell;
  const int cw = std::max(1, static_cast<int>(std::ceil(static_cast<float>(grid_.width) * span / kClusterCell)));
  const int ch = std::max(1, static_cast<int>(std::ceil(static_cast<float>(grid_.height) * span / kClusterCell)));
  const auto coarse = [&](const Vector3& p, int& x, int& z) {
    x = std::clamp(static_cast<int>(std::floor((p.x - grid_.origin.x) / kClusterCell)), 0, cw - 1);
    z = std::clamp(static_cast<int>(std::floor((p.z - grid_.origin.y) / kClusterCell)), 0, ch - 1);
  };
  clusterValue_.assign(static_cast<size_t>(cw) * static_cast<size_t>(ch), 0.0f);
  clusterCount_.assign(clusterValue_.size(), 0.0f);
  for (const Game::Suckable* s : scratch_) {
    if (!takeable(s)) continue;
    int x, z;
    coarse(s->GetTransform().Position(), x, z);
    clusterValue_[static_cast<size_t>(z * cw + x)] += static_cast<float>(s->suckPowerNeeded + 1);
    clusterCount_[static_cast<size_t>(z * cw + x)] += 1.0f;
  }

  Game::Suckable* best = nullptr;
  MessMaker* bestMaker = nullptr;
  int bestCell = -1;
  float bestWorth = 0.0f, currentWorth = -1.0f;
  int currentCell = -1;
  // Worth: the score of a target and (in part) of what lies round it, over the walk there plus the walk
  // among the others, so that a row of big things beats a scatter of litter at the same distance.
  const auto consider = [&](float value, float among, int cell, Game::Suckable* s, MessMaker* m) {
    const float worth = value / (grid_.distance[cell] + kReachCost + among);
    if ((s && target_ == s) || (m && makerTarget_ == m)) currentWorth = worth, currentCell = cell;
    if (worth > bestWorth) bestWorth = worth, best = s, bestMaker = m, bestCell = cell;
  };
  for (Game::Suckable* s : scratch_) {
    if (!takeable(s)) continue;
    const Vector3 p = s->GetTransform().Position();
    const int cell = ReachableCellNear(grid_.CellOf(p));
    if (cell < 0) continue;
    int x, z;
    coarse(p, x, z);
    float near = 0.0f, region = 0.0f, nearCount = 0.0f, regionCount = 0.0f;
    for (int dz = -kRegionCells; dz <= kRegionCells; ++dz)
      for (int dx = -kRegionCells; dx <= kRegionCells; ++dx)
        if (x + dx >= 0 && x + dx < cw && z + dz >= 0 && z + dz < ch) {
          const size_t c = static_cast<size_t>((z + dz) * cw + x + dx);
          region += clusterValue_[c];
          regionCount += clusterCount_[c];
          if (std::abs(dx) <= 1 && std::abs(dz) <= 1) near += clusterValue_[c], nearCount += clusterCount_[c];
        }
    const float own = static_cast<float>(s->suckPowerNeeded + 1);
    const float value = own + kClusterShare * (near - own) + kRegionShare * (region - near);
    const float among =
        kWalkPerObject * (kClusterShare * (nearCount - 1.0f) + kRegionShare * (regionCount - nearCount));
    consider(value, among, cell, s, nullptr);
  }
  // A mess maker the player is not in puts its clutter down again when walked into.
  makers_.clear();
  world_.FindObjectsOfType(makers_);
  for (MessMaker* m : makers_) {
    if (m->IsPlayerInside() || m->Number <= 0 || IsIgnored(m)) continue;
    const int cell = ReachableCellNear(grid_.CellOf(m->GetTransform().Position()));
    if (cell >= 0)
      consider(kMakerValuePerCopy * static_cast<float>(m->Number),
               kWalkPerObject * static_cast<float>(m->Number) + kMakerLeave, cell, nullptr, m);
  }
  if (currentCell >= 0 && currentWorth >= kKeepShare * bestWorth) {
    best = target_.Get();
    bestMaker = best ? nullptr : makerTarget_.Get();
    bestCell = currentCell;
  }
  if (best != target_.Get() || bestMaker != makerTarget_.Get()) targetSince_ = now;
  target_ = best;
  makerTarget_ = bestMaker;
  path_.clear();
  pathStep_ = 0;
  for (int c = bestCell; c >= 0; c = grid_.parent[c]) path_.push_back(c);
  std::reverse(path_.begin(), path_.end());
}

Vector3 AutoplayBot::Steer(const Vector3& playerPos) {
  Platform::Transform* goal = target_        ? &target_->GetTransform()
                              : makerTarget_ ? &makerTarget_->GetTransform()
                                             : nullptr;
  if (!goal) return {};
  const Vector3 t = goal->Position();
  const Vector3 direct{t.x - playerPos.x, 0.0f, t.z - playerPos.z};
  if (direct.x * direct.x + direct.z * direct.z < kDirectRange * kDirectRange || path_.size() < 2) return direct;
  while (pathStep_ + 1 < path_.size()) {
    const Vector3 c = grid_.Centre(path_[pathStep_]);
    if ((c.x - playerPos.x) * (c.x - playerPos.x) + (c.z - playerPos.z) * (c.z - playerPos.z) > grid_.cell * grid_.cell)
      break;
    ++pathStep_;
  }
  const Vector3 aim = grid_.Centre(path_[std::min(pathStep_ + 1, path_.size() - 1)]);
  return {aim.x - playerPos.x, 0.0f, aim.z - playerPos.z};
}

}  // namespace App
