// kelto-perf-probe: starts a desktop program on the X display and measures it from the
// outside, as a player sees it: when its first window maps, when everything it shows at
// start is painted, how long a deal takes after Escape closes the first box, what the
// deal and an idle second cost in processor time, how long a repaint takes after the
// window is resized, and how much memory stays resident. Drawing is seen through the
// DAMAGE extension and input is sent through XTEST, so the program measured needs no
// change. Meant for a bare X server without a window manager (Xvfb), one run a call; the
// script beside it repeats the runs, interleaves programs and takes the medians.
//
//   kelto-perf-probe [--escape] [--drag X,Y,DX,DY,STEPS] [--sizes WxH,WxH...] [--quiet MS]
//                    [--idle MS] -- COMMAND...
//
// --drag presses the left button at (X, Y) of the main window once the deal is done, moves
// the mouse STEPS times by (DX, DY), each move once the window has drawn the one before,
// and lets go: the time from each move to the drawing that answers it is a drag step.
//
// Prints one line of name=value pairs; a figure that could not be taken is "-".
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Milliseconds on the monotonic clock, which setting the wall clock does not move. Only the
// difference between two readings means anything.
double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Processor time of every thread of the process, in milliseconds (the scheduler's own
// nanosecond accounting, finer than the clock ticks of /proc/PID/stat).
std::optional<double> CpuMs(pid_t pid) {
  // Each thread has a directory here whose schedstat begins with its time on a processor in
  // nanoseconds; 2500000 adds 2.5 ms. Only threads alive at the call are summed, and one that ends
  // before its file is opened adds nothing.
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  DIR* tasks = opendir(dir.c_str());
  if (tasks == nullptr) return std::nullopt;
  double total = 0;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream in(dir + "/" + entry->d_name + "/schedstat");
    double ns = 0;
    if (in >> ns) total += ns / 1e6;
  }
  closedir(tasks);
  return total;
}

// Resident memory of the process in KiB.
std::optional<long> ResidentKiB(pid_t pid) {
  // The label is six characters long, so strtol starts right behind it, skips the blanks and stops
  // at the unit. Nothing is answered when the process is gone or its status has no such line.
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return std::nullopt;
}

struct Size {
  int width = 0;
  int height = 0;
};

// A drag: press at (x, y) of the main window, then steps moves of (dx, dy) each.
struct Drag {
  int x = 0;
  int y = 0;
  int dx = 0;
  int dy = 0;
  int steps = 0;
};

struct Options {
  bool escape = false;
  std::optional<Drag> drag;
  std::vector<Size> sizes{{1280, 1024}, {1024, 768}};
  double quietMs = 300;
  double idleMs = 1000;
  double timeoutMs = 10000;
  std::vector<char*> command;
};

// A window seen to map under the root. Zero in window or damage means not set yet, which lets
// Track fill each in once. The entry stays after the window unmaps, with mapped false.
struct TopLevel {
  xcb_window_t window = 0;
  xcb_damage_damage_t damage = 0;
  bool mapped = false;
};

class Probe {
 public:
  Probe(xcb_connection_t* c, xcb_screen_t* screen) : c_(c), screen_(screen) {}

  bool Start(std::vector<char*> command);
  void Stop();

  // Handles events until nothing has been drawn for quiet milliseconds (counted from the
  // last drawing, or from now when nothing is drawn) or until timeout. Answers the time of
  // the last drawing seen, if any.
  std::optional<double> WaitUntilQuiet(double quiet, double timeout);
  // Handles events until test holds or timeout; answers whether it held.
  bool WaitFor(const std::function<bool()>& test, double timeout);

