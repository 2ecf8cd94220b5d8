// A test application with a frame window (menu 101) that records its messages and
// commands, and a fixture that resets the framework's module state around each test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/application.h"
#include "framework/dialog.h"
#include "framework/window.h"
#include "platform/menus.h"
#include "platform/modal_responder.h"
#include "platform/settings_backend.h"
#include "platform/window_system.h"

namespace kelto::testing {

// The frame of the test application.
class RecordingFrame : public PlacedWindow {
 public:
  std::int32_t WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override {
    messages.emplace_back(message, wParam);
    if (onMessage) onMessage(message);
    return PlacedWindow::WindowProc(message, wParam, lParam);
  }
  std::int32_t OnCommand(std::uint16_t id) override {
    commands.push_back(id);
    return 0;
  }
  std::size_t Count(std::uint32_t message) const {
    std::size_t n = 0;
    for (const auto& [m, w] : messages) n += m == message ? 1 : 0;
    return n;
  }

  std::vector<std::pair<std::uint32_t, WParam>> messages;
  std::vector<std::uint16_t> commands;
  std::function<void(std::uint32_t)> onMessage;
};

// The application levels with the frame above; placement defaults 640 x 480 at (10, 20).
class TestApplication : public GameApplication {
 public:
  explicit TestApplication(
      std::unique_ptr<SettingsBackend> settings = std::make_unique<MemorySettings>())
      : GameApplication("Kelto Solitaire", std::move(settings)) {}

  void InitMainWindow() override {
    auto host = std::make_unique<FrameHost>(*this, defaultMaximized, "Frame");
    auto window = std::make_unique<RecordingFrame>();
    frame = window.get();
    WindowPlacement& p = window->Placement();
    if (p.w == NotStored || p.h == NotStored) p.w = 640, p.h = 480;
    if (p.x == NotStored || p.y == NotStored) p.x = 10, p.y = 20;
    CreateHandle(*window, Name(), WS_OVERLAPPEDWINDOW, static_cast<std::int16_t>(p.x),
                 static_cast<std::int16_t>(p.y), static_cast<std::int16_t>(p.w),
                 static_cast<std::int16_t>(p.h), {}, LoadMenuResource(101));
    host->SetWindow(std::move(window));
    SetMainFrame(std::move(host));
  }
  std::string HomePageAddress() override { return "https://kelto.example/updates"; }
  std::string ProductName() override { return Name(); }

  WindowHandle Frame() const { return FrameHandleOf(*this); }

  RecordingFrame* frame = nullptr;
  bool defaultMaximized = false;
};

// A copy of every value of store's backend, for the next application to start with.
inline std::unique_ptr<SettingsBackend> CopyOfSettings(SettingsStore& store) {
  auto copy = std::make_unique<MemorySettings>();
  for (const auto& [key, value] : store.Backend().All()) {
    const auto slash = key.find('/');
    if (slash == std::string::npos) {
      copy->Set("", key, value);
    } else {
      copy->Set(key.substr(0, slash), key.substr(slash + 1), value);
    }
  }
  return copy;
}

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsurePlatform();
    Reset();
  }
  void TearDown() override {
    Reset();
    ProcessDesktopEvents();
  }
  static void Reset() {
    SetModalResponder({});
    DiscardMessages();
    PlacementSection.clear();
    StartupShowState = SW_SHOWNORMAL;
    DefaultMaximized = false;
  }
  // Lets the desktop report what happened (moves, sizes) to the windows.
  static void Settle() {
    for (int i = 0; i < 3; ++i) ProcessDesktopEvents();
  }
};

}  // namespace kelto::testing