  pid_t Pid() const { return pid_; }
  double ExecAt() const { return execAt_; }
  std::optional<double> FirstMapAt() const { return firstMapAt_; }
  // The window mapped first (the program's main window) and the one mapped last.
  xcb_window_t MainWindow() const { return order_.empty() ? 0 : order_.front(); }
  // The order is that of first mapping: a window that maps again keeps its old place. Windows now
  // unmapped are passed over, and 0 means none is mapped. The lookup cannot throw, as Track enters
  // a window in both containers.
  xcb_window_t LastMapped() const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
      if (tops_.at(*it).mapped) return *it;
    }
    return 0;
  }
  bool IsMapped(xcb_window_t w) const {
    const auto it = tops_.find(w);
    return it != tops_.end() && it->second.mapped;
  }
  std::optional<double> UnmappedAt(xcb_window_t w) const {
    const auto it = unmappedAt_.find(w);
    if (it == unmappedAt_.end()) return std::nullopt;
    return it->second;
  }
  // Called with each window drawn on, after the drawing's time and CPU are noted.
  void OnDamage(std::function<void(xcb_window_t)> f) { onDamage_ = std::move(f); }
  // WaitUntilQuiet does not clear this, so after a wait without drawing it still holds an older
  // reading; main checks that wait's answer before taking a difference.
  std::optional<double> CpuAtLastDamage() const { return cpuAtLastDamage_; }

  void PressKey(std::uint32_t keysym, xcb_window_t over);
  // Mouse input at (x, y) of window w: a move, or the left button pressed or let go there.
  void Pointer(xcb_window_t w, int x, int y, std::uint8_t type);
  void Resize(xcb_window_t w, Size size);
  // Pure white pixels in the window below its top eighth (where a menu bar may be).
  long WhitePixels(xcb_window_t w);

 private:
  void Handle(xcb_generic_event_t* event);
  void Track(xcb_window_t w);

  xcb_connection_t* c_;
  xcb_screen_t* screen_;
  std::uint8_t damageEvent_ = 0;
  pid_t pid_ = -1;
  double execAt_ = 0;
  std::optional<double> firstMapAt_;
  std::map<xcb_window_t, TopLevel> tops_;
  std::vector<xcb_window_t> order_;
  std::map<xcb_window_t, double> unmappedAt_;
  std::optional<double> lastDamageAt_;
  std::optional<double> cpuAtLastDamage_;
  std::function<void(xcb_window_t)> onDamage_;

 public:
  bool Init();
};

bool Probe::Init() {
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &xcb_damage_id);
  const xcb_query_extension_reply_t* test = xcb_get_extension_data(c_, &xcb_test_id);
  if (damage == nullptr || !damage->present || test == nullptr || !test->present) {
    std::fprintf(stderr, "kelto-perf-probe: the X server lacks DAMAGE or XTEST\n");
    return false;
  }
  damageEvent_ = damage->first_event;
  // DAMAGE wants the client to announce its version before its other requests; the reply itself is
  // not used.
  free(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c_, screen_->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c_);
  return true;
}

bool Probe::Start(std::vector<char*> command) {
  command.push_back(nullptr);
  // Taken before fork, so the start-up figures include making the process and loading the program.
  execAt_ = NowMs();
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    // Keeps the program from outliving the probe: the kernel kills it if the probe ends without
    // reaching Stop.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    execvp(command[0], command.data());
    std::fprintf(stderr, "kelto-perf-probe: cannot start %s: %s\n", command[0],
                 std::strerror(errno));
    // Leaves out the exit handlers and stdio buffers inherited from the parent. The parent's Start
    // still answers true, so a failed exec shows there only as a window that never maps.
    _exit(127);
  }
  return true;
}

// Asks first, then forces: 200 looks 10 ms apart give the program about 2 seconds to end after
// SIGTERM. It is reaped either way, and a pid_ of -1 makes a second call do nothing.
void Probe::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    usleep(10000);
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void Probe::Track(xcb_window_t w) {
  TopLevel& top = tops_[w];
  if (top.window == 0) {
    top.window = w;
    order_.push_back(w);
  }
  top.mapped = true;
  if (top.damage == 0) {
    top.damage = xcb_generate_id(c_);
    // At this level one event comes when the damage goes from none to some, then no more until
    // Handle subtracts it.
    xcb_damage_create(c_, top.damage, w, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(c_);
  }
}

void Probe::Handle(xcb_generic_event_t* event) {
  const std::uint8_t type = event->response_type & 0x7F;
  const double now = NowMs();
  if (type == XCB_MAP_NOTIFY) {
    const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
    // Override-redirect windows, such as popups and tooltips, are not tracked, so they become
    // neither MainWindow nor LastMapped.
    if (map->event != screen_->root || map->override_redirect) return;
    if (!firstMapAt_) firstMapAt_ = now;
    Track(map->window);
  } else if (type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY) {
    const xcb_window_t w = type == XCB_UNMAP_NOTIFY
                               ? reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window
                               : reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window;
    const auto it = tops_.find(w);
    // A window may be unmapped and then destroyed; the second event finds mapped false and changes
    // nothing.
    if (it == tops_.end() || !it->second.mapped) return;
    it->second.mapped = false;
    unmappedAt_.emplace(w, now);
  } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
    const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
    // Empties the damage, which arms the next report; without it later drawing in the window would
    // go unseen.
    xcb_damage_subtract(c_, notify->damage, XCB_NONE, XCB_NONE);
    xcb_flush(c_);
    lastDamageAt_ = now;
    cpuAtLastDamage_ = CpuMs(pid_);
    if (onDamage_) onDamage_(notify->drawable);
  }
}

// With quiet 300 and drawings 50 and 120 ms after the start, the wait ends at about 420 and
// answers the time of the second. With no drawing it ends at about 300 and answers nothing. A
// timeout amid drawing answers the latest so far, so an answer alone does not prove that quiet was
// reached.
std::optional<double> Probe::WaitUntilQuiet(double quiet, double timeout) {
  const double start = NowMs();
  lastDamageAt_.reset();
  for (;;) {
    const double now = NowMs();
    const double since = lastDamageAt_ ? *lastDamageAt_ : start;
    if (now - since >= quiet || now - start >= timeout) break;
    pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
    // Sleeps no longer than the quiet time still missing, but at least 1 ms, as a fraction cut to
    // 0 would make the loop spin.
    poll(&fd, 1, static_cast<int>(std::max(1.0, since + quiet - now)));
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
      Handle(event);
      free(event);
    }
    if (xcb_connection_has_error(c_)) break;
  }
  return lastDamageAt_;
}

// The test runs before the clock is looked at, so one that already holds succeeds even with a
// timeout of 0. The short poll lets tests that depend on time rather than on events be tried
// again.
bool Probe::WaitFor(const std::function<bool()>& test, double timeout) {
  const double start = NowMs();
  while (!test()) {
    const double now = NowMs();
    if (now - start >= timeout || xcb_connection_has_error(c_)) return false;
    pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
    poll(&fd, 1, 10);
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
      Handle(event);
      free(event);
    }
  }
  return true;
}

// Finds the first keycode that carries the keysym in any column of the server's map, then presses
// and releases it without modifiers. Nothing is sent when the map cannot be had or no key carries
// the keysym.
void Probe::PressKey(std::uint32_t keysym, xcb_window_t over) {
  const xcb_setup_t* setup = xcb_get_setup(c_);
  const std::uint8_t count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
      c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, count), nullptr);
  if (map == nullptr) return;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
  std::uint8_t code = 0;
  for (int k = 0; k < count && code == 0; ++k) {
    for (int j = 0; j < map->keysyms_per_keycode; ++j) {
      // The table has one row a keycode, the first for min_keycode: with min_keycode 8 and 7
      // columns, entry 7 opens row 1 and gives code 9.
      if (syms[k * map->keysyms_per_keycode + j] == keysym) {
        code = static_cast<std::uint8_t>(setup->min_keycode + k);
        break;
      }
    }
  }
  free(map);
  if (code == 0) return;
  // Keys go where the pointer is when nothing has taken the focus.
  if (xcb_get_geometry_reply_t* g =
          xcb_get_geometry_reply(c_, xcb_get_geometry(c_, over), nullptr)) {
    // The middle of the window in root coordinates, as its parent is the root when no window
    // manager reparents it. Without a geometry reply the key is still sent.
    xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen_->root,
                        static_cast<std::int16_t>(g->x + g->width / 2),
                        static_cast<std::int16_t>(g->y + g->height / 2), 0);
    free(g);
  }
  xcb_test_fake_input(c_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(c_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(c_);
}

void Probe::Pointer(xcb_window_t w, int x, int y, std::uint8_t type) {
  xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
      c_, xcb_translate_coordinates(c_, w, screen_->root, static_cast<std::int16_t>(x),
                                    static_cast<std::int16_t>(y)),
      nullptr);
  if (at == nullptr) return;
  xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen_->root, at->dst_x,
                      at->dst_y, 0);
  if (type != XCB_MOTION_NOTIFY) {
    xcb_test_fake_input(c_, type, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }
  free(at);
  xcb_flush(c_);
}

void Probe::Resize(xcb_window_t w, Size size) {
  const std::uint32_t values[] = {0, 0, static_cast<std::uint32_t>(size.width),
                                  static_cast<std::uint32_t>(size.height)};
  xcb_configure_window(c_, w,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  xcb_flush(c_);
}

// In a window 600 high the top 75 rows are left out and 525 are counted. A failed reply gives 0,
// as does an image with fewer than 4 bytes a pixel.
long Probe::WhitePixels(xcb_window_t w) {
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
  if (g == nullptr) return 0;
  const int top = g->height / 8;
  const int width = g->width;
  const int height = g->height - top;
  free(g);
  if (width <= 0 || height <= 0) return 0;
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      c_,
      xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, static_cast<std::int16_t>(top),
                    static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), ~0u),
      nullptr);
  if (image == nullptr) return 0;
  long white = 0;
  const int length = xcb_get_image_data_length(image);
  const std::uint8_t* data = xcb_get_image_data(image);
  if (length >= width * height * 4) {
    for (int i = 0; i < width * height; ++i) {
      std::uint32_t p = 0;
      std::memcpy(&p, data + 4 * i, 4);
      if ((p & 0xFFFFFF) == 0xFFFFFF) ++white;
    }
  }
  free(image);
  return white;
}

// The defaults go first, so a given list replaces them. An empty text leaves the list empty, and
// nothing is resized; an empty item between commas fails. After a failure sizes may be partly
// filled.
bool ParseSizes(const std::string& text, std::vector<Size>& sizes) {
  sizes.clear();
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    Size s;
    if (std::sscanf(item.c_str(), "%dx%d", &s.width, &s.height) != 2 || s.width <= 0 ||
        s.height <= 0) {
      return false;
    }
    sizes.push_back(s);
  }
  return true;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  int i = 1;
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (a == "--escape") {
      options.escape = true;
    } else if (a == "--sizes" && i + 1 < argc) {
      if (!ParseSizes(argv[++i], options.sizes)) return false;
    } else if (a == "--drag" && i + 1 < argc) {
      Drag d;
      if (std::sscanf(argv[++i], "%d,%d,%d,%d,%d", &d.x, &d.y, &d.dx, &d.dy, &d.steps) != 5 ||
          d.steps <= 0) {
        return false;
      }
      options.drag = d;
    } else if (a == "--quiet" && i + 1 < argc) {
      options.quietMs = std::atof(argv[++i]);
    } else if (a == "--idle" && i + 1 < argc) {
      options.idleMs = std::atof(argv[++i]);
    } else {
      return false;
    }
  }
  for (; i < argc; ++i) options.command.push_back(argv[i]);
  return !options.command.empty() && options.quietMs > 0 && options.idleMs > 0;
}

std::string Ms(std::optional<double> v) {
  if (!v) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", *v);
  return text;
}

std::string KiB(std::optional<long> v) {
  return v ? std::to_string(*v) : "-";
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: kelto-perf-probe [--escape] [--drag X,Y,DX,DY,STEPS] [--sizes WxH,WxH...] "
                 "[--quiet MS] [--idle MS] -- COMMAND [ARG...]\n");
    return 2;
  }
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "kelto-perf-probe: cannot open the display\n");
    return 1;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int s = 0; s < screenNumber; ++s) xcb_screen_next(&it);
  Probe probe(c, it.data);
  if (!probe.Init() || !probe.Start(options.command)) return 1;

  std::vector<std::pair<std::string, std::string>> out;
  const double quiet = options.quietMs;
  const double timeout = options.timeoutMs;

  // Start-up: everything the program shows at first, painted.
  probe.WaitFor([&] { return probe.FirstMapAt().has_value(); }, timeout);
  const std::optional<double> shownAt = probe.WaitUntilQuiet(quiet, timeout);
  const double exec = probe.ExecAt();
  out.emplace_back("mapped_ms", Ms(probe.FirstMapAt() ? std::optional(*probe.FirstMapAt() - exec)
                                                      : std::nullopt));
  out.emplace_back("shown_ms", Ms(shownAt ? std::optional(*shownAt - exec) : std::nullopt));
  out.emplace_back("start_cpu_ms", Ms(probe.CpuAtLastDamage()));
  const xcb_window_t main = probe.MainWindow();

  if (options.escape) {
    // Escape closes the box shown at start; the program then deals.
    const xcb_window_t box = probe.LastMapped();
    std::optional<double> firstCardsAt;
    probe.OnDamage([&](xcb_window_t w) {
      if (firstCardsAt || w != main || probe.IsMapped(box)) return;
      if (probe.WhitePixels(main) > 200) firstCardsAt = NowMs();
    });
    const std::optional<double> cpuBefore = CpuMs(probe.Pid());
    const double keyAt = NowMs();
    probe.PressKey(0xFF1B, box);
    const std::optional<double> dealtAt = probe.WaitUntilQuiet(500, timeout);
    probe.OnDamage(nullptr);
    const std::optional<double> closedAt = box != main ? probe.UnmappedAt(box) : std::nullopt;
    out.emplace_back("closed_ms", Ms(closedAt ? std::optional(*closedAt - keyAt) : std::nullopt));
    out.emplace_back(
        "cards_after_close_ms",
        Ms(closedAt && firstCardsAt ? std::optional(*firstCardsAt - *closedAt) : std::nullopt));
    out.emplace_back("dealt_ms", Ms(dealtAt ? std::optional(*dealtAt - keyAt) : std::nullopt));
    const std::optional<double> cpuDealt = probe.CpuAtLastDamage();
    out.emplace_back("deal_cpu_ms",
                     Ms(cpuBefore && cpuDealt && dealtAt ? std::optional(*cpuDealt - *cpuBefore)
                                                         : std::nullopt));
  }
  out.emplace_back("rss_kib", KiB(ResidentKiB(probe.Pid())));

  // Idle: nothing asked of the program.
  {
    const std::optional<double> before = CpuMs(probe.Pid());
    const double from = NowMs();
    probe.WaitFor([&] { return NowMs() - from >= options.idleMs; }, options.idleMs + 1000);
    const std::optional<double> after = CpuMs(probe.Pid());
    out.emplace_back(
        "idle_cpu_ms_per_s",
        Ms(before && after ? std::optional((*after - *before) * 1000 / (NowMs() - from))
                           : std::nullopt));
  }

  if (options.drag) {
    // Each move of the mouse, and the first drawing on the main window after it.
    const Drag& d = *options.drag;
    std::vector<double> steps;
    std::optional<double> drawnAt;
    probe.OnDamage([&](xcb_window_t w) {
      if (w == main && !drawnAt) drawnAt = NowMs();
    });
    probe.Pointer(main, d.x, d.y, XCB_BUTTON_PRESS);
    probe.WaitUntilQuiet(quiet, timeout);
    const std::optional<double> cpuBefore = CpuMs(probe.Pid());
    for (int k = 1; k <= d.steps; ++k) {
      drawnAt.reset();
      const double movedAt = NowMs();
      probe.Pointer(main, d.x + k * d.dx, d.y + k * d.dy, XCB_MOTION_NOTIFY);
      if (probe.WaitFor([&] { return drawnAt.has_value(); }, 500)) steps.push_back(*drawnAt - movedAt);
    }
    const std::optional<double> cpuAfter = CpuMs(probe.Pid());
    probe.OnDamage(nullptr);
    probe.Pointer(main, d.x + d.steps * d.dx, d.y + d.steps * d.dy, XCB_BUTTON_RELEASE);
    probe.WaitUntilQuiet(quiet, timeout);
    std::sort(steps.begin(), steps.end());
    auto at = [&](double q) {
      return steps.empty() ? std::optional<double>()
                           : std::optional(steps[static_cast<std::size_t>(q * (steps.size() - 1))]);
    };
    out.emplace_back("drag_steps", std::to_string(steps.size()));
    out.emplace_back("drag_step_ms", Ms(at(0.5)));
    out.emplace_back("drag_step_p95_ms", Ms(at(0.95)));
    out.emplace_back("drag_step_max_ms", Ms(at(1.0)));
    out.emplace_back("drag_cpu_ms",
                     Ms(cpuBefore && cpuAfter ? std::optional(*cpuAfter - *cpuBefore) : std::nullopt));
  }

  for (const Size& size : options.sizes) {
    const std::string name =
        "resize_" + std::to_string(size.width) + "x" + std::to_string(size.height);
    const std::optional<double> cpuBefore = CpuMs(probe.Pid());
    const double askedAt = NowMs();
    probe.Resize(main, size);
    const std::optional<double> doneAt = probe.WaitUntilQuiet(quiet, timeout);
    const std::optional<double> cpuDone = probe.CpuAtLastDamage();
    out.emplace_back(name + "_ms", Ms(doneAt ? std::optional(*doneAt - askedAt) : std::nullopt));
    out.emplace_back(
        name + "_cpu_ms",
        Ms(doneAt && cpuBefore && cpuDone ? std::optional(*cpuDone - *cpuBefore) : std::nullopt));
  }
  if (!options.sizes.empty()) out.emplace_back("rss_resized_kib", KiB(ResidentKiB(probe.Pid())));

  probe.Stop();
  xcb_disconnect(c);
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::printf("%s%s=%s", i == 0 ? "" : " ", out[i].first.c_str(), out[i].second.c_str());
  }
  std::printf("\n");
  return 0;
}
